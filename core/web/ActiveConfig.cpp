/*
 * Requests the activity configuration and hands the parsed list to the callback. The reply to
 * reqConfig arrives in onHttpRequestCompleted, where a failed transfer and an unreadable body both
 * end in onActiveConfigFailed. Without a callback set by then, the result is dropped.
 */
#include "core/web/ActiveConfig.h"

#include "core/util/Util.h"
#include "core/web/WebQuery.h"
#include "core/web/WebReplies.h"
#include "engine/Log.h"

void ActiveConfig::reqConfig(int gameId, std::string channel, int version, int userId) {
    const std::string url = webBase + "?gameId=" + int2decimal(gameId) + "&channel=" + percentEncode(channel) +
                            "&version=" + int2decimal(version) + "&userId=" + int2decimal(userId);
    ENG_LOG("acticeconfig:%s", url.c_str());
    // Capturing this is enough, because sendGet holds a reference until the handler has run.
    sendGet(this, url, [this](const eng::HttpResponse& r) { onHttpRequestCompleted(r); });
}

void ActiveConfig::onHttpRequestCompleted(const eng::HttpResponse& response) {
    if (!m_callback) return;
    if (!response.succeed) {
        ENG_LOG("get activity config error buffer: %s", response.error.c_str());
        m_callback->onActiveConfigFailed();
        return;
    }
    ENG_LOG("activity config buffer:%s", response.body.c_str());
    ActiveConfigList list;
    if (!webreply::parseActiveConfig(response.body, list)) {
        ENG_LOG("parse active config error");
        m_callback->onActiveConfigFailed();
        return;
    }
    m_callback->onActiveConfig(list);
}
