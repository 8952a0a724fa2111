#pragma once
// The login object the platform bridge holds: the login address, package
// text, IMEI and channel given at init, and the reader of a verify answer.
// Main thread only.
#include <memory>
#include <string>

#include "engine/Ref.h"

class AccountLogin : public eng::Ref {
public:
    AccountLogin() = default;

    // Fills the address, the package text "com.quillop.mobile.<id>" and the
    // game id text.
    void setLogin(const std::string& loginUrl, int gameId);
    void setImei(std::string imei) { m_imei = std::move(imei); }
    void setChannelId(std::string channelId) { m_channelId = std::move(channelId); }
    void setMobileType(std::string type) { m_mobileType = std::move(type); }
    void setLoginKind(int kind) { m_loginKind = kind; }
    void setFlag(bool flag) { m_flag = flag; }

    // Login kind 1 reads params as a verify answer at once. Otherwise the
    // answer comes from an HTTP GET of loginRequestUrl(params), tagged with
    // the package text; a reply after this object is gone is dropped.
    void reqLogin(const std::string& params);
    // The address reqLogin asks: login address "?GameID=" game id "&" params.
    std::string loginRequestUrl(const std::string& params) const;
    // A missing or failed response is a failed verify (301 with none).
    void onLoginBack(bool succeeded, const std::string& body);
    // Reads a verify answer and hands the account (or none) to the bridge
    // as event 301.
    void parseLoginMsg(const std::string& text);

    const std::string& getLoginUrl() const { return m_loginUrl; }
    const std::string& getMobileType() const { return m_mobileType; }
    const std::string& getPackage() const { return m_package; }
    const std::string& getGameIdText() const { return m_gameIdText; }
    int getLoginKind() const { return m_loginKind; }
    bool getFlag() const { return m_flag; }
    const std::string& getImei() const { return m_imei; }
    const std::string& getChannelId() const { return m_channelId; }

private:
    std::string m_loginUrl;
    std::string m_mobileType;
    std::string m_package;
    std::string m_gameIdText;
    int m_loginKind = -1;
    bool m_flag = false;
    std::string m_imei;
    std::string m_channelId;
    std::shared_ptr<char> m_alive = std::make_shared<char>(0);  // watched by replies under way
};
