/*
 * Walks the hall's popups and its match screen as a step machine, one call of visit() a frame:
 * close the gifts, open the match, sign up, cancel with two presses, leave by the back key.
 * s_stage and s_frames live between calls, and the count goes back to 0 at each step, so every
 * wait and limit runs from the last action. visit() gives 0 while under way, 1 at the end and -1
 * on a failure, which has been trailed by then.
 */
#include "tests/peers/client_host/HostOffers.h"

#include "engine/Label.h"
#include "engine/MenuItem.h"
#include "engine/Testing.h"
#include "engine/TestingRes.h"
#include "lobbylayer/region/JinBiaoScreen.h"
#include "lobbylayer/region/TableLayer.h"

namespace et = eng::testing;

namespace hostoffers {

namespace {

// Frames before each look: the move-in ends and the hall's timers run.
const int kSettleFrames = 90;
// A second between the two cancel presses.
const int kPressGapFrames = 60;
// Frames to wait for an answer before giving up.
const int kAnswerFrames = 600;

// Listed in the order they run. kFacts waits for the answer to the sign-up; the match's figures
// are read in kOpen, before it.
enum Stage { kArrive, kGifts, kOpen, kFacts, kSignedUp, kCancel1, kCancel2, kCooling, kClosing };
Stage s_stage = kArrive;
int s_frames = 0;

std::string label(eng::Node* root, const char* member) {
    auto* l = dynamic_cast<eng::Label*>(et::findByMemberName(root, member));
    return l ? l->getString() : std::string("?");
}

int failed(const Trail& trail, const std::string& what) {
    trail(what);
    return -1;
}

// Trails its own failure, so callers just return -1 and must not trail it again.
bool tap(eng::Node* root, const char* handler, const Trail& trail, const std::string& what) {
    et::TapResult r = et::tapNode(et::findMenuItemByHandler(root, handler));
    if (!r) trail(what + " not tapped: " + r.error());
    return static_cast<bool>(r);
}

eng::Node* memberNode(eng::Node* root, const char* name) { return et::findByMemberName(root, name); }

}  // namespace

int visit(TableLayer* hall, const Trail& trail) {
    if (!hall) return 0;
    // Counted before the switch, so the first call after a reset sees 1.
    ++s_frames;
    switch (s_stage) {
    case kArrive:
        if (s_frames < kSettleFrames) return 0;
        s_frames = 0;
        s_stage = kGifts;
        return 0;
    case kGifts:
        // The popups come in their own time; each is trailed and closed.
        if (eng::Node* gift = hall->getChildByTag(TableLayer::kNewGiveTag)) {
            trail("welcome gift: fare " + label(gift, "m_LabelHuaFei") + ", coins " + label(gift, "m_LabelCoin"));
            if (!tap(gift, "onGameStartClick", trail, "welcome gift")) return -1;
            s_frames = 0;
            return 0;
        }
        if (eng::Node* seven = hall->getChildByTag(TableLayer::kSevenDaysTag)) {
            trail("seven-day gift: day " + label(seven, "m_LabelDays") + ", coins " + label(seven, "m_LabelCoins"));
            if (!tap(seven, "onOkClick", trail, "seven-day gift")) return -1;
            s_frames = 0;
            return 0;
        }
        if (eng::Node* ladder = hall->getChildByTag(TableLayer::kLoginRewardTag)) {
            trail("ladder: keep days " + label(ladder, "m_curLogin") + ", reward " + label(ladder, "m_curReward"));
            if (!tap(ladder, "onRewardClick", trail, "ladder")) return -1;
            s_frames = 0;
            return 0;
        }
        // Reached only when no popup is up. Each popup closed set the count to 0, so the match is
        // opened on the 90th call after the last one, which leaves time for a late popup.
        if (s_frames < kSettleFrames) return 0;
        if (!tap(hall, "onJinBiaoPlayClick", trail, "match")) return -1;
        s_frames = 0;
        s_stage = kOpen;
        return 0;
    case kOpen: {
        JinBiaoScreen* s = hall->getMatchScreen();
        // The screen is fetched anew on every call and is null until it opens; the wait is given
        // up on the 601st call after the tap.
        if (!s) return s_frames > kAnswerFrames ? failed(trail, "the match screen did not open") : 0;
        if (s_frames < 30) return 0;  // the match information arrives
        trail("match: players to start " + label(s, "m_JinBiaoKaiSaiRenShu") + ", admission " +
              label(s, "m_JBZhunRuCoins") + ", entry fee " + label(s, "m_JinBiaoEntryFee") + ", first prize " +
              label(s, "m_labelWinCoins") + ", duration " + label(s, "m_JinBiaoKeepTimes"));
        if (!tap(s, "onJinBiaoBaoMingClick", trail, "sign-up")) return -1;
        s_frames = 0;
        s_stage = kFacts;
        return 0;
    }
    case kFacts: {
        JinBiaoScreen* s = hall->getMatchScreen();
        // Waiting alone is not enough: the label reads "0/0" until the numbers have come, and
        // trailing it then would show nothing of the sign-up.
        if (!s || !s->isWaiting() || label(s, "m_LabelMatchNum") == "0/0")
            return s_frames > kAnswerFrames ? failed(trail, "the sign-up was not answered") : 0;
        trail("match: signed up, " + label(s, "m_LabelMatchNum"));
        s_frames = 0;
        s_stage = kSignedUp;
        return 0;
    }
    case kSignedUp:
        if (!tap(hall->getMatchScreen(), "onJinBiaoCancleClick", trail, "cancel")) return -1;
        s_frames = 0;
        s_stage = kCancel1;
        return 0;
    case kCancel1:
        // The first press is not checked for an answer; the second follows on the 60th call after
        // it, and only then does kCancel2 wait for the waiting state to end.
        if (s_frames < kPressGapFrames) return 0;
        if (!tap(hall->getMatchScreen(), "onJinBiaoCancleClick", trail, "second cancel")) return -1;
        s_frames = 0;
        s_stage = kCancel2;
        return 0;
    case kCancel2: {
        JinBiaoScreen* s = hall->getMatchScreen();
        // A screen that has gone counts as no answer, because the cooling text and the sign-up
        // item are read from it next.
        if (!s || s->isWaiting()) return s_frames > kAnswerFrames ? failed(trail, "the cancel was not answered") : 0;
        auto* signUp = dynamic_cast<eng::MenuItem*>(memberNode(s, "m_MenuItemBaoMing"));
        trail("match: cancelled; cooling: " + label(s, "m_pLabelJinBiaoBaoMing") +
              (signUp && !signUp->isEnabled() ? ", sign-up disabled" : ", sign-up enabled"));
        s_frames = 0;
        s_stage = kCooling;
        return 0;
    }
    case kCooling:
        if (s_frames < 30) return 0;
        // Pressed while the cooling screen is still up; kClosing then allows 30 calls for the
        // match screen to go.
        if (!et::pressBack()) return failed(trail, "the back key was not taken");
        s_frames = 0;
        s_stage = kClosing;
        return 0;
    case kClosing:
        if (hall->getMatchScreen()) return s_frames > 30 ? failed(trail, "the back key left the match open") : 0;
        trail("match closed by the back key");
        // Back to the first stage, so that a later visit in the same session runs every step
        // again.
        s_stage = kArrive;
        s_frames = 0;
        return 1;
    }
    return 0;
}

}  // namespace hostoffers
