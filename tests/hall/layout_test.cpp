// Every layout file of these screens reads with the screen's real loader and
// without a reader error or warning.
#include <functional>

#include "HallFixture.h"
#include "lobbylayer/common/AlertDialogLayer.h"

namespace {

TEST_F(HallTest, EveryLayoutFileReadsWithItsScreensLoader) {
    struct Case {
        const char* file;
        std::function<eng::Node*()> read;
    };
    const Case cases[] = {
        {"Hall/ccb/AlertDialog.ccbi", [] { return AlertDialogLayer::read("Hall/ccb/AlertDialog.ccbi"); }},
        {"Hall/ccb/AlertYouHui.ccbi", [] { return AlertDialogLayer::read("Hall/ccb/AlertYouHui.ccbi"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        et::LogCapture log;
        eng::Node* node = c.read();
        ASSERT_NE(node, nullptr);
        for (const auto& entry : log.entries()) EXPECT_LT(entry.first, eng::LogPriority::Warn) << entry.second;
    }
}

}  // namespace
