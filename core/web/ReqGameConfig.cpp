/*
 * Downloads a configuration and hands the body to the callback unparsed, or signals the failure
 * when the request does not succeed; without a callback the outcome is just logged.
 */
#include "core/web/ReqGameConfig.h"

#include "engine/Log.h"

void ReqGameConfig::reqGameConfig(std::string url) {
    ENG_LOG("get game config:%s", url.c_str());
    sendGet(this, url, [this](const eng::HttpResponse& r) { onHttpRequestCompleted(r); });
}

void ReqGameConfig::onHttpRequestCompleted(const eng::HttpResponse& response) {
    if (response.succeed) {
        ENG_LOG("%s", response.body.c_str());
        if (m_callback) m_callback->onGameConfig(response.body);
        return;
    }
    ENG_LOG("error buffer: %s", response.error.c_str());
    if (m_callback) m_callback->onGameConfigFailed();
}
