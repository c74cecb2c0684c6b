#pragma once
// Synchronous named notifications. Observers are retained while registered; a post notifies them
// in registration order, and removing observers during a post is safe.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Object.h"

namespace engine {

class NotificationCenter {
public:
    using Callback = std::function<void(Object* object)>;
    static NotificationCenter* getInstance();

    void addObserver(Object* observer, Callback callback, const std::string& name);
    // Every registration of that observer for the name.
    void removeObserver(Object* observer, const std::string& name);
    // Every registration of that observer.
    void removeAllObservers(Object* observer);
    void postNotification(const std::string& name, Object* object = nullptr);
    size_t observerCount(const std::string& name) const;
    void reset();

private:
    NotificationCenter() = default;
    struct Entry {
        Ref<Object> observer;
        Callback callback;
        std::string name;
        unsigned long serial;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Entry>> m_entries;
    unsigned long m_nextSerial = 1;
};

}  // namespace engine
