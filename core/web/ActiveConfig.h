#pragma once
// The activity configuration of a game and channel.
#include <string>

#include "core/web/CustomWebBase.h"
#include "core/web/IWeb.h"
#include "engine/Ref.h"

class ActiveConfig : public eng::Ref, public CustomWebBase {
public:
    void setWebCallBack(IWeb* callback) { m_callback = callback; }
    // GET webBase?gameId=..&channel=..&version=..&userId=.. (channel
    // percent-encoded). Main thread.
    void reqConfig(int gameId, std::string channel, int version, int userId);
    // Main thread.
    void onHttpRequestCompleted(const eng::HttpResponse& response);

private:
    IWeb* m_callback = nullptr;
};
