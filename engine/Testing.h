#pragma once
// Test harness for the engine core: fresh singletons, owned time, touches,
// the back key, node lookup, a text dump of the tree and log capture.
#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Log.h"

namespace eng {

class EditBox;
class MenuItem;
class Node;
class Scene;
class TouchDelegate;

namespace testing {

// The clock after resetCore(): 2023-11-14 22:13:20 UTC.
constexpr int64_t kTestEpochMicros = 1700000000LL * 1000000LL;

// Tears down the director (scenes end, timers and actions stop, touch
// handlers go), drains the pool and the main-thread queue, and sets the
// clock to kTestEpochMicros. The next Director::getInstance() is fresh.
void resetCore();

// Steps the director until `seconds` have passed, in steps of `step`
// seconds (the last step is the remainder). Time is exact in microseconds.
// A step longer than the interval of a running repeating timer would drop
// calls of that timer (at most one call per frame): advance then logs an
// error naming both, steps no further and returns false.
bool advance(float seconds, float step = 1.f / 60.f);
bool advanceMicros(int64_t total, int64_t step);
// One director step of dt seconds (0 runs a frame without moving time).
void frame(float dt = 0.f);

// Touches in world (design) coordinates through the touch dispatcher.
void touchDown(const Point& p, int id = 0);
void touchMove(const Point& p, int id = 0);
void touchUp(const Point& p, int id = 0);
void touchCancel(const Point& p, int id = 0);
void tap(const Point& p, int id = 0);
// Down at from, `moves` evenly spaced moves ending at to, up at to.
void drag(const Point& from, const Point& to, int moves = 4, int id = 0);
// True when a keypad delegate got the key.
bool pressBack();

// The result of a tap on a node: true when the tap was delivered; else the
// reason, also logged at error priority.
class TapResult {
public:
    static TapResult ok() { return TapResult(std::string()); }
    static TapResult fail(const std::string& why);
    explicit operator bool() const { return m_error.empty(); }
    const std::string& error() const { return m_error; }

private:
    explicit TapResult(std::string e) : m_error(std::move(e)) {}
    std::string m_error;
};

// Taps the centre of a node (in world coordinates) and succeeds only when
// the node itself handles the touch: a menu item when its menu takes the
// touch with that item under it (so the item fires on release), any other
// node when it is a touch delegate that takes the touch. It fails, and the
// touch is cancelled, when the node is null, not in the running scene,
// hidden (itself or an ancestor), outside a scroll view's visible area, takes
// no touches of its own (a sprite or label: see tapNodeHandledBy), is
// covered (a delegate served before it swallowed the touch), or when another
// item of its menu lies over it.
TapResult tapNode(Node* node, int id = 0);
// The same for a node that a layer handles for it (a card its row watches):
// succeeds when `handler` takes the touch. A menu item goes to tapNode.
TapResult tapNodeHandledBy(Node* node, const TouchDelegate* handler, int id = 0);
// The centre of a node in world coordinates.
Point centreOf(const Node* node);

// Types into an edit box in place of an input method: taps it (tapNode's
// rules), types the text (the box's limit applies) and presses return.
TapResult typeInto(EditBox* box, const std::string& text);

// The scene being shown: the running scene, or while a move-in transition
// runs, the scene moving in. Null without a scene.
Scene* shownScene();
// The first child of the shown scene (a screen's layer), or null.
Node* shownScreen();
template <typename T>
T* shownScreenAs() {
    return dynamic_cast<T*>(shownScreen());
}

// First menu item, depth first, whose handler a layout bound under that
// name (null root: the shown scene).
MenuItem* findMenuItemByHandler(Node* root, const std::string& handlerName);

// Follows child tags from root (null: the running scene); null when a
// step is missing. "3/7/12" is the same path as text.
Node* findByTagPath(Node* root, const std::vector<int>& tags);
Node* findByTagPath(Node* root, const std::string& path);
// Depth-first search of the whole subtree (root excluded).
Node* findByTag(Node* root, int tag);

// One line per node, indented two spaces a level:
// "<Class> tag=<t> z=<z> pos=(x,y) size=(w,h) [hidden] [<describe()>]".
// Null: the running scene.
std::string dumpTree(const Node* root = nullptr);
// The demangled class name of a node.
std::string className(const Node* node);

// Captures log lines while it lives; restores the previous sink after.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const;
    std::vector<std::pair<LogPriority, std::string>> entries() const;
    bool contains(const std::string& part) const;
    size_t count(const std::string& part) const;
    bool containsAt(LogPriority prio, const std::string& part) const;
    void clear();

private:
    mutable std::mutex m_mutex;
    std::vector<std::pair<LogPriority, std::string>> m_entries;
    LogSink m_previous;
};

}  // namespace testing
}  // namespace eng
