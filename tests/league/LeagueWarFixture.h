#pragma once
// The alliance war on the scripted game server: the shipped war layouts, the road, rules, battle
// scene and item tables, fresh war models, and the road into the war screen (the mine reply outside
// the war).
#include <string>
#include <vector>

#include "LeagueFixture.h"
#include "Network/ResponseHelpers.h"
#include "Protocol/LeagueWar/LeagueWarMessages.h"
#include "System/Battle/Battle.h"
#include "System/Hometown/HometownScene.h"
#include "System/League/BattleFieldLayer.h"
#include "System/League/LeagueWarLayer.h"
#include "System/League/WarSvLayer.h"
#include "engine/Button.h"
#include "engine/TextLabel.h"
#include "support/PlayerView.h"

namespace leaguewartest {

using leaguetest::BodyBuilder;
using leaguetest::Bytes;

inline constexpr int32_t kOwnLeague = 12;
inline constexpr int32_t kEnemyLeague = 30;

// The war-info reply: the war's state and seconds, the last winner (named when `winner` is set) and
// whether a reward waits.
inline BodyBuilder warInfo(int32_t state, int32_t seconds, int32_t winner, int32_t reward, const std::string& name = "龙盟") {
    BodyBuilder b;
    b.i32(state).i32(seconds).i32(winner).i32(winner ? 3 : 0).str(winner ? name : "").str(winner ? "ABC" : "").i32(reward);
    return b;
}

// One mine of a mine reply.
struct S_MineRow {
    int32_t id;
    int32_t owner = 0;
    int32_t silver = 0;
    int32_t silverMax = 1000;
    int32_t troops = 5;
};

// The five ints, then the mines.
struct S_MinesReply {
    int32_t warLeagueId = kOwnLeague;
    int32_t orderRight = 0;
    int32_t orderedMine = 0;
    int32_t currentMine = 0;
    int32_t cooldown = 0;
    std::vector<S_MineRow> mines;
};

inline BodyBuilder minesBody(const S_MinesReply& r) {
    BodyBuilder b;
    b.i32(r.warLeagueId).i32(r.orderRight).i32(r.orderedMine).i32(r.currentMine).i32(r.cooldown);
    b.i32(static_cast<int32_t>(r.mines.size()));
    for (const S_MineRow& m : r.mines)
        b.i32(m.id).str("矿" + std::to_string(m.id)).i32(m.owner).i32(1).str("").str("盟" + std::to_string(m.owner)).i32(
            m.troops).i32(m.silver).i32(m.silverMax);
    return b;
}

// Nine mines: 1 to 3 the own alliance's, 4 to 6 the enemy's, 7 to 9 nobody's.
inline std::vector<S_MineRow> nineMines() {
    std::vector<S_MineRow> out;
    for (int32_t i = 1; i <= 9; ++i) out.push_back({i, i <= 3 ? kOwnLeague : i <= 6 ? kEnemyLeague : 0, i * 100});
    return out;
}

// The text the node shows, the board dragged to bring it into view first; "" when it is not shown.
inline std::string text(engine::Node* node) { return node ? player::shownText(logintest::dragIntoView(node)) : std::string(); }
inline bool enabled(engine::Node* node) {
    auto* c = dynamic_cast<engine::Control*>(node);
    return c && c->isEnabled();
}
// Shown on the board, which a finger drags to bring the node into its view first.
inline bool visible(engine::Node* node) { return node && player::shown(logintest::dragIntoView(node)); }

class LeagueWarTest : public leaguetest::LeagueTest {
protected:
    void SetUp() override {
        LeagueTest::SetUp();
        LeagueWarInfo::destroyInstance();
        LeagueBuildingInfo::destroyInstance();
        Battle::getInstance()->reset();
        writeWarTables();
    }
    void TearDown() override {
        LeagueWarInfo::destroyInstance();
        LeagueBuildingInfo::destroyInstance();
        Player::getInstance()->setGameState(kGameStateNone);
        LeagueTest::TearDown();
    }

