// The base screen's second half: push messages, notices, the announcement
// ticker, its dialogs and the coin rain.
#include <cstdlib>

#include "core/app/Lobby.h"
#include "core/config/GameConfig.h"
#include "core/manager/GameSDK.h"
#include "core/platform/BaseGamePlat.h"
#include "core/ui/SceneControl.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scale9Sprite.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "lobbylayer/common/Addresses.h"
#include "lobbylayer/common/AlertDialogLayer.h"
#include "lobbylayer/common/AnimateManager.h"
#include "lobbylayer/common/BaseLayer.h"
#include "lobbylayer/common/ScreenServices.h"
#include "lobbylayer/common/Tips.h"

namespace {

const char* const kDialogFile = "Hall/ccb/AlertDialog.ccbi";
const char* const kNoticeBg = "Hall/common/topGongGaoBG.png";
const char* const kActiveFallback = "Hall/common/activemoren.png";
constexpr int kCoinCount = 30;

eng::Size winSize() { return eng::Director::getInstance()->getWinSize(); }

// The goods of the channel "default" named by a server text, when the text
// is a whole decimal number and such goods exist.
bool defaultGoods(const std::string& idText, GoodInfo& out) {
    // Fails for text that is not a whole number, for a missing game config and for an id the
    // channel does not have; callers may use out only after a true result.
    int id = 0;
    if (!parseWholeNumber(idText, id)) {
        ENG_LOG("goods id is not a number: %s", idText.c_str());
        return false;
    }
    return g_pGameConfig && g_pGameConfig->getGoodInfo(id, out, "default");
}

}  // namespace

AlertDialogLayer* BaseLayer::openDialog(int tag, int z, int type, const std::string& text) {
    // A layout that cannot be read adds nothing, so callers have to check for null before they set
    // targets. An open dialog with the same tag is not looked for; the new one is simply added
    // beside it.
    AlertDialogLayer* d = AlertDialogLayer::read(kDialogFile);
    if (!d) return nullptr;
    d->setAnchorPoint(eng::Point(0, 0));
    d->setPosition(eng::Point(0, 0));
    addChild(d, z, tag);
    d->setType(type);
    d->setMessage(text, 0);
    return d;
}

// ---- push messages

void BaseLayer::updateDialog(float) {
    // A message that opens the pay dialog ends the loop, and the rest stay queued in order until
    // onShowPayEnd clears the flag. The others are handled in the same pass.
    while (!m_pushQueue.empty() && !m_payDialogOpen) {
        PushMsg msg = m_pushQueue.front();
        m_pushQueue.pop_front();
        updatePushMsg(msg);
    }
}

void BaseLayer::updatePushMsg(const PushMsg& msg) {
    ENG_LOG("push message type:%d", msg.type);
    switch (msg.type) {
    case 0:
    case 4:
        // The loading overlay goes first, so the toast is not shown under a wait that the message
        // has ended.
        removeLoading();
        toast(msg.content);
        break;
    case 1:
    case 2:
    case 5:
        onCoinNotEnough();
        break;
    case 9: {
        GoodInfo goods;
        // Extra holds the goods id at 0 and the detail text at 1. Fewer than three entries, or an
        // id without goods, shows nothing.
        if (msg.extra.size() >= 3 && defaultGoods(msg.extra[0], goods)) onjidiBuySuccess(goods.goodname, msg.extra[1]);
        break;
    }
    case 10:
        onShowPayMsg(msg.content);
        break;
    case 11:
    case 12:
        onShowMsg(msg.content);
        break;
    case 13:
    case 14:
        // Only stored here; onShowVipGive shows the text later, and a second message before then
        // replaces the first.
        g_lobby.setKeepString(msg.content);
        break;
    case 1000:
        ENG_LOG("coin rain: %s", msg.content.c_str());
        coinMoveStart();
        break;
    default:
        break;
    }
}

// ---- dialogs

void BaseLayer::onShowSysDialog(float) {
    // An empty text means there is nothing pending. The text is cleared below even when the dialog
    // could not be opened, so a message is tried once and not repeated.
    if (m_sysDialogText.empty()) return;
    m_sysDialog.close();
    m_sysDialog.hold(openDialog(kSysDialogTag, 112, 1, m_sysDialogText));
    m_sysDialogText.clear();
}

void BaseLayer::onShowPayMsg(const std::string& text) {
    // Set before the dialog opens and taken back when opening fails: with no dialog there is no
    // button to reach onShowPayEnd, and updateDialog would hold its queue for good.
    m_payDialogOpen = true;
    if (AlertDialogLayer* d = openDialog(kPayDialogTag, 100, 1, text))
        d->setTarget(this, menu_selector(BaseLayer::onShowPayEnd), nullptr);
    else
        m_payDialogOpen = false;
}

void BaseLayer::onShowPayEnd(eng::Ref* sender) {
    // Only a call with a real sender lets the push queue run on.
    if (sender) m_payDialogOpen = false;
}

