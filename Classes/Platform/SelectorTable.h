#pragma once
// A panel's button handlers by their layout names: one table per panel, one lookup for all of them.
#include <cstddef>
#include <string>

#include "engine/Control.h"

template <class T>
struct S_Selector {
    const char* name;
    void (T::*fn)(engine::Object*, unsigned);
};

// The handler the table names `name` with, bound to `self`; empty when the table lacks it.
template <class T, size_t N>
engine::ControlHandler selectorFrom(T* self, const S_Selector<T> (&table)[N], const std::string& name) {
    for (const S_Selector<T>& e : table) {
        if (name == e.name) {
            const auto fn = e.fn;
            return [self, fn](engine::Object* s, unsigned ev) { (self->*fn)(s, ev); };
        }
    }
    return {};
}
