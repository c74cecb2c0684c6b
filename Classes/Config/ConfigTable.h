#pragma once
// The shared machinery of the game-data tables: a table's row layout is declared once as a list of
// fields (element name, member, type, named text rules); the loader walks the group elements and
// "item" rows of the file and fills one row record per "item". Containers and keys stay with each
// table; the singleton accessor is shared.
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Config/LoadXml.h"

// Named text rules applied to string fields after reading.
enum class E_TextRule : uint8_t {
    kNone,
    kAtlas,          // no "." in the name: ".plist" appended
    kTallPng,        // tall-screen device: first ".png" becomes "_ip5.png"
    kTallPlist,      // tall-screen device: first ".plist" becomes "_ip5.plist"
    kSound,          // a name containing ".0" or no "." at all becomes empty
    kStoryFile,      // "_c.xml" appended
    kPngIfMissing,   // ".png" appended when the name holds no ".png"
    kAlwaysPng,      // ".png" appended
    kAlwaysPlist,    // ".plist" appended
    kZeroEmpty,      // "0" or "0.0" becomes empty
    kIconIfNoDot,    // ".icon" appended when the name holds no "."
};

namespace configrules {
std::string apply(E_TextRule rule, std::string text);
// Whether the platform's device type is a tall-screen phone (11..14); tablets are 15..17.
bool isTallScreen();
// Whether double-size art is in use (then tutorial geometry is halved); false on this platform.
bool resourceRetina();
void setResourceRetina(bool on);
}  // namespace configrules

// A name from downloaded data that may be joined to the writable directory: not empty, no "/",
// "\\", "..", NUL, and not starting with ".".
bool isPlainFileName(const std::string& name);

template <class Row>
struct ConfigField {
    enum Kind : uint8_t { kInt32, kInt16, kFloat, kFloatToInt32, kFloatToUint16, kString, kBool1, kCustom };
    const char* element = nullptr;
    Kind kind = kInt32;
    int32_t Row::*i32 = nullptr;
    int16_t Row::*i16 = nullptr;
    uint16_t Row::*u16 = nullptr;
    float Row::*f32 = nullptr;
    std::string Row::*str = nullptr;
    bool Row::*flag = nullptr;
    E_TextRule rules[2] = {E_TextRule::kNone, E_TextRule::kNone};
    void (*custom)(Row&, const char* text) = nullptr;
};

// Field constructors: I (int32), I16, F (float), FI (float stored as int32), FU16 (float stored as
// uint16), S (string with up to two rules), B1 (true when the integer text is 1), C (custom reader).
template <class Row>
ConfigField<Row> I(const char* e, int32_t Row::*m) {
    ConfigField<Row> f;
    f.element = e, f.kind = ConfigField<Row>::kInt32, f.i32 = m;
    return f;
}
template <class Row>
ConfigField<Row> I16(const char* e, int16_t Row::*m) {
    ConfigField<Row> f;
    f.element = e, f.kind = ConfigField<Row>::kInt16, f.i16 = m;
    return f;
}
template <class Row>
ConfigField<Row> F(const char* e, float Row::*m) {
    ConfigField<Row> f;
    f.element = e, f.kind = ConfigField<Row>::kFloat, f.f32 = m;
    return f;
}
template <class Row>
ConfigField<Row> FI(const char* e, int32_t Row::*m) {
    ConfigField<Row> f;
    f.element = e, f.kind = ConfigField<Row>::kFloatToInt32, f.i32 = m;
    return f;
}
template <class Row>
ConfigField<Row> FU16(const char* e, uint16_t Row::*m) {
    ConfigField<Row> f;
    f.element = e, f.kind = ConfigField<Row>::kFloatToUint16, f.u16 = m;
    return f;
}
template <class Row>
ConfigField<Row> S(const char* e, std::string Row::*m, E_TextRule r1 = E_TextRule::kNone,
                   E_TextRule r2 = E_TextRule::kNone) {
    ConfigField<Row> f;
    f.element = e, f.kind = ConfigField<Row>::kString, f.str = m;
    f.rules[0] = r1, f.rules[1] = r2;
    return f;
}
template <class Row>
ConfigField<Row> B1(const char* e, bool Row::*m) {
    ConfigField<Row> f;
    f.element = e, f.kind = ConfigField<Row>::kBool1, f.flag = m;
    return f;
}
template <class Row>
ConfigField<Row> C(const char* e, void (*reader)(Row&, const char* text)) {
    ConfigField<Row> f;
    f.element = e, f.kind = ConfigField<Row>::kCustom, f.custom = reader;
    return f;
}

// One row layout: the fields, with an index by element name built once.
template <class Row>
class ConfigRowSpec {
public:
    ConfigRowSpec(std::initializer_list<ConfigField<Row>> fields) : m_fields(fields) {
        // One bit per field in read(); no table has that many.
        static_assert(sizeof(uint64_t) * 8 == 64);
        if (m_fields.size() > 64) m_fields.resize(64);
        for (size_t i = 0; i < m_fields.size(); ++i) m_index[m_fields[i].element].push_back(i);
        for (size_t i = 0; i < m_fields.size(); ++i) m_single.push_back(m_index[m_fields[i].element].size() == 1);
    }

