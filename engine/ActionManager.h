#pragma once
// Runs the actions of every node, once per frame after the timers. A target
// is retained while it has actions; actions are retained while they run.
// Actions may start and stop actions (their own too) from inside a step.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace eng {

class Action;
class Node;

class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts the action on the target; paused applies when the target has no
    // running actions yet.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    // The first running action with the tag.
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    unsigned numberOfRunningActionsInTarget(const Node* target) const;
    unsigned numberOfRunningActions() const;

    void pauseTarget(const Node* target);
    void resumeTarget(const Node* target);
    bool isTargetPaused(const Node* target) const;

    void update(int64_t dtMicros);

private:
    struct Item;
    struct Entry;
    Entry* findEntry(const Node* target) const;
    void killItem(Entry* e, Item& item);
    // Kills a live item and stops its action (both kept alive for the stop).
    void stopItem(Entry* e, size_t index);
    // Drops dead entries and items: always, or once enough are dead.
    void compact(bool always = false);

    std::vector<std::unique_ptr<Entry>> m_entries;
    // Entries of targets whose actions all ended, kept for reuse: a deal
    // gives some forty nodes actions at once, every hand.
    std::vector<std::unique_ptr<Entry>> m_spareEntries;
    int m_iterating = 0;
    size_t m_killed = 0;  // items killed since the last compaction
};

}  // namespace eng
