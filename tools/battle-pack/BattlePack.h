#pragma once
// Builds the battle archives the application package carries: "actor_<res>.zip" per hero resource
// (its description "<res>.xml" and the files the actor resource list names for it) and "scene.zip"
// (the background sheets and the music of the stages the package plays without a download). Files
// are taken from the first search directory that has them; what no directory has is left out, so
// the archives follow whatever actor files the build has made.
#include <map>
#include <string>
#include <vector>

namespace battlepack {

// The actor resource list ("AcRes.plist"): resource -> its names, groups (names without ".")
// expanded one level, then only names with a ".".
std::map<std::string, std::vector<std::string>> readResourceList(const std::string& plistXml);

struct S_PackResult {
    std::vector<std::string> packed;   // names written
    std::vector<std::string> missing;  // names no directory had
};

// Writes a zip of the named files found in the directories; `standIns` names files written empty
// when no directory has them. False when the zip cannot be written or a name is not a plain file
// name.
bool packFiles(const std::string& zipPath, const std::vector<std::string>& names,
               const std::vector<std::string>& searchDirs, const std::vector<std::string>& standIns,
               S_PackResult& result);

// Writes "<outDir>/actor_<actor>.zip": the description "<actor>.xml", then the files the resource
// list names for the actor. `described` tells whether a folder had the description; an actor packed
// without it has no animation to play.
bool packActor(const std::string& outDir, const std::string& actor,
               const std::map<std::string, std::vector<std::string>>& lists,
               const std::vector<std::string>& searchDirs, const std::vector<std::string>& standIns,
               S_PackResult& result, bool& described);

// The build warning that names the actors packed without their description; empty when none is.
std::string undescribedWarning(const std::vector<std::string>& actors);

}  // namespace battlepack
