/*
 * Implements reference-counted text, array and dictionary objects. The create functions hand back
 * autoreleased objects, so a caller that keeps one must retain it. Both containers hold one retain
 * per slot, taken when an object goes in and given back when it is removed or replaced or the
 * container is destroyed. Null is not stored: the array ignores it and the dictionary takes it as
 * a removal. Dictionary lookups scan the entries in order, so their cost grows with the count.
 */
#include "engine/Value.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace engine {

String* String::create(const std::string& text) {
    auto* s = new String(text);
    s->autorelease();
    return s;
}

String* String::createWithFormat(const char* format, ...) {
    char small[512];
    va_list args;
    va_start(args, format);
    va_list copy;
    // The first vsnprintf uses up args, so the second pass for long text needs its own copy, taken
    // beforehand.
    va_copy(copy, args);
    int n = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    std::string text;
    if (n < 0) {
        text.clear();
    } else if (static_cast<size_t>(n) < sizeof small) {
        text.assign(small, static_cast<size_t>(n));
    } else {
        // n leaves out the terminating zero, so a result of exactly 512 characters already lands
        // here. The extra byte holds that zero and is cut off again below.
        text.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(text.data(), text.size(), format, copy);
        text.resize(static_cast<size_t>(n));
    }
    va_end(copy);
    return create(text);
}

int leadingInt(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long v = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        v = v * 10 + (text[i] - '0');
        // The cap sits one past INT_MAX so that "-2147483648" still comes out exactly, while
        // "2147483648" is clamped to INT_MAX at the end. Capping at each digit keeps v from
        // overflowing however many digits follow.
        if (v > static_cast<long long>(INT_MAX) + 1) v = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) v = -v;
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

int String::intValue() const { return leadingInt(m_text); }

double String::doubleValue() const { return std::strtod(m_text.c_str(), nullptr); }

// Only the exact text "true" counts as a word; "1abc" is true through its leading number, "yes" is
// false.
bool String::boolValue() const { return m_text == "true" || doubleValue() != 0.0; }

bool String::isEqual(const Object* other) const {
    auto* s = dynamic_cast<const String*>(other);
    return s && s->m_text == m_text;
}

Array* Array::create() {
    auto* a = new Array();
    a->autorelease();
    return a;
}

Array* Array::createWithCapacity(size_t capacity) {
    Array* a = create();
    a->m_items.reserve(capacity);
    return a;
}

Array::~Array() { removeAllObjects(); }

bool Array::containsObject(const Object* o) const { return indexOfObject(o) != npos; }

size_t Array::indexOfObject(const Object* o) const {
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i] == o) return i;
    return npos;
}

void Array::addObject(Object* o) {
    if (!o) return;
    o->retain();
    m_items.push_back(o);
}

void Array::insertObject(Object* o, size_t index) {
    if (!o) return;
    o->retain();
    // An index past the end appends.
    m_items.insert(m_items.begin() + static_cast<long>(std::min(index, m_items.size())), o);
}

void Array::removeObject(Object* o) {
    size_t i = indexOfObject(o);
    if (i != npos) removeObjectAtIndex(i);
}

void Array::removeObjectAtIndex(size_t index) {
    if (index >= m_items.size()) return;
    Object* o = m_items[index];
    m_items.erase(m_items.begin() + static_cast<long>(index));
    // Released after the erase, since this may destroy the object and the array must no longer
    // hold it by then.
    o->release();
}

void Array::removeLastObject() {
    if (!m_items.empty()) removeObjectAtIndex(m_items.size() - 1);
}

void Array::removeAllObjects() {
    // The items move to a local list first, so code run by a release finds this array already
    // empty.
    std::vector<Object*> items;
    items.swap(m_items);
    for (Object* o : items) o->release();
}

void Array::replaceObjectAtIndex(size_t index, Object* o) {
    if (index >= m_items.size() || !o) return;
    // Retaining before the release keeps the object alive when it replaces itself and this slot
    // held the last reference.
    o->retain();
    Object* old = m_items[index];
    m_items[index] = o;
    old->release();
}

Dictionary* Dictionary::create() {
    auto* d = new Dictionary();
    d->autorelease();
    return d;
}

Dictionary::~Dictionary() { removeAllObjects(); }

void Dictionary::setObject(Object* o, const std::string& key) {
    if (!o) {
        removeObjectForKey(key);
        return;
    }
    o->retain();
    for (auto& item : m_items) {
        if (item.first == key) {
            Object* old = item.second;
            item.second = o;
            old->release();
            return;
        }
    }
    m_items.emplace_back(key, o);
}

Object* Dictionary::objectForKey(const std::string& key) const {
    for (const auto& item : m_items)
        if (item.first == key) return item.second;
    return nullptr;
}

String* Dictionary::stringForKey(const std::string& key) const { return dynamic_cast<String*>(objectForKey(key)); }

void Dictionary::removeObjectForKey(const std::string& key) {
    for (auto it = m_items.begin(); it != m_items.end(); ++it) {
        if (it->first == key) {
            Object* old = it->second;
            m_items.erase(it);
            old->release();
            return;
        }
    }
}

void Dictionary::removeAllObjects() {
    std::vector<std::pair<std::string, Object*>> items;
    items.swap(m_items);
    for (auto& item : items) item.second->release();
}

std::vector<std::string> Dictionary::allKeys() const {
    std::vector<std::string> keys;
    keys.reserve(m_items.size());
    for (const auto& item : m_items) keys.push_back(item.first);
    return keys;
}

}  // namespace engine
