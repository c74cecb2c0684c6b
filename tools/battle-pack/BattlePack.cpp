/*
 * Turns a property list of actor resources into lists of file names and deflates the named files
 * into zip archives through minizip. packActor puts an actor's description in front of its listed
 * names and hands them to packFiles, which tries the search directories in order and records what
 * it packed and what it lacked. An absent file does not fail an archive; an improper name or a zip
 * error does, and the partial archive is then deleted. Results are appended, so a caller that
 * wants one archive's outcome passes a fresh S_PackResult.
 */
#include "BattlePack.h"

#include <zip.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace battlepack {

namespace {
// Refuses names that could point outside a search directory or the archive root. The cast to
// unsigned matters where char is signed: without it the bytes of UTF-8 names would compare as
// negative and count as control characters.
bool plainName(const std::string& name) {
    if (name.empty() || name[0] == '.' || name.find("..") != std::string::npos) return false;
    return std::none_of(name.begin(), name.end(),
                        [](char c) { return c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20; });
}

// An empty file still counts as read: inserting its empty buffer only sets the fail bit of text,
// and str() gives an empty string.
bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
}
}  // namespace

std::map<std::string, std::vector<std::string>> readResourceList(const std::string& plistXml) {
    std::map<std::string, std::vector<std::string>> raw;
    // The dot does not match line breaks, hence the added \s; the lazy repeat ends each body at
    // the nearest closing tag instead of swallowing the following arrays.
    static const std::regex kEntry("<key>([^<]*)</key>\\s*<array>((?:.|\\s)*?)</array>");
    static const std::regex kString("<string>([^<]*)</string>");
    for (auto it = std::sregex_iterator(plistXml.begin(), plistXml.end(), kEntry); it != std::sregex_iterator(); ++it) {
        const std::string body = (*it)[2];
        // A key that occurs twice gathers both arrays under one entry, and an empty array still
        // creates its entry.
        std::vector<std::string>& names = raw[(*it)[1]];
        for (auto s = std::sregex_iterator(body.begin(), body.end(), kString); s != std::sregex_iterator(); ++s)
            names.push_back((*s)[1]);
    }
    // Groups are looked up in raw, not in the lists being built, so the depth does not depend on
    // map order. With A = {a.png, common} and common = {b.png, other}, A becomes {a.png, b.png}:
    // other is inside a group already and is dropped.
    std::map<std::string, std::vector<std::string>> lists;
    for (const auto& [resource, names] : raw) {
        std::vector<std::string>& out = lists[resource];
        for (const std::string& name : names) {
            if (name.find('.') != std::string::npos) {
                out.push_back(name);
            } else if (auto group = raw.find(name); group != raw.end()) {
                for (const std::string& inner : group->second)
                    if (inner.find('.') != std::string::npos) out.push_back(inner);
            }
        }
    }
    return lists;
}

bool packFiles(const std::string& zipPath, const std::vector<std::string>& names,
               const std::vector<std::string>& searchDirs, const std::vector<std::string>& standIns,
               S_PackResult& result) {
    zipFile zip = zipOpen(zipPath.c_str(), APPEND_STATUS_CREATE);
    if (!zip) return false;
    bool ok = true;
    std::set<std::string> done;
    for (const std::string& name : names) {
        // A name may come from several groups; only its first occurrence is written, so the
        // archive has no two entries of the same name.
        if (!done.insert(name).second) continue;
        if (!plainName(name)) {
            ok = false;
            break;
        }
        std::string data;
        bool found = false;
        for (const std::string& dir : searchDirs)
            if ((found = readFile(dir + "/" + name, data))) break;
        if (!found && std::find(standIns.begin(), standIns.end(), name) != standIns.end()) {
            found = true;
            data.clear();
        }
        if (!found) {
            result.missing.push_back(name);
            continue;
        }
        zip_fileinfo info{};
        if (zipOpenNewFileInZip(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                Z_DEFAULT_COMPRESSION) != ZIP_OK ||
            zipWriteInFileInZip(zip, data.data(), static_cast<unsigned>(data.size())) != ZIP_OK ||
            zipCloseFileInZip(zip) != ZIP_OK) {
            ok = false;
            break;
        }
        // Recorded only once the entry is closed, so packed never lists a half-written file.
        result.packed.push_back(name);
    }
    // Closing writes the zip's central directory and releases the file, so it runs after a failure
    // too and comes before the removal.
    if (zipClose(zip, nullptr) != ZIP_OK) ok = false;
    if (!ok) std::remove(zipPath.c_str());
    return ok;
}

bool packActor(const std::string& outDir, const std::string& actor,
               const std::map<std::string, std::vector<std::string>>& lists,
               const std::vector<std::string>& searchDirs, const std::vector<std::string>& standIns,
               S_PackResult& result, bool& described) {
    const std::string description = actor + ".xml";
    std::vector<std::string> names = {description};
    // An actor without an entry in the lists gets an archive made from its description alone.
    if (auto it = lists.find(actor); it != lists.end()) names.insert(names.end(), it->second.begin(), it->second.end());
    const bool ok = packFiles(outDir + "/actor_" + actor + ".zip", names, searchDirs, standIns, result);
    described = std::find(result.packed.begin(), result.packed.end(), description) != result.packed.end();
    return ok;
}

std::string undescribedWarning(const std::vector<std::string>& actors) {
    if (actors.empty()) return std::string();
    std::string text = "battle-pack: warning: no animation description for actor";
    text += actors.size() > 1 ? "s" : "";
    for (const std::string& a : actors) text += " " + a;
    text += " (packed without it: the fighter stands still and its fires end after a stand-in's attack time)";
    return text;
}

}  // namespace battlepack
