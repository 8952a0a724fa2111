#pragma once
// The callbacks the Java side drives (on its own threads).
#include <string>

#include "core/manager/PlatUserInfo.h"

class IPlat {
public:
    virtual void onLoginBack(int code, std::string text) = 0;
    virtual void onPayBack(int code, std::string text) = 0;
    virtual std::string onEventBack(int code, std::string text) = 0;
    virtual void onVerifyBack(int eventId, const PlatUserInfo* info) = 0;

protected:
    ~IPlat() = default;
};

// The first platform bridge built; the Java callbacks reach it through
// PlatCallGate (core/platform/PlatCallGate.h), never by reading it directly
// off the main thread.
extern IPlat* g_pIPlat;
