#pragma once
// Intrusive reference counting, the end-of-frame release pool and the Ref<T> handle.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

// Reference counted base of every engine object. The count starts at 1; the object is deleted when
// it reaches 0. Copying is not allowed: objects live on the heap and are shared by pointer.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    void retain() {
        if (m_refCount > 0)
            ++m_refCount;
        else
            countFault();
    }
    // A release on an object whose count is already 0 (it is being destroyed) raises the assertion
    // box and is ignored.
    void release() {
        if (m_refCount <= 0)
            countFault();
        else if (--m_refCount == 0)
            delete this;
    }
    // Hands one reference to the pool: released once at the end of the current frame.
    Object* autorelease();
    int refCount() const { return m_refCount; }

    // Registries that may refer to this object without owning it; destroying the object removes
    // those entries. Set by the registries themselves.
    enum Registration : uint8_t {
        kRegisteredTimers = 1,
        kRegisteredUpdate = 2,
        kRegisteredActions = 4,
    };
    void markRegistered(uint8_t bits) { m_registrations |= bits; }

private:
    // Raises the assertion box for a retain or release at count 0.
    static void countFault();

    int m_refCount = 1;
    uint8_t m_registrations = 0;
};

// The release pool. Each autorelease adds one entry; drain() releases each entry once. Objects
// autoreleased while draining wait for the next drain.
class AutoreleasePool {
public:
    static void add(Object* object);
    static void drain();
    static size_t pending();
    // Drains until empty (tests and shut-down).
    static void drainAll();
};

// RAII handle: holding retains, dropping releases. Constructing from a raw pointer retains it
// (engine create() functions return autoreleased objects); adopt() takes over a +1 reference.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : m_p(p) { if (m_p) m_p->retain(); }
    Ref(const Ref& o) : m_p(o.m_p) { if (m_p) m_p->retain(); }
    Ref(Ref&& o) noexcept : m_p(o.m_p) { o.m_p = nullptr; }
    template <class U>
    Ref(const Ref<U>& o) : m_p(o.get()) { if (m_p) m_p->retain(); }
    ~Ref() { if (m_p) m_p->release(); }

    Ref& operator=(const Ref& o) { reset(o.m_p); return *this; }
    Ref& operator=(Ref&& o) noexcept {
        if (this != &o) {
            T* old = m_p;
            m_p = o.m_p;
            o.m_p = nullptr;
            if (old) old->release();
        }
        return *this;
    }
    Ref& operator=(T* p) { reset(p); return *this; }
    Ref& operator=(std::nullptr_t) { reset(); return *this; }

    static Ref adopt(T* p) { Ref r; r.m_p = p; return r; }

    void reset(T* p = nullptr) {
        if (p) p->retain();
        T* old = m_p;
        m_p = p;
        if (old) old->release();
    }
    // Gives up the reference without releasing it (the caller now owns +1).
    T* detach() { T* p = m_p; m_p = nullptr; return p; }

    T* get() const { return m_p; }
    T* operator->() const { return m_p; }
    T& operator*() const { return *m_p; }
    operator T*() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }

private:
    T* m_p = nullptr;
};

// Two-phase construction helper for create(): `new T`, then init(args...); null (and the object
// released) when init fails, else autoreleased.
template <class T, class... Args>
T* createAutoreleased(Args&&... args) {
    T* object = new T();
    if (!object->init(std::forward<Args>(args)...)) {
        object->release();
        return nullptr;
    }
    object->autorelease();
    return object;
}

}  // namespace engine
