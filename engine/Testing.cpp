#include "engine/Testing.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <typeinfo>

#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/TaskQueue.h"
#include "engine/TouchDispatcher.h"

namespace eng {
namespace testing {

void resetCore() {
    Director::destroyInstance();
    MainThreadQueue::clear();
    AutoreleasePool::drain();
    Clock::set(kTestEpochMicros);
}

void advanceMicros(int64_t total, int64_t step) {
    if (step <= 0) step = total > 0 ? total : 1;
    Director* d = Director::getInstance();
    while (total > 0) {
        int64_t dt = total < step ? total : step;
        d->stepMicros(dt);
        total -= dt;
    }
}

void advance(float seconds, float step) {
    advanceMicros(Clock::secondsToMicros(seconds), Clock::secondsToMicros(step));
}

void frame(float dt) { Director::getInstance()->step(dt); }

void touchDown(const Point& p, int id) { Director::getInstance()->getTouchDispatcher()->touchBegan(id, p); }
void touchMove(const Point& p, int id) { Director::getInstance()->getTouchDispatcher()->touchMoved(id, p); }
void touchUp(const Point& p, int id) { Director::getInstance()->getTouchDispatcher()->touchEnded(id, p); }

void tap(const Point& p, int id) {
    touchDown(p, id);
    touchUp(p, id);
}

void drag(const Point& from, const Point& to, int moves, int id) {
    touchDown(from, id);
    for (int i = 1; i <= moves; ++i) touchMove(from.lerp(to, static_cast<float>(i) / static_cast<float>(moves)), id);
    touchUp(to, id);
}

bool pressBack() { return Director::getInstance()->getTouchDispatcher()->dispatchBackKey(); }

Node* findByTagPath(Node* root, const std::vector<int>& tags) {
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
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    if (name.rfind("eng::", 0) == 0) name = name.substr(5);
    return name;
}

namespace {
void dumpNode(const Node* n, int depth, std::string& out) {
    char buf[256];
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
    m_previous = setLogSink([this](LogPriority prio, const std::string& line) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_entries.emplace_back(prio, line);
    });
}

LogCapture::~LogCapture() { setLogSink(std::move(m_previous)); }

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<std::string> out;
    for (const auto& e : m_entries) out.push_back(e.second);
    return out;
}

std::vector<std::pair<LogPriority, std::string>> LogCapture::entries() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_entries;
}

bool LogCapture::contains(const std::string& part) const { return count(part) > 0; }

size_t LogCapture::count(const std::string& part) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    size_t n = 0;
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
