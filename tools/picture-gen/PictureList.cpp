/*
 * Collects picture and sheet-frame names with their sizes from layout XML and from a text table
 * into maps keyed by name. Both readers pass what they find to notePicture or noteFrame, which
 * check it, and noteEntry then decides which size holds. Problems are gathered in m_errors with
 * their origin; the text readers report failure by comparing the error count before and after.
 * finish() belongs after the last add and before dropNamesPresentIn(), because a dropped sheet can
 * no longer account for a frame named without one.
 */
#include "PictureList.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace picturegen {

namespace {

bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    // An empty file counts as read: inserting nothing sets the fail bit on s, not on in.
    return static_cast<bool>(in) || in.eof();
}

bool parseSide(const std::string& text, int& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    // strtod also accepts "inf" and "nan", and NaN would slip past both range comparisons, hence
    // isfinite. Testing the limit before rounding is enough because kMaxSide is whole: 0.2 becomes
    // 1, 4095.2 becomes 4096, and 4096.5 is refused.
    if (end == text.c_str() || *end != '\0' || !std::isfinite(v) || v <= 0 || v > kMaxSide) return false;
    out = static_cast<int>(std::ceil(v));
    return true;
}

// Stricter than parseSide: digits only, so no sign, decimals or spaces. At most five digits keeps
// atoi from overflowing; "99999" is converted and then refused by the range. `out` may be changed
// even on failure, so use it only after true.
bool parseTableSide(const std::string& text, int& out) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 5) return false;
    out = std::atoi(text.c_str());
    return out > 0 && out <= kMaxSide;
}

const char* const kButtonBackgrounds[] = {"background", "background-highlighted", "background-disabled",
                                          "background-selected"};

}  // namespace

bool parseLayoutSize(const std::string& text, S_PictureSize& out) {
    // The split is at the first comma. "10,20,30" leaves "20,30" as the height, which parseSide
    // refuses at the second comma, while "12.5, 20" gives 13 by 20.
    size_t comma = text.find(',');
    if (comma == std::string::npos) return false;
    auto trim = [](std::string s) {
        s.erase(0, s.find_first_not_of(' '));
        // For text of spaces alone the first erase takes everything and npos + 1 wraps to 0, so
        // this one is harmless and parseSide then refuses the empty string.
        s.erase(s.find_last_not_of(' ') + 1);
        return s;
    };
    S_PictureSize s;
    if (!parseSide(trim(text.substr(0, comma)), s.width) || !parseSide(trim(text.substr(comma + 1)), s.height))
        return false;
    out = s;
    return true;
}

