/*
 * Drives the engine from test code by stepping the director, feeding its touch dispatcher and
 * inspecting the node tree. Raw touches go straight to the dispatcher, while the tapNode family
 * first checks that a real tap could reach the node and reports why if not. The find functions and
 * dumpTree start from the current scene when given no root. LogCapture swaps in its own log sink
 * for its lifetime and keeps the lines under a mutex.
 */
#include "engine/Testing.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <typeinfo>

#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/EditBox.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Node.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/TaskQueue.h"
#include "engine/TouchClip.h"
#include "engine/TouchDispatcher.h"
#include "engine/Transition.h"

namespace eng {
namespace testing {

void resetCore() {
    // The director goes first, since its teardown may still post tasks or autorelease objects.
    // Dropping the tasks can release more, so the pool is drained after that.
    Director::destroyInstance();
    MainThreadQueue::clear();
    AutoreleasePool::drain();
    Clock::set(kTestEpochMicros);
}

bool advanceMicros(int64_t total, int64_t step) {
    // A step of zero or less means one step for the whole total. Otherwise the last step is the
    // remainder: 1000000 by 300000 runs three steps of 300000 and one of 100000.
    if (step <= 0) step = total > 0 ? total : 1;
    Director* d = Director::getInstance();
    while (total > 0) {
        int64_t dt = total < step ? total : step;
        // Asked again before each step, because the previous one may have started or stopped
        // timers. On failure the steps already made stay made.
        const int64_t shortest = d->isAnimating() ? d->getScheduler()->shortestRepeatIntervalMicros() : 0;
        if (shortest > 0 && dt > shortest) {
            ENG_LOG_ERROR("advance: a step of %lld us is longer than a running timer's interval of %lld us, "
                          "so that timer would lose calls; use a step of at most the interval",
                          static_cast<long long>(dt), static_cast<long long>(shortest));
            return false;
        }
        d->stepMicros(dt);
        total -= dt;
    }
    return true;
}

bool advance(float seconds, float step) {
    return advanceMicros(Clock::secondsToMicros(seconds), Clock::secondsToMicros(step));
}

// Steps once without the timer interval check that advance makes.
void frame(float dt) { Director::getInstance()->step(dt); }

void touchDown(const Point& p, int id) { Director::getInstance()->getTouchDispatcher()->touchBegan(id, p); }
void touchMove(const Point& p, int id) { Director::getInstance()->getTouchDispatcher()->touchMoved(id, p); }
void touchUp(const Point& p, int id) { Director::getInstance()->getTouchDispatcher()->touchEnded(id, p); }

void touchCancel(const Point& p, int id) { Director::getInstance()->getTouchDispatcher()->touchCancelled(id, p); }

void tap(const Point& p, int id) {
    // No frame runs between down and up, so timers and actions do not advance during the tap.
    touchDown(p, id);
    touchUp(p, id);
}

void drag(const Point& from, const Point& to, int moves, int id) {
    touchDown(from, id);
    // With moves = 4 the points lie at 0.25, 0.5, 0.75 and 1 of the way. With 0 the touch goes
    // down at one end and up at the other with no move between.
    for (int i = 1; i <= moves; ++i) touchMove(from.lerp(to, static_cast<float>(i) / static_cast<float>(moves)), id);
    touchUp(to, id);
}

bool pressBack() { return Director::getInstance()->getTouchDispatcher()->dispatchBackKey(); }

TapResult TapResult::fail(const std::string& why) {
    // Logged here so that a failed tap leaves a trace even when the caller ignores the result.
    ENG_LOG_ERROR("tap: %s", why.c_str());
    return TapResult(why);
}

Point centreOf(const Node* node) {
    const Size& s = node->getContentSize();
    // Half the size in the node's own space, converted to world space so that the transforms of
    // the node and its parents count.
    return node->convertToWorldSpace(Point(s.width / 2.f, s.height / 2.f));
}

namespace {
// The menu holding an item, or null.
const Menu* menuOf(const MenuItem* item) {
    // Walks up through the parents, so an item nested in other nodes still finds its nearest menu.
    for (const Node* p = item->getParent(); p; p = p->getParent())
        if (auto* m = dynamic_cast<const Menu*>(p)) return m;
    return nullptr;
}

std::string itemName(const MenuItem* item) {
    return item->getHandlerName().empty() ? className(item) : "item " + item->getHandlerName();
}
}  // namespace

namespace {
// Taps the centre of node; succeeds when handler takes the touch and, for a
// menu item (handler is its menu), the menu tracks that item.
TapResult tapThrough(Node* node, const TouchDelegate* handler, int id) {
    auto* item = dynamic_cast<MenuItem*>(node);
    const std::string name = item ? itemName(item) : className(node);
    // These checks come before any touch is sent, so a failure among them leaves the dispatcher
    // untouched.
    if (!node->isRunning()) return TapResult::fail(name + " is not in the running scene");
    if (!node->isVisibleInTree()) return TapResult::fail(name + " is hidden");
    const Point p = centreOf(node);
    if (isTouchClippedOut(node, p)) return TapResult::fail(name + " lies outside a scroll view's visible area");
    TouchDispatcher* td = Director::getInstance()->getTouchDispatcher();
    if (!td->isDispatchEvents()) return TapResult::fail("touches are off (a scene transition runs)");
    if (!handler || !td->isRegistered(handler))
        return TapResult::fail(name + " takes no touch of its own (a layer that watches its children: "
                                      "tapNodeHandledBy)");
    touchDown(p, id);
    // Read while the touch is still down, when its claimers are on record.
    const std::vector<TouchDelegate*> claimers = td->claimersOf(id);
    bool taken = false;
    for (TouchDelegate* d : claimers) taken = taken || d == handler;
    std::string why;
    const auto* menu = item ? dynamic_cast<const Menu*>(handler) : nullptr;
    if (!taken) {
        // A swallowing claimer ends the walk: it is the last one.
        std::string cover;
        if (!claimers.empty() && td->isSwallowing(claimers.back()))
            cover = className(dynamic_cast<const Node*>(claimers.back()));
        why = cover.empty() ? name + " did not take the touch" : name + " is covered by " + cover;
    } else if (menu && menu->getSelectedItem() != item) {
        const MenuItem* other = menu->getSelectedItem();
        why = other ? name + " lies under " + itemName(other) + " of its menu, which would fire instead"
                    : name + " was not selected by its menu";
    }
    if (!why.empty()) {
        // Cancelled, not ended, so that whatever did take the touch does not fire.
        touchCancel(p, id);
        return TapResult::fail(why);
    }
    touchUp(p, id);
    return TapResult::ok();
}
}  // namespace

TapResult tapNode(Node* node, int id) {
    if (!node) return TapResult::fail("no node");
    if (auto* item = dynamic_cast<MenuItem*>(node)) {
        // A menu item gets its touches through its menu, so the menu is the handler to look for.
        const Menu* menu = menuOf(item);
        if (!menu) return TapResult::fail(itemName(item) + " is in no menu");
        return tapThrough(node, menu, id);
    }
    // Null when the node is no touch delegate; tapThrough reports that.
    return tapThrough(node, dynamic_cast<const TouchDelegate*>(node), id);
}

TapResult tapNodeHandledBy(Node* node, const TouchDelegate* handler, int id) {
    if (!node) return TapResult::fail("no node");
    if (!handler) return TapResult::fail("no handler");
    // The given handler is ignored for a menu item, because only its menu can select it.
    if (dynamic_cast<MenuItem*>(node)) return tapNode(node, id);
    return tapThrough(node, handler, id);
}

TapResult typeInto(EditBox* box, const std::string& text) {
    // A null box fails inside tapNode, so it is not dereferenced below.
    TapResult tapped = tapNode(box);
    if (!tapped) return tapped;
    if (!box->isEditing()) return TapResult::fail("the edit box did not start editing");
    box->insertText(text);
    box->closeInput();
    return TapResult::ok();
}

Scene* shownScene() {
    // peekInstance is used so that asking does not create a director. During a transition the
    // incoming scene counts as shown.
    Director* d = Director::peekInstance();
    Scene* s = d ? d->getRunningScene() : nullptr;
    if (auto* t = dynamic_cast<TransitionScene*>(s)) return t->getInScene();
    return s;
}

Node* shownScreen() {
    Scene* s = shownScene();
    return s && !s->getChildren().empty() ? s->getChildren().front() : nullptr;
}

namespace {
MenuItem* findHandler(Node* n, const std::string& name) {
    auto* item = dynamic_cast<MenuItem*>(n);
    if (item && item->getHandlerName() == name) return item;
    // Depth first, the node itself before its children, so the first match in tree order wins.
    for (Node* c : n->getChildren())
        if (MenuItem* hit = findHandler(c, name)) return hit;
    return nullptr;
}
}  // namespace

MenuItem* findMenuItemByHandler(Node* root, const std::string& handlerName) {
    Node* n = root ? root : shownScene();
    return n ? findHandler(n, handlerName) : nullptr;
}

Node* findByTagPath(Node* root, const std::vector<int>& tags) {
    // Unlike findMenuItemByHandler, this starts at the running scene itself, which during a
    // transition is the transition scene. An empty tag list returns the starting node.
    Node* n = root ? root : Director::getInstance()->getRunningScene();
    for (int tag : tags) {
        if (!n) return nullptr;
        n = n->getChildByTag(tag);
    }
    return n;
}

Node* findByTagPath(Node* root, const std::string& path) {
    std::vector<int> tags;
    std::stringstream ss(path);
    std::string part;
    while (std::getline(ss, part, '/')) {
        // Empty parts are skipped, so "/3//12/" means the same as "3/12". A part with trailing
        // non-digits, as in "3/x", makes the whole path fail.
        if (part.empty()) continue;
        char* end = nullptr;
        long v = std::strtol(part.c_str(), &end, 10);
        if (!end || *end != '\0') return nullptr;
        tags.push_back(static_cast<int>(v));
    }
    return findByTagPath(root, tags);
}

Node* findByTag(Node* root, int tag) {
    Node* n = root ? root : Director::getInstance()->getRunningScene();
    if (!n) return nullptr;
    // The root's own tag is not tested. Each child's subtree is searched before its next sibling,
    // so a deep match can come before a shallower one.
    for (Node* c : n->getChildren()) {
        if (c->getTag() == tag) return c;
        if (Node* found = findByTag(c, tag)) return found;
    }
    return nullptr;
}

std::string className(const Node* node) {
    if (!node) return "null";
    const char* mangled = typeid(*node).name();
    int status = 0;
    // The demangled name is allocated with malloc, hence std::free as the deleter. If demangling
    // fails, the mangled name is used.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // Only a leading namespace goes: "eng::Menu" becomes "Menu".
    if (name.rfind("eng::", 0) == 0) name = name.substr(5);
    return name;
}

namespace {
void dumpNode(const Node* n, int depth, std::string& out) {
    char buf[256];
    // snprintf cuts this part at 255 characters; the describe text is appended separately and has
    // no such limit.
    std::snprintf(buf, sizeof buf, "%s tag=%d z=%d pos=(%g,%g) size=(%g,%g)", className(n).c_str(), n->getTag(),
                  n->getZOrder(), n->getPositionX(), n->getPositionY(), n->getContentSize().width,
                  n->getContentSize().height);
    out.append(static_cast<size_t>(depth) * 2, ' ');
    out += buf;
    if (!n->isVisible()) out += " hidden";
    std::string extra = n->describe();
    if (!extra.empty()) out += " " + extra;
    out += "\n";
    for (const Node* c : n->getChildren()) dumpNode(c, depth + 1, out);
}
}  // namespace

std::string dumpTree(const Node* root) {
    const Node* n = root ? root : Director::getInstance()->getRunningScene();
    std::string out;
    if (n) dumpNode(n, 0, out);
    return out;
}

LogCapture::LogCapture() {
    // The sink holds this object's address, so the capture must stay in place while installed.
    // Lines are not passed on to the previous sink.
    m_previous = setLogSink([this](LogPriority prio, const std::string& line) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_entries.emplace_back(prio, line);
    });
}

// Puts the earlier sink back, so nested captures must end in reverse order.
LogCapture::~LogCapture() { setLogSink(std::move(m_previous)); }

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<std::string> out;
    for (const auto& e : m_entries) out.push_back(e.second);
    return out;
}

std::vector<std::pair<LogPriority, std::string>> LogCapture::entries() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Returns a copy made under the lock, so later log lines do not change it.
    return m_entries;
}

// Takes no lock itself, because count locks the same mutex.
bool LogCapture::contains(const std::string& part) const { return count(part) > 0; }

size_t LogCapture::count(const std::string& part) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    size_t n = 0;
    // Counts lines, not occurrences: a line containing the text twice adds 1. An empty text
    // matches every line.
    for (const auto& e : m_entries) n += e.second.find(part) != std::string::npos ? 1 : 0;
    return n;
}

bool LogCapture::containsAt(LogPriority prio, const std::string& part) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto& e : m_entries)
        if (e.first == prio && e.second.find(part) != std::string::npos) return true;
    return false;
}

void LogCapture::clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_entries.clear();
}

}  // namespace testing
}  // namespace eng
