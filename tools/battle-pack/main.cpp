// battle-pack --out DIR --acres FILE --search DIR... --actor RES... --scene NAME... --stand-in NAME...
// Writes DIR/actor_<RES>.zip for each actor and DIR/scene.zip.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "BattlePack.h"

int main(int argc, char** argv) {
    std::string out, acres;
    std::vector<std::string> search, actors, scene, standIns;
    std::vector<std::string>* list = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--out" && i + 1 < argc) out = argv[++i], list = nullptr;
        else if (arg == "--acres" && i + 1 < argc) acres = argv[++i], list = nullptr;
        else if (arg == "--search") list = &search;
        else if (arg == "--actor") list = &actors;
        else if (arg == "--scene") list = &scene;
        else if (arg == "--stand-in") list = &standIns;
        else if (list) list->push_back(arg);
        else {
            std::fprintf(stderr, "battle-pack: unexpected argument %s\n", arg.c_str());
            return 2;
        }
    }
    if (out.empty()) {
        std::fprintf(stderr, "battle-pack: --out is required\n");
        return 2;
    }
    std::ifstream in(acres, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const auto lists = battlepack::readResourceList(text.str());
    for (const std::string& actor : actors) {
        std::vector<std::string> names = {actor + ".xml"};
        if (auto it = lists.find(actor); it != lists.end()) names.insert(names.end(), it->second.begin(), it->second.end());
        battlepack::S_PackResult result;
        if (!battlepack::packFiles(out + "/actor_" + actor + ".zip", names, search, standIns, result)) {
            std::fprintf(stderr, "battle-pack: actor_%s.zip could not be written\n", actor.c_str());
            return 1;
        }
        for (const std::string& m : result.missing) std::printf("battle-pack: actor %s lacks %s\n", actor.c_str(), m.c_str());
    }
    battlepack::S_PackResult result;
    if (!battlepack::packFiles(out + "/scene.zip", scene, search, standIns, result)) {
        std::fprintf(stderr, "battle-pack: scene.zip could not be written\n");
        return 1;
    }
    for (const std::string& m : result.missing) std::printf("battle-pack: the scene lacks %s\n", m.c_str());
    return 0;
}
