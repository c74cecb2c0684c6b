/*
 * Draws and encodes the pictures of a PictureList and writes them below an output directory. Look
 * and colour follow from the name alone, so repeated runs draw the same pixels. write() sends each
 * picture through pixelsFor, pngBytes and writeFile, then has writeSheet pack each sheet's frames
 * into one texture and describe them in a plist. A failure is added to m_errors and the remaining
 * entries are still tried.
 */
#include "PictureWriter.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Markup.h"

namespace picturegen {

namespace {

constexpr int kSheetPadding = 2;
constexpr int kSheetRowWidth = 2048;

uint32_t nameHash(const std::string& name) {
    uint32_t h = 2166136261u;  // FNV-1a
    // The unsigned char keeps bytes above 127 from being sign-extended, which would make the hash
    // depend on the platform's char. The multiplication wraps modulo 2^32 as intended.
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    return h;
}

bool contains(const std::string& text, const char* word) { return text.find(word) != std::string::npos; }

std::string baseName(const std::string& name) {
    size_t slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

// Keeps the trailing slash so that a file name can be appended directly: "ui/icons.plist" gives
// "ui/", and a name without a slash gives "".
std::string directoryOf(const std::string& name) {
    size_t slash = name.rfind('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

// A frame's top-left corner in the texture, settled once so that the copied pixels and the plist
// rectangles agree.
struct Placed {
    std::string name;
    S_PictureSize size;
    int x = 0;
    int y = 0;
};

}  // namespace

// The first match wins, and only the last path part counts: "nil.shadow.png" is clear,
// "loading-shadow.png" translucent, and "shadow/box.png" flat.
E_PictureLook lookFor(const std::string& name) {
    const std::string base = baseName(name);
    if (base.rfind("nil.", 0) == 0 || base == "nil") return kLookClear;
    if (contains(base, "alpha") || contains(base, "shadow")) return kLookTranslucent;
    if (base.rfind("loading", 0) == 0) return kLookRing;
    return kLookFlat;
}

std::vector<uint8_t> pixelsFor(const std::string& name, const S_PictureSize& size) {
    // A negative side becomes 0 here; cast directly to size_t it would ask for an enormous buffer.
    const size_t w = static_cast<size_t>(std::max(size.width, 0));
    const size_t h = static_cast<size_t>(std::max(size.height, 0));
    std::vector<uint8_t> px(w * h * 4, 0);
    const E_PictureLook look = lookFor(name);
    const uint32_t hash = nameHash(name);
    // Mid-range colours, so the darker edge stays visible.
    const uint8_t r = static_cast<uint8_t>(64 + (hash & 0x7f));
    // Seven bits of the hash per channel give 64 to 191, and the halved edge 32 to 95.
    const uint8_t g = static_cast<uint8_t>(64 + ((hash >> 8) & 0x7f));
    const uint8_t b = static_cast<uint8_t>(64 + ((hash >> 16) & 0x7f));
    const double cx = static_cast<double>(w) / 2, cy = static_cast<double>(h) / 2;
    // In a 64 by 64 picture the ring lies between radius 19.2 and 32.
    const double outer = std::min(cx, cy), inner = outer * 0.6;
    for (size_t y = 0; y < h; ++y) {
        for (size_t x = 0; x < w; ++x) {
            uint8_t* p = &px[(y * w + x) * 4];
            switch (look) {
                case kLookClear: break;
                case kLookTranslucent: p[3] = 128; break;
                case kLookRing: {
                    // Distances are taken from pixel centres, hence the 0.5. As y grows downwards,
                    // the open quarter (dx > 0, dy < 0) is the upper right one.
                    const double dx = static_cast<double>(x) + 0.5 - cx, dy = static_cast<double>(y) + 0.5 - cy;
                    const double d = std::sqrt(dx * dx + dy * dy);
                    // A quarter left open, so that the turning shows.
                    if (d <= outer && d >= inner && !(dx > 0 && dy < 0)) p[0] = p[1] = p[2] = p[3] = 255;
                    break;
                }
                case kLookFlat: {
                    // Written as x + 2 >= w because w - 2 would wrap for a picture one pixel wide.
                    // Pictures up to 4 pixels wide or high are all edge.
                    const bool edge = x < 2 || y < 2 || x + 2 >= w || y + 2 >= h;
                    p[0] = edge ? r / 2 : r;
                    p[1] = edge ? g / 2 : g;
                    p[2] = edge ? b / 2 : b;
                    p[3] = 255;
                    break;
                }
            }
        }
    }
    return px;
}

std::string pngBytes(const std::vector<uint8_t>& rgba, const S_PictureSize& size) {
    // libpng gets only a pointer and the sides, so a buffer of the wrong length has to be caught
    // here, before it reads past the end.
    if (size.width <= 0 || size.height <= 0 ||
        rgba.size() != static_cast<size_t>(size.width) * static_cast<size_t>(size.height) * 4)
        return std::string();
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(size.width);
    image.height = static_cast<png_uint_32>(size.height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t bytes = 0;
    // With no buffer this call only works out the size in `bytes`; the second call writes the PNG.
    // The row stride of 0 means tightly packed rows.
    if (!png_image_write_to_memory(&image, nullptr, &bytes, 0, rgba.data(), 0, nullptr)) return std::string();
    std::string out(bytes, '\0');
    if (!png_image_write_to_memory(&image, out.data(), &bytes, 0, rgba.data(), 0, nullptr)) return std::string();
    out.resize(bytes);
    return out;
}

std::string textureFileFor(const std::string& sheet, const PictureList& list) {
    std::string base = sheet;
    const std::string suffix = ".plist";
    if (base.size() > suffix.size() && base.compare(base.size() - suffix.size(), suffix.size(), suffix) == 0)
        base.erase(base.size() - suffix.size());
    std::string texture = baseName(base) + ".png";
    // Pictures are keyed by full name, so the directory is put back for the lookup. With
    // "ui/icons.png" listed, "ui/icons.plist" gets "icons-sheet.png"; otherwise the sheet, written
    // later, would overwrite that picture.
    if (list.pictures().count(directoryOf(sheet) + texture)) texture = baseName(base) + "-sheet.png";
    return texture;
}

bool PictureWriter::writeFile(const std::string& outDir, const std::string& name, const std::string& data) {
    namespace fs = std::filesystem;
    const fs::path path = fs::path(outDir) / name;
    std::error_code ec;
    // The error code is not looked at because a missing directory makes the open below fail, which
    // the stream test reports.
    fs::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    // Closing flushes the buffer, so the test has to follow it: a full disk may only show at this
    // point.
    out.close();
    if (!out) {
        m_errors.push_back(path.string() + ": cannot write");
        return false;
    }
    m_written.push_back(name);
    return true;
}

bool PictureWriter::writeSheet(const PictureList& list, const std::string& sheet, const S_SheetEntry& entry,
                               const std::string& outDir) {
    // Frames go left to right in rows (shelves), in name order, with a gap between them.
    std::vector<Placed> placed;
    int x = 0, y = 0, rowHeight = 0, width = 0;
    for (const auto& [name, frame] : entry.frames) {
        // A frame of 1500 leaves x at 1502; a following one of 600 would reach 2102, past 2048,
        // and starts a new row. The x > 0 test keeps a frame wider than the limit from opening an
        // empty row first; the texture then grows to that frame's width.
        if (x > 0 && x + frame.size.width > kSheetRowWidth) {
            x = 0;
            y += rowHeight + kSheetPadding;
            rowHeight = 0;
        }
        placed.push_back(Placed{name, frame.size, x, y});
        x += frame.size.width + kSheetPadding;
        rowHeight = std::max(rowHeight, frame.size.height);
        width = std::max(width, x - kSheetPadding);
    }
    // pngBytes refuses a zero side, so a sheet without frames still gets one transparent pixel.
    const S_PictureSize textureSize{std::max(width, 1), std::max(y + rowHeight, 1)};
    std::vector<uint8_t> texture(static_cast<size_t>(textureSize.width) * static_cast<size_t>(textureSize.height) * 4, 0);
    for (const Placed& p : placed) {
        const std::vector<uint8_t> px = pixelsFor(p.name, p.size);
        for (int row = 0; row < p.size.height; ++row) {
            // Copied row by row since texture and frame differ in row length: in a texture 100
            // wide, row 2 of a frame at (10,5) starts at pixel 7 * 100 + 10 = 710, byte 2840.
            std::memcpy(&texture[(static_cast<size_t>(p.y + row) * static_cast<size_t>(textureSize.width) +
                                  static_cast<size_t>(p.x)) * 4],
                        &px[static_cast<size_t>(row) * static_cast<size_t>(p.size.width) * 4],
                        static_cast<size_t>(p.size.width) * 4);
        }
    }
    const std::string textureName = textureFileFor(sheet, list);
    std::ostringstream x2;
    x2 << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n"
       << "<key>texture</key><string>" << engine::escapeMarkup(textureName) << "</string>\n<key>frames</key><dict>\n";
    for (const Placed& p : placed) {
        x2 << "<key>" << engine::escapeMarkup(p.name) << "</key><dict><key>rect</key><string>{{" << p.x << "," << p.y << "},{"
           << p.size.width << "," << p.size.height << "}}</string><key>offset</key><string>{0,0}</string>"
           << "<key>rotated</key><false/><key>originalSize</key><string>{" << p.size.width << "," << p.size.height
           << "}</string></dict>\n";
    }
    x2 << "</dict></dict></plist>\n";

    const std::string png = pngBytes(texture, textureSize);
    // Returning before either file is written leaves no frame list that points to a missing
    // texture.
    if (png.empty()) {
        m_errors.push_back(sheet + ": cannot encode its texture");
        return false;
    }
    bool ok = writeFile(outDir, directoryOf(sheet) + textureName, png);
    // The write stands before `&& ok` so that the frame list is still written when the texture's
    // write failed.
    return writeFile(outDir, sheet, x2.str()) && ok;
}

// Neither written() nor errors() is cleared here, so a second call on the same writer adds to
// both.
bool PictureWriter::write(const PictureList& list, const std::string& outDir) {
    bool ok = true;
    for (const auto& [name, entry] : list.pictures()) {
        const std::string png = pngBytes(pixelsFor(name, entry.size), entry.size);
        if (png.empty()) {
            m_errors.push_back(name + ": cannot encode");
            ok = false;
            continue;
        }
        if (!writeFile(outDir, name, png)) ok = false;
    }
    for (const auto& [sheet, entry] : list.sheets()) {
        if (!writeSheet(list, sheet, entry, outDir)) ok = false;
    }
    return ok;
}

}  // namespace picturegen
