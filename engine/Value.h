#pragma once
// Value objects: text, ordered arrays and insertion-ordered dictionaries of engine objects.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Object.h"

namespace engine {

// atoi-style: the optional sign and decimal digits of `text` after leading white space, saturated
// at the int limits; 0 when there are none.
int leadingInt(std::string_view text);

class String : public Object {
public:
    static String* create(const std::string& text = "");
    static String* createWithFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

    const std::string& getString() const { return m_text; }
    const char* getCString() const { return m_text.c_str(); }
    void setString(const std::string& text) { m_text = text; }
    size_t length() const { return m_text.size(); }
    // Leading signed digits (after blanks), 0 if none; saturates at the int range.
    int intValue() const;
    double doubleValue() const;
    float floatValue() const { return static_cast<float>(doubleValue()); }
    // True for "true" or a non-zero number.
    bool boolValue() const;
    bool isEqual(const Object* other) const;

    explicit String(std::string text = "") : m_text(std::move(text)) {}

private:
    std::string m_text;
};

// Ordered, retaining.
class Array : public Object {
public:
    static Array* create();
    static Array* createWithCapacity(size_t capacity);
    // Reads a plist file whose root is an array; null when unreadable or malformed. Defined by the
    // plist reader.
    static Array* createWithContentsOfFile(const std::string& path);

    Array() = default;
    ~Array() override;

    size_t count() const { return m_items.size(); }
    Object* objectAtIndex(size_t i) const { return i < m_items.size() ? m_items[i] : nullptr; }
    Object* lastObject() const { return m_items.empty() ? nullptr : m_items.back(); }
    bool containsObject(const Object* o) const;
    // npos when absent.
    size_t indexOfObject(const Object* o) const;
    static constexpr size_t npos = static_cast<size_t>(-1);

    void addObject(Object* o);
    void insertObject(Object* o, size_t index);
    void removeObject(Object* o);  // first occurrence
    void removeObjectAtIndex(size_t index);
    void removeLastObject();
    void removeAllObjects();
    void replaceObjectAtIndex(size_t index, Object* o);

    std::vector<Object*>::const_iterator begin() const { return m_items.begin(); }
    std::vector<Object*>::const_iterator end() const { return m_items.end(); }

private:
    std::vector<Object*> m_items;
};

// Text keys in insertion order, retaining. Setting an existing key replaces its value in place.
class Dictionary : public Object {
public:
    static Dictionary* create();
    // Reads a plist file whose root is a dict; null when unreadable or malformed. Defined by the
    // plist reader.
    static Dictionary* createWithContentsOfFile(const std::string& path);

    Dictionary() = default;
    ~Dictionary() override;

    size_t count() const { return m_items.size(); }
    void setObject(Object* o, const std::string& key);
    Object* objectForKey(const std::string& key) const;
    // The value as a String, or null when absent or of another kind.
    String* stringForKey(const std::string& key) const;
    void removeObjectForKey(const std::string& key);
    void removeAllObjects();
    std::vector<std::string> allKeys() const;

    const std::vector<std::pair<std::string, Object*>>& entries() const { return m_items; }

private:
    std::vector<std::pair<std::string, Object*>> m_items;
};

}  // namespace engine
