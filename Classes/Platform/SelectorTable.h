#pragma once
// A panel's button handlers by their layout names: one table per panel, one lookup for all of them.
#include <initializer_list>
#include <string>

#include "Platform/TableRows.h"
#include "engine/Control.h"
#include "engine/Node.h"

// A row: the layout's selector name and the panel's handler, which takes the control's event, only the
// control as a node (for handlers that read the pressed button's tag or place), nothing, or the row's
// own number (several buttons of one handler, each with its place: {"onHeros", &ShopLayer::onTab, 2}).
template <class T>
struct S_Selector {
    constexpr S_Selector(const char* n, void (T::*f)(engine::Object*, unsigned)) : name(n), onEvent(f) {}
    constexpr S_Selector(const char* n, void (T::*f)(engine::Node*)) : name(n), onNode(f) {}
    constexpr S_Selector(const char* n, void (T::*f)()) : name(n), onPlain(f) {}
    constexpr S_Selector(const char* n, void (T::*f)(int), int a) : name(n), onNumber(f), number(a) {}

    const char* name;
    void (T::*onEvent)(engine::Object*, unsigned) = nullptr;
    void (T::*onNode)(engine::Node*) = nullptr;
    void (T::*onPlain)() = nullptr;
    void (T::*onNumber)(int) = nullptr;
    int number = 0;
};

// The handler the table names `name` with, bound to `self`; empty when the table lacks it. The table is
// written in the call: selectorFrom(this, name, {SELECTORS(EmailLayer, onClose, onSend)}).
template <class T>
engine::ControlHandler selectorFrom(T* self, const std::string& name, std::initializer_list<S_Selector<T>> table) {
    for (const S_Selector<T>& e : table) {
        if (name != e.name) continue;
        if (const auto fn = e.onEvent) return [self, fn](engine::Object* s, unsigned ev) { (self->*fn)(s, ev); };
        if (const auto fn = e.onNode)
            return [self, fn](engine::Object* s, unsigned) { (self->*fn)(dynamic_cast<engine::Node*>(s)); };
        if (const auto fn = e.onNumber) return [self, fn, n = e.number](engine::Object*, unsigned) { (self->*fn)(n); };
        const auto fn = e.onPlain;
        return [self, fn](engine::Object*, unsigned) { (self->*fn)(); };
    }
    return {};
}

// The rows for handlers named in the layout as in the panel: SELECTORS(EmailLayer, onClose, onSend).
#define SELECTORS(Panel, ...) TABLE_ROWS(SELECTOR_ROW, Panel, __VA_ARGS__)
#define SELECTOR_ROW(Panel, fn) {#fn, &Panel::fn},
