/*
 * Fetches a game's server recommendation and reports the outcome to the callback: a failed request
 * and a refused reply both arrive as false with an empty list, a parsed reply as true with its
 * scenes in reply order.
 */
#include "core/web/RecommondServer.h"

#include "core/util/Util.h"
#include "core/web/WebReplies.h"
#include "engine/Log.h"

void RecommondServer::reqRecommondServer(int gameId) {
    const std::string url = webBase + "?gameId=" + int2decimal(gameId);
    ENG_LOG("recommond url :%s", url.c_str());
    sendGet(this, url, [this](const eng::HttpResponse& r) { onHttpRequestCompleted(r); });
}

void RecommondServer::onHttpRequestCompleted(const eng::HttpResponse& response) {
    // Without a callback the reply is dropped before it is logged or parsed.
    if (!m_callback) return;
    if (!response.succeed) {
        ENG_LOG("error buffer: %s", response.error.c_str());
        m_callback->onRecommondServer(false, {});
        return;
    }
    ENG_LOG("%s", response.body.c_str());
    std::vector<SenceServer> servers;
    if (!webreply::parseRecommond(response.body, servers)) {
        ENG_LOG("recommond reply refused");
        m_callback->onRecommondServer(false, {});
        return;
    }
    m_callback->onRecommondServer(true, servers);
}
