#pragma once
// The game server on loopback, the shipped layouts, the real home city with its HUD and menu bar
// (the alliance's and the alliance war's entries open) to open the alliance panel from, fresh
// alliance models, a known own player and small alliance, hero and technology tables.
#include <string>
#include <utility>
#include <vector>

#include "Config/ConfigTable.h"
#include "LoginFixture.h"
#include "Platform/FloatingTip.h"
#include "Platform/LabelEffects.h"
#include "Platform/PlatformLayer.h"
#include "ScreenFixture.h"
#include "System/League/LeagueLayer.h"
#include "System/League/LeagueModels.h"
#include "System/Player/Player.h"
#include "engine/FileUtils.h"
#include "support/PlayerView.h"
#include "support/RealHome.h"
#include "support/WidgetFixtures.h"

namespace leaguetest {

using logintest::BodyBuilder;
using logintest::Bytes;
using logintest::ReceivedFrame;

inline constexpr int32_t kOwnId = 7;

struct S_Tip {
    std::string text;
    engine::Color3B color;
    float size;
};

// One alliance of a list reply.
struct S_Row {
    int32_t id;
    std::string name;
    int32_t badge;
};

// One member of a member reply.
struct S_MemberRow {
    int32_t id;
    int32_t job;
    int32_t heroId = 10001;
    int32_t state = 1;
};

inline BodyBuilder listReply(int32_t total, const std::vector<S_Row>& rows) {
    BodyBuilder b;
    b.i32(total).i32(1).i32(static_cast<int32_t>(rows.size()));
    for (const S_Row& r : rows) b.i32(r.id).str(r.name).i32(r.badge);
    return b;
}
// Alliances first .. first + n - 1, named by id, badge level id % 6.
inline std::vector<S_Row> rows(int32_t first, int32_t n) {
    std::vector<S_Row> out;
    for (int32_t i = first; i < first + n; ++i) out.push_back({i, "盟" + std::to_string(i), i % 6});
    return out;
}
inline BodyBuilder checkReply(int32_t relation, int32_t id, int32_t cap = 40, int32_t count = 31, int32_t badge = 2,
                              const std::string& name = "龙") {
    BodyBuilder b;
    b.i32(relation).i32(id).i32(cap).i32(count).str("ABC").str(name).i32(3).str("集合").str("k").str("老大").i32(0).i32(badge).i32(
        1700000000);
    return b;
}
inline BodyBuilder memberReply(const std::vector<S_MemberRow>& members) {
    BodyBuilder b;
    b.i32(static_cast<int32_t>(members.size()));
    for (const S_MemberRow& m : members)
        b.i32(m.id).i32(m.job).str("m" + std::to_string(m.id)).i32(m.heroId).i32(20 + m.id % 10).i32(m.state);
    return b;
}

class LeagueTest : public logintest::ScreenTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        engine::FileUtils::getInstance()->addSearchPath(GAME_RESOURCES_DIR);
        engine::FileUtils::getInstance()->addSearchPath(GAME_PICTURES_DIR);
        LeagueInfo::destroyInstance();
        writeTables();
        Player::getInstance()->playerId = kOwnId;
        connectToGame();
        openCity();
    }
    void TearDown() override {
        configregistry::destroyAll();
        LeagueInfo::destroyInstance();
        LoginTest::TearDown();
    }

    void writeTables() {
        auto table = [&](const std::string& file, const std::string& group, const std::vector<std::string>& items) {
            std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config>\n  <" + group + ">\n";
            for (const std::string& i : items) xml += "    <item>" + i + "</item>\n";
            temp().write("writable/" + file, xml + "  </" + group + ">\n</config>\n");
        };
        table("unionbadge_c.xml", "unionbadge",
              {"<level>0</level><gold>0</gold><value>20</value><des>零级</des>",
               "<level>1</level><gold>300</gold><value>30</value><des>一级徽章</des>",
               "<level>2</level><gold>500</gold><value>40</value><des>二级徽章</des>",
               "<level>3</level><gold>900</gold><value>45</value><des>三级徽章</des>"});
        std::vector<std::string> techs;
        for (int id = 1; id <= 9; ++id)
            for (int level = 1; level <= 3; ++level)
                techs.push_back("<id>" + std::to_string(id) + "</id><level>" + std::to_string(level) + "</level><silver>" +
                                std::to_string(id * 100 + level) + "</silver><Des>效果" + std::to_string(id) + "-" +
                                std::to_string(level) + "</Des>");
        table("unionscience_c.xml", "unionscience", techs);
        table("hero_c.xml", "hero",
              {"<id>10001</id><name>甲</name><head_small>s_10001</head_small><plist>head_1</plist>",
               "<id>10002</id><name>乙</name><head_small>s_10002</head_small><plist>head_1</plist>"});
    }

    size_t count(uint16_t id) { return sent(id).size(); }
    void pushGame(uint16_t id, const BodyBuilder& body, uint16_t result = 0) { push(m_game, id, body, gameHandle(), result); }
    void reply(uint16_t id, const BodyBuilder& body) {
        deliver([&] { pushGame(id, body); });
    }

    // The home city past its start-up, the player with no alliance and 800 silver; the scene's
    // layer holds what the replies open.
    void openCity() {
        homecity::S_HomeScreen screen;
        ASSERT_TRUE(realhome::open(screen, {kFuncLeagueWar, kFuncLeague}));
        sceneLayer = screen.home;
        bar = screen.bar;
        Player* me = Player::getInstance();
        me->allianceId = 0;
        me->silver = 800;
    }
    // The home city takes presses once its start-up time has passed.
    void awaitReady() {
        auto* home = dynamic_cast<HometownScene*>(sceneLayer);
        while (home && !home->ready) stepSeconds(1);
    }

    LeagueLayer* panel() { return dynamic_cast<LeagueLayer*>(sceneLayer->getChildByTag(kTagLeagueLayer)); }
    // The player's road: the menu bar's alliance entry sends both requests, then the list reply
    // opens the panel, which slides in.
    LeagueLayer* open(int32_t total = 13, int32_t n = 12) {
        EXPECT_TRUE(realhome::pressMenuEntry(bar, "onLeague"));
        reply(41701, listReply(total, rows(1, n)));
        harness::advance(0.5);
        return panel();
    }
    // The panel as a member of alliance `own` (the owner-id reply and the members with the player's job).
    LeagueLayer* openAsMember(int32_t own, int32_t job, std::vector<S_MemberRow> members = {}) {
        LeagueLayer* p = open();
        reply(41719, BodyBuilder().i32(own));
        members.push_back({kOwnId, job});
        reply(41710, memberReply(members));
        return p;
    }

    // What the player types into the box, over what it held (the keyboard's clear first).
    static void typeOver(engine::EditBox* box, const std::string& text) {
        if (!box) return;
        box->setText("");
        support::typeInto(box, text);
    }
    // A touch on the panel's own close button (its first, before any form's inside it) reaches
    // that button: the panel takes touches.
    static bool takesTouches(engine::Node* panel) {
        engine::Node* close = panel ? harness::findNode(panel, [](engine::Node* n) {
            auto* c = dynamic_cast<engine::Control*>(n);
            return c && c->boundSelector() == "onClose";
        })
                                    : nullptr;
        return close && player::reaches(harness::worldCenter(close), close);
    }

    static std::vector<S_Tip> tips(engine::Node* node) {
        std::vector<S_Tip> out;
        for (engine::Node* n : harness::findAll(node, [](engine::Node* c) { return c->getTag() == kTagFlyTip; }))
            if (auto* l = dynamic_cast<LabelEffects*>(n)) {
                std::string t;
                l->nodeText(t);
                out.push_back({t, l->getColor(), l->getFontSize()});
            }
        return out;
    }
    static std::vector<std::string> tipTexts(engine::Node* node) { return tipsOn(node); }
    // Takes every floating tip under `node` away.
    static void clearTips(engine::Node* node) {
        for (engine::Node* n : harness::findAll(node, [](engine::Node* c) { return c->getTag() == kTagFlyTip; }))
            n->removeFromParent();
    }
    static bool hasTip(engine::Node* node, const std::string& text) {
        for (const std::string& t : tipsOn(node))
            if (t == text) return true;
        return false;
    }

    static constexpr int kFuncLeagueWar = 5;
    static constexpr int kFuncLeague = 15;
    engine::Node* sceneLayer = nullptr;
    MainUINewLayer* bar = nullptr;
};

}  // namespace leaguetest
