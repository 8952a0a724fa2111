/*
 * Moves platform callbacks from the Java threads to the game's listeners through a locked queue.
 * The callbacks parse their text and push messages; onGamePlatUpdate takes one from the front per
 * call and fires it. The account record shares the queue's mutex and is read by copy. Questions to
 * the platform go through the virtual doAction, and the page methods build a link and hand it to
 * openLink.
 */
#include "core/platform/BaseGamePlat.h"

#include <cstdlib>

#include "core/config/GameInfoSave.h"
#include "core/platform/PlatCallGate.h"
#include "core/platform/PlatJson.h"
#include "engine/Log.h"

namespace {

// Event ids the client's own producers use: a Java code among them would
// pass for that event.
bool isClientEventId(int id) {
    return (id >= 102 && id <= 136) || (id >= 202 && id <= 210) || (id >= 301 && id <= 306) ||
           (id >= 400 && id <= 405) || (id >= 500 && id <= 512);
}

// Accepts what strtol accepts: " 1" and "1x" read as one, "10" does not, and a text with no digits
// fails on end == s.
bool readsAsOne(const std::string& answer) {
    const char* s = answer.c_str();
    char* end = nullptr;
    long v = std::strtol(s, &end, 10);
    return end != s && v == 1;
}

}  // namespace

BaseGamePlat::BaseGamePlat() { platgate::install(this); }

// Does nothing when a subclass destructor has already uninstalled this bridge, since g_pIPlat no
// longer points to it.
BaseGamePlat::~BaseGamePlat() { platgate::uninstall(this); }

void BaseGamePlat::pushMessage(PlatMessageStruct message) {
    Lock lock(queueMutex);
    messageQueue.push_back(std::move(message));
}

size_t BaseGamePlat::pendingMessages() const {
    Lock lock(queueMutex);
    return messageQueue.size();
}

PlatUserInfo BaseGamePlat::accountCopy() const {
    Lock lock(queueMutex);
    return userInfo;
}

void BaseGamePlat::onGamePlatUpdate() {
    PlatMessageStruct message;
    {
        // The lock covers only the removal. The event fires after it is released, so a listener
        // can push a message or ask for the account, both of which take queueMutex.
        Lock lock(queueMutex);
        if (messageQueue.empty()) return;
        message = std::move(messageQueue.front());
        messageQueue.pop_front();
    }
    switch (message.kind) {
        case PlatMessageStruct::kBool:
            fireEvent(0, message.eventId, message.data ? *static_cast<bool*>(message.data) : false);
            break;
        case PlatMessageStruct::kInt:
            fireEvent(0, message.eventId, message.data ? *static_cast<int*>(message.data) : 0);
            break;
        case PlatMessageStruct::kText: {
            auto* text = static_cast<std::string*>(message.data);
            // The pointer leads into the string owned by message, so it is good only during
            // fireEvent; a listener that needs the text later must copy it.
            fireEvent(0, message.eventId, text ? static_cast<void*>(const_cast<char*>(text->c_str())) : nullptr);
            break;
        }
        default:
            fireEvent(0, message.eventId, message.data);
            break;
    }
    // The payload is freed with the message.
}

void BaseGamePlat::onLoginBack(int code, std::string text) {
    ENG_LOG("on Login Back:%s", platjson::redactForLog(text).c_str());
    if (code != 1) {
        ENG_LOG("login failed:%s", text.c_str());
        pushMessage(PlatMessageStruct::text(302, text));
        return;
    }
    // Starts from the stored account because readLogin leaves some fields alone, such as loginName
    // and platId; those keep their earlier values.
    PlatUserInfo account = accountCopy();
    if (platjson::readLogin(text, account)) {
        onVerifyBack(301, &account);
    } else {
        ENG_LOG("login text does not parse");
        onVerifyBack(301, nullptr);
    }
}

void BaseGamePlat::onVerifyBack(int eventId, const PlatUserInfo* info) {
    // A failed verify queues the event without data and leaves the stored account as it was.
    if (!info) {
        pushMessage(PlatMessageStruct::make<PlatUserInfo>(eventId, 3, nullptr));
        return;
    }
    {
        // The account is stored before the event is queued, so a listener handling the event
        // already finds it. The lock ends first because pushMessage takes the same mutex.
        Lock lock(queueMutex);
        userInfo = *info;
    }
    // The message gets its own copy, since info may point to a caller's local, as it does from
    // onLoginBack.
    pushMessage(PlatMessageStruct::make(eventId, 3, new PlatUserInfo(*info)));
}

// Code 1 means success and gives event 304 with the parsed goods; other codes give event 303 with
// the raw text.
void BaseGamePlat::onPayBack(int code, std::string text) {
    if (code != 1) {
        ENG_LOG("pay failed:%s", text.c_str());
        pushMessage(PlatMessageStruct::text(303, text));
        return;
    }
    ENG_LOG("pay success:%s", text.c_str());
    PayBackInfo info;
    if (!platjson::readPayBack(text, info)) {
        ENG_LOG("parse payback message failed");
        return;
    }
    pushMessage(PlatMessageStruct::make(304, -1, new PayBackInfo(info)));
}

