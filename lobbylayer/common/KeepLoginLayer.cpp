/*
 * Shows a login-reward popup with six circles joined by a bar. setData resets the display through
 * fillLabels, then rungFor turns the keep count into a reward, a number of lit circles and the
 * progress towards the next one, and filledWidth turns those into the bar's pixels. The ladder
 * comes from config when ladderRows accepts its rows, else from the defaults below. A claim sends
 * the request and closes the popup; a touch outside the background closes it without a request.
 */
#include "lobbylayer/common/KeepLoginLayer.h"

#include <string>

#include "core/app/Lobby.h"
#include "core/app/ResFolders.h"
#include "core/manager/GameSDK.h"
#include "core/ui/TextureLoader.h"
#include "core/util/Util.h"
#include "engine/Log.h"
#include "lobbylayer/common/KeepLoginLoader.h"
#include "lobbylayer/common/Tips.h"
#include "lobbylayer/common/TouchBox.h"

namespace {

const int kDefaultDays[] = {1, 3, 7, 15, 20, 28};
const int kDefaultCoins[] = {200, 400, 600, 800, 1000, 1500};

}  // namespace

bool KeepLoginLayer::init() {
    if (!Layer::init()) return false;
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

KeepLoginLayer* KeepLoginLayer::read(const std::string& file) {
    eng::NodeLoaderLibrary* lib = eng::NodeLoaderLibrary::newDefaultNodeLoaderLibrary();
    lib->registerNodeLoader("KeepLoginLayer", KeepLoginLoader::loader());
    auto* p = eng::LayoutReader::create(lib)->readNodeGraphFromFileAs<KeepLoginLayer>(file, nullptr, "KeepLoginLayer");
    if (!p) ENG_LOG_ERROR("the layout %s gives no KeepLoginLayer", file.c_str());
    return p;
}

KeepLoginLayer* KeepLoginLayer::read() { return read(g_strHallCcb + "ContinueLogin.ccbi"); }

// Returns either no rows or at least six, so a caller may index 0 to 5 once the result is not
// empty.
std::vector<KeepLoginConfig> KeepLoginLayer::ladderRows() {
    LConfig* config = payConfig();
    config->init("keeplogins");
    std::vector<KeepLoginConfig> rows = config->getKeepLoginConfig();
    // Fewer than six rows make no ladder: the layout's default one stands.
    if (rows.size() < static_cast<size_t>(kRungs)) {
        if (!rows.empty()) ENG_LOG("keeplogins has %d rows, not six: the default ladder", static_cast<int>(rows.size()));
        rows.clear();
    }
    return rows;
}

// Rungs after the first are reached one day before their day number. With days 1, 3, 7, 15, 20,
// 28, k = 1 lights one circle with 1 of 2 days made; k = 2 lights two with 0 of 4; k = 10 lights
// three with 10 - 7 + 1 = 4 of 8. From k = 27 on all six are lit. Lists of fewer than six entries
// return the Rung as constructed.
KeepLoginLayer::Rung KeepLoginLayer::rungFor(const std::vector<int>& d, const std::vector<int>& c, int k) {
    Rung r;
    if (d.size() < static_cast<size_t>(kRungs) || c.size() < static_cast<size_t>(kRungs)) return r;
    auto set = [&](int rung, int made, int length) {
        r.reward = c[static_cast<size_t>(rung)];
        r.lit = rung + 1;
        r.made = made;
        // A segment of no days (two rungs on one day) counts as one day.
        r.length = length > 0 ? length : 1;
    };
    if (k < 1)
        set(0, 0, d[1] - d[0]);
    else if (k < d[0])
        set(0, k, d[1] - d[0]);
    else if (k < d[1] - 1)
        set(0, k - d[0] + 1, d[1] - d[0]);
    else if (k == d[1] - 1)
        set(1, 0, d[2] - d[1]);
    else if (k < d[2] - 1)
        set(1, k - d[1] + 1, d[2] - d[1]);
    else if (k == d[2] - 1)
        set(2, 0, d[3] - d[2]);
    else if (k < d[3] - 1)
        set(2, k - d[2] + 1, d[3] - d[2]);
    else if (k == d[3] - 1)
        set(3, 0, d[4] - d[3]);
    else if (k < d[4] - 1)
        set(3, k - d[3] + 1, d[4] - d[3]);
    else if (k == d[4] - 1)
        set(4, 0, d[5] - d[4]);
    else if (k < d[5] - 1)
        set(4, k - d[4] + 1, d[5] - d[4]);
    else
        set(5, 0, 1);
    return r;
}

// Six circles of width w leave five gaps: a bar of 600 with w = 40 has gaps of (600 - 240) / 5 =
// 72. Three lit circles with no day made give 120 - 8 + 144 = 256, a fifth of a circle short of
// the third one's edge. With 4 of 8 days made they give 120 + 144 + 4 * 9 = 300. The gap is
// divided by length as integers, so length must not be 0; rungFor makes it at least 1.
int KeepLoginLayer::filledWidth(const Rung& r, float barWidth, float w) {
    const int gap = static_cast<int>((barWidth - 6.f * w) / 5.f);
    const float n = static_cast<float>(r.lit);
    float filled = 0.f;
    if (r.made == 0)
        filled = n * w - 0.2f * w + static_cast<float>(gap) * (n - 1.f);
    else
        filled = n * w + static_cast<float>(gap) * (n - 1.f) + static_cast<float>(r.made * (gap / r.length));
    const int width = static_cast<int>(filled);
    return width < 0 ? 0 : width;
}

// Clears the last fill by hiding the circles and the bar, then writes the configured coins.
// Without usable rows the layout's own texts stay.
void KeepLoginLayer::fillLabels() {
    m_rungLabels.clear();
    for (int i = 0; i < kRungs; ++i) m_rungLabels[i] = m_coins[i];
    for (auto& c : m_circle)
        if (c) c->setVisible(false);
    if (m_proess) m_proess->setVisible(false);
    const std::vector<KeepLoginConfig> rows = ladderRows();
    for (size_t i = 0; i < rows.size() && i < static_cast<size_t>(kRungs); ++i)
        if (eng::Label* l = m_rungLabels[static_cast<int>(i)]) l->setString(int2decimal(rows[i].coins));
    if (rows.size() != static_cast<size_t>(kRungs)) return;
    // The twelve day labels are checked before the first one is written, so a layout that lacks
    // one keeps its own days instead of showing a mix.
    for (int i = 0; i < kRungs; ++i)
        if (!m_Labelday[i] || !m_LabelStatic[i]) return;
    for (int i = 0; i < kRungs; ++i) {
        const std::string day = int2decimal(rows[static_cast<size_t>(i)].day);
        m_Labelday[i]->setString(day);
        m_LabelStatic[i]->setString(day);
    }
}

void KeepLoginLayer::setData(int maxKeep, int curKeep, int, int canGet) {
    fillLabels();
    for (auto& c : m_circle)
        if (c) c->setVisible(false);
    std::vector<int> d(std::begin(kDefaultDays), std::end(kDefaultDays)),
        c(std::begin(kDefaultCoins), std::end(kDefaultCoins));
    // Rows replace the default days and coins for all six rungs together, so the two ladders are
    // not mixed.
    const std::vector<KeepLoginConfig> rows = ladderRows();
    if (!rows.empty())
        for (int i = 0; i < kRungs; ++i) {
            d[static_cast<size_t>(i)] = rows[static_cast<size_t>(i)].day;
            c[static_cast<size_t>(i)] = rows[static_cast<size_t>(i)].coins;
        }
    if (m_maxLogin) m_maxLogin->setString(int2decimal(maxKeep));
    if (m_curLogin) m_curLogin->setString(int2decimal(curKeep));
    if (m_CanClick) m_CanClick->setEnabled(canGet != 0);
    const Rung rung = rungFor(d, c, curKeep);
    for (int i = 0; i < rung.lit && i < kRungs; ++i)
        if (m_circle[i]) m_circle[i]->setVisible(true);
    // The circles follow the keep count either way, but the reward reads 0 when there is nothing
    // to claim.
    if (m_curReward) m_curReward->setString(canGet ? int2decimal(rung.reward) : "0");
    if (!m_proess || !m_circle[0]) {
        ENG_LOG_ERROR("the ladder has no m_proess or m_circle1: no bar");
        return;
    }
    // A second fill measures the whole bar, not the part the first one cut.
    if (m_barWidth < 0.f) m_barWidth = m_proess->getContentSize().width;
    const int filled = filledWidth(rung, m_barWidth, m_circle[0]->getContentSize().width);
    // The rectangle is fetched again by picture name and only its width is cut, so a longer bar
    // can follow a shorter one.
    eng::Rect rect = TextureLoader::sharedTextureLoader()->getTextureRectByName("proess.png");
    rect.size.width = static_cast<float>(filled);
    m_proess->setTextureRect(rect);
    m_proess->setAnchorPoint(eng::Point(0, -0.5f));
    m_proess->setVisible(true);
}

void KeepLoginLayer::close() {
    if (getParent()) removeFromParentAndCleanup(true);
}

void KeepLoginLayer::onRewardClick(eng::Ref*) {
    ENG_LOG("!!!!!onRewardClick");
    // Closing may drop the last reference to the popup, so the guard keeps it alive until the
    // method ends.
    eng::RefGuard keep(this);
    if (GameSDK* sdk = g_lobby.getGameSDK()) sdk->getGameManager()->getKeepLoginAward();
    close();
}

void KeepLoginLayer::onEnter() {
    Layer::onEnter();
    if (m_menuLayer) m_menuLayer->setTouchPriority(kMenuPriority);
    const std::string font = tipText("HD_STR_FONT");
    for (auto& l : m_LabelStatic)
        if (l) l->setFontName(font);
    if (m_ItemLingJiang) m_ItemLingJiang->setFontName(font);
}

// Without a background sprite any touch closes the popup. The guard ends with the if block, so
// nothing after it may use a member. The touch is claimed either way and does not reach what lies
// behind.
bool KeepLoginLayer::ccTouchBegan(eng::Touch* touch, eng::Event*) {
    if (!m_pBGSprite || !insideBox(m_pBGSprite, touch->getLocation())) {
        eng::RefGuard keep(this);
        close();
    }
    return true;
}

bool KeepLoginLayer::onAssignMember(eng::Ref* target, const char* memberName, eng::Node* node) {
    static const char* const circles[] = {"m_circle1", "m_circle2", "m_circle3", "m_circle4", "m_circle5", "m_circle6"};
    static const char* const coins[] = {"m_coins1", "m_coins2", "m_coins3", "m_coins4", "m_coins5", "m_coins6"};
    static const char* const days[] = {"m_Labelday1", "m_Labelday2", "m_Labelday3",
                                       "m_Labelday4", "m_Labelday5", "m_Labelday6"};
    static const char* const statics[] = {"m_LabelStatic1", "m_LabelStatic2", "m_LabelStatic3",
                                          "m_LabelStatic4", "m_LabelStatic5", "m_LabelStatic6",
                                          "m_LabelStatic7", "m_LabelStatic8", "m_LabelStatic9"};
    // Index i takes the layout name ending in i + 1, so m_circle1 goes to m_circle[0]. The nine
    // static labels need their own loop; the first six of them also show the ladder's days.
    for (int i = 0; i < kRungs; ++i) {
        BIND_MEMBER(this, circles[i], eng::Sprite*, m_circle[i]);
        BIND_MEMBER(this, coins[i], eng::Label*, m_coins[i]);
        BIND_MEMBER(this, days[i], eng::Label*, m_Labelday[i]);
    }
    for (int i = 0; i < 9; ++i) BIND_MEMBER(this, statics[i], eng::Label*, m_LabelStatic[i]);
    BIND_MEMBER(this, "m_ItemLingJiang", eng::Label*, m_ItemLingJiang);
    BIND_MEMBER(this, "m_proess", eng::Sprite*, m_proess);
    BIND_MEMBER(this, "m_maxLogin", eng::Label*, m_maxLogin);
    BIND_MEMBER(this, "m_curLogin", eng::Label*, m_curLogin);
    BIND_MEMBER(this, "m_curReward", eng::Label*, m_curReward);
    BIND_MEMBER(this, "m_CanClick", eng::MenuItem*, m_CanClick);
    BIND_MEMBER(this, "m_menuLayer", eng::Menu*, m_menuLayer);
    BIND_MEMBER(this, "m_pBGSprite", eng::Scale9Sprite*, m_pBGSprite);
    return false;
}

eng::SEL_MenuHandler KeepLoginLayer::onResolveMenuSelector(eng::Ref* target, const char* selectorName) {
    BIND_MENU_HANDLER(this, "onRewardClick", KeepLoginLayer::onRewardClick);
    return nullptr;
}
