/*
 * Turns login parameters into an account record, either by reading them as the answer itself or by
 * sending them in an HTTP GET, and reports the outcome to the bridge as event 301. Both routes
 * meet in parseLoginMsg, which adds the flag, login kind, IMEI and channel held here. setLogin
 * must run before a request, because the URL is built from the fields it fills.
 */
#include "core/platform/AccountLogin.h"

#include "core/platform/PlatCallGate.h"
#include "core/platform/PlatJson.h"
#include "engine/HttpClient.h"
#include "engine/Log.h"

void AccountLogin::setLogin(const std::string& loginUrl, int gameId) {
    m_loginUrl = loginUrl;
    m_package = "com.quillop.mobile." + std::to_string(gameId);
    m_gameIdText = std::to_string(gameId);
}

std::string AccountLogin::loginRequestUrl(const std::string& params) const {
    return m_loginUrl + "?" + "GameID=" + m_gameIdText + "&" + params;
}

void AccountLogin::reqLogin(const std::string& params) {
    if (m_loginKind == 1) {
        parseLoginMsg(params);
        return;
    }
    // m_alive is destroyed with this object, so the weak copy expires and the callback returns
    // before it touches this.
    std::weak_ptr<char> alive = m_alive;
    eng::HttpClient::getInstance()->get(loginRequestUrl(params), m_package,
                                        [this, alive](const eng::HttpResponse& response) {
                                            if (alive.expired()) return;
                                            onLoginBack(response.succeed, response.body);
                                        });
}

void AccountLogin::onLoginBack(bool succeeded, const std::string& body) {
    if (!succeeded) {
        ENG_LOG("login verify failed");
        platgate::Entry bridge;
        if (bridge.get()) bridge.get()->onVerifyBack(301, nullptr);
        return;
    }
    parseLoginMsg(body);
}

void AccountLogin::parseLoginMsg(const std::string& text) {
    ENG_LOG("login verify back:%s", platjson::redactForLog(text).c_str());
    int ret = 0;
    PlatUserInfo info;
    bool parsed = platjson::readVerify(text, ret, info);
    if (parsed && ret < 0) ENG_LOG("login verify failed ret:%d", ret);
    platgate::Entry bridge;
    if (!bridge.get()) return;
    if (!parsed || ret < 0) {
        bridge.get()->onVerifyBack(301, nullptr);
        return;
    }
    // readVerify resets the whole record on success, so these four must be set after it.
    info.flag = m_flag;
    info.loginKind = m_loginKind;
    info.imei = m_imei;
    info.channelId = m_channelId;
    bridge.get()->onVerifyBack(301, &info);
}