bool isSafeName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.back() == '/') return false;
    size_t start = 0;
    // Checks one "/"-separated part per turn: "a/../b" stops at its second part, "a//b" at the
    // empty one between the slashes.
    while (start <= name.size()) {
        size_t slash = name.find('/', start);
        std::string part = name.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    // A backslash separates directories on Windows and could hide a ".." from the loop above; a
    // NUL would end the name early wherever it is used as a C string.
    return name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

namespace {
// Adds a name once, keeping where it was first seen. The table's size is chosen on purpose;
// otherwise the first layout that gives a size holds.
void noteEntry(std::map<std::string, S_PictureEntry>& entries, const std::string& name, const S_PictureSize* size,
               const std::string& origin, bool fromTable) {
    // try_emplace leaves an existing entry untouched, so `origin` keeps naming the first mention.
    auto [it, added] = entries.try_emplace(name);
    S_PictureEntry& e = it->second;
    if (added) e.origin = origin;
    // Say one layout gives 10,20 and a second 30,40: 10 by 20 stays. A table line with 50 60 then
    // replaces it, later layouts change nothing, and a later table line for the same name would
    // replace it again. A null size only registers the name and leaves the size as it was.
    if (size && (fromTable || (!e.fromTable && !e.explicitSize))) {
        e.size = *size;
        e.explicitSize = true;
        e.fromTable = e.fromTable || fromTable;
    }
}
}  // namespace

void PictureList::notePicture(const std::string& name, const S_PictureSize* size, const std::string& origin,
                              bool fromTable) {
    if (!isSafeName(name)) {
        m_errors.push_back(origin + ": picture name \"" + name + "\" is not a plain relative name");
        return;
    }
    noteEntry(m_pictures, name, size, origin, fromTable);
}

// Only the sheet name is checked as a path, since it becomes a file; a frame name is just a key
// inside the frame list. An empty sheet name sends the frame to m_sheetless for finish() to
// settle.
void PictureList::noteFrame(const std::string& sheet, const std::string& frame, const S_PictureSize* size,
                            const std::string& origin, bool fromTable) {
    if (frame.empty()) {
        m_errors.push_back(origin + ": empty frame name");
        return;
    }
    std::map<std::string, S_PictureEntry>* frames = &m_sheetless;
    if (!sheet.empty()) {
        if (!isSafeName(sheet)) {
            m_errors.push_back(origin + ": sheet name \"" + sheet + "\" is not a plain relative name");
            return;
        }
        frames = &m_sheets[sheet].frames;
    }
    noteEntry(*frames, frame, size, origin, fromTable);
}

bool PictureList::addLayoutText(const std::string& text, const std::string& file) {
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
        m_errors.push_back(file + ": unreadable layout (" + std::string(doc.ErrorStr()) + ")");
        return false;
    }
    const tinyxml2::XMLElement* root = doc.RootElement();
    if (!root || std::string(root->Name()) != "layout") {
        m_errors.push_back(file + ": not a layout");
        return false;
    }
    const size_t errorsBefore = m_errors.size();
    // A lambda cannot name itself, so it receives itself as `self`. The return type is spelled out
    // because the recursive call comes before it could be deduced.
    auto walk = [&](auto&& self, const tinyxml2::XMLElement* e) -> void {
        const std::string kind = e->Name();
        const std::string origin = file + ":" + std::to_string(e->GetLineNum());
        S_PictureSize size;
        bool hasSize = false;
        // A size on a sprite is not read, so a name that only sprites mention keeps the default
        // unless the table gives one.
        if (const char* s = e->Attribute("size"); s && (kind == "nineSlice" || kind == "button")) {
            hasSize = parseLayoutSize(s, size);
            if (!hasSize) {
                m_errors.push_back(origin + ": malformed size \"" + std::string(s) + "\"");
            }
        }
        // A malformed size is reported, yet the name is still noted, just without a size.
        const S_PictureSize* given = hasSize ? &size : nullptr;
        const char* sheet = e->Attribute("sheet");
        if (kind == "sprite" || kind == "nineSlice") {
            // `frame` takes precedence over `picture`. A frame without a sheet is passed with an
            // empty sheet name and so lands in m_sheetless.
            if (const char* frame = e->Attribute("frame"))
                noteFrame(sheet ? sheet : "", frame, given, origin, false);
            else if (const char* picture = e->Attribute("picture"))
                notePicture(picture, given, origin, false);
        } else if (kind == "button") {
            // Each state's background is a name of its own, and the button's one size applies to
            // them all. Unlike a sprite's frame, a background without a sheet is a picture, not a
            // sheetless frame.
            for (const char* attr : kButtonBackgrounds) {
                const char* name = e->Attribute(attr);
                if (!name) continue;
                if (sheet && *sheet)
                    noteFrame(sheet, name, given, origin, false);
                else
                    notePicture(name, given, origin, false);
            }
        }
        for (const tinyxml2::XMLElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) self(self, c);
    };
    walk(walk, root);
    return m_errors.size() == errorsBefore;
}

