#include <gtest/gtest.h>
#include "core/manager/GameServerRequests.h"
TEST(Requests, Placeholder) { EXPECT_EQ(gsreq::reqCardTask().cmdId, 123); }
