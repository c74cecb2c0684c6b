#pragma once
// The game server on loopback, the shipped layouts with the generated pictures, and small rank,
// hatred and battle-scene tables of our own; a known player.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Config/ConfigTable.h"
#include "LoginFixture.h"
#include "Platform/FloatingTip.h"
#include "Platform/TouchSwitch.h"
#include "Platform/WidgetKinds.h"
#include "ScreenFixture.h"
#include "System/Area/AreaNew.h"
#include "System/Battle/Battle.h"
#include "System/Mail/Email.h"
#include "System/Player/Player.h"
#include "engine/ScrollView.h"
#include "engine/TextLabel.h"
#include "support/EngineHarness.h"
#include "support/PlayerView.h"
#include "support/Shipped.h"

namespace minestest {

using logintest::BodyBuilder;
using logintest::Bytes;
using logintest::dragIntoView;
using logintest::ReceivedFrame;
using logintest::Sent;

inline constexpr int32_t kSelf = 80001;

// A finger pulls the list until its container stands at `y`, holds still a moment (the pages judge a
// pull from where the list stood at the last move) and lifts.
inline void pullListTo(engine::ScrollView* view, float y) {
    const engine::Point from = harness::worldCenter(view);
    player::dragAndHold(from, from + engine::Point(0, (y - view->getContainer()->getPositionY()) * view->getScaleY()), 1);
}

inline std::string row(const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string s = "<item>";
    for (const auto& [k, v] : fields) s += "<" + k + ">" + v + "</" + k + ">";
    return s + "</item>";
}

inline std::string table(const std::string& group, const std::vector<std::string>& rows) {
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config><" + group + ">";
    for (const std::string& r : rows) s += r;
    return s + "</" + group + "></config>\n";
}

// The player's own figures outlive Player::reset: back to their defaults for the next tests.
inline void resetOwnFigures() {
    Player* p = Player::getInstance();
    p->playerId = 0;
    p->allianceId = 0;
    p->militaryRank = 0;
    p->legion = 0;
    p->gold = 0;
    p->countryId = 0;
    p->worldMapId = 0;
    p->level = 0;
}

class MinesTest : public logintest::ScreenTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        configregistry::destroyAll();
        installWidgetKindFactories();
        writeTables();
        AreaNew::destroyInstance();
        Email::destroyInstance();
        Player* p = Player::getInstance();
        p->playerId = kSelf;
        p->allianceId = 5;
        p->militaryRank = 1;
        p->legion = 50;
        p->gold = 100;
        connectToGame();
    }
    void TearDown() override {
        resetOwnFigures();
        configregistry::destroyAll();
        AreaNew::destroyInstance();
        LoginTest::TearDown();
    }
    virtual void writeTables() {
        temp().write("writable/rankinfo_c.xml",
                     table("rankinfo", {rankRow(1, "士卒", 0, 0, 0, 10002), rankRow(2, "伍长", 200, 7, 4, 0),
                                        rankRow(3, "什长", 500, 0, 5, 10002)}));
        std::vector<std::string> hatred;
        for (int c : {0, 1, 2, 3, 4, 9}) hatred.push_back(row({{"count", std::to_string(c)}, {"nameColor", std::to_string(c)}}));
        temp().write("writable/hatred_c.xml", table("hatred", hatred));
        std::vector<std::string> pvp;
        for (int t : {1, 2, 3, 4})
            pvp.push_back(row({{"type", std::to_string(t)}, {"sound", "pvp" + std::to_string(t) + ".mp3"},
                               {"background", "bg" + std::to_string(t) + ".png"}, {"plist", "bg.plist"}}));
        temp().write("writable/pvpbattle_c.xml", table("pvpbattle", pvp));
        // The shipped heroes, buildings and skill books.
        for (const char* file : {"hero_c.xml", "architecture_c.xml", "skillbooks_c.xml"}) {
            temp().write(std::string("writable/") + file, shipped::text(std::string("tables/") + file));
        }
    }
    static std::string rankRow(int level, const std::string& name, int need, int reduceDay, int heroNum, int hero) {
        return row({{"rankLevel", std::to_string(level)}, {"rankName", name}, {"legionNeed", std::to_string(need)},
                    {"reikiOreNum", std::to_string(level * 10)}, {"silverReward", std::to_string(level * 100)},
                    {"rankReduceDay", std::to_string(reduceDay)}, {"heroNum", std::to_string(heroNum)},
                    {"unlockHero_1", std::to_string(hero)}});
    }

    void pushGame(uint16_t id, const BodyBuilder& body) { push(m_game, id, body, gameHandle()); }
    void deliverGame(uint16_t id, const BodyBuilder& body) {
        deliver([&] { pushGame(id, body); });
    }
    // What the label shows; "" when it is not shown.
    static std::string text(engine::Node* node) { return player::shownText(node); }
    // The floating tips under a node with their colours.
    static std::vector<std::pair<std::string, engine::Color3B>> tipsWithColour(engine::Node* node) {
        std::vector<std::pair<std::string, engine::Color3B>> out;
        for (engine::Node* n : harness::findAll(node, [](engine::Node* c) { return c->getTag() == kTagFlyTip; })) {
            std::string t;
            if (n->nodeText(t)) out.emplace_back(t, n->getColor());
        }
        return out;
    }
};

}  // namespace minestest
