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

class Node;

namespace testing {

// The clock after resetCore(): 2023-11-14 22:13:20 UTC.
constexpr int64_t kTestEpochMicros = 1700000000LL * 1000000LL;

// Tears down the director (scenes end, timers and actions stop, touch
// handlers go), drains the pool and the main-thread queue, and sets the
// clock to kTestEpochMicros. The next Director::getInstance() is fresh.
void resetCore();

// Steps the director until `seconds` have passed, in steps of `step`
// seconds (the last step is the remainder). Time is exact in microseconds.
void advance(float seconds, float step = 1.f / 60.f);
void advanceMicros(int64_t total, int64_t step);
// One director step of dt seconds (0 runs a frame without moving time).
void frame(float dt = 0.f);

// Touches in world (design) coordinates through the touch dispatcher.
void touchDown(const Point& p, int id = 0);
void touchMove(const Point& p, int id = 0);
void touchUp(const Point& p, int id = 0);
void tap(const Point& p, int id = 0);
// Down at from, `moves` evenly spaced moves ending at to, up at to.
void drag(const Point& from, const Point& to, int moves = 4, int id = 0);
// True when a keypad delegate got the key.
bool pressBack();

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