std::string BaseGamePlat::onEventBack(int code, std::string text) {
    // Must come before the client id check, because 102 lies in the reserved range 102 to 136. For
    // example, subtype 1 with sceneid 7 queues event 306 carrying the int 7.
    if (code == 102) {
        platjson::DataMessage data;
        if (!platjson::readDataMessage(text, data)) {
            ENG_LOG("platform data message does not parse");
        } else if (data.subtype == 0) {
            pushMessage(PlatMessageStruct::text(305, data.url));
        } else if (data.subtype == 1) {
            pushMessage(PlatMessageStruct::make(306, PlatMessageStruct::kInt, new int(data.sceneId)));
        } else {
            ENG_LOG("platform data message subtype %d ignored", data.subtype);
        }
        return std::string();
    }
    if (isClientEventId(code)) {
        eng::logPriority(eng::LogPriority::Warn, "platform event %d is a client event id; dropped", code);
        return std::string();
    }
    // Other codes become the event id unchanged: 137 is queued, while 136 was dropped above.
    pushMessage(PlatMessageStruct::text(code, text));
    return std::string();
}

void BaseGamePlat::init(int id, std::string loginUrl) {
    gameId = id;
    accountLogin.setLogin(loginUrl, id);
    // doAction is virtual, so init must run on a fully built subclass; during this base's
    // construction the calls would get the empty default answer.
    accountLogin.setImei(doAction(10, std::string()));
    accountLogin.setChannelId(doAction(11, std::string()));
    // "1": the platform plays its own music.
    GameInfoSave::instance()->setPlatMusic(!readsAsOne(doAction(18, std::string())));
}

void BaseGamePlat::setItemInfo(int itemId, ItemInfo info) { itemTable[itemId] = std::move(info); }

// The pointer leads into itemTable. Adding other items does not move it, but registering the same
// id again changes the record behind it.
const ItemInfo* BaseGamePlat::findItem(int itemId) const {
    auto it = itemTable.find(itemId);
    return it == itemTable.end() ? nullptr : &it->second;
}

void BaseGamePlat::setGameVersion(int version) { gameVersion = version; }

// An exact comparison, unlike readsAsOne: " 1" gives 0 here.
int BaseGamePlat::getGameType() { return doAction(25, std::string()) == "1" ? 1 : 0; }

PlatUserInfo BaseGamePlat::getPlatUserInfo() {
    // Only game type 1 refreshes the account from the platform. If that answer does not parse, the
    // stored account is returned unchanged.
    if (getGameType() == 1) {
        // Java is asked outside the lock; the stored record changes under it.
        std::string answer = doAction(27, std::string());
        PlatUserInfo account = accountCopy();
        if (platjson::readLogin(answer, account)) {
            Lock lock(queueMutex);
            userInfo = account;
        } else {
            ENG_LOG("current login does not parse");
        }
    }
    return accountCopy();
}

bool BaseGamePlat::existMoreGame(std::string& url) {
    std::string answer = doAction(28, std::string());
    ENG_LOG("more game :%s", answer.c_str());
    int ret = 0;
    std::string link;
    if (!platjson::readMoreGame(answer, ret, link)) return false;
    // url is replaced whenever the answer parses, even when the result is false: ret 1 with a link
    // sets url and returns false.
    url = link;
    return ret == 0;
}

void BaseGamePlat::showWebView(bool show, float x, float y, float width, float height, std::string url) {
    if (!show) {
        doAction(29, std::string());
        return;
    }
    std::string text = platjson::webViewRequest(x, y, width, height, url);
    ENG_LOG("show web view :%s", text.c_str());
    doAction(29, text);
}

void BaseGamePlat::openLink(platActionID action, const std::string& link) {
    if (link.empty()) {
        eng::logPriority(eng::LogPriority::Warn, "page link not built; nothing opened");
        return;
    }
    doAction(action, link);
}

void BaseGamePlat::activation(std::string url, std::string type) { openLink(2, getActivationUrl(url, type)); }

void BaseGamePlat::showNotice(std::string url, std::string type) { openLink(2, getNoticeUrl(url, type)); }

// The unnamed int is the caller's user id. It is not used; the link takes the id from the stored
// account.
void BaseGamePlat::exchangeFare(std::string url, int, std::string type) { openLink(2, getExchangeFareUrl(url, type)); }

void BaseGamePlat::gameHelp(std::string url, int, std::string type) { openLink(2, getGameHelpUrl(url, type)); }

void BaseGamePlat::activity(std::string url, int, std::vector<int> shown) { openLink(2, getActivityUrl(url, shown)); }

// Uses action 12 where the other page methods use 2. The link needs no signing key, so it is never
// empty.
void BaseGamePlat::moreGame(std::string url, std::string type) { openLink(12, getMoreGameUrl(url, type)); }
