/*
 * Keeps the running actions of all nodes in one array sorted by group number and steps them once
 * per frame. A node's actions are found through the group number stored in the node, and removal
 * only blanks slots, so indices held by a running walk stay good. Actions added during a walk wait
 * in a second list. Compaction later merges that list, squeezes out blanked slots and resets the
 * number of nodes left without actions; it must not run while update walks the array.
 */
#include <algorithm>

#include "engine/Action.h"
#include "engine/Node.h"

namespace engine {

namespace {
// Stops the action when it still runs, and drops the manager's hold.
void finishAction(Action* a, bool stop) {
    // An action whose target is already null is not stopped again. The stop comes before the
    // release, which may delete the action.
    if (stop && a->getTarget()) a->stop();
    a->release();
}
}  // namespace

ActionManager::~ActionManager() {
    removeAllActions();
    compact();
}

// Needs m_slots sorted by group; blanked slots keep their number, so the order holds. With groups
// 1, 1, 3, group 1 gives {0, 2} and group 2 gives the empty range {2, 2}.
std::pair<size_t, size_t> ActionManager::groupRange(uint32_t group) const {
    auto lo = std::lower_bound(m_slots.begin(), m_slots.end(), group,
                               [](const Slot& s, uint32_t g) { return s.group < g; });
    auto hi = std::upper_bound(lo, m_slots.end(), group, [](uint32_t g, const Slot& s) { return g < s.group; });
    return {static_cast<size_t>(lo - m_slots.begin()), static_cast<size_t>(hi - m_slots.begin())};
}

// Numbers start at 1, as 0 in the node means it has no group. They grow with each new group, so a
// new group sorts behind the existing ones.
uint32_t ActionManager::groupOf(Node* target) {
    if (target->m_actionGroup == 0) {
        target->m_actionGroup = m_nextGroup++;
        target->markRegistered(Object::kRegisteredActions);
    }
    return target->m_actionGroup;
}

// fn returns true to end the search. Pending slots are unsorted until compact merges them, so they
// are scanned one by one.
template <class Fn>
void ActionManager::forEachSlot(Node* target, Fn fn) {
    const uint32_t g = target ? target->m_actionGroup : 0;
    if (g == 0) return;
    auto [first, last] = groupRange(g);
    for (size_t i = first; i < last; ++i)
        if (fn(m_slots[i])) return;
    for (Slot& s : m_pending)
        if (s.group == g && fn(s)) return;
}

template <class Fn>
void ActionManager::forEachSlot(Node* target, Fn fn) const {
    // The cast only reuses the lookup; the wrapper hands fn a const Slot, so callers cannot change
    // it.
    const_cast<ActionManager*>(this)->forEachSlot(target, [&fn](const Slot& s) { return fn(s); });
}

void ActionManager::insertSlot(const Slot& slot) {
    if (m_ticking || m_deferInserts > 0) {
        // The walk (or a removal loop) holds indices into m_slots: merge afterwards.
        m_pending.push_back(slot);
        // compact returns at once without this flag, which would leave the pending slot unmerged.
        m_needsCompaction = true;
    } else if (m_slots.empty() || m_slots.back().group <= slot.group) {
        m_slots.push_back(slot);
    } else {
        // With groups 1, 1, 3, a new slot for group 1 goes in at index 2, behind that group's
        // older actions.
        m_slots.insert(m_slots.begin() + static_cast<long>(groupRange(slot.group).second), slot);
    }
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    action->retain();
    insertSlot(Slot{target, action, groupOf(target), paused});
    // Started last, so code run by the start already finds the action in the manager.
    action->startWithTarget(target);
}

template <class Match>
void ActionManager::removeFirst(Node* target, Match match) {
    Action* found = nullptr;
    forEachSlot(target, [&](Slot& s) {
        if (!s.action || !match(s.action)) return false;
        found = s.action;
        // Blanked before the stop below, so a removal made from inside stop() cannot find the
        // action and release it twice.
        s.action = nullptr;
        return true;
    });
    if (!found) return;
    m_needsCompaction = true;
    finishAction(found, true);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    removeFirst(action->getOriginalTarget(), [action](Action* a) { return a == action; });
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    removeFirst(target, [tag](Action* a) { return a->getTag() == tag; });
}

void ActionManager::dropGroup(Node* target, bool stop) {
    if (!target || target->m_actionGroup == 0) return;
    // Collected first and stopped after the walk, because stop() may run code that changes the
    // slot arrays.
    std::vector<Action*> actions;
    forEachSlot(target, [&](Slot& s) {
        s.target = nullptr;
        if (s.action) actions.push_back(s.action);
        s.action = nullptr;
        return false;
    });
    target->m_actionGroup = 0;
    m_needsCompaction = true;
    // Stopping may run code that adds actions to the target again: those form a new group.
    for (Action* a : actions) finishAction(a, stop);
}

void ActionManager::removeAllActionsFromTarget(Node* target) { dropGroup(target, true); }

void ActionManager::targetDestroyed(Node* target) {
    // The target is half destroyed: release without stopping, so no action touches it.
    dropGroup(target, false);
}

void ActionManager::removeAllActions() {
    ++m_deferInserts;
    // Actions started by the stops go to m_pending and are kept, as they come after the call.
    const size_t pending = m_pending.size();
    for (size_t i = 0; i < m_slots.size(); ++i)
        if (m_slots[i].target) dropGroup(m_slots[i].target, true);
    for (size_t i = 0; i < pending && i < m_pending.size(); ++i)
        if (m_pending[i].target) dropGroup(m_pending[i].target, true);
    --m_deferInserts;
    // Inside update the walk still uses indices into m_slots, so compaction is left to the end of
    // that update.
    if (!m_ticking) compact();
}

Action* ActionManager::getActionByTag(int tag, Node* target) const {
    Action* found = nullptr;
    forEachSlot(target, [&](const Slot& s) {
        if (!s.action || s.action->getTag() != tag) return false;
        found = s.action;
        return true;
    });
    return found;
}

// Paused actions count too; only removed ones are left out.
size_t ActionManager::numberOfRunningActionsInTarget(Node* target) const {
    size_t n = 0;
    forEachSlot(target, [&](const Slot& s) {
        if (s.action) ++n;
        return false;
    });
    return n;
}

void ActionManager::pauseTarget(Node* target) {
    forEachSlot(target, [](Slot& s) {
        s.paused = true;
        return false;
    });
}

void ActionManager::resumeTarget(Node* target) {
    forEachSlot(target, [](Slot& s) {
        s.paused = false;
        return false;
    });
}

std::vector<Node*> ActionManager::pauseAllRunningActions() {
    std::vector<Node*> targets;
    auto pauseSlot = [&targets](Slot& s, bool grouped) {
        if (!s.action || !s.target || s.paused) return;
        s.paused = true;
        // In m_slots a target's slots are adjacent, so comparing with the last entry finds
        // duplicates. Pending slots can be in mixed order and need a full search.
        const bool seen = grouped ? (!targets.empty() && targets.back() == s.target)
                                  : std::find(targets.begin(), targets.end(), s.target) != targets.end();
        if (!seen) targets.push_back(s.target);
    };
    for (Slot& s : m_slots) pauseSlot(s, true);
    for (Slot& s : m_pending) pauseSlot(s, false);
    return targets;
}

void ActionManager::resumeTargets(const std::vector<Node*>& targets) {
    // Reads the group number from each node, so the pointers must still be live.
    for (Node* t : targets) resumeTarget(t);
}

void ActionManager::compact() {
    if (!m_needsCompaction) return;
    m_needsCompaction = false;
    auto byGroup = [](const Slot& a, const Slot& b) { return a.group < b.group; };
    if (!m_pending.empty()) {
        // Stable: within a group, the slots already there come first, then the new ones in run order.
        std::stable_sort(m_pending.begin(), m_pending.end(), byGroup);
        m_merge.clear();
        m_merge.reserve(m_slots.size() + m_pending.size());
        std::merge(m_slots.begin(), m_slots.end(), m_pending.begin(), m_pending.end(), std::back_inserter(m_merge),
                   byGroup);
        m_slots.swap(m_merge);
        m_pending.clear();
        m_merge.clear();
    }
    // Survivors move forward in place; out never passes i, so no unread slot is overwritten.
    // Dropped slots have a null target, so their node, which may be gone, is not touched. If
    // groups 1, 1, 2 hold no action, B and no action, B moves to index 0, group 2 is forgotten and
    // the size becomes 1.
    size_t out = 0;
    for (size_t i = 0; i < m_slots.size();) {
        const uint32_t g = m_slots[i].group;
        Node* target = nullptr;
        const size_t start = out;
        for (; i < m_slots.size() && m_slots[i].group == g; ++i) {
            if (m_slots[i].target) target = m_slots[i].target;
            if (m_slots[i].action) m_slots[out++] = m_slots[i];
        }
        // A group left without actions is forgotten; the node's next action starts a new one.
        if (out == start && target && target->m_actionGroup == g) target->m_actionGroup = 0;
    }
    m_slots.resize(out);
}

void ActionManager::update(double dt) {
    // A nested call from a running action does nothing, so actions are not stepped twice in a
    // frame.
    if (m_ticking) return;
    compact();
    if (m_slots.empty()) return;
    m_ticking = true;
    const float fdt = static_cast<float>(dt);
    // Nothing is inserted into m_slots during the walk (new actions wait in m_pending and first
    // step next frame), so indices stay valid while actions run arbitrary code.
    const size_t n = m_slots.size();
    for (size_t i = 0; i < n;) {
        const uint32_t g = m_slots[i].group;
        size_t end = i + 1;
        while (end < n && m_slots[end].group == g) ++end;
        Node* target = m_slots[i].target;
        // Actions of a node that is not running stay in place and no time passes for them.
        if (!target || !target->isRunning()) {
            i = end;
            continue;
        }
        // An action may drop the last other reference to its target; this hold keeps the node
        // alive until its group is done.
        target->retain();
        for (size_t j = i; j < end; ++j) {
            Action* a = m_slots[j].action;
            if (!a || m_slots[j].paused) continue;
            // The step may remove its own action and release the manager's hold, yet isDone() is
            // still called afterwards.
            a->retain();
            a->step(fdt);
            // If the step already removed the action, the slot is blank and the manager's
            // reference is gone, so finishing it again would release it twice.
            if (m_slots[j].action == a && a->isDone()) {
                m_slots[j].action = nullptr;
                m_needsCompaction = true;
                finishAction(a, true);
            }
            a->release();
            if (!m_slots[i].target) break;  // all of the target's actions were stopped, or it was destroyed
        }
        target->release();
        i = end;
    }
    m_ticking = false;
    // Merges the actions started during the walk, ready for the next frame.
    compact();
}

}  // namespace engine
