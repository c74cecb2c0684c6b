/*
 * Grows a directory of sample XML tables to a realistic size by repeating their rows. scaleTables
 * counts the rows of a file, and repeatRows then clones them under each parent, while shift moves
 * the integers in each clone so that it differs from its original. The result is the total of
 * rows, or -1 as soon as a file cannot be parsed or saved; files written before that stay.
 */
#include "ScaledTables.h"

#include <tinyxml2.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Accepts one sign and then digits only: "-12" and "+5" pass, while "-", "1.5" and " 7" do not.
// Null is refused too, which is what GetText gives for an element without text.
bool isInteger(const char* text) {
    if (!text || !*text) return false;
    const char* p = text;
    if (*p == '-' || *p == '+') ++p;
    if (!*p) return false;
    for (; *p; ++p)
        if (*p < '0' || *p > '9') return false;
    return true;
}

// Shifts the integer texts and attributes of a copied row.
void shift(tinyxml2::XMLElement* row, long offset) {
    for (const tinyxml2::XMLAttribute* a = row->FirstAttribute(); a; a = a->Next())
        if (isInteger(a->Value())) row->SetAttribute(a->Name(), std::to_string(std::atol(a->Value()) + offset).c_str());
    // Only the row's direct children are shifted, not deeper levels.
    for (tinyxml2::XMLElement* e = row->FirstChildElement(); e; e = e->NextSiblingElement())
        if (isInteger(e->GetText())) e->SetText(std::to_string(std::atol(e->GetText()) + offset).c_str());
}

// Repeats the "item" children of a parent element; returns the rows it then holds.
long repeatRows(tinyxml2::XMLDocument& doc, tinyxml2::XMLElement* parent, int rowsPerFile, int fileRows) {
    std::vector<tinyxml2::XMLElement*> originals;
    // The rows are collected first, because clones are appended to the same parent and a live walk
    // would meet them as well.
    for (tinyxml2::XMLElement* item = parent->FirstChildElement("item"); item; item = item->NextSiblingElement("item"))
        originals.push_back(item);
    if (originals.empty() || fileRows <= 0) return static_cast<long>(originals.size());
    // Rounded up, and the originals count as the first copy: 3 rows with 400 wanted give 134
    // copies, 402 rows. fileRows covers the whole file, so its groups keep their proportions.
    const int copies = (rowsPerFile + fileRows - 1) / fileRows;
    for (int k = 1; k < copies; ++k)
        for (tinyxml2::XMLElement* item : originals) {
            auto* copy = item->DeepClone(&doc)->ToElement();
            // An id of 7 becomes 100007 in the first clone and 200007 in the second. Ids stay
            // distinct as long as the originals span less than 100000.
            shift(copy, 100000L * k);
            parent->InsertEndChild(copy);
        }
    return static_cast<long>(originals.size()) * copies;
}

}  // namespace

long scaleTables(const std::string& sourceDir, const std::string& targetDir, int rowsPerFile) {
    std::error_code ec;
    std::filesystem::create_directories(targetDir, ec);
    long total = 0;
    for (const auto& entry : std::filesystem::directory_iterator(sourceDir, ec)) {
        if (entry.path().extension() != ".xml") continue;
        tinyxml2::XMLDocument doc;
        if (doc.LoadFile(entry.path().c_str()) != tinyxml2::XML_SUCCESS) return -1;
        tinyxml2::XMLElement* root = doc.FirstChildElement();
        if (!root) continue;
        // Rows sit in group elements, or directly under the root (the error texts).
        int fileRows = 0;
        for (tinyxml2::XMLElement* g = root->FirstChildElement(); g; g = g->NextSiblingElement())
            for (auto* item = g->FirstChildElement("item"); item; item = item->NextSiblingElement("item")) ++fileRows;
        for (auto* item = root->FirstChildElement("item"); item; item = item->NextSiblingElement("item")) ++fileRows;
        total += repeatRows(doc, root, rowsPerFile, fileRows);
        // Rows directly under the root were repeated just above; skipping "item" keeps them from
        // being taken for groups.
        for (tinyxml2::XMLElement* g = root->FirstChildElement(); g; g = g->NextSiblingElement())
            if (std::string(g->Name()) != "item") total += repeatRows(doc, g, rowsPerFile, fileRows);
        const std::string out = targetDir + "/" + entry.path().filename().string();
        if (doc.SaveFile(out.c_str()) != tinyxml2::XML_SUCCESS) return -1;
    }
    return total;
}
