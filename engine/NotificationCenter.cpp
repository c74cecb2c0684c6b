/*
 * Registrations sit in one list, and a post copies the matching ones before calling them in turn.
 * The list and running posts share the entries, so removal both erases an entry and sets its
 * removed flag, which a post checks before each call. A registration added by a callback thus
 * waits for the next post, while one removed before its turn is skipped.
 */
#include "engine/NotificationCenter.h"

#include <algorithm>
#include <memory>

namespace engine {

NotificationCenter* NotificationCenter::getInstance() {
    static NotificationCenter* center = new NotificationCenter();
    return center;
}

void NotificationCenter::addObserver(Object* observer, Callback callback, const std::string& name) {
    // Duplicates are kept: an observer added twice for a name is called twice per post.
    if (!observer || !callback) return;
    auto e = std::make_shared<Entry>();
    e->observer = observer;
    e->callback = std::move(callback);
    e->name = name;
    e->serial = m_nextSerial++;
    m_entries.push_back(std::move(e));
}

void NotificationCenter::removeObserver(Object* observer, const std::string& name) {
    std::vector<std::shared_ptr<Entry>> dropped;
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if ((*it)->observer.get() == observer && (*it)->name == name) {
            (*it)->removed = true;
            dropped.push_back(*it);
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
    // `dropped` releases the observers after the list is consistent again.
}

void NotificationCenter::removeAllObservers(Object* observer) {
    // A release may destroy the observer, whose destructor could call back into this list, so
    // releases wait until the loop has ended.
    std::vector<std::shared_ptr<Entry>> dropped;
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if ((*it)->observer.get() == observer) {
            (*it)->removed = true;
            dropped.push_back(*it);
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
}

void NotificationCenter::postNotification(const std::string& name, Object* object) {
    // Keeps the object alive until the last callback, even if an earlier one drops its own
    // reference.
    Ref<Object> keepObject(object);
    std::vector<std::shared_ptr<Entry>> snapshot;
    for (const auto& e : m_entries)
        if (e->name == name) snapshot.push_back(e);
    for (const auto& e : snapshot) {
        if (e->removed) continue;
        Ref<Object> keep = e->observer;  // alive for the call even if removed inside it
        Callback cb = e->callback;
        cb(object);
    }
}

size_t NotificationCenter::observerCount(const std::string& name) const {
    return static_cast<size_t>(std::count_if(m_entries.begin(), m_entries.end(),
                                             [&](const std::shared_ptr<Entry>& e) { return e->name == name; }));
}

void NotificationCenter::reset() {
    std::vector<std::shared_ptr<Entry>> dropped;
    dropped.swap(m_entries);
    for (auto& e : dropped) e->removed = true;
}

}  // namespace engine
