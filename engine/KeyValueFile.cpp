#include "engine/KeyValueFile.h"

#include <tinyxml2.h>

#include "engine/Markup.h"

namespace engine {

bool parseKeyValues(const std::string& xml, const char* rootName, KeyValues& out) {
    out.clear();
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) return false;
    const tinyxml2::XMLElement* root = doc.RootElement();
    if (!root || std::string(root->Name()) != rootName) return false;
    for (const auto* e = root->FirstChildElement("entry"); e; e = e->NextSiblingElement("entry")) {
        const char* key = e->Attribute("key");
        if (!key) continue;
        const char* text = e->GetText();
        out[key] = text ? text : "";
    }
    return true;
}

namespace {

// Escapes for the XML text. A carriage return is written as a reference, which the reader keeps (a
// literal one is read as a line break); an attribute also keeps its tabs and line breaks that way.
void appendEscaped(std::string& out, const std::string& text, bool attribute) {
    for (char c : text) {
        switch (c) {
        case '\r': out += "&#13;"; break;
        case '\n': out += attribute ? "&#10;" : "\n"; break;
        case '\t': out += attribute ? "&#9;" : "\t"; break;
        default: appendMarkupChar(out, c);
        }
    }
}

bool allWhitespace(const std::string& text) {
    return text.find_first_not_of(" \t\n\r") == std::string::npos;
}

}  // namespace

std::string formatKeyValues(const KeyValues& values, const char* rootName) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<";
    out += rootName;
    out += values.empty() ? "/>\n" : ">\n";
    for (const auto& [fullKey, fullValue] : values) {
        // XML cannot hold a NUL: key and value end at the first one.
        const std::string key(fullKey.c_str()), value(fullValue.c_str());
        out += "    <entry key=\"";
        appendEscaped(out, key, true);
        if (value.empty()) {
            // Reads back as "" as well.
            out += "\"/>\n";
            continue;
        }
        out += "\">";
        if (allWhitespace(value)) {
            // Text of whitespace alone is dropped by the reader; references are not.
            for (char c : value) out += "&#" + std::to_string(static_cast<unsigned char>(c)) + ";";
        } else {
            appendEscaped(out, value, false);
        }
        out += "</entry>\n";
    }
    if (!values.empty()) {
        out += "</";
        out += rootName;
        out += ">\n";
    }
    return out;
}

}  // namespace engine