    // Fills the row from the first child element of each field's name; an absent element or one
    // without text gives 0, 0.0 or "" (string rules still apply to that empty text).
    void read(Row& row, const tinyxml2::XMLElement* item) const {
        uint64_t seen = 0;
        size_t found = 0;
        size_t expected = 0;  // files usually list the fields in declared order: try that first
        for (const tinyxml2::XMLElement* e = item->FirstChildElement(); e && found < m_fields.size();
             e = e->NextSiblingElement()) {
            const char* name = e->Name();
            if (expected < m_fields.size() && m_single[expected] && std::strcmp(name, m_fields[expected].element) == 0) {
                const size_t i = expected++;
                if (seen & (uint64_t{1} << i)) continue;
                seen |= uint64_t{1} << i;
                ++found;
                store(row, m_fields[i], e->GetText());
                continue;
            }
            auto it = m_index.find(std::string_view(name));
            if (it == m_index.end()) continue;
            for (size_t i : it->second) {
                expected = i + 1;
                if (seen & (uint64_t{1} << i)) continue;
                seen |= uint64_t{1} << i;
                ++found;
                store(row, m_fields[i], e->GetText());
            }
        }
        if (found == m_fields.size()) return;
        for (size_t i = 0; i < m_fields.size(); ++i)
            if (!(seen & (uint64_t{1} << i))) store(row, m_fields[i], nullptr);
    }

private:
    static void store(Row& row, const ConfigField<Row>& f, const char* text) {
        switch (f.kind) {
        case ConfigField<Row>::kInt32: row.*f.i32 = xmlconv::toInt(text); break;
        case ConfigField<Row>::kInt16: row.*f.i16 = static_cast<int16_t>(xmlconv::toInt(text)); break;
        case ConfigField<Row>::kFloat: row.*f.f32 = xmlconv::toFloat(text); break;
        case ConfigField<Row>::kFloatToInt32:
            row.*f.i32 = xmlconv::truncate<int32_t>(xmlconv::toFloat(text));
            break;
        case ConfigField<Row>::kFloatToUint16:
            row.*f.u16 = xmlconv::truncate<uint16_t>(xmlconv::toFloat(text));
            break;
        case ConfigField<Row>::kString: {
            std::string s = CLoadXml::textValue(text);
            for (E_TextRule r : f.rules)
                if (r != E_TextRule::kNone) s = configrules::apply(r, std::move(s));
            row.*f.str = std::move(s);
            break;
        }
        case ConfigField<Row>::kBool1: row.*f.flag = xmlconv::toInt(text) == 1; break;
        case ConfigField<Row>::kCustom: f.custom(row, text); break;
        }
    }

    std::vector<ConfigField<Row>> m_fields;
    std::unordered_map<std::string_view, std::vector<size_t>> m_index;
    std::vector<bool> m_single;  // the field is the only one read from its element name
};

// Walks every group element of the given name under the document element, and each "item" inside
// it, in document order. False when the file did not load.
template <class Row, class Sink>
bool loadConfigRows(CLoadXml& loader, const char* file, const char* group, const ConfigRowSpec<Row>& spec,
                    Sink&& sink) {
    tinyxml2::XMLElement* root = loader.load_xml(CLoadXml::tablePath(file));
    if (!root) return false;
    for (const tinyxml2::XMLElement* g = root->FirstChildElement(group); g; g = g->NextSiblingElement(group)) {
        for (const tinyxml2::XMLElement* item = g->FirstChildElement("item"); item;
             item = item->NextSiblingElement("item")) {
            Row row{};
            spec.read(row, item);
            sink(row);
        }
    }
    loader.clear_element();
    return true;
}

// ---- singletons ----
namespace configregistry {
// Records a live table so that tests can return to a fresh process state.
void add(void (*destroy)());
// Destroys every table created so far (tests only; the game never deletes a table).
void destroyAll();
}  // namespace configregistry

// The accessor every table shares: created on first use, init() called; on failure the object is
// destroyed and the next call tries again.
template <class T>
class ConfigSingleton {
public:
    static T* getInstance() {
        T*& pIns = slot();
        if (pIns) return pIns;
        pIns = new T();
        if (pIns->init()) {
            configregistry::add(&destroyInstance);
            return pIns;
        }
        delete pIns;
        pIns = nullptr;
        return nullptr;
    }
    static void destroyInstance() {
        delete slot();
        slot() = nullptr;
    }

private:
    static T*& slot() {
        static T* pIns = nullptr;
        return pIns;
    }
};

// A table whose rows sit in one ordered map. Later rows with a key already present are discarded
// (the first row of a key stays).
template <class Row, class Key = int32_t>
class ConfigMapTable : public CLoadXml {
public:
    using Map = std::map<Key, Row>;
    Row* getItem(Key key) {
        auto it = m_items.find(key);
        return it == m_items.end() ? nullptr : &it->second;
    }
    const Map& getItemMap() const { return m_items; }

protected:
    template <class KeyOf>
    bool loadMap(const char* file, const char* group, const ConfigRowSpec<Row>& spec, KeyOf keyOf,
                 void (*post)(Row&) = nullptr) {
        return loadConfigRows(*this, file, group, spec, [&](Row& row) {
            if (post) post(row);
            const Key key = keyOf(row);
            m_items.try_emplace(key, std::move(row));
        });
    }
    Map m_items;
};

// Looks a key up in a map of values, null when absent (never inserts).
template <class M, class K>
auto* configFind(M& map, const K& key) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

// a x ma + b x mb with wrapping arithmetic: keys built from file data must never overflow.
inline int32_t configKey(int32_t a, int32_t ma, int32_t b, int32_t mb) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(ma) +
                                static_cast<uint32_t>(b) * static_cast<uint32_t>(mb));
}
