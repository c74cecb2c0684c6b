#include <algorithm>

#include "engine/Action.h"
#include "engine/Node.h"

namespace engine {

ActionManager::~ActionManager() {
    removeAllActions();
    compact();
}

ActionManager::Entry* ActionManager::entryFor(Node* target, bool create) {
    auto it = m_byTarget.find(target);
    if (it != m_byTarget.end()) return it->second;
    if (!create) return nullptr;
    auto* e = new Entry();
    e->target = target;
    e->slots.reserve(2);
    m_entries.push_back(e);
    m_byTarget.emplace(target, e);
    target->markRegistered(Object::kRegisteredActions);
    return e;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    Entry* e = entryFor(target, true);
    action->retain();
    e->slots.push_back(Slot{action, paused, m_ticking ? m_tickId : 0});
    action->startWithTarget(target);
}

namespace {
// Detaches the action from its slot, stops it when it still runs, and drops the manager's hold.
void releaseSlotAction(Action*& slotAction, bool stop) {
    Action* a = slotAction;
    slotAction = nullptr;
    if (!a) return;
    if (stop && a->getTarget()) a->stop();
    a->release();
}
}  // namespace

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Entry* e = entryFor(action->getOriginalTarget(), false);
    if (!e) return;
    for (Slot& s : e->slots) {
        if (s.action == action) {
            releaseSlotAction(s.action, true);
            m_needsCompaction = true;
            return;
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Entry* e = entryFor(target, false);
    if (!e) return;
    for (size_t i = 0; i < e->slots.size(); ++i) {
        if (e->slots[i].action && e->slots[i].action->getTag() == tag) {
            releaseSlotAction(e->slots[i].action, true);
            m_needsCompaction = true;
            return;
        }
    }
}

void ActionManager::dropEntry(Entry* e) {
    e->dead = true;
    m_byTarget.erase(e->target);
    m_needsCompaction = true;
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Entry* e = entryFor(target, false);
    if (!e) return;
    dropEntry(e);
    // Stopping may run code that adds actions to the target again: those go to a new entry.
    for (size_t i = 0; i < e->slots.size(); ++i) releaseSlotAction(e->slots[i].action, true);
}

void ActionManager::targetDestroyed(Node* target) {
    Entry* e = entryFor(target, false);
    if (!e) return;
    dropEntry(e);
    // The target is half destroyed: release without stopping, so no action touches it.
    for (size_t i = 0; i < e->slots.size(); ++i) releaseSlotAction(e->slots[i].action, false);
}

void ActionManager::removeAllActions() {
    std::vector<Entry*> entries = m_entries;
    for (Entry* e : entries)
        if (!e->dead) removeAllActionsFromTarget(e->target);
}

Action* ActionManager::getActionByTag(int tag, Node* target) const {
    auto it = m_byTarget.find(target);
    if (it == m_byTarget.end()) return nullptr;
    for (const Slot& s : it->second->slots)
        if (s.action && s.action->getTag() == tag) return s.action;
    return nullptr;
}

size_t ActionManager::numberOfRunningActionsInTarget(Node* target) const {
    auto it = m_byTarget.find(target);
    if (it == m_byTarget.end()) return 0;
    size_t n = 0;
    for (const Slot& s : it->second->slots)
        if (s.action) ++n;
    return n;
}

void ActionManager::pauseTarget(Node* target) {
    if (Entry* e = entryFor(target, false))
        for (Slot& s : e->slots) s.paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Entry* e = entryFor(target, false))
        for (Slot& s : e->slots) s.paused = false;
}

std::vector<Node*> ActionManager::pauseAllRunningActions() {
    std::vector<Node*> targets;
    for (Entry* e : m_entries) {
        if (e->dead) continue;
        bool any = false;
        for (Slot& s : e->slots) {
            if (s.action && !s.paused) {
                s.paused = true;
                any = true;
            }
        }
        if (any) targets.push_back(e->target);
    }
    return targets;
}

void ActionManager::resumeTargets(const std::vector<Node*>& targets) {
    for (Node* t : targets) resumeTarget(t);
}

void ActionManager::compact() {
    if (!m_needsCompaction) return;
    m_needsCompaction = false;
    size_t out = 0;
    for (Entry* e : m_entries) {
        if (!e->dead) {
            e->slots.erase(std::remove_if(e->slots.begin(), e->slots.end(), [](const Slot& s) { return !s.action; }),
                           e->slots.end());
            if (e->slots.empty()) dropEntry(e);
        }
        if (e->dead) {
            for (Slot& s : e->slots) releaseSlotAction(s.action, false);
            delete e;
        } else {
            m_entries[out++] = e;
        }
    }
    m_entries.resize(out);
    m_needsCompaction = false;
}

void ActionManager::update(double dt) {
    if (m_ticking) return;
    compact();
    if (m_entries.empty()) return;
    m_ticking = true;
    ++m_tickId;
    const float fdt = static_cast<float>(dt);
    for (size_t i = 0; i < m_entries.size(); ++i) {
        Entry* e = m_entries[i];
        if (e->dead) continue;
        Node* target = e->target;
        if (!target->isRunning()) continue;
        target->retain();
        for (size_t j = 0; j < e->slots.size(); ++j) {
            Action* a = e->slots[j].action;
            if (!a || e->slots[j].paused || e->slots[j].born == m_tickId) continue;
            a->retain();
            a->step(fdt);
            // Slots only grow during the walk, so index j still names this action's slot.
            if (e->slots[j].action == a && a->isDone()) {
                releaseSlotAction(e->slots[j].action, true);
                m_needsCompaction = true;
            }
            a->release();
            if (e->dead) break;
        }
        target->release();
    }
    m_ticking = false;
    compact();
}

}  // namespace engine