bool PictureList::addLayoutsIn(const std::string& dir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<fs::path> files;
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec)) files.push_back(it->path());
    }
    // A directory that cannot be opened or stepped through ends the loop with ec set; the files
    // gathered until then are not read.
    if (ec) {
        m_errors.push_back(dir + ": " + ec.message());
        return false;
    }
    // Sorted, so that "the first layout that gives a size" does not depend on the directory order.
    std::sort(files.begin(), files.end());
    bool ok = true;
    for (const fs::path& path : files) {
        std::string text;
        if (!readFile(path.string(), text)) {
            m_errors.push_back(path.string() + ": unreadable");
            ok = false;
            continue;
        }
        // A layout is recognised by its root element, so names without an extension count too; a
        // file that does not even parse is a layout only when it says so near its start.
        tinyxml2::XMLDocument probe;
        const bool parses = probe.Parse(text.data(), text.size()) == tinyxml2::XML_SUCCESS;
        // A broken file that mentions "<layout" is let through on purpose: addLayoutText parses it
        // again, fails and records the parser's message, where skipping it would hide the damage.
        const bool isLayout = parses ? probe.RootElement() && std::string(probe.RootElement()->Name()) == "layout"
                                     : text.substr(0, 256).find("<layout") != std::string::npos;
        if (!isLayout) continue;
        const std::string name = fs::relative(path, dir, ec).string();
        if (!addLayoutText(text, ec ? path.string() : name)) ok = false;
    }
    return ok;
}

bool PictureList::addTableText(const std::string& text, const std::string& file) {
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    const size_t errorsBefore = m_errors.size();
    while (std::getline(lines, line)) {
        ++number;
        // The cut is made anywhere in the line, so a name in the table can hold no '#', and no
        // space either, since words are split at whitespace. Blank lines still count towards the
        // line number.
        if (size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.empty()) continue;
        const std::string origin = file + ":" + std::to_string(number);
        S_PictureSize size;
        // The word count must match exactly, so a stray extra word makes the line an error instead
        // of being ignored.
        if (w[0] == "picture" && w.size() == 4 && parseTableSide(w[2], size.width) &&
            parseTableSide(w[3], size.height)) {
            notePicture(w[1], &size, origin, true);
        } else if (w[0] == "frame" && w.size() == 5 && parseTableSide(w[3], size.width) &&
                   parseTableSide(w[4], size.height)) {
            noteFrame(w[1], w[2], &size, origin, true);
        } else {
            m_errors.push_back(origin + ": expected \"picture NAME W H\" or \"frame SHEET NAME W H\"");
        }
    }
    return m_errors.size() == errorsBefore;
}

bool PictureList::addTableFile(const std::string& path) {
    std::string text;
    if (!readFile(path, text)) {
        m_errors.push_back(path + ": unreadable");
        return false;
    }
    return addTableText(text, path);
}

void PictureList::finish() {
    // Starting afresh lets finish() be called again after more names were added.
    m_unresolved.clear();
    for (const auto& [frame, entry] : m_sheetless) {
        const std::string& name = frame;  // a structured binding cannot be captured by every compiler
        bool held = std::any_of(m_sheets.begin(), m_sheets.end(),
                                [&](const auto& sheet) { return sheet.second.frames.count(name) != 0; });
        if (!held) m_unresolved.push_back(entry.origin + ": frame " + frame + " names no sheet and no sheet holds it");
    }
}

// A sheet found on disk is dropped whole, without checking that the file holds the frames noted
// for it. m_sheetless and m_unresolved stay as they are.
size_t PictureList::dropNamesPresentIn(const std::string& dir) {
    namespace fs = std::filesystem;
    auto present = [&](const std::string& name) {
        std::error_code ec;
        // A lookup that fails counts as absent, so the name stays in the list.
        return fs::is_regular_file(fs::path(dir) / name, ec);
    };
    size_t dropped = 0;
    for (auto it = m_pictures.begin(); it != m_pictures.end();) {
        if (present(it->first)) {
            // erase returns the next entry; advancing the erased iterator instead would be
            // undefined.
            it = m_pictures.erase(it);
            ++dropped;
        } else {
            ++it;
        }
    }
    for (auto it = m_sheets.begin(); it != m_sheets.end();) {
        if (present(it->first)) {
            it = m_sheets.erase(it);
            ++dropped;
        } else {
            ++it;
        }
    }
    return dropped;
}

}  // namespace picturegen
