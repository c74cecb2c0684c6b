#pragma once
// Process-wide objects: getInstance() creates the object on first use and runs its init() once;
// when init() fails the object is destroyed and no instance exists.

template <class T>
class Singleton {
public:
    // Created on first use; init() runs once. A failed init leaves no instance, and the next call
    // tries again.
    static T* getInstance() {
        static T* instance = nullptr;
        if (!instance) instance = create();
        return instance;
    }

protected:
    Singleton() = default;
    virtual ~Singleton() = default;

private:
    static T* create() {
        T* object = new T();
        if (!object->init()) {
            delete object;
            return nullptr;
        }
        return object;
    }
};
