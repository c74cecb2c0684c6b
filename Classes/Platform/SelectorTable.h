#pragma once
// A panel's button handlers by their layout names: one table per panel, one lookup for all of them.
#include <initializer_list>
#include <string>

#include "Platform/TableRows.h"
#include "engine/Control.h"

template <class T>
struct S_Selector {
    const char* name;
    void (T::*fn)(engine::Object*, unsigned);
};

// The handler the table names `name` with, bound to `self`; empty when the table lacks it. The table is
// written in the call: selectorFrom(this, name, {SELECTORS(EmailLayer, onClose, onSend)}).
template <class T>
engine::ControlHandler selectorFrom(T* self, const std::string& name, std::initializer_list<S_Selector<T>> table) {
    for (const S_Selector<T>& e : table) {
        if (name == e.name) {
            const auto fn = e.fn;
            return [self, fn](engine::Object* s, unsigned ev) { (self->*fn)(s, ev); };
        }
    }
    return {};
}

// The rows for handlers named in the layout as in the panel: SELECTORS(EmailLayer, onClose, onSend).
#define SELECTORS(Panel, ...) TABLE_ROWS(SELECTOR_ROW, Panel, __VA_ARGS__)
#define SELECTOR_ROW(Panel, fn) {#fn, &Panel::fn},
