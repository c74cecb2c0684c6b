#pragma once
// The item upgrades' tests: the real home city on a real connection to the scripted game server, the
// shipped layouts, the shipped tables with small magic-stone, gem and recipe tables written over
// them; the workshops open by a touch on their sites.
#include <string>
#include <vector>

#include "EconomyFixture.h"
#include "LoginFixture.h"
#include "Network/AppConnect.h"
#include "Network/AppServer.h"
#include "engine/Button.h"
#include "System/Player/Player.h"
#include "hometown/AnsweredSites.h"
#include "support/EngineHarness.h"
#include "support/PlayerView.h"
#include "support/Shipped.h"

namespace upgradestest {

using economytest::tableXml;
using logintest::BodyBuilder;
using Bytes = std::vector<uint8_t>;

inline constexpr engine::Color3B kRed{255, 0, 0};
inline constexpr engine::Color3B kGreen{0, 255, 0};

inline bool enabled(engine::Node* button) {
    auto* b = dynamic_cast<engine::Button*>(button);
    return b && b->isEnabled();
}
using player::shown;

// A reply body of a count and that many pairs of ints (the gem bag, the smelting list).
inline BodyBuilder pairList(const std::vector<std::pair<int, int>>& pairs) {
    BodyBuilder b;
    b.i32(static_cast<int32_t>(pairs.size()));
    for (auto [first, second] : pairs) b.i32(first).i32(second);
    return b;
}

// Stones: 600001 quality 1, 600002 quality 2, 600004 quality 4 (all attr 1). Levels of (1, 1): 1 from
// exp 0 (an exp of 0 reads as level 0), 2 from 100, 3 from 300; (2, 1): 1 from 0, 2 from 50; (4, 1):
// 1 from 0, 5 from 400.
// Summoners 1-3 show from level 1, summoner 4 from 3, summoner 5 from 4. Gems 500001 -> 500002 -> none.
inline void writeUpgradeTables(const support::TempDir& dir) {
    auto el = [](const char* n, const std::string& v) { return "<" + std::string(n) + ">" + v + "</" + n + ">"; };
    auto n = [&](const char* name, long v) { return el(name, std::to_string(v)); };
    std::vector<std::string> rows;
    for (auto [id, q] : std::vector<std::pair<int, int>>{{600001, 1}, {600002, 2}, {600004, 4}})
        rows.push_back(n("id", id) + el("name", "魔石" + std::to_string(q)) + n("quality", q) + n("attr", 1) +
                       n("attrValue", 10 * q) + n("useLevel", 1) + n("showLevel", 1) + el("icon", "stone.png") +
                       el("plist", "stone") + el("des", "攻击"));
    dir.write("writable/cryshalattr_c.xml", tableXml("cryshalattr", rows));
    rows.clear();
    auto strengthen = [&](int level, int q, int add, int exp) {
        rows.push_back(n("level", level) + n("quality", q) + n("attr", 1) + n("add", add) + n("exp", exp));
    };
    strengthen(1, 1, 5, 0);
    strengthen(2, 1, 10, 100);
    strengthen(3, 1, 15, 300);
    strengthen(1, 2, 8, 0);
    strengthen(2, 2, 16, 50);
    strengthen(1, 4, 20, 0);
    strengthen(5, 4, 60, 400);
    dir.write("writable/cryshalstrengthen_c.xml", tableXml("cryshalstrengthen", rows));
    rows.clear();
    for (int q : {1, 2, 4})
        for (int level : {0, 1, 2, 3, 5}) rows.push_back(n("quality", q) + n("level", level) + n("price", 100 * q + level) + n("addExp", 10));
    dir.write("writable/cryshalquality_c.xml", tableXml("cryshalquality", rows));
    rows.clear();
    const int shows[] = {1, 1, 1, 3, 4};
    for (int id = 1; id <= 5; ++id)
        rows.push_back(n("id", id) + n("nextRate", 50) + n("showLevel", shows[id - 1]) + n("quality1", 60) +
                       n("quality2", 30) + n("quality3", 10) + n("quality4", 0) + n("quality5", 0) + n("quality6", 0));
    dir.write("writable/cryshalcall_c.xml", tableXml("cryshalcall", rows));
    rows.clear();
    rows.push_back(n("id", 500001) + n("toid", 500002) + n("silver", 1000) + el("name", "红宝石") + el("lv", "1级") +
                   el("des", "攻击+10") + el("icon", "gem_1.png") + el("plist", "gem"));
    rows.push_back(n("id", 500002) + n("toid", 0) + n("silver", 0) + el("name", "红宝石") + el("lv", "2级") +
                   el("des", "攻击+30") + el("icon", "gem_2.png") + el("plist", "gem"));
    dir.write("writable/gem_c.xml", tableXml("gem", rows));
}

// The workshops as a player meets them: the real home city with its 24 sites, the small tables
// above laid over the shipped ones, a building check answered with the workshop at the level the
// test names (upgrade cost 800, time 3725 s).
class WorkshopTest : public logintest::AnsweredSitesTest {
protected:
    static constexpr int kQuarrySite = 108;  // the magic-stone workshop, build 12
    static constexpr int kAlchemySite = 115;  // the smelting, build 14
    static constexpr int kGemSite = 122;      // the gem workshop

    void SetUp() override {
        AnsweredSitesTest::SetUp();
        economytest::resetBuildingModels();
        shipped::copyAllTables(temp().writable());
        writeUpgradeTables(temp());
        configregistry::destroyAll();
        Player::getInstance()->tutorialsOn = 0;
    }
    void TearDown() override {
        configregistry::destroyAll();
        economytest::resetBuildingModels();
        AnsweredSitesTest::TearDown();
    }
};

}  // namespace upgradestest
