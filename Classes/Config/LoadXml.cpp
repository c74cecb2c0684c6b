/*
 * Reads an XML table file into one tinyxml2 document and converts element or attribute text to
 * integers, floats and strings. load_xml returns the root element, the typed getters are then
 * called on its rows, and clear_element releases the document. All element pointers belong to that
 * shared document, so values must be copied out before the next load or clear. Missing fields do
 * not count as errors: they read as 0 or an empty string.
 */
#include "Config/LoadXml.h"

#include <cfloat>
#include <cstdlib>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Value.h"

namespace xmlconv {

static_assert(sizeof(int) == sizeof(int32_t), "the engine's int reading serves the tables");

// A null text, as from a missing element or attribute, counts as 0.
int32_t toInt(const char* text) { return text ? engine::leadingInt(text) : 0; }

float toFloat(const char* text) {
    if (!text) return 0.0f;
    const double d = std::strtod(text, nullptr);
    // Converting a double beyond the float range is undefined in C++, so such values are narrowed
    // by hand. NaN and infinity skip this branch and convert normally.
    if (std::isfinite(d) && std::fabs(d) > static_cast<double>(FLT_MAX)) {
        // Round to nearest as the hardware narrowing would: up to half a unit above the largest
        // float still rounds down to it.
        const double bound = static_cast<double>(FLT_MAX) + std::ldexp(1.0, 103);
        // Floats near the maximum lie 2^104 apart, hence the half unit of 2^103. A text of
        // 3.4028235e38 is just above FLT_MAX but under the bound and becomes FLT_MAX, while 1e39
        // becomes infinity and -1e39 negative infinity.
        const float mag = std::fabs(d) < bound ? FLT_MAX : std::numeric_limits<float>::infinity();
        return d < 0 ? -mag : mag;
    }
    return static_cast<float>(d);
}

}  // namespace xmlconv

std::string replace_all(const std::string& source, const std::string& pattern,
                        const std::string& replacement) {
    // An empty pattern would match at every position without moving forward, and the loop would
    // never end.
    if (pattern.empty()) return source;
    std::string result;
    std::string::size_type from = 0;
    for (;;) {
        const auto at = source.find(pattern, from);
        if (at == std::string::npos) break;
        result.append(source, from, at - from);
        result += replacement;
        // The search goes on in the source behind the match, so inserted text is never searched
        // again. Replacing a with aa in aab gives aaaab and stops.
        from = at + pattern.size();
    }
    result.append(source, from, std::string::npos);
    return result;
}

// Collapsing turns line breaks and runs of spaces into single spaces, which is why a text needs
// the [n] mark to carry a line break.
CLoadXml::CLoadXml() : m_doc(true, tinyxml2::COLLAPSE_WHITESPACE) {}

CLoadXml::~CLoadXml() = default;

void CLoadXml::load_data(const std::string&) {}

void CLoadXml::destroy_data() {}

void CLoadXml::reload_data(const std::string& name) {
    engine::log("now reload data ");
    destroy_data();
    load_data(name);
    engine::log("complete reload data ");
}

tinyxml2::XMLElement* CLoadXml::load_xml(const std::string& path) {
    // Frees the previous document, and with it every element pointer taken from it.
    m_doc.Clear();
    std::string data;
    // The parser copies the buffer, so data may go out of scope while the returned root stays
    // usable. An unreadable file, a parse error and a document without a root element all end in
    // the failure path below.
    if (engine::FileUtils::getInstance()->getData(path, data) &&
        m_doc.Parse(data.data(), data.size()) == tinyxml2::XML_SUCCESS) {
        if (tinyxml2::XMLElement* root = m_doc.FirstChildElement()) return root;
    }
    m_doc.Clear();
    engine::log("load %s fail !!!!", path.c_str());
    return nullptr;
}

void CLoadXml::clear_element() { m_doc.Clear(); }

std::string CLoadXml::textValue(const char* text) {
    if (!text || !*text) return std::string();
    const std::string s(text);
    if (s.find("[n]") == std::string::npos) return s;
    // The text A[n]B becomes A and B on two lines.
    return replace_all(s, "[n]", "\n");
}

std::string CLoadXml::tablePath(const std::string& fileName) {
    // Joins the parts without adding a separator, so the writable path has to end with one.
    return engine::FileUtils::getInstance()->getWritablePath() + fileName;
}

namespace {
const char* childText(const tinyxml2::XMLElement* row, const char* name) {
    if (!row || !name) return nullptr;
    const tinyxml2::XMLElement* e = row->FirstChildElement(name);
    // Takes the first child of that name. GetText gives null for an empty element, so empty and
    // absent elements read the same.
    return e ? e->GetText() : nullptr;
}
const char* attrText(const tinyxml2::XMLElement* row, const char* name) {
    if (!row || !name) return nullptr;
    return row->Attribute(name);
}
}  // namespace

int32_t CLoadXml::get_node_value_int(const tinyxml2::XMLElement* row, const char* name) {
    return xmlconv::toInt(childText(row, name));
}
float CLoadXml::get_node_value_float(const tinyxml2::XMLElement* row, const char* name) {
    return xmlconv::toFloat(childText(row, name));
}
std::string CLoadXml::get_node_value_string(const tinyxml2::XMLElement* row, const char* name) {
    return textValue(childText(row, name));
}
int32_t CLoadXml::get_attribute_value_int(const tinyxml2::XMLElement* row, const char* name) {
    return xmlconv::toInt(attrText(row, name));
}
float CLoadXml::get_attribute_value_float(const tinyxml2::XMLElement* row, const char* name) {
    return xmlconv::toFloat(attrText(row, name));
}
std::string CLoadXml::get_attribute_value_string(const tinyxml2::XMLElement* row, const char* name) {
    return textValue(attrText(row, name));
}
