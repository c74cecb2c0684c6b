// Writes the seed corpus of the table target: for every table of the target's list that the sample
// table set holds, one input of the target's form (table index byte, probe value, file content).
// The list is read from the target's source so that the two cannot drift apart.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {
bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <TableFuzz.cpp> <table directory> <corpus directory>\n", argv[0]);
        return 2;
    }
    std::string source;
    if (!readFile(argv[1], source)) return 1;
    const size_t begin = source.find("kTargets[] = {");
    const size_t end = source.find("\n};", begin);
    if (begin == std::string::npos || end == std::string::npos) {
        std::fprintf(stderr, "no target list in %s\n", argv[1]);
        return 1;
    }
    // Each entry opens with {"<file>", in list order.
    std::vector<std::string> files;
    for (size_t at = source.find("{\"", begin); at != std::string::npos && at < end; at = source.find("{\"", at + 2)) {
        const size_t close = source.find('"', at + 2);
        files.push_back(source.substr(at + 2, close - at - 2));
    }
    if (files.empty() || files.size() > 256) return 1;
    int written = 0;
    for (size_t i = 0; i < files.size(); ++i) {
        std::string content;
        if (!readFile(std::string(argv[2]) + "/" + files[i], content)) continue;
        const int32_t probe = 1;
        std::string seed(1, static_cast<char>(i));
        seed.append(reinterpret_cast<const char*>(&probe), sizeof probe);
        seed += content;
        std::ofstream out(std::string(argv[3]) + "/" + files[i], std::ios::binary | std::ios::trunc);
        out.write(seed.data(), static_cast<std::streamsize>(seed.size()));
        if (!out) return 1;
        ++written;
    }
    std::printf("%d table seeds of %zu tables\n", written, files.size());
    return written > 0 ? 0 : 1;
}
