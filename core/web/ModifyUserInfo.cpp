/*
 * Sends a signed request to change a user's nickname, gender or icon, and reports the outcome
 * through onModifyRet. The values sent travel with the reply handler, because success is reported
 * from them and not from the reply. The signing key is shared by all instances and must be set
 * before a request, or nothing is sent.
 */
#include "core/web/ModifyUserInfo.h"

#include <json/json.h>

#include "core/util/MD5.h"
#include "core/util/Util.h"
#include "core/web/WebQuery.h"
#include "core/web/WebReplies.h"
#include "engine/Log.h"
#include "engine/TaskQueue.h"

namespace {
std::string& signKey() {
    // Created at first use, so the key can be set even during static initialisation.
    static std::string key;
    return key;
}

// The address as it may be logged: the signature value masked.
std::string loggable(const std::string& url) {
    const size_t at = url.find("&key=");
    if (at == std::string::npos) return url;
    // at + 1 steps over the '&' of "&key=" itself, so the search finds the next parameter.
    const size_t end = url.find('&', at + 1);
    return url.substr(0, at) + "&key=***" + (end == std::string::npos ? "" : url.substr(end));
}
}  // namespace

void ModifyUserInfo::setSignKey(const std::string& key) { signKey() = key; }

bool ModifyUserInfo::hasSignKey() { return !signKey().empty(); }

std::string ModifyUserInfo::buildUrl(const std::string& base, int userId, int gameId, long long expireTime,
                                     const Values& values, const std::string& key) {
    const std::string user = int2decimal(userId);
    const std::string expire = int2decimal(expireTime);
    // The same user and expire texts go into the address below, so what is signed and what is sent
    // agree.
    const std::string signature = CMD5Encrypt::EncryptData(user + "|" + expire + "|" + key);

    Json::Value modi(Json::objectValue);
    // Empty means "do not change", so such a field is left out of the JSON.
    if (!values.nickName.empty()) modi["NickName"] = values.nickName;
    if (!values.gender.empty()) modi["Gender"] = values.gender;
    if (!values.icon.empty()) modi["Icon"] = values.icon;
    Json::FastWriter writer;  // compact, ends with a line feed
    const std::string modiStr = writer.write(modi);

    return base + "?userID=" + user + "&gameID=" + int2decimal(gameId) + "&expireTime=" + expire +
           "&key=" + signature + "&modiStr=" + percentEncode(modiStr);
}

void ModifyUserInfo::reqModifyUserInfo(int userId, int gameId, std::string nickName, std::string gender,
                                       std::string icon) {
    m_last = Values{nickName, gender, icon};
    if (!hasSignKey()) {
        ENG_LOG("##ModifyUserInfo: no signing key set, nothing sent");
        // Posted rather than called, so the callback runs from the queue like a real reply; keep
        // holds the object until then.
        eng::MainThreadQueue::post([this, keep = hold(this)] {
            if (m_callback) m_callback->onModifyRet(-1, std::string());
        });
        return;
    }
    // Two minutes from now, widened first so that the sum cannot overflow an int.
    const long long expireTime = static_cast<long long>(gettime()) + 120;
    const std::string url = buildUrl(webBase, userId, gameId, expireTime, m_last, signKey());
    ENG_LOG("##ModifyUserInfo url: %s", loggable(url).c_str());
    // A copy for this request, as a later one may overwrite m_last before the reply comes.
    const Values sent = m_last;
    sendGet(this, url, [this, sent](const eng::HttpResponse& r) { onHttpRequestCompleted(r, sent); });
}

void ModifyUserInfo::onHttpRequestCompleted(const eng::HttpResponse& response, const Values& sent) {
    webreply::ModifyReply reply;
    if (!response.succeed) {
        ENG_LOG("error buffer: %s", response.error.c_str());
    } else {
        ENG_LOG("ModifyUserInfo backbuffer:%s", response.body.c_str());
        reply = webreply::parseModifyReply(response.body);
    }
    if (!m_callback) return;
    if (reply.ret != 0) {
        m_callback->onModifyRet(-1, reply.msg);
        return;
    }
    // One call for each field sent: a nickname and a gender give ret 0, then ret 1.
    if (!sent.nickName.empty()) m_callback->onModifyRet(0, sent.nickName);
    if (!sent.icon.empty()) m_callback->onModifyRet(2, sent.icon);
    if (!sent.gender.empty()) m_callback->onModifyRet(1, sent.gender);
}
