#pragma once
// The signed profile change: nickname, gender and icon (empty = unchanged).
#include <string>

#include "core/web/CustomWebBase.h"
#include "core/web/IWeb.h"
#include "engine/Ref.h"

class ModifyUserInfo : public eng::Ref, public CustomWebBase {
public:
    struct Values {
        std::string nickName;
        std::string gender;
        std::string icon;
    };

    // The profile-signing key, set at start-up from the settings. Without
    // one no change is sent (it is reported as failed). Main thread.
    static void setSignKey(const std::string& key);
    static bool hasSignKey();

    void setWebCallBack(IWeb* callback) { m_callback = callback; }
    // Main thread.
    void reqModifyUserInfo(int userId, int gameId, std::string nickName, std::string gender, std::string icon);
    // The reply to a request sent with these values. Main thread.
    void onHttpRequestCompleted(const eng::HttpResponse& response, const Values& sent);

    // The values of the latest request.
    std::string getNickName() const { return m_last.nickName; }
    std::string getGender() const { return m_last.gender; }
    std::string getIcon() const { return m_last.icon; }

    // The address of a change (the signature over the raw values, the
    // values percent-encoded), without sending it.
    static std::string buildUrl(const std::string& base, int userId, int gameId, long long expireTime,
                                const Values& values, const std::string& signKey);

private:
    IWeb* m_callback = nullptr;
    Values m_last;
};
