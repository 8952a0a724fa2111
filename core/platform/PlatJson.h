#pragma once
// The JSON texts exchanged with the Java side. Readers never throw: a key
// of the wrong type reads as missing (empty text or zero), and a text that
// is not a JSON object does not parse (false). Writers use the compact
// form, which ends with a line feed.
#include <string>

#include "core/manager/PlatUserInfo.h"
#include "core/platform/ItemInfo.h"
#include "core/platform/PayBackInfo.h"

namespace platjson {

// The login text into info (fields it doesn't name keep their values;
// isNewUser becomes true).
bool readLogin(const std::string& text, PlatUserInfo& info);
// The pay answer.
bool readPayBack(const std::string& text, PayBackInfo& out);
// The verify answer: ret, and when ret >= 0 a fresh account in info.
bool readVerify(const std::string& text, int& ret, PlatUserInfo& info);

struct DataMessage {
    int subtype = 0;
    std::string url;
    int sceneId = 0;
};
bool readDataMessage(const std::string& text, DataMessage& out);
// The more-games answer {"ret", "url"}.
bool readMoreGame(const std::string& text, int& ret, std::string& url);

std::string payRequest(int itemId, int count, const ItemInfo& item, int gameId, int userId);
// As payRequest, with "goodsid" as text, no "gameid" and the note.
std::string dialogPayRequest(int itemId, int count, const ItemInfo& item, int userId, const std::string& note);
std::string webViewRequest(float x, float y, float width, float height, const std::string& url);

// The text for a log line: a JSON object with its "key" value replaced; a
// text that is not a JSON object is not shown at all.
std::string redactForLog(const std::string& text);

}  // namespace platjson
