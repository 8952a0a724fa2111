/*
 * Keeps one Entry per target node, holding the actions running on it, and steps them once a frame.
 * A node points straight at its entry, so finding it takes no search. Removal has two stages:
 * killItem marks an item dead and drops the references, and compact erases it later, so indexes
 * stay valid while update is looping. An action may therefore start or stop others from inside its
 * own step. Emptied entries go to a pool for reuse.
 */
#include "engine/ActionManager.h"

#include <algorithm>

#include "engine/Action.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scheduler.h"

namespace eng {

struct ActionManager::Item {
    Action* action = nullptr;  // retained while live
    // The earliest frame in which update may step this action.
    uint64_t firstFrame = 0;
    bool dead = false;
};

struct ActionManager::Entry {
    Node* target = nullptr;  // retained while live
    // A node has room for one entry pointer, whichever manager made the entry; this tells them
    // apart.
    const ActionManager* owner = nullptr;
    bool paused = false;
    bool dead = false;
    std::vector<Item> items;
};

namespace {
constexpr size_t kSpareEntries = 256;
// Made with the manager, room for a few actions each: a deal's first frame
// gives some forty nodes actions, and fresh entries (and their lists
// growing) cost it more than the rest of its work.
constexpr size_t kFirstSpares = 64;
constexpr size_t kItemsAtFirst = 4;
}  // namespace

ActionManager::ActionManager() {
    // compact never fills the pool beyond kSpareEntries, so this one allocation lasts.
    m_spareEntries.reserve(kSpareEntries);
    m_entries.reserve(kFirstSpares);
    for (size_t i = 0; i < kFirstSpares; ++i) {
        m_spareEntries.push_back(std::make_unique<Entry>());
        m_spareEntries.back()->items.reserve(kItemsAtFirst);
    }
}

// Besides releasing everything, this clears the nodes' entry pointers, which would otherwise
// outlive the entries.
ActionManager::~ActionManager() { removeAllActions(); }

// Null for a null target, for one without live actions here, and for one whose entry belongs to
// another manager.
ActionManager::Entry* ActionManager::findEntry(const Node* target) const {
    if (!target || !target->m_actionEntry) return nullptr;
    Entry* e = static_cast<Entry*>(target->m_actionEntry);
    return e->owner == this && !e->dead ? e : nullptr;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        ENG_LOG_ERROR("addAction: null action or target");
        return;
    }
    // One action instance keeps one target's state: it runs on one node at a time.
    if (action->m_managed) {
        // Only chooses the wording of the message; the action is refused either way.
        bool here = false;
        if (const Entry* mine = findEntry(target))
            for (const Item& it : mine->items) here = here || (!it.dead && it.action == action);
        ENG_LOG_ERROR("addAction: action already running%s", here ? "" : " on another node");
        return;
    }
    Entry* e = findEntry(target);
    if (!e && target->m_actionEntry) {
        // Live in another action manager: one at a time.
        ENG_LOG_ERROR("addAction: the node runs actions of another action manager");
        return;
    }
    if (!e) {
        if (m_spareEntries.empty()) {
            m_entries.push_back(std::make_unique<Entry>());
            m_entries.back()->items.reserve(kItemsAtFirst);
        } else {
            m_entries.push_back(std::move(m_spareEntries.back()));
            m_spareEntries.pop_back();
        }
        // Growing or compacting m_entries moves the unique_ptr, not the Entry, so this pointer and
        // the node's stay good.
        e = m_entries.back().get();
        e->target = target;
        e->owner = this;
        e->paused = paused;
        e->dead = false;
        e->items.clear();
        // One reference per entry, however many actions it holds; killItem gives it back with the
        // last live item.
        target->retain();
        target->m_actionEntry = e;
    }
    action->m_managed = true;
    action->retain();
    Item item;
    item.action = action;
    // An action added during frame 10 is first stepped in frame 11, even if update has yet to
    // reach its entry, so it isn't charged for time before it began.
    item.firstFrame = Scheduler::currentFrame() + 1;
    e->items.push_back(item);
    // Comes last because it may itself add or remove actions; by then the item is in the list and
    // can be found.
    action->startWithTarget(target);
}

// Doesn't call stop. Callers that go on to use the action or the target must hold their own
// references, since both may be freed here.
void ActionManager::killItem(Entry* e, Item& item) {
    if (item.dead) return;
    item.dead = true;
    ++m_killed;
    Action* a = item.action;
    a->m_managed = false;
    bool anyLive = std::any_of(e->items.begin(), e->items.end(), [](const Item& i) { return !i.dead; });
    Node* target = e->target;
    if (!anyLive) {
        e->dead = true;
        // Cleared before the releases below, so code they trigger finds no entry and an action
        // added then gets a new one.
        if (target->m_actionEntry == e) target->m_actionEntry = nullptr;
    }
    a->release();
    if (!anyLive) target->release();
}