    void writeWarTables(const std::vector<int>& roads = {2, 3, 102, 103, 201, 204, 301, 304, 306, 402, 403, 405, 506,
                                                          508}) {
        auto table = [&](const std::string& file, const std::string& group, const std::vector<std::string>& items) {
            std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config>\n  <" + group + ">\n";
            for (const std::string& i : items) xml += "    <item>" + i + "</item>\n";
            temp().write("writable/" + file, xml + "  </" + group + ">\n</config>\n");
        };
        std::vector<std::string> rows;
        for (int key : roads)
            rows.push_back("<id>" + std::to_string(key / 100) + "</id><toid>" + std::to_string(key % 100) + "</toid>");
        table("unionfightareaenter_c.xml", "unionfightareaenter", rows);
        table("pvpbattle_c.xml", "pvpbattle",
              {"<type>1</type><sound>a.mp3</sound><background>a.png</background><plist>a</plist>",
               "<type>4</type><sound>war.mp3</sound><background>war.png</background><plist>war</plist>"});
        table("prop_c.xml", "prop", {"<id>3001</id><name>军令</name><plist>prop</plist><icon>p.png</icon>"});
        table("equiment_c.xml", "equiment", {"<id>200001</id><name>剑</name><plist>equip</plist><icon>e.png</icon>"});
    }

    LeagueWarLayer* war() { return response::running<LeagueWarLayer>(); }
    WarSvLayer* board() { return war() ? war()->getSvContainer() : nullptr; }
    engine::Node* mineNode(int mine) { return board() ? board()->mineNode(mine) : nullptr; }
    engine::Node* mineChild(int mine, int index) {
        engine::Node* node = mineNode(mine);
        if (!node || index < 0 || static_cast<size_t>(index) >= node->getChildren().size()) return nullptr;
        return node->getChildren()[static_cast<size_t>(index)];
    }
    std::vector<int> shownRoads() {
        std::vector<int> out;
        if (board() && board()->nodeRoad)
            for (engine::Node* r : board()->nodeRoad->getChildren())
                if (visible(r)) out.push_back(r->getTag());
        return out;
    }

    // The player's road into the war: the HUD's war button on the home city, once it takes presses,
    // sends its requests; the mine reply outside the war replaces the scene with the war screen;
    // one more frame shows it.
    LeagueWarLayer* enter(const S_MinesReply& r = {}) {
        awaitReady();
        EXPECT_TRUE(player::press("onLeagueWar"));
        reply(42602, minesBody(r));
        harness::step();
        if (war()) sceneLayer = war();  // the home city is gone with its scene
        return war();
    }
    // The war screen's own return button: back on a new home city, which then holds what the
    // replies open.
    void leave() {
        ASSERT_NE(war(), nullptr);
        ASSERT_TRUE(player::pressIn(war(), "onClose"));
        harness::step();
        auto* home = response::running<HometownScene>();
        ASSERT_NE(home, nullptr);
        sceneLayer = home;
        bar = harness::byType<MainUINewLayer>(home);
    }
    // Entered standing on mine 3 of the nine (r holds the reply), mine `mine` tapped and its
    // command panel drawn by the board's reply.
    LeagueWarLayer* commandPanelOf(int mine, S_MinesReply& r) {
        r.currentMine = 3;
        r.mines = nineMines();
        LeagueWarLayer* w = enterWith(r);
        if (!w) return nullptr;
        EXPECT_TRUE(tapMine(mine));
        reply(42602, minesBody(r));
        return w;
    }
    // A tap on the mine where the board draws it, the board dragged by a finger to bring it into
    // view first.
    ::testing::AssertionResult tapMine(int mine) {
        engine::Node* button = board() ? board()->mineButton(mine) : nullptr;
        return player::tap(button ? logintest::dragIntoView(button) : nullptr);
    }
    // Entered, with the board drawn by a reply inside the war.
    LeagueWarLayer* enterWith(const S_MinesReply& r) {
        enter(r);
        reply(42602, minesBody(r));
        return war();
    }
};

}  // namespace leaguewartest
