/*
 * Reads the hall's screen as a player would see it and taps its controls, finding nodes by member
 * name and menu items by handler name. arrive() and back() are step machines called once a frame,
 * built from the reading and tapping functions above them. They share s_frames and s_stage, and
 * each sets the stage back to 0 when it succeeds so that the other can start from its first step.
 * One must therefore run to its end before the other is called.
 */
#include "tests/peers/client_host/HostHall.h"

#include <cstdio>

#include "engine/Label.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"
#include "engine/TestingRes.h"
#include "lobbylayer/common/AliveLabels.h"
#include "lobbylayer/gameset/OptionLayer.h"
#include "lobbylayer/region/RegionItem.h"
#include "lobbylayer/region/SenceItemLayer.h"
#include "lobbylayer/region/TableLayer.h"

namespace et = eng::testing;

namespace hosthall {

namespace {

// A member that is missing or is not a label reads as "?", so the rest of the trail line still
// comes out.
std::string text(eng::Node* root, const char* member) {
    auto* l = dynamic_cast<eng::Label*>(et::findByMemberName(root, member));
    return l ? l->getString() : std::string("?");
}

// The digit a picture named "<prefix><d>.png" shows.
void appendDigit(std::string& out, eng::Node* n, const std::string& prefix) {
    auto* s = dynamic_cast<eng::Sprite*>(n);
    if (!s) return;
    const std::string file = s->getPictureFile();
    // For "coin_7.png" and "coin_" the prefix is at 0 and the character at 5 is '7'. The last
    // match is taken, so the same letters in a folder name do no harm. Nodes that are not sprites,
    // or show another picture, add nothing.
    const size_t at = file.rfind(prefix);
    if (at != std::string::npos && at + prefix.size() < file.size()) out += file[at + prefix.size()];
}

// The digits sit two levels down, in layers under the holder, and are read in child order, so that
// order has to be the order on screen.
std::string coins(eng::Node* holder) {
    std::string out;
    if (!holder) return "?";
    for (eng::Node* layer : holder->getChildren())
        for (eng::Node* d : layer->getChildren()) appendDigit(out, d, "coin_");
    return out;
}

// The count comes in two forms: an AliveLabels node with one scroll label per digit, read from the
// highest index down, or plain "count_" pictures directly under the node. The first AliveLabels
// met ends the search.
std::string online(eng::Node* count) {
    std::string out;
    if (!count) return "?";
    for (eng::Node* n : count->getChildren()) {
        if (auto* alive = dynamic_cast<AliveLabels*>(n)) {
            for (int i = AliveLabels::kDigits - 1; i >= 0; --i)
                if (ScrollLabel* l = alive->labelAt(i)) out += static_cast<char>('0' + l->getNumber());
            return out;
        }
        appendDigit(out, n, "count_");
    }
    return out;
}

// The layer is looked up by tag on each call and no pointer is kept, so null also serves as the
// test for closed options.
OptionLayer* openOptionLayer(TableLayer* hall) {
    return hall ? dynamic_cast<OptionLayer*>(hall->getChildByTag(TableLayer::kOptionTag)) : nullptr;
}

}  // namespace

std::string panel(TableLayer* hall) {
    if (!hall) return "no hall";
    eng::Node* mail = et::findByMemberName(hall, "m_pMailLayer");
    // The count label is read only while its layer is visible; otherwise a stale number would be
    // trailed as if the player saw it.
    const std::string badge = mail && mail->isVisible() ? text(hall, "m_pMailCount") : std::string("hidden");
    return "nickname " + text(hall, "m_pLabNickname") + ", coins " + coins(et::findByMemberName(hall, "m_pCoin")) +
           ", online " + online(et::findByMemberName(hall, "m_pRegionCount")) + ", mail " + badge + ", clock " +
           text(hall, "m_pLabTime");
}

std::string sceneList(TableLayer* hall) {
    if (!hall) return "no hall";
    std::string out;
    for (const auto& entry : hall->getSceneTiles()) {
        SenceItemLayer* tile = entry.second;
        eng::Node* fare = et::findByMemberName(tile, "m_pFare");
        std::string fares = "no fares shown";
        if (fare && fare->isVisible())
            fares = (tile->getCountdown() > 0 || text(tile, "m_pFare").find(':') != std::string::npos
                         ? "next fare in "
                         : "fares ") +
                    text(tile, "m_pFare");
        if (!out.empty()) out += "; ";
        out += "scene " + std::to_string(entry.first) + " " + text(tile, "m_SenceName") + ", " +
               text(tile, "m_pUpLowCoins") + ", " + fares;
    }
    return out.empty() ? "empty" : out;
}

et::TapResult tapPlayType(TableLayer* hall, int type) {
    eng::Node* area = hall ? et::findByMemberName(hall, "m_pAutoPlayType") : nullptr;
    if (!area) return et::TapResult::fail("no play-type area");
    // The area may hold other children, so each is tested for being a tile; the first one of the
    // type is tapped on its picture, with the tile given as the node that should handle it.
    for (eng::Node* n : area->getChildren())
        if (auto* tile = dynamic_cast<RegionItem*>(n))
            if (tile->getPlayType() == type) return et::tapNodeHandledBy(tile->getPicture(), tile);
    return et::TapResult::fail("no tile of play type " + std::to_string(type));
}

et::TapResult tapScene(TableLayer* hall, int sceneId) {
    if (!hall) return et::TapResult::fail("no hall");
    // Scene tiles are keyed by scene id. A missing key gets its own message, which tells a list
    // that never came from a tap that did not land.
    auto it = hall->getSceneTiles().find(sceneId);
    if (it == hall->getSceneTiles().end()) return et::TapResult::fail("no tile of scene " + std::to_string(sceneId));
    return et::tapNode(et::findMenuItemByHandler(it->second, "onSenceClick"));
}

et::TapResult openOptions(TableLayer* hall) {
    return et::tapNode(hall ? et::findMenuItemByHandler(hall, "onSettingClick") : nullptr);
}

std::string options(TableLayer* hall) {
    OptionLayer* o = openOptionLayer(hall);
    if (!o) return "";
    auto onOff = [](bool on) { return on ? "on" : "off"; };
    // A slider that is not there shows as -1.00 in the text.
    char volumes[64];
    std::snprintf(volumes, sizeof volumes, "music %.2f, effects %.2f",
                  o->getMusicSlider() ? o->getMusicSlider()->getValue() : -1.f,
                  o->getEffectSlider() ? o->getEffectSlider()->getValue() : -1.f);
    return std::string("shake ") + onOff(o->isShackOn()) + ", power saving " + onOff(o->isElectricOn()) + ", auto " +
           onOff(o->isAutoOn()) + ", " + volumes;
}

bool closeOptionsOutside(TableLayer* hall) {
    // False when nothing was open, so true means that this very tap closed the options. The layer
    // must be gone as soon as the tap returns, since it is looked up again at once.
    if (!openOptionLayer(hall)) return false;
    et::tap(eng::Point(20, 20));
    return !openOptionLayer(hall);
}

namespace {
// Frames of the hall's own time before each look: the move-in ends, the
// mail count and the fares arrive, the fare countdown ticks.
const int kSettleFrames = 90;
int s_frames = 0;
int s_stage = 0;

// Returns -1 so that a step can trail the error and end in one statement.
int failed(const Trail& trail, const std::string& what, const et::TapResult& r) {
    trail(what + " not tapped: " + r.error());
    return -1;
}
}  // namespace

int arrive(TableLayer* hall, const Trail& trail) {
    // Calls without a hall are not counted. The first look falls on the 90th call with one and the
    // second, as the count starts again, on the 180th.
    if (!hall || ++s_frames < kSettleFrames) return 0;
    s_frames = 0;
    if (s_stage == 0) {
        trail("hall: " + panel(hall));
        et::TapResult r = tapPlayType(hall, 1);
        if (!r) return failed(trail, "play type 1", r);
        trail("play type 1 tapped");
        s_stage = 1;
        return 0;
    }
    trail("scene list: " + sceneList(hall));
    et::TapResult r = tapScene(hall, 11);
    if (!r) return failed(trail, "scene 11", r);
    trail("scene 11 tapped");
    // back() begins at stage 0, and so does the next arrive().
    s_stage = 0;
    return 1;
}

int back(TableLayer* hall, const Trail& trail) {
    if (!hall) return 0;
    if (s_stage == 0) {
        if (++s_frames < kSettleFrames) return 0;
        s_frames = 0;
        trail("hall: " + panel(hall));
        et::TapResult r = openOptions(hall);
        if (!r) return failed(trail, "options", r);
        s_stage = 1;
        return 0;
    }
    // There is no settling here: the options are read on the next call after the tap, so they have
    // one frame to open.
    const std::string shown = options(hall);
    if (shown.empty()) {
        trail("options did not open");
        return -1;
    }
    trail("options: " + shown);
    if (!closeOptionsOutside(hall)) {
        trail("options not closed by a tap outside");
        return -1;
    }
    trail("options closed by a tap outside");
    s_stage = 0;
    return 1;
}

}  // namespace hosthall