void BaseLayer::onShowMsg(const std::string& text) {
    AlertDialogLayer* d = openDialog(kVipDialogTag, 99, 0, text);
    if (!d) return;
    // Only the second callback is set, so the dialog's other action does not call back into this
    // screen.
    d->setTarget(this, nullptr, menu_selector(BaseLayer::onShowMsgCancel));
    d->setBtn3Text(tipText("STR_VIP_BTN1"), 2);
}

void BaseLayer::onShowMsgCancel(eng::Ref* sender) {
    if (!sender) return;
    const std::string url = webUrl("activityurl");
    BaseGamePlat* plat = screenPlat();
    IGameManager* m = manager();
    // The web page needs the address, the platform bridge and the manager for the user id. If one
    // of them is absent, the player is taken to scene 9 instead.
    if (!url.empty() && plat && m) {
        plat->activity(url, m->getUserId(), {2});
        return;
    }
    SceneControl::instance()->changeScene({SCENE_REPLACE, 9, ACTION_RIGHT});
}

void BaseLayer::onShowVipGive() {
    if (g_lobby.m_keepString.empty()) return;
    // Copied before the stored text is emptied, since a reference would be emptied with it.
    // Clearing it makes each kept message show once.
    const std::string text = g_lobby.m_keepString;
    g_lobby.setKeepString("");
    onShowMsg(text);
}

void BaseLayer::goodsDialog(const std::string& head, const std::string& name, const std::string& tail,
                            const std::string& detail) {
    // Head and tail are keys of the text table, while name and detail are shown as given.
    openDialog(kSysDialogTag, 100, 1, tipText(head) + name + tipText(tail) + detail);
}

void BaseLayer::onjidiBuySuccess(const std::string& goodsName, const std::string& detail) {
    goodsDialog("STR_BUYSUCCESS", goodsName, "STR_BUYSUCCESS_1", detail);
}

void BaseLayer::onJidiBuy(float) {
    GoodInfo goods;
    // An id that finds no goods leaves the name empty; the failure dialog still opens, just
    // without a name.
    m_failedGoodsName = defaultGoods(m_failedGoodsId, goods) ? goods.goodname : std::string();
    goodsDialog("STR_BUYFAILE", m_failedGoodsName, "STR_BUYFAILE_1", "");
}

// ---- notices

void BaseLayer::saveNotify(const NotifyStru& notice) {
    // These are the types showNotify can handle; others are dropped here and never reach the
    // queue.
    if (notice.type == 5 || notice.type == 6 || notice.type == 100) m_noticeQueue.push_back(notice);
}

void BaseLayer::updateNotify(float) {
    while (!m_noticeQueue.empty() && !m_noticeShowing) {
        NotifyStru notice = m_noticeQueue.front();
        m_noticeQueue.pop_front();
        // Set before the call because showNotify clears it again when it has nothing to show,
        // which lets the loop go straight to the next notice. A banner keeps it set, so notices
        // appear one at a time.
        m_noticeShowing = true;
        showNotify(notice);
    }
}

// The base shows no gift and just frees the notice queue. An override that shows something must
// finish through this method or endShowNotify, as the flag is private and later notices wait for
// it.
void BaseLayer::showGiftNotify(NotifyStru) { m_noticeShowing = false; }

void BaseLayer::showNotify(const NotifyStru& notice) {
    if (notice.type == 100) {
        showGiftNotify(notice);
        return;
    }
    // Type 6 reads params[0] below, so it needs at least one entry. Clearing the flag on this way
    // out keeps a bad notice from blocking the queue.
    if ((notice.type != 5 && notice.type != 6) || notice.msg.empty() || (notice.type == 6 && notice.params.empty())) {
        m_noticeShowing = false;
        return;
    }
    const eng::Size win = winSize();
    const eng::Point at(win.width * 0.5f, win.height * 0.65f);
    eng::Layer* banner = eng::Layer::create();
    banner->setPosition(eng::Point(0, 0));
    eng::Scale9Sprite* bg =
        eng::Scale9Sprite::create(kNoticeBg, eng::Rect(0, win.height * 0.4f, win.width, win.height * 0.347f), eng::Rect());
    if (bg) {
        bg->setAnchorPoint(eng::Point(0.5f, 0.5f));
        bg->setPosition(at);
        banner->addChild(bg, 0);
    }
    eng::Label* label = eng::Label::create(notice.msg, "", 25);
    if (notice.type == 5) {
        label->setAnchorPoint(eng::Point(0.5f, 0.5f));
    } else {
        eng::Sprite* pic = eng::Sprite::create(g_lobby.getActivePath(notice.params[0]));
        if (!pic) pic = eng::Sprite::create(kActiveFallback);
        if (pic) {
            // The picture's right edge and the label's left edge meet at the same point, so the
            // picture stands left of the middle and the text right of it. On a 1280 x 720 screen
            // that point is (640, 468).
            pic->setAnchorPoint(eng::Point(1, 0.5f));
            pic->setPosition(at);
            banner->addChild(pic, 1);
        }
        label->setAnchorPoint(eng::Point(0, 0));
    }
    label->setPosition(at);
    banner->addChild(label, 1);
    addChild(banner, 100);
    // The banner stays for two seconds, then is handed to endShowNotify, which removes it and lets
    // updateNotify take the next notice.
    banner->runAction(eng::Sequence::create(eng::DelayTime::create(2.f),
                                            eng::CallFuncN::create(this, callfuncN_selector(BaseLayer::endShowNotify))));
}

