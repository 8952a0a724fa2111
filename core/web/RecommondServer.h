#pragma once
// The server recommendation of a game: the scenes and their servers.
#include "core/web/CustomWebBase.h"
#include "core/web/IWeb.h"
#include "engine/Ref.h"

class RecommondServer : public eng::Ref, public CustomWebBase {
public:
    void setWebCallBack(IWeb* callback) { m_callback = callback; }
    // GET webBase + "?gameId=" + game id. Main thread.
    void reqRecommondServer(int gameId);
    // Main thread.
    void onHttpRequestCompleted(const eng::HttpResponse& response);

private:
    IWeb* m_callback = nullptr;
};
