/*
 * Checks that the manager's event queue is drained one entry at a time by the SDK's frame update.
 * Entries come from another thread or from inside a listener, and local listeners record what
 * arrives after each onGameSDKUpdate call. The payload pointer has no type of its own, so a
 * listener chooses its cast by event id. These listeners are locals of the test body, so they are
 * taken off the SDK before it ends.
 */
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "ManagerFixture.h"
#include "core/manager/GameEvents.h"

namespace {

using Queue = ManagerFixture;

// Every kind of entry is fired in its form, one per frame, in queue order,
// whichever thread queued it.
TEST_F(Queue, OneEventPerFrameInOrder) {
    std::vector<int> listed{1, 2, 3};
    auto* list = new std::vector<int>(listed);
    std::thread other([&] {
        manager().onNetClose(7);  // the network thread's entry point
        manager().pushManagerMsg(ManagerMessage::ofInt(124, 0, -5));
        manager().pushManagerMsg(ManagerMessage::ofBool(EVENT_GAME_CONFIG, 0, true));
        manager().pushManagerMsg(ManagerMessage::ofText(EVENT_MODIFY_OK, 0, "nick"));
        manager().pushManagerMsg(ManagerMessage::ofObject(EVENT_ACTIVE_CONFIG, 0, list));
    });
    // Joining first fixes the queue's contents, so the frames below race with nobody.
    other.join();

    std::vector<std::string> seen;
    struct Reader : IGameEvent {
        std::vector<std::string>* out;
        void onGameEvent(int key, int id, void* data) override {
            std::string v;
            // Text arrives as a C string and the object as the vector itself, whose element 2 is
            // 3; the other three payloads are read as a number.
            if (id == EVENT_MODIFY_OK) v = static_cast<const char*>(data);
            else if (id == EVENT_ACTIVE_CONFIG) v = std::to_string(static_cast<std::vector<int>*>(data)->at(2));
            else v = std::to_string(word(data));
            out->push_back(std::to_string(key) + "/" + std::to_string(id) + "/" + v);
        }
    } reader;
    reader.out = &seen;
    m_sdk->addListener(&reader);
    m_sdk->addListener(&reader);  // once only

    const std::vector<std::string> want{"7/108/0", "0/124/-5", "0/208/1", "0/205/nick", "0/210/3"};
    for (size_t frame = 0; frame < want.size(); ++frame) {
        m_sdk->onGameSDKUpdate();
        ASSERT_EQ(seen.size(), frame + 1);
        EXPECT_EQ(seen.back(), want[frame]);
    }
    // A sixth frame finds the queue empty and must fire nothing.
    m_sdk->onGameSDKUpdate();
    EXPECT_EQ(seen.size(), want.size());
    m_sdk->removeListener(&reader);
}

// A listener may queue from inside the fan-out: that event waits for the
// next frame. Entries still queued at teardown are released.
TEST_F(Queue, QueueingDuringTheFanOut) {
    struct Requeue : IGameEvent {
        GameManager* m;
        int calls = 0;
        void onGameEvent(int, int id, void*) override {
            ++calls;
            if (id == EVENT_ACTIVE_CONFIG_FAILED) m->pushManagerMsg(ManagerMessage::ofText(EVENT_MODIFY_FAILED, 0, "x"));
        }
    } requeue;
    requeue.m = &manager();
    m_sdk->addListener(&requeue);
    manager().pushManagerMsg(ManagerMessage::none(EVENT_ACTIVE_CONFIG_FAILED, 0));
    m_sdk->onGameSDKUpdate();
    // One call, though the listener has just queued a second entry: the drain does not go on to it
    // in the same frame.
    EXPECT_EQ(requeue.calls, 1);
    m_sdk->onGameSDKUpdate();
    EXPECT_EQ(requeue.calls, 2);
    EXPECT_EQ(m_heard.ids(), (std::vector<int>{EVENT_ACTIVE_CONFIG_FAILED, EVENT_MODIFY_FAILED}));
    m_sdk->removeListener(&requeue);
    manager().pushManagerMsg(ManagerMessage::ofText(EVENT_MODIFY_FAILED, 0, std::string(100, 'y')));
    manager().pushManagerMsg(ManagerMessage::ofObject(EVENT_ACTIVE_CONFIG, 0, new std::vector<int>(9)));
}

}  // namespace
