#pragma once
// The common base of every game-data table: reads one XML file of the writable directory into a
// parsed document, turns element texts into numbers and strings, and drops the document once the
// table has copied its rows.
#include <cstdint>
#include <string>

#include <tinyxml2.h>

// Text conversions shared by the loader and the tables.
namespace xmlconv {
// atoi-style: leading white space, optional sign, decimal digits up to the first other character;
// out-of-range values saturate at the int32 limits instead of being undefined.
int32_t toInt(const char* text);
// strtod-style, narrowed to single precision (values beyond the float range become +-infinity).
float toFloat(const char* text);
// Float to integer with the fraction dropped; NaN gives 0, values beyond the range saturate.
template <class T>
T truncate(float value);
}  // namespace xmlconv

// Replaces every occurrence of pattern, left to right and never overlapping; text produced by a
// replacement is not scanned again. An empty pattern leaves the source unchanged.
std::string replace_all(const std::string& source, const std::string& pattern,
                        const std::string& replacement);

class CLoadXml {
public:
    CLoadXml();
    virtual ~CLoadXml();
    virtual void load_data(const std::string& name);
    virtual void destroy_data();
    virtual void reload_data(const std::string& name);

    // Loads the file at the full path; the document element, or null (with the log line
    // "load <path> fail !!!!").
    tinyxml2::XMLElement* load_xml(const std::string& path);
    // Drops every parsed node.
    void clear_element();

    static int32_t get_node_value_int(const tinyxml2::XMLElement* row, const char* name);
    static float get_node_value_float(const tinyxml2::XMLElement* row, const char* name);
    static std::string get_node_value_string(const tinyxml2::XMLElement* row, const char* name);
    static int32_t get_attribute_value_int(const tinyxml2::XMLElement* row, const char* name);
    static float get_attribute_value_float(const tinyxml2::XMLElement* row, const char* name);
    static std::string get_attribute_value_string(const tinyxml2::XMLElement* row, const char* name);

    // The element text as a string field: "[n]" becomes a line break, no text gives "".
    static std::string textValue(const char* text);
    // Writable directory + file name.
    static std::string tablePath(const std::string& fileName);

private:
    tinyxml2::XMLDocument m_doc;
};

// ---- implementation of the template ----
#include <cmath>
#include <limits>

template <class T>
T xmlconv::truncate(float value) {
    if (std::isnan(value)) return 0;
    const double v = std::trunc(static_cast<double>(value));
    if (v <= static_cast<double>(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
    if (v >= static_cast<double>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
    return static_cast<T>(v);
}
