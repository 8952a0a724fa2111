#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/manager/GameEventProducer.h"

namespace {

struct Producer : GameEventProducer {};

struct Rec : IGameEvent {
    std::string name;
    std::vector<std::string>* log;
    std::function<void(int)> onCall;
    Rec(std::string n, std::vector<std::string>* l) : name(std::move(n)), log(l) {}
    void onGameEvent(int key, int eventId, void* data) override {
        log->push_back(name + ":" + std::to_string(key) + "/" + std::to_string(eventId) + "/" +
                       std::to_string(reinterpret_cast<intptr_t>(data)));
        if (onCall) onCall(eventId);
    }
};

TEST(EventProducer, FormsAndDuplicates) {
    Producer p;
    std::vector<std::string> log;
    Rec a("a", &log);
    p.fireEvent(0, 1);  // no listeners: nothing happens
    p.addListener(&a);
    p.addListener(&a);
    p.addListener(nullptr);
    p.fireEvent(3, 102);
    p.fireEvent(0, 208, true);
    p.fireEvent(0, 208, false);
    p.fireEvent(0, 306, 7);
    EXPECT_EQ(log, (std::vector<std::string>{"a:3/102/0", "a:0/208/1", "a:0/208/0", "a:0/306/7"}));
    p.removeListener(&a);
    p.removeListener(&a);  // absent: allowed
    log.clear();
    p.fireEvent(0, 1);
    EXPECT_TRUE(log.empty());
}

TEST(EventProducer, ChangesDuringTheWalk) {
    Producer p;
    std::vector<std::string> log;
    Rec a("a", &log), b("b", &log), c("c", &log), d("d", &log);
    p.addListener(&a);
    p.addListener(&b);
    p.addListener(&c);
    // b removes itself: c is still called, b not again; a adds d on the first event only.
    b.onCall = [&](int) { p.removeListener(&b); };
    a.onCall = [&](int id) {
        if (id == 1) p.addListener(&d);
    };
    p.fireEvent(0, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"a:0/1/0", "b:0/1/0", "c:0/1/0", "d:0/1/0"}));
    log.clear();
    // c removes a (before it) and d (after it); a nested fire keeps each walk's place.
    a.onCall = nullptr;
    c.onCall = [&](int id) {
        if (id != 2) return;
        p.removeListener(&a);
        p.removeListener(&d);
        p.fireEvent(0, 9);
    };
    p.fireEvent(0, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"a:0/2/0", "c:0/2/0", "c:0/9/0"}));
    EXPECT_EQ(p.listenerCount(), 1u);
}

}  // namespace
