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
    // Points at the list that takes the following plain words. A single-value option resets it to
    // null, so a stray word after that value is rejected instead of joining an earlier list.
    std::vector<std::string>* list = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // The value is consumed by ++i. For example, "--search a b --out d" gives two search
        // directories and the output d.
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
    // Without a readable --acres file the text stays empty, and so do the lists; each actor is
    // then packed from its description alone.
    std::ifstream in(acres, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const auto lists = battlepack::readResourceList(text.str());
    std::vector<std::string> undescribed;
    for (const std::string& actor : actors) {
        // A fresh result per actor keeps the missing names of one archive out of the next one's
        // messages.
        battlepack::S_PackResult result;
        bool described = false;
        if (!battlepack::packActor(out, actor, lists, search, standIns, result, described)) {
            std::fprintf(stderr, "battle-pack: actor_%s.zip could not be written\n", actor.c_str());
            return 1;
        }
        if (!described) undescribed.push_back(actor);
        // The absent description is left out here because the warning at the end names all such
        // actors in one line.
        for (const std::string& m : result.missing)
            if (m != actor + ".xml") std::printf("battle-pack: actor %s lacks %s\n", actor.c_str(), m.c_str());
    }
    battlepack::S_PackResult result;
    if (!battlepack::packFiles(out + "/scene.zip", scene, search, standIns, result)) {
        std::fprintf(stderr, "battle-pack: scene.zip could not be written\n");
        return 1;
    }
    for (const std::string& m : result.missing) std::printf("battle-pack: the scene lacks %s\n", m.c_str());
    if (const std::string warning = battlepack::undescribedWarning(undescribed); !warning.empty())
        std::fprintf(stderr, "%s\n", warning.c_str());
    // Missing files and undescribed actors still end in success; 1 stands for an archive that
    // could not be written and 2 for bad arguments.
    return 0;
}