void BaseLayer::endShowNotify(eng::Node* banner) {
    if (banner) banner->removeFromParentAndCleanup(true);
    m_noticeShowing = false;
}

// ---- announcement ticker

void BaseLayer::initSysGongGao() {
    const eng::Size win = winSize();
    // Has to run before announcements can be shown, as addGongGao puts its nodes in this strip.
    // The view covers the top tenth of the screen: at a height of 720 it starts at 648 and is 72
    // high.
    m_tickerStrip = eng::Layer::create();
    m_tickerStrip->setPosition(eng::Point(0, 0));
    m_tickerStrip->setAnchorPoint(eng::Point(0, 0));
    eng::ScrollView* view = eng::ScrollView::create(eng::Size(win.width, win.height * 0.1f), m_tickerStrip);
    view->setDirection(eng::ScrollViewDirection::NONE);
    view->setAnchorPoint(eng::Point(0, 0));
    view->setPosition(eng::Point(0, win.height * 0.9f));
    addChild(view, 1000);
    m_tickerIdle = true;
}

void BaseLayer::updateSysGongGao(float) {
    // At most one announcement is taken per call, and none while another is still moving.
    if (m_tickerQueue.empty() || !m_tickerIdle) return;
    const std::string text = m_tickerQueue.front();
    m_tickerQueue.pop_front();
    addGongGao(text);
}

void BaseLayer::addGongGao(const std::string& text) {
    // Without a strip the text is dropped, since updateSysGongGao has already taken it off the
    // queue.
    if (!m_tickerStrip) return;
    m_tickerIdle = false;
    const eng::Size win = winSize();
    if (eng::Scale9Sprite* bg = eng::Scale9Sprite::create(kNoticeBg)) {
        bg->setPreferredSize(eng::Size(win.width, win.height * 0.44f));
        bg->setAnchorPoint(eng::Point(0, 0));
        bg->setPosition(eng::Point(0, 0));
        m_tickerStrip->addChild(bg);
    }
    m_tickerLabel = eng::Label::create(text, tipText("HD_STR_FONT"), 30);
    m_tickerLabel->setAnchorPoint(eng::Point(0, 0.5f));
    m_tickerLabel->setPosition(eng::Point(win.width, win.height * 0.05f));
    m_tickerStrip->addChild(m_tickerLabel);
    // The label starts just past the right edge and travels the screen width plus its own, so it
    // ends just past the left edge. At 100 units a second, a 320 wide label on a 1280 screen moves
    // 1600 units in 16 seconds, ending at x = -320.
    const float distance = win.width + m_tickerLabel->getContentSize().width;
    m_tickerLabel->runAction(
        eng::Sequence::create(eng::MoveBy::create(distance / 100.f, eng::Point(-distance, 0)),
                              eng::CallFunc::create(this, callfunc_selector(BaseLayer::removeGongGao))));
}

void BaseLayer::removeGongGao() {
    // The label is a child of the strip and goes with the background below, so the pointer is
    // dropped first. Setting the idle flag lets the next announcement start.
    m_tickerLabel = nullptr;
    if (m_tickerStrip) m_tickerStrip->removeAllChildrenWithCleanup(true);
    m_tickerIdle = true;
}

// ---- coin rain

void BaseLayer::coinMoveStart() {
    const eng::Size win = winSize();
    for (int i = 0; i < kCoinCount; ++i) {
        const long r1 = lrand48();
        const long r2 = lrand48();
        // Coins start between 1.0 and 1.94 screen heights, all above the visible area. The fall of
        // 2.2 heights takes even the highest to -0.26, below the bottom edge, before coinMoveEnd
        // removes it.
        const eng::Point start(win.width * static_cast<float>(r1 % 100) / 100.f,
                               win.height + win.height * static_cast<float>(r2 % 95) / 100.f);
        eng::Sprite* coin = eng::Sprite::create();
        // The start point is in screen coordinates, while a child's position is relative to this
        // layer.
        coin->setPosition(convertToNodeSpace(start));
        addChild(coin, 100);
        if (eng::ActionInterval* spin = AnimateManager::AddAnimateFrames("Hall/coin/coin", 0.1f, 6, -1))
            coin->runAction(spin);
        coin->runAction(eng::Sequence::create(eng::MoveBy::create(3.f, eng::Point(0, -2.2f * win.height)),
                                              eng::CallFuncN::create(this, callfuncN_selector(BaseLayer::coinMoveEnd))));
    }
}

void BaseLayer::coinMoveEnd(eng::Node* coin) {
    if (coin) coin->removeFromParentAndCleanup(true);
}
