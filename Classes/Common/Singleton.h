#pragma once
// The accessor of the process-wide objects (feature models, the animation reader and the like):
// getInstance() returns the stored object or creates it: the object is constructed and initialised
// by its init (a virtual member of the polymorphic classes, a static init(T&) of the plain ones);
// when init fails it is destroyed, no instance exists, and the next call tries again.
// Nothing is destroyed while the game runs; destroyInstance() lets tests start afresh.
#include <type_traits>

template <class T>
class Singleton {
public:
    static T* getInstance() {
        T*& p = slot();
        if (p) return p;
        p = new T();
        if (!initialise(*p)) {
            delete p;
            p = nullptr;
        }
        return p;
    }
    static void destroyInstance() {
        delete slot();
        slot() = nullptr;
    }

private:
    template <class U>
    static auto initialise(U& object) -> decltype(U::init(object)) {
        return U::init(object);
    }
    template <class U, class... Ignored>
    static bool initialise(U& object, Ignored...) {
        return object.init();
    }
    static T*& slot() {
        static T* p = nullptr;
        return p;
    }
};
