#include "engine/Object.h"

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Node.h"

namespace engine {
namespace {
// Two buffers swapped at each drain, so draining allocates nothing once warmed up.
std::vector<Object*>& current() {
    static std::vector<Object*>* pool = new std::vector<Object*>();
    return *pool;
}
std::vector<Object*>& spare() {
    static std::vector<Object*>* pool = new std::vector<Object*>();
    return *pool;
}
}  // namespace

Object::Object() = default;

Object::~Object() {
    if (m_registrations & (kRegisteredTimers | kRegisteredUpdate))
        Director::getInstance()->getScheduler()->objectDestroyed(this, m_registrations);
}

void Object::countFault() { assertFailed(__FILE__, __func__, __LINE__); }

Object* Object::autorelease() {
    AutoreleasePool::add(this);
    return this;
}

void AutoreleasePool::add(Object* object) {
    if (object) current().push_back(object);
}

void AutoreleasePool::drain() {
    std::vector<Object*>& batch = spare();
    batch.swap(current());
    // Objects autoreleased by these releases land in current() and wait for the next drain.
    for (Object* o : batch) o->release();
    batch.clear();
}

size_t AutoreleasePool::pending() { return current().size(); }

void AutoreleasePool::drainAll() {
    for (int guard = 0; guard < 1000 && !current().empty(); ++guard) drain();
}

}  // namespace engine
