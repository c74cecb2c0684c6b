#pragma once
// A fresh engine, writable directory, application package, Java side and battle record per test,
// with small tables of our own: three heroes, stages 1 and 2, two tips, the actor resource list.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/EngineHarness.h"

namespace bftest {

// An element with text: el("id", 3) gives <id>3</id>.
std::string el(const std::string& name, const std::string& value);
std::string el(const std::string& name, int value);

struct StoryLine {
    int id;
    int warrior;
    int tag;
    int style;
    int flip;
    std::string name;
    std::string content;
    float duration;
    float delay;
    int next;
};

class BattleFlowTest : public harness::EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    void writeWritable(const std::string& name, const std::string& data);
    bool writableHas(const std::string& name);
    void writeTable(const std::string& file, const std::string& group, const std::vector<std::string>& rows);
    // The application package: each name goes under "assets/".
    void writePackage(const std::map<std::string, std::string>& assets);
    // An actor archive: "<res>.xml" and its stand sheet.
    static std::string actorZip(const std::string& resource);
    // Everything a battle of stage 1 with heroes 10002 and 10007 needs, in the writable directory.
    void writeBattleFiles();
    void writeStory(const std::string& file, const std::vector<StoryLine>& lines);
    // Stage 1, own 10002 (seat 2), enemy 10007 (seat 5) and, when asked, 10002 on the enemy side too.
    void setUpBattle(bool sameHeroBothSides = false);
    // Java calls recorded since the last clear that start with the prefix.
    static std::vector<std::string> javaCalls(const std::string& prefix);
    // One 0.01 s tick of the loading timer.
    static void tick(int n = 1);
};

}  // namespace bftest
