#pragma once
// Turns a PictureList into files: one PNG per picture, and per sheet a frame list with its texture.
// The pictures stand in for art: a flat colour per name with a darker edge, translucent where the
// name says so ("alpha", "shadow"), empty for "nil", a ring for the loading spinner.
#include <cstdint>
#include <string>
#include <vector>

#include "PictureList.h"

namespace picturegen {

enum E_PictureLook {
    kLookFlat,         // opaque colour chosen from the name, darker edge
    kLookTranslucent,  // half-transparent black
    kLookClear,        // fully transparent
    kLookRing,         // a broken ring on transparent ground
};

E_PictureLook lookFor(const std::string& name);

// RGBA8 pixels of one picture, row by row from the top.
std::vector<uint8_t> pixelsFor(const std::string& name, const S_PictureSize& size);
// A PNG of those pixels; "" on failure.
std::string pngBytes(const std::vector<uint8_t>& rgba, const S_PictureSize& size);

// Where a sheet's texture goes: the sheet's name with ".png" for ".plist", unless a single picture
// already has that name (then "-sheet.png" is used). Relative to the sheet's directory.
std::string textureFileFor(const std::string& sheet, const PictureList& list);

class PictureWriter {
public:
    virtual ~PictureWriter() = default;
    // Writes every picture and sheet of the list below `outDir` (created if missing). False when a
    // file could not be written (see errors()); what could be written stays.
    virtual bool write(const PictureList& list, const std::string& outDir);

    // Relative names of the files written, in order.
    const std::vector<std::string>& written() const { return m_written; }
    const std::vector<std::string>& errors() const { return m_errors; }

protected:
    virtual bool writeFile(const std::string& outDir, const std::string& name, const std::string& data);

private:
    bool writeSheet(const PictureList& list, const std::string& sheet, const S_SheetEntry& entry,
                    const std::string& outDir);

    std::vector<std::string> m_written;
    std::vector<std::string> m_errors;
};

}  // namespace picturegen
