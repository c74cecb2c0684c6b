#pragma once
// A panel's layout members by their layout names: one table per panel, from which both the reader's
// binding and the report of the members a layout left out are made.
#include <cstddef>
#include <string>

#include "Platform/TableRows.h"
#include "engine/Log.h"
#include "engine/Node.h"

// How a panel takes a layout without the member: a required one is reported once the layout has
// loaded, an optional one is simply left null.
enum E_MemberNeed { kMemberRequired, kMemberOptional };

template <class T>
struct S_Member {
    const char* name;
    // Stores the node, cast to the member's class, in the member; false when the cast refuses it.
    bool (*store)(T& self, engine::Node* node);
    bool (*bound)(const T& self);
    E_MemberNeed need;
};

namespace member_table {
template <class F>
struct FieldOf;
template <class T, class X>
struct FieldOf<X* T::*> {
    using Owner = T;
    using Pointee = X;
};
}  // namespace member_table

// The row for the member `Field` under the layout name `name`. The node must be an `As` (the member's
// own class unless another is named, for a member kept as a plain node that must still be, say, a
// scroll view).
template <auto Field, class As = typename member_table::FieldOf<decltype(Field)>::Pointee>
constexpr S_Member<typename member_table::FieldOf<decltype(Field)>::Owner> member(const char* name,
                                                                               E_MemberNeed need = kMemberRequired) {
    using Owner = typename member_table::FieldOf<decltype(Field)>::Owner;
    return {name,
            [](Owner& self, engine::Node* node) { return (self.*Field = dynamic_cast<As*>(node)) != nullptr; },
            [](const Owner& self) { return self.*Field != nullptr; }, need};
}

// The rows for members named in the layout as in the panel: MEMBERS(EmailLayer, btnAllEmail, svContent);
// OPTIONAL_MEMBERS for those a layout may leave out.
#define MEMBERS(Panel, ...) TABLE_ROWS(MEMBER_ROW, Panel, __VA_ARGS__)
#define OPTIONAL_MEMBERS(Panel, ...) TABLE_ROWS(OPTIONAL_MEMBER_ROW, Panel, __VA_ARGS__)
#define MEMBER_ROW(Panel, field) member<&Panel::field>(#field),
#define OPTIONAL_MEMBER_ROW(Panel, field) member<&Panel::field>(#field, kMemberOptional),

// Binds `node` to the member the table names `name` with; false when the table lacks the name or the
// node is not of the member's class (the reader then logs the member as not bound).
template <class T, size_t N>
bool memberFrom(T* self, const S_Member<T> (&table)[N], const std::string& name, engine::Node* node) {
    for (const S_Member<T>& e : table)
        if (name == e.name) return e.store(*self, node);
    return false;
}

// The assertion report for a member the layout left out, naming the panel and the member; the panel
// goes on without it, as after any failed assertion.
inline void reportMissingMember(const std::string& panel, const char* member) {
    engine::messageBox(panel + " function:layoutDidLoad member:" + member + " missing", "Assert error");
}

// One report per required member still unbound.
template <class T, size_t N>
void reportMissingMembers(const T* self, const S_Member<T> (&table)[N], const char* panel) {
    for (const S_Member<T>& e : table)
        if (e.need == kMemberRequired && !e.bound(*self)) reportMissingMember(panel, e.name);
}
