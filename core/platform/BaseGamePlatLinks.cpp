// The page links: query values percent-encoded; signatures over the raw
// values, ending with the signing key. Keys and signatures are never logged.
#include <functional>
#include <string>

#include "core/platform/BaseGamePlat.h"
#include "core/util/MD5.h"
#include "core/util/Util.h"
#include "core/web/WebQuery.h"
#include "engine/Log.h"

namespace {

// Joins the numbers with commas and no trailing one: 3, 0, 12 gives "3,0,12", and an empty list
// gives an empty text.
std::string shownList(const std::vector<int>& shown) {
    std::string list;
    for (size_t i = 0; i < shown.size(); ++i) {
        if (i) list += ',';
        list += int2decimal(shown[i]);
    }
    return list;
}

// Logs the address with its signature hidden and returns the signed one.
std::string signedLink(const std::function<std::string(const std::string&)>& build, const std::string& signText) {
    // build runs twice, first with the mask for the log and then with the MD5 of signText. It
    // should therefore only put together values already fetched; the callers ask doAction
    // beforehand, so Java is not asked again for the second run.
    ENG_LOG("%s", build("***").c_str());
    return build(CMD5Encrypt::EncryptData(signText));
}

}  // namespace

// link is only a name for the log. On false the callers return an empty text, which openLink
// refuses to open.
bool BaseGamePlat::haveSignKey(const char* link) const {
    if (!signKey.empty()) return true;
    ENG_LOG_ERROR("no link-signing key set: %s link not built", link);
    return false;
}

// This link carries no signature and so works without a key. With game 5, channel "c1", version
// "2", user 9 and type "t", the query is "?gameid=5&channelid=c1&version=2&uid=9&type=t".
std::string BaseGamePlat::getMoreGameUrl(std::string url, std::string type) {
    const std::string channel = doAction(11, std::string());
    const std::string version = doAction(9, std::string());
    return url + "?gameid=" + int2decimal(gameId) + "&channelid=" + percentEncode(channel) +
           "&version=" + percentEncode(version) + "&uid=" + int2decimal(accountCopy().userId) +
           "&type=" + percentEncode(type);
}

std::string BaseGamePlat::getNoticeUrl(std::string url, std::string type) { return getMoreGameUrl(url, type); }

std::string BaseGamePlat::getActivationUrl(std::string url, std::string type) {
    if (!haveSignKey("activation")) return std::string();
    // One copy serves both the signed text and the query. Reading the account twice could mix two
    // user ids if a login callback replaced it in between.
    const PlatUserInfo account = accountCopy();
    const std::string channel = doAction(11, std::string());
    const std::string version = doAction(9, std::string());
    // Widened before the addition, so a time near the int limit does not overflow. A time of 1000
    // gives 4600.
    const long long expiry = static_cast<long long>(account.time) + 3600;
    // Order and dots are part of what is signed: game 5, user 9, channel "c1", expiry 4600 and key
    // "K" give "5.9.c1.4600.K". The channel goes in raw here and encoded in the query.
    const std::string signText = int2decimal(gameId) + "." + int2decimal(account.userId) + "." + channel + "." +
                                 int2decimal(expiry) + "." + signKey;
    return signedLink(
        [&](const std::string& sign) {
            return url + "?gameId=" + int2decimal(gameId) + "&userId=" + int2decimal(account.userId) +
                   "&channel=" + percentEncode(channel) + "&expireTime=" + int2decimal(expiry) + "&sign=" + sign +
                   "&version=" + percentEncode(version) + "&type=" + percentEncode(type);
        },
        signText);
}

std::string BaseGamePlat::getActivityUrl(std::string url, std::vector<int> shown) {
    if (!haveSignKey("activity")) return std::string();
    const PlatUserInfo account = accountCopy();
    const std::string channel = doAction(11, std::string());
    const std::string version = doAction(9, std::string());
    const std::string list = shownList(shown);  // digits and commas only
    // Adds the version and the list to the signed text: game 5, user 9, channel "c1", version "2"
    // and list "3,0" give "5.9.c1.2.3,0.K" for key "K". An empty list still keeps its place,
    // leaving two dots together.
    const std::string signText = int2decimal(gameId) + "." + int2decimal(account.userId) + "." + channel + "." +
                                 version + "." + list + "." + signKey;
    return signedLink(
        [&](const std::string& sign) {
            return url + "?gameId=" + int2decimal(gameId) + "&channel=" + percentEncode(channel) +
                   "&userId=" + int2decimal(account.userId) + "&version=" + percentEncode(version) + "&isshow=" + list +
                   "&sign=" + sign;
        },
        signText);
}

std::string BaseGamePlat::getGameHelpUrl(std::string url, std::string type) {
    if (!haveSignKey("help")) return std::string();
    const PlatUserInfo account = accountCopy();
    const std::string channel = doAction(11, std::string());
    const std::string version = doAction(9, std::string());
    // Six parts joined by bars, in a fixed order. The same text is signed raw and sent
    // percent-encoded, so a change here alters both the signature and the query.
    const std::string mobileInfo = doAction(20, std::string()) + "|" + doAction(100, std::string()) + "|" +
                                   doAction(21, std::string()) + "|" + int2decimal(gameId) + "|" + version + "|" +
                                   channel;
    // Here the user id comes first and the game id is inside mobileInfo, unlike the other signed
    // texts.
    const std::string signText = int2decimal(account.userId) + "." + mobileInfo + "." + signKey;
    return signedLink(
        [&](const std::string& sign) {
            return url + "?uid=" + int2decimal(account.userId) + "&mobileInfo=" + percentEncode(mobileInfo) +
                   "&sign=" + sign + "&type=" + percentEncode(type);
        },
        signText);
}

std::string BaseGamePlat::getExchangeFareUrl(std::string url, std::string type) {
    if (!haveSignKey("fare exchange")) return std::string();
    const PlatUserInfo account = accountCopy();
    const std::string channel = doAction(11, std::string());
    const std::string version = doAction(9, std::string());
    // The shortest signed text: game 5, user 9 and key "K" give "5.9.K".
    const std::string signText = int2decimal(gameId) + "." + int2decimal(account.userId) + "." + signKey;
    return signedLink(
        [&](const std::string& sign) {
            return url + "?gameid=" + int2decimal(gameId) + "&uid=" + int2decimal(account.userId) + "&sign=" + sign +
                   "&version=" + percentEncode(version) + "&channelid=" + percentEncode(channel) +
                   "&type=" + percentEncode(type);
        },
        signText);
}
