/*
 * Converts between the platform's JSON texts and the client's records, keeping no state between
 * calls. The readers go through parseObject and then fetch members with helpers that turn a
 * missing or wrongly typed member into an empty text or 0. A false result therefore means that the
 * text was not a JSON object, not that a member was absent. The request builders fill a value and
 * pass it to write, and redactForLog prepares an answer for the log.
 */
#include "core/platform/PlatJson.h"

#include <json/json.h>

#include <climits>
#include <cstdlib>
#include <exception>
#include <memory>

#include "core/util/Util.h"

namespace platjson {
namespace {

// Parses a JSON object; anything else (or a parse error) is false.
bool parseObject(const std::string& text, Json::Value& root) {
    try {
        Json::CharReaderBuilder builder;
        builder["collectComments"] = false;
        // Nesting deeper than this makes the parser throw, which the catch below turns into false.
        builder["stackLimit"] = 64;
        // Text after the object, as in "{} x", fails the parse instead of being ignored.
        builder["failIfExtra"] = true;
        std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        std::string errors;
        if (!reader->parse(text.data(), text.data() + text.size(), &root, &errors)) return false;
        // Looking up a member by name on an array or a plain value would throw, so the later
        // helpers rely on this check.
        return root.isObject();
    } catch (const std::exception&) {
        return false;
    }
}

// Booleans are not numbers here, so a member that is true reads as 0 through number.
bool isNumber(const Json::Value& v) {
    return v.type() == Json::intValue || v.type() == Json::uintValue || v.type() == Json::realValue;
}

// Truncated toward zero and clamped to the int range.
int clampToInt(double d) {
    // Only NaN differs from itself. It and the limits are handled before the cast, because casting
    // a double outside the int range is undefined. So 3.9 gives 3, -3.9 gives -3 and 3e9 gives
    // INT_MAX.
    if (!(d == d)) return 0;
    if (d >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (d <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(d);
}

std::string text(const Json::Value& obj, const char* key) {
    // obj is const, so a missing key yields a null value and is not added to the object.
    const Json::Value& v = obj[key];
    return v.isString() ? v.asString() : std::string();
}

int number(const Json::Value& obj, const char* key) {
    const Json::Value& v = obj[key];
    return isNumber(v) ? clampToInt(v.asDouble()) : 0;
}

// A decimal text read as an integer (leading digits; clamped).
int decimalText(const Json::Value& obj, const char* key) {
    // Only a JSON string counts: "42" gives 42, "12ab" gives 12 and "abc" gives 0, but the bare
    // number 42 also gives 0.
    std::string s = text(obj, key);
    long long v = std::strtoll(s.c_str(), nullptr, 10);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

// Anything except exactly "F" is true, a missing gender included.
bool male(const Json::Value& obj) { return text(obj, "gender") != "F"; }

std::string write(const Json::Value& root, bool lineFeed) {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    std::string out = Json::writeString(builder, root);
    if (lineFeed) out += '\n';
    return out;
}

// Holds the members both payment requests share. goodsid is left to the callers because they write
// it in different types.
Json::Value goods(int count, const ItemInfo& item, int userId, const std::string& note) {
    Json::Value root(Json::objectValue);
    root["goodscount"] = count;
    root["goodsname"] = item.name;
    root["price"] = static_cast<double>(item.price);
    root["preprice"] = static_cast<double>(item.preprice);
    root["goodsdesc"] = item.desc;
    root["goodsfile"] = item.file;
    root["coin"] = item.coin;
    root["goodtype"] = item.goodtype;
    root["flag"] = item.flag;
    root["userid"] = userId;
    root["note"] = note;
    return root;
}

}  // namespace

// On false, info is untouched. On true, the fields set here are overwritten even when their
// members are missing, while the others keep the caller's values.
bool readLogin(const std::string& json, PlatUserInfo& info) {
    Json::Value root;
    if (!parseObject(json, root)) return false;
    info.userId = decimalText(root, "userId");
    info.key = text(root, "key");
    info.time = number(root, "time");
    info.sex = male(root);
    info.accountName = text(root, "accountName");
    info.icon = decimalText(root, "icon");
    info.imei = text(root, "imei");
    info.channelId = text(root, "channelid");
    info.isNewUser = true;
    return true;
}

bool readPayBack(const std::string& json, PayBackInfo& out) {
    Json::Value root;
    if (!parseObject(json, root)) return false;
    out.goodsId = number(root, "goodsid");
    out.goodsCount = number(root, "goodscount");
    out.goodsName = text(root, "goodsname");
    return true;
}

bool readVerify(const std::string& json, int& ret, PlatUserInfo& info) {
    Json::Value root;
    if (!parseObject(json, root)) return false;
    ret = decimalText(root, "ret");
    // A negative ret is still a parsed answer: the caller gets true and must check ret, and info
    // has not been changed.
    if (ret < 0) return true;
    info = PlatUserInfo();
    info.userId = decimalText(root, "userId");
    info.key = text(root, "key");
    info.time = number(root, "time");
    info.loginName = text(root, "LoginName");
    info.sex = male(root);
    info.accountName = text(root, "accountName");
    info.icon = decimalText(root, "icon");
    info.platId = text(root, "PlatID");
    info.isNewUser = true;
    return true;
}

bool readDataMessage(const std::string& json, DataMessage& out) {
    Json::Value root;
    if (!parseObject(json, root)) return false;
    // A missing subtype reads as 0, which onEventBack handles as a link.
    out.subtype = number(root, "subtype");
    out.url = text(root, "url");
    out.sceneId = number(root, "sceneid");
    return true;
}

bool readMoreGame(const std::string& json, int& ret, std::string& url) {
    Json::Value root;
    if (!parseObject(json, root)) return false;
    // ret is a JSON number here, while readVerify expects it as text.
    ret = number(root, "ret");
    url = text(root, "url");
    return true;
}

std::string payRequest(int itemId, int count, const ItemInfo& item, int gameId, int userId) {
    Json::Value root = goods(count, item, userId, std::string());
    // A number here, where dialogPayRequest writes text: item 7 is 7 in this request and "7" in
    // that one.
    root["goodsid"] = itemId;
    root["gameid"] = gameId;
    return write(root, true);
}

std::string dialogPayRequest(int itemId, int count, const ItemInfo& item, int userId, const std::string& note) {
    Json::Value root = goods(count, item, userId, note);
    root["goodsid"] = int2decimal(itemId);  // full decimal, never cut
    return write(root, true);
}

std::string webViewRequest(float x, float y, float width, float height, const std::string& url) {
    Json::Value root(Json::objectValue);
    root["x"] = static_cast<double>(x);
    root["y"] = static_cast<double>(y);
    root["width"] = static_cast<double>(width);
    root["height"] = static_cast<double>(height);
    root["url"] = url;
    return write(root, true);
}

std::string redactForLog(const std::string& json) {
    Json::Value root;
    // Text that does not parse cannot have its key member masked, so only its size is given.
    if (!parseObject(json, root)) return "(not a JSON object, " + std::to_string(json.size()) + " bytes)";
    // Checked first because the assignment would add a key member to an answer that had none.
    if (root.isMember("key")) root["key"] = "***";
    return write(root, false);
}

}  // namespace platjson
