#pragma once
// The pictures the shipped resources need: every picture and sheet frame the layout files name,
// plus the names only the code uses (a committed table with their sizes). The build turns the list
// into stand-in PNGs and frame lists (PictureWriter), so nothing the layouts name is missing.
#include <map>
#include <string>
#include <vector>

namespace picturegen {

// Size of a picture a layout names without giving one.
inline constexpr int kDefaultSide = 64;

struct S_PictureSize {
    int width = 0;
    int height = 0;
    bool operator==(const S_PictureSize&) const = default;
};

// One entry of the list. `explicitSize` is false when nothing gave a size (the default is used).
struct S_PictureEntry {
    S_PictureSize size{kDefaultSide, kDefaultSide};
    bool explicitSize = false;
    bool fromTable = false;
    std::string origin;  // where it was first named ("file:line"), for messages
};

// A frame list and the frames it must hold, by frame name.
struct S_SheetEntry {
    std::map<std::string, S_PictureEntry> frames;
};

class PictureList {
public:
    virtual ~PictureList() = default;

    // Reads every layout file below `dir` (any file whose XML root is <layout>, whatever its name);
    // other files are skipped. Returns false when a file that looks like a layout cannot be read.
    virtual bool addLayoutsIn(const std::string& dir);
    // One layout document; `file` names it in messages.
    virtual bool addLayoutText(const std::string& text, const std::string& file);
    // The committed table: lines "picture NAME W H" and "frame SHEET NAME W H"; '#' starts a comment.
    // Its sizes replace those of the layouts. False (with the line in errors()) for a malformed line.
    virtual bool addTableText(const std::string& text, const std::string& file);
    virtual bool addTableFile(const std::string& path);

    const std::map<std::string, S_PictureEntry>& pictures() const { return m_pictures; }
    const std::map<std::string, S_SheetEntry>& sheets() const { return m_sheets; }
    // Frames named without a sheet that no listed sheet holds: nothing can make them resolve.
    const std::vector<std::string>& unresolvedFrames() const { return m_unresolved; }
    const std::vector<std::string>& errors() const { return m_errors; }

    // Call once everything is added: settles frames named without a sheet.
    virtual void finish();
    // Real art wins: forgets the pictures and sheets that exist as files below `dir`. Returns how
    // many were dropped.
    virtual size_t dropNamesPresentIn(const std::string& dir);

protected:
    void notePicture(const std::string& name, const S_PictureSize* size, const std::string& origin, bool fromTable);
    void noteFrame(const std::string& sheet, const std::string& frame, const S_PictureSize* size,
                   const std::string& origin, bool fromTable);

private:
    std::map<std::string, S_PictureEntry> m_pictures;
    std::map<std::string, S_SheetEntry> m_sheets;
    std::map<std::string, S_PictureEntry> m_sheetless;  // frames a layout names without a sheet
    std::vector<std::string> m_unresolved;
    std::vector<std::string> m_errors;
};

// "w,h" as the layouts write sizes (decimals round up); false unless both sides are positive and at
// most kMaxSide.
bool parseLayoutSize(const std::string& text, S_PictureSize& out);
inline constexpr int kMaxSide = 4096;

// A name the generator may write below its output directory: relative, "/"-separated parts, none
// empty, "." or "..".
bool isSafeName(const std::string& name);

}  // namespace picturegen
