#include "engine/KeyValueFile.h"

#include <tinyxml2.h>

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

std::string formatKeyValues(const KeyValues& values, const char* rootName) {
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    doc.InsertEndChild(doc.NewDeclaration());
    tinyxml2::XMLElement* root = doc.NewElement(rootName);
    doc.InsertEndChild(root);
    for (const auto& [key, value] : values) {
        tinyxml2::XMLElement* e = doc.NewElement("entry");
        e->SetAttribute("key", key.c_str());
        // An empty text would print <entry/>, which reads back as "" as well.
        if (!value.empty()) e->SetText(value.c_str());
        root->InsertEndChild(e);
    }
    tinyxml2::XMLPrinter printer;
    doc.Print(&printer);
    return std::string(printer.CStr(), printer.CStrSize() > 0 ? printer.CStrSize() - 1 : 0);
}

}  // namespace engine
