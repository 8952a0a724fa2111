/*
 * Plays a player's visit to the information centre and free coins, one visit() call a frame. Each
 * call compares the shown screen's class name with what the current step waits for, then taps menu
 * items by handler name and trails the labels it finds by member name. A tap that leads to another
 * screen or a changed label ends the step, and the next one waits for the effect. The step, the
 * wait count and the tap flag are file-scope state that is not reset, so the visit can be made
 * once in a process. A failure returns -1 and leaves the step where it was.
 */
#include "tests/peers/client_host/HostProfile.h"

#include "core/ui/SceneControl.h"
#include "engine/EditBox.h"
#include "engine/Label.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"
#include "engine/TableView.h"
#include "engine/Testing.h"
#include "engine/TestingRes.h"
#include "engine/Texture2D.h"
#include "lobbylayer/freecoin/FreeCoinDetailLayer.h"
#include "lobbylayer/freecoin/FreeCoinItemLayer.h"
#include "lobbylayer/freecoin/FreeCoinLayer.h"
#include "lobbylayer/infocenter/ChangeHeadLayer.h"
#include "lobbylayer/infocenter/ModiNikeNameLayer.h"
#include "lobbylayer/infocenter/SelfInfoLayer.h"

namespace et = eng::testing;

namespace hostprofile {

namespace {

// Without a screen the name is empty, which matches none of the class names waited for, so a step
// simply goes on waiting.
std::string shown() {
    eng::Node* s = et::shownScreen();
    return s ? et::className(s) : "";
}

// A missing member or one that is not a label reads as "?", so a trail line still comes out and a
// comparison with an expected text fails.
std::string text(eng::Node* root, const char* member) {
    auto* l = dynamic_cast<eng::Label*>(et::findByMemberName(root, member));
    return l ? l->getString() : std::string("?");
}

// Keeps what follows the last slash: "a/b/head_5.png" gives "head_5.png", and a path without a
// slash is returned whole. This lets the head be compared by file name, whatever folder it came
// from.
std::string headFile(eng::Sprite* s) {
    if (!s || !s->getTexture()) return "?";
    const std::string& path = s->getTexture()->getPath();
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The reason for a failed tap is trailed here, so the callers just return -1.
bool tap(eng::Node* root, const char* handler, const Trail& trail) {
    et::TapResult r = et::tapNode(et::findMenuItemByHandler(root, handler));
    if (!r) trail(std::string(handler) + " not tapped: " + r.error());
    return static_cast<bool>(r);
}

// The table view is named as the node that must handle the touch, not the cell. A frame is run
// before returning, because the callers look at once for the screen or the ladder the row opens.
bool tapRow(FreeCoinLayer* list, unsigned i, const Trail& trail) {
    eng::TableView* view = list->getList();
    et::TapResult r = et::tapNodeHandledBy(view ? view->cellAtIndex(i) : nullptr, view);
    if (!r) trail("free-coins row " + std::to_string(i) + " not tapped: " + r.error());
    et::frame();
    return static_cast<bool>(r);
}

const char* const kNewNickname = "Tester2";
// Used both as the chooser's item index and in the picture name that proves the change: 5 stands
// for "head_5.png".
const int kNewHead = 5;

enum Step { kOpen, kInfo, kNickname, kHead, kInfoBack, kFreeCoins, kFreeCoinsBack, kDone };
Step g_step = kOpen;
int g_wait = 0;
// Splits kInfoBack in two: while false the step waits for the hall and taps activities, afterwards
// it waits for what that tap opened.
bool g_actTried = false;

}  // namespace

int visit(const Trail& trail) {
    const std::string now = shown();
    // A screen or a change has a second (60 frames) to show.
    auto waitFor = [&](bool cond) {
        // Success clears the count, so the next wait starts from zero. Without that a step would
        // inherit the frames already spent by the one before it.
        if (cond) {
            g_wait = 0;
            return 1;
        }
        // Sixty misses in a row give 0 and the 61st gives -1.
        return ++g_wait > 60 ? -1 : 0;
    };
    switch (g_step) {
    case kOpen:
        // No time limit here: the visit starts whenever the hall is on screen.
        if (now != "TableLayer") return 0;
        if (!tap(et::shownScreen(), "onMyCenterClick", trail)) return -1;
        g_step = kInfo;
        return 0;
    case kInfo: {
        const int w = waitFor(now == "SelfInfoLayer");
        if (w <= 0) return w;
        et::advance(0.4f);  // the move-in
        auto* info = et::shownScreenAs<SelfInfoLayer>();
        trail("information centre (SelfInfoLayer): nickname " + text(info, "m_pLabNickname") + ", " +
              text(info, "m_pLabID") + ", coins " + text(info, "m_pLabCoin") + ", level " + text(info, "m_pLabLevel") +
              " " + text(info, "m_pLabLevelPro") + ", win rate " + text(info, "m_pLabWinRate"));
        if (!tap(info, "onModiyClick", trail)) return -1;
        // The dialog is a tagged child of the information centre, not a screen of its own, so it
        // is looked up by tag and the shown class name stays the same.
        auto* dialog = dynamic_cast<ModiNikeNameLayer*>(info->getChildByTag(SelfInfoLayer::kNickTag));
        if (!dialog || !dialog->getEditBox()) {
            trail("the nickname dialog did not open");
            return -1;
        }
        et::frame();
        // Erase the preset name as a keyboard would, then type the new one.
        eng::EditBox* box = dialog->getEditBox();
        box->openInput();
        while (!box->getText().empty()) box->deleteBackward();
        // Closed again so that typeInto() starts from a closed, empty box.
        box->closeInput();
        et::TapResult typed = et::typeInto(box, kNewNickname);
        if (!typed) {
            trail("the nickname not typed: " + typed.error());
            return -1;
        }
        if (!tap(dialog, "onOkClick", trail)) return -1;
        trail(std::string("nickname typed: ") + kNewNickname + ", OK");
        g_step = kNickname;
        return 0;
    }
    case kNickname: {
        auto* info = et::shownScreenAs<SelfInfoLayer>();
        // The label showing the new name is what counts as success, not the tap on OK. With
        // another screen in front info is null, which counts as not changed yet.
        const int w = waitFor(info && text(info, "m_pLabNickname") == kNewNickname);
        if (w < 0) trail("the nickname did not change: " + (info ? text(info, "m_pLabNickname") : std::string("?")));
        if (w <= 0) return w;
        trail("information centre after the change (205): nickname " + text(info, "m_pLabNickname"));
        // One letter apart from the handler used above: onModifyClick opens the head chooser,
        // onModiyClick the nickname dialog.
        if (!tap(info, "onModifyClick", trail)) return -1;
        et::frame();
        auto* chooser = dynamic_cast<ChangeHeadLayer*>(info->getChildByTag(SelfInfoLayer::kHeadTag));
        if (!chooser || !chooser->getItem(kNewHead)) {
            trail("the head chooser did not open");
            return -1;
        }
        trail("head chooser: head " + std::to_string(chooser->getSelectIndex()) + " selected");
        // The chooser's item is both the node touched and the one that must handle the touch.
        et::TapResult r = et::tapNodeHandledBy(chooser->getItem(kNewHead), chooser->getItem(kNewHead));
        if (!r) {
            trail("head " + std::to_string(kNewHead) + " not tapped: " + r.error());
            return -1;
        }
        trail("head chooser: head " + std::to_string(chooser->getSelectIndex()) + " tapped, OK");
        if (!tap(chooser, "onOkClick", trail)) return -1;
        g_step = kHead;
        return 0;
    }
    case kHead: {
        auto* info = et::shownScreenAs<SelfInfoLayer>();
        const std::string want = "head_" + std::to_string(kNewHead) + ".png";
        const int w = waitFor(info && headFile(info->m_pSpHead) == want);
        if (w < 0) trail("the head did not change: " + (info ? headFile(info->m_pSpHead) : std::string("?")));
        if (w <= 0) return w;
        trail("information centre after the change (205): head " + headFile(info->m_pSpHead));
        if (!tap(info, "onBackClick", trail)) return -1;
        g_step = kInfoBack;
        return 0;
    }
    case kInfoBack: {
        if (!g_actTried) {
            const int w = waitFor(now == "TableLayer");
            if (w <= 0) return w;
            et::advance(0.5f);  // the move-in and the back debounce
            if (!tap(et::shownScreen(), "onActClick", trail)) return -1;
            g_actTried = true;
            return 0;
        }
        // Checked by hand because the hall may still show for some frames after the tap. A
        // different screen counts as nothing opened once the 60 frames are used up.
        if (now == "FreeCoinLayer") {
            g_wait = 0;
            trail("activities tapped: free coins, \"activityurl\" being empty");
            g_step = kFreeCoins;
            return 0;
        }
        if (++g_wait > 60) {
            trail("activities tapped: nothing opened");
            return -1;
        }
        return 0;
    }
    case kFreeCoins: {
        const int w = waitFor(now == "FreeCoinLayer");
        if (w <= 0) return w;
        et::advance(0.4f);
        auto* list = et::shownScreenAs<FreeCoinLayer>();
        eng::TableView* view = list->getList();
        // A list without a view gives no rows, and a cell without the expected row layer is passed
        // over, so this loop does not fail the visit; the row taps after it do.
        for (unsigned i = 0; view && i < view->numberOfCells(); ++i) {
            eng::TableViewCell* cell = view->cellAtIndex(i);
            auto* row = cell ? dynamic_cast<FreeCoinItemLayer*>(cell->getChildByTag(FreeCoinLayer::kRowTag)) : nullptr;
            if (row)
                trail("free coins (FreeCoinLayer) row " + std::to_string(i) + ": " + text(row, "m_pLabTitle") + " - " +
                      text(row, "m_pLabContent"));
        }
        if (!tapRow(list, 1, trail)) return -1;
        auto* detail = et::shownScreenAs<FreeCoinDetailLayer>();
        if (!detail) {
            trail("the free-coins detail did not show");
            return -1;
        }
        trail("free coins, relief page " + std::to_string(detail->getPage()) + ": grants left " +
              text(detail, "m_LabelCount") + ", coins " + text(detail, "m_LabelGiving") + ", limit " +
              text(detail, "m_LabelLimit"));
        if (!tap(detail, "onBackClick", trail)) return -1;
        et::frame();
        // Looked up again because the detail screen was shown in between; the earlier pointer is
        // not relied on.
        list = et::shownScreenAs<FreeCoinLayer>();
        if (!list) {
            trail("the free-coins list did not come back");
            return -1;
        }
        if (!tapRow(list, 3, trail)) return -1;
        // The ladder opens as a tagged child over the list, unlike row 1, whose detail is a screen
        // of its own.
        eng::Node* ladder = list->getChildByTag(FreeCoinLayer::kLadderTag);
        if (ladder) {
            // A missing claim item is reported as disabled, the same as one that cannot be
            // pressed.
            auto* claim = dynamic_cast<eng::MenuItem*>(et::findByMemberName(ladder, "m_CanClick"));
            trail("free coins, ladder: longest " + text(ladder, "m_maxLogin") + ", current " +
                  text(ladder, "m_curLogin") + ", reward " + text(ladder, "m_curReward") + ", claim " +
                  (claim && claim->isEnabled() ? "enabled" : "disabled"));
            et::advance(0.5f);
            // A back key that is not taken does not end the visit; the line after it tells from
            // the child's presence whether the ladder went away.
            if (!et::pressBack()) trail("back key not taken");
            trail(std::string("free coins, ladder closed by the back key: ") +
                  (list->getChildByTag(FreeCoinLayer::kLadderTag) ? "no" : "yes"));
        } else {
            // A missing ladder is accepted and the visit goes on to leave the list.
            trail("free coins, row 3: no ladder in this build");
        }
        et::advance(0.5f);
        if (!tap(list, "onBackClick", trail)) return -1;
        g_step = kFreeCoinsBack;
        return 0;
    }
    case kFreeCoinsBack: {
        const int w = waitFor(now == "TableLayer");
        if (w <= 0) return w;
        et::advance(0.4f);
        trail("back in the hall from the information centre and free coins");
        // Calls after this one keep returning 1 and touch nothing.
        g_step = kDone;
        return 1;
    }
    case kDone:
        return 1;
    }
    return -1;
}

}  // namespace hostprofile
