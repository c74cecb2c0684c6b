/*
 * Reads the stage table once when the routes are added, collects the distinct music names from it
 * and gives each its own GET route answering the same generated bytes. Names with path separators,
 * control characters or a double dot are dropped first. A table that cannot be opened yields no
 * names and so no routes.
 */
#include "DemoBattleFiles.h"

#include <httplib.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>

namespace demo {

namespace {
bool plainName(const std::string& name) {
    if (name.empty() || name[0] == '.') return false;
    for (char c : name)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) return false;
    return name.find("..") == std::string::npos;
}

// An MPEG audio frame header and silence: enough for a player that only needs the file.
std::string standInSound() {
    std::string bytes = "ID3";
    bytes.append(1, '\x03');
    bytes.append(6, '\0');
    bytes.append(128, '\0');
    return bytes;
}
}  // namespace

std::set<std::string> stageMusic(const std::string& tableXml) {
    std::set<std::string> names;
    static const std::regex kMusic("<(battle_sound|story_sound)>([^<]*)</(battle_sound|story_sound)>");
    for (auto it = std::sregex_iterator(tableXml.begin(), tableXml.end(), kMusic); it != std::sregex_iterator(); ++it) {
        const std::string name = (*it)[2];
        // "0" falls out for having no dot, while "0.0" has one and needs its own test.
        if (name.find('.') == std::string::npos || name == "0.0" || !plainName(name)) continue;
        names.insert(name);
    }
    return names;
}

void addBattleFiles(httplib::Server& server) {
    std::ifstream in(DEMO_STAGE_TABLE, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    for (const std::string& name : stageMusic(text.str())) {
        // Routes are patterns: every character of the name stands for itself.
        std::string pattern = "/res/";
        for (char c : name) {
            // An unescaped dot would match any character, so a.mp3 becomes a\.mp3 in the pattern.
            if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) pattern += '\\';
            pattern += c;
        }
        // The name is captured by value because the handler runs after this loop variable is gone.
        server.Get(pattern, [name](const httplib::Request&, httplib::Response& res) {
            std::printf("demo-server: battle file %s\n", name.c_str());
            std::fflush(stdout);
            res.set_content(standInSound(), "audio/mpeg");
        });
    }
}

}  // namespace demo