// With 100 entries, 10 kills are left for later (10 < 64 and 20 < 100) while 50 are cleaned up at
// once. From 64 kills on, the number of entries no longer matters.
void ActionManager::compact(bool always) {
    if (m_iterating > 0 || m_killed == 0) return;
    // Between frames only once many are dead: stopping the actions of a
    // hundred nodes must not walk every entry a hundred times.
    if (!always && m_killed < 64 && m_killed * 2 < m_entries.size()) return;
    m_killed = 0;
    for (auto& e : m_entries) {
        e->items.erase(std::remove_if(e->items.begin(), e->items.end(), [](const Item& i) { return i.dead; }),
                       e->items.end());
    }
    size_t kept = 0;
    // Slides the live entries down in their old order and moves the dead ones to the pool while it
    // has room.
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (!m_entries[i]->dead) {
            if (kept != i) m_entries[kept] = std::move(m_entries[i]);
            ++kept;
        } else if (m_spareEntries.size() < kSpareEntries) {
            m_entries[i]->target = nullptr;
            // clear keeps the list's capacity, so a reused entry needn't allocate again.
            m_entries[i]->items.clear();
            m_spareEntries.push_back(std::move(m_entries[i]));
        }
    }
    // Destroys the tail: pointers already moved from, and dead entries the pool had no room for.
    m_entries.resize(kept);
}

void ActionManager::stopItem(Entry* e, size_t index) {
    Action* a = e->items[index].action;
    RefGuard keep(a);
    RefGuard keepTarget(e->target);
    // Killed before stop runs, so the action no longer counts as managed and could be added again
    // from there.
    killItem(e, e->items[index]);
    a->stop();
    compact();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    for (auto& e : m_entries) {
        if (e->dead) continue;
        for (size_t i = 0; i < e->items.size(); ++i) {
            // Returns at once because stopItem may compact, which would upset both loops.
            if (!e->items[i].dead && e->items[i].action == action) return stopItem(e.get(), i);
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Entry* e = findEntry(target);
    if (!e) return;
    for (size_t i = 0; i < e->items.size(); ++i) {
        if (!e->items[i].dead && e->items[i].action->getTag() == tag) return stopItem(e, i);
    }
}

// Kills every item first and stops the actions afterwards. A stop that starts a new action on this
// target gets a fresh entry, and that action survives the call.
void ActionManager::removeAllActionsFromTarget(Node* target) {
    Entry* e = findEntry(target);
    if (!e) return;
    RefGuard keepTarget(target);
    std::vector<Action*> stopped;
    for (size_t i = 0; i < e->items.size(); ++i) {
        if (e->items[i].dead) continue;
        Action* a = e->items[i].action;
        // Keeps the action alive past killItem's release until its stop has run.
        a->retain();
        stopped.push_back(a);
        killItem(e, e->items[i]);
        if (e->dead) break;
    }
    for (Action* a : stopped) {
        a->stop();
        a->release();
    }
    compact();
}

void ActionManager::removeAllActions() {
    // Copied first, since each removal may compact m_entries.
    std::vector<Node*> targets;
    for (auto& e : m_entries)
        if (!e->dead) targets.push_back(e->target);
    for (Node* t : targets) removeAllActionsFromTarget(t);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Entry* e = findEntry(target);
    if (!e) return nullptr;
    for (const Item& it : e->items)
        if (!it.dead && it.action->getTag() == tag) return it.action;
    return nullptr;
}

unsigned ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
    Entry* e = findEntry(target);
    if (!e) return 0;
    unsigned n = 0;
    for (const Item& it : e->items) n += it.dead ? 0 : 1;
    return n;
}

unsigned ActionManager::numberOfRunningActions() const {
    unsigned n = 0;
    for (const auto& e : m_entries) {
        if (e->dead) continue;
        for (const Item& it : e->items) n += it.dead ? 0 : 1;
    }
    return n;
}

// Without running actions there is no entry to hold the flag, so the pause isn't remembered for
// actions added later.
void ActionManager::pauseTarget(const Node* target) {
    if (Entry* e = findEntry(target)) e->paused = true;
}

void ActionManager::resumeTarget(const Node* target) {
    if (Entry* e = findEntry(target)) e->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    Entry* e = findEntry(target);
    return e && e->paused;
}

void ActionManager::update(int64_t dt) {
    if (dt < 0) dt = 0;
    const uint64_t frame = Scheduler::currentFrame();
    ++m_iterating;
    // Goes by index and rereads the size, because a step may add entries and reallocate the
    // vector.
    for (size_t ei = 0; ei < m_entries.size(); ++ei) {
        Entry* e = m_entries[ei].get();
        if (e->dead || e->paused) continue;
        RefGuard keepTarget(e->target);
        for (size_t i = 0; i < e->items.size(); ++i) {
            // Checked again for each item, as the previous step may have paused the target or
            // removed its last action.
            if (e->dead || e->paused) break;
            if (e->items[i].dead || e->items[i].firstFrame > frame) continue;
            Action* a = e->items[i].action;
            RefGuard keep(a);
            a->stepMicros(dt);
            // The step may have stopped it, or added items (the vector may move).
            if (!e->items[i].dead && a->isDone()) {
                killItem(e, e->items[i]);
                a->stop();
            }
        }
    }
    --m_iterating;
    compact(true);
}

}  // namespace eng
