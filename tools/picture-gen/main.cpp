// picture-gen: stand-in pictures for the shipped layouts and for the pictures only the code names.
//   picture-gen --resources DIR --table FILE --out DIR [--list FILE]
// Reads every layout below DIR and the table, writes the PNGs and frame lists below --out, and the
// names written (one a line) to --list. A name that exists as a file under DIR is real art and is
// left alone. A malformed table or a failed write fails the run; what a
// layout names wrongly is reported and left to the check of the shipped layouts.
#include <cstdio>
#include <fstream>
#include <string>

#include "PictureList.h"
#include "PictureWriter.h"

int main(int argc, char** argv) {
    std::string resources, table, out, listFile;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--resources") resources = argv[i + 1];
        else if (a == "--table") table = argv[i + 1];
        else if (a == "--out") out = argv[i + 1];
        else if (a == "--list") listFile = argv[i + 1];
        else {
            std::fprintf(stderr, "picture-gen: unknown option %s\n", a.c_str());
            return 2;
        }
    }
    if (argc % 2 == 0 || resources.empty() || table.empty() || out.empty()) {
        std::fprintf(stderr, "usage: picture-gen --resources DIR --table FILE --out DIR [--list FILE]\n");
        return 2;
    }

    picturegen::PictureList list;
    list.addLayoutsIn(resources);
    const size_t layoutErrors = list.errors().size();
    const bool tableOk = list.addTableFile(table);
    list.finish();
    list.dropNamesPresentIn(resources);
    for (size_t i = 0; i < list.errors().size(); ++i)
        std::fprintf(stderr, "picture-gen: %s: %s\n", i < layoutErrors ? "warning" : "error", list.errors()[i].c_str());
    for (const std::string& u : list.unresolvedFrames()) std::fprintf(stderr, "picture-gen: warning: %s\n", u.c_str());
    if (!tableOk) return 1;

    picturegen::PictureWriter writer;
    const bool written = writer.write(list, out);
    for (const std::string& e : writer.errors()) std::fprintf(stderr, "picture-gen: error: %s\n", e.c_str());
    if (!written) return 1;

    if (!listFile.empty()) {
        std::ofstream names(listFile, std::ios::trunc);
        for (const std::string& n : writer.written()) names << n << "\n";
        if (!names) {
            std::fprintf(stderr, "picture-gen: error: cannot write %s\n", listFile.c_str());
            return 1;
        }
    }
    std::printf("picture-gen: %zu pictures, %zu sheets, %zu files\n", list.pictures().size(), list.sheets().size(),
                writer.written().size());
    return 0;
}
