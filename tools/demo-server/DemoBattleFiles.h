#pragma once
// The update service's battle files: the music the sample stages name, which the application
// package does not carry, served under "/res/<name>" so that a campaign battle's loading fetches it.
#include <set>
#include <string>

namespace httplib {
class Server;
}

namespace demo {

// The music names (battle and story) of a stage table's rows: names with a "." other than the
// table's "0" and "0.0" placeholders, and plain file names only.
std::set<std::string> stageMusic(const std::string& tableXml);
// Routes "/res/<name>" for each name of the sample stage table to a small stand-in sound.
void addBattleFiles(httplib::Server& server);

}  // namespace demo
