#pragma once
// The home city with the scripted game server answering what its panels ask for when they open,
// every function open, and the routines the panel sweeps share: open a panel by touch, close it
// with its own button and check the city takes a touch again.
#include <initializer_list>
#include <string>

#include "Config/ConfigTable.h"
#include "HomeScreenFixture.h"
#include "support/Shipped.h"

namespace logintest {

// The home screen with the scripted server answering what the home panels ask for.
class AnsweredHomeTest : public HomeScreenTest {
public:
    // What the rows one level down add to the answers (each for the panels it names).
    void givePackage();
    void answerShop();
    void answerAsAllianceMember();
    void answerAllianceList();
    void answerCharts();
    void answerExplorationBag();
    void giveHeroes();
    void answerMail();
    void answerStamina();
    // The shipped tables of those names in the writable directory, where the game reads its tables
    // (the tables read so far are dropped, so the next use reads these).
    void useShippedTables(std::initializer_list<const char*> files);

protected:
    void openPanel(int site, const char* opener, int tag, engine::Node*& panel);
    void closeAndTouchTheCity(engine::Node* panel, const char* close, int tag);
    // What a press started (a draw, a slide, a loading wait of up to 30 s) ends before the panel
    // takes touches again: the player waits, up to `seconds`, until its close button takes one.
    void awaitCloseTakesTouch(const char* close, double seconds) {
        for (double waited = 0; waited < seconds; waited += 0.25) {
            engine::Control* again = player::button(close);
            if (again && player::reaches(harness::worldCenter(again), again)) return;
            stepSeconds(0.25);
        }
    }
    void SetUp() override {
        HomeScreenTest::SetUp();
        // The queue list, an empty alliance list and one formation are answered.
        m_game.onFrame(20114, [this](ScriptedPeer& p, const ReceivedFrame&) {
            p.send(40115, BodyBuilder().i32(1).i32(2).i32(3).i32(5).i32(2).i32(0).i32(99).i32(0).i32(6).i32(2).i32(1)
                              .i32(25).i32(300).i32(8).i32(7).i32(0).i32(4).i32(60),
                   gameHandle());
        });
        m_game.onFrame(21701, [this](ScriptedPeer& p, const ReceivedFrame&) {
            p.send(41701, BodyBuilder().i32(0).i32(1).i32(0), gameHandle());
        });
        m_game.onFrame(20301, [this](ScriptedPeer& p, const ReceivedFrame&) {
            p.send(40301, BodyBuilder().i32(1).i32(1).i32(1).i32(1).i32(1000).i32(0), gameHandle());
        });
        // The tavern's recruitable heroes, the market's rates, an empty gem bag and the underground
        // city's entrance.
        m_game.onFrame(20801, [this](ScriptedPeer& p, const ReceivedFrame&) {
            p.send(40801, BodyBuilder().i32(1).i32(10002), gameHandle());
        });
        m_game.onFrame(20109, [this](ScriptedPeer& p, const ReceivedFrame&) {
            p.send(40109, BodyBuilder().i32(8).f32(2.5f).i32(100).i32(2), gameHandle());
        });
        m_game.onFrame(22901, [this](ScriptedPeer& p, const ReceivedFrame&) {
            p.send(42901, BodyBuilder().i32(0), gameHandle());
        });
        m_game.onFrame(23301, [this](ScriptedPeer& p, const ReceivedFrame&) {
            p.send(43301, BodyBuilder().i32(3).i32(50).i32(40), gameHandle());
        });
        // The alchemy's empty smelting list, the training ground's heroes (no seat), the
        // institute's empty list of technologies, the arena's standing and the alliance war's hall.
        m_game.onFrame(20612, [this](ScriptedPeer& p, const ReceivedFrame&) { p.send(40608, BodyBuilder().i32(0), gameHandle()); });
        m_game.onFrame(20208, [this](ScriptedPeer& p, const ReceivedFrame&) {
            p.send(40208, BodyBuilder().i32(2).i32(3).i32(0).i32(0).i32(0).i32(0), gameHandle());
        });
        m_game.onFrame(20111, [this](ScriptedPeer& p, const ReceivedFrame&) {
            p.send(40111, BodyBuilder().i32(0).u8(0), gameHandle());
        });
        m_game.onFrame(23001, [this](ScriptedPeer& p, const ReceivedFrame&) {
            p.send(43001, BodyBuilder().i32(7).i32(1200).i32(30).i32(4).i32(55).i32(3).i32(20).i32(65).i32(0).i32(0),
                   gameHandle());
        });
        m_game.onFrame(22601, [this](ScriptedPeer& p, const ReceivedFrame&) {
            p.send(42601, BodyBuilder().i32(0).i32(600).i32(0).i32(0).str("").str("").i32(0), gameHandle());
        });
        m_game.onFrame(20802, [this](ScriptedPeer& p, const ReceivedFrame&) { p.send(40802, BodyBuilder().i32(10002), gameHandle()); });
        m_game.onFrame(23502, [this](ScriptedPeer& p, const ReceivedFrame&) { p.send(43502, BodyBuilder().i32(0), gameHandle()); });
        m_game.onFrame(21804, [this](ScriptedPeer& p, const ReceivedFrame&) {
            p.send(41804, BodyBuilder().i32(0).i32(600), gameHandle());
        });
        // One notice, which the HUD's notice button asks for.
        m_game.onFrame(20009, [this](ScriptedPeer& p, const ReceivedFrame&) {
            p.send(40013, BodyBuilder().i32(3).i32(1).i32(1).str("公告一").str("text").str("second").str("").i32(0).i32(-1)
                              .i32(5).i32(0),
                   gameHandle());
        });
        m_game.onFrame(22608, [this](ScriptedPeer& p, const ReceivedFrame&) {
            p.send(42608, BodyBuilder().i32(0).i32(0), gameHandle());
        });
        Player* p = Player::getInstance();
        for (int id = 0; id <= 28; ++id) p->appendOpenFunc(id);
        p->activityButtonFlag = 1;
        p->silver = 100000;
        p->gold = 1000;
        p->avoidWarState = 0;  // no shield up: the city hall's shield button asks for one
        p->avoidWarSeconds = 0;
    }
};

// What the sweeps share: a panel opened by touching its site or by pressing its opener, on a city
// past its start-up; closed with its own button, after which the city takes a touch again.
inline void AnsweredHomeTest::openPanel(int site, const char* opener, int tag, engine::Node*& panel) {
    openCity();
    settle();
    newFrames();
    if (site) {
        ASSERT_TRUE(tapSite(site));
    } else {
        press(opener);
    }
    panel = awaitPanel(tag);
    ASSERT_NE(panel, nullptr);
}

inline void AnsweredHomeTest::closeAndTouchTheCity(engine::Node* panel, const char* close, int tag) {
    ASSERT_NO_FATAL_FAILURE(closeWith(panel, close));
    EXPECT_EQ(m_home->getChildByTag(tag), nullptr);
    settle();
    engine::Point hall;
    ASSERT_TRUE(sitePoint(m_home, map, 118, hall));
    EXPECT_TRUE(player::reaches(hall, map)) << "the city takes a touch again";
}

// The int at that byte of a request's body (little-endian, as the client writes them).
inline int32_t intAt(const ReceivedFrame& f, size_t at) {
    if (f.body.size() < at + 4) return 0;
    return static_cast<int32_t>(static_cast<uint32_t>(f.body[at]) | static_cast<uint32_t>(f.body[at + 1]) << 8 |
                                static_cast<uint32_t>(f.body[at + 2]) << 16 | static_cast<uint32_t>(f.body[at + 3]) << 24);
}

inline void AnsweredHomeTest::useShippedTables(std::initializer_list<const char*> files) {
    shipped::copyTables(files, temp().writable());
    configregistry::destroyAll();
}

// The package as the server sends it at entry: slot 0 a stack of 5 potions (100001), slot 1 one
// silver bag (100003), slot 2 a blue armour (200002) with no gems, slot 3 a purple sword (200001)
// with one gem; 20 slots, 88 gold for more.
inline void AnsweredHomeTest::givePackage() {
    useShippedTables({"prop_c.xml", "equiment_c.xml"});
    deliver([this] {
        push(m_game, 40601,
             BodyBuilder().i16(20).i32(88).i16(2).i32(0).i32(100001).i32(5).i32(1).i32(100003).i32(1).i16(2)
                 .i32(2).i32(200002).i32(1).i32(0).i32(0).i32(3).i32(200001).i32(1).i32(0).i32(1).i32(500001),
             gameHandle());
    });
}

// The shop's lists: the black market (kind 4) one potion, the equipment tab (kind 1) the sword
// 200001 at 10 of currency 4, the others empty; a purchase is answered.
inline void AnsweredHomeTest::answerShop() {
    useShippedTables({"prop_c.xml", "equiment_c.xml", "shopopen_c.xml", "hero_c.xml"});
    m_game.onFrame(22501, [this](ScriptedPeer& p, const ReceivedFrame& f) {
        const int32_t kind = intAt(f, 0);
        BodyBuilder b;
        b.i32(kind);
        if (kind == 4 || kind == 1) {
            b.i32(1).i32(kind == 4 ? 31 : 7).i32(kind == 4 ? 100001 : 200001).i32(1).i32(0).i32(0).i32(0).i32(4).i32(10)
                .i32(0).i32(0).i32(0).i32(-1);
        } else {
            b.i32(0);
        }
        p.send(42501, b.i32(100).i32(50), gameHandle());
    });
    m_game.onFrame(22502, [this](ScriptedPeer& p, const ReceivedFrame&) { p.send(42502, BodyBuilder(), gameHandle()); });
    // A rotation of the black market for gold brings the armour 200002.
    m_game.onFrame(22503, [this](ScriptedPeer& p, const ReceivedFrame&) {
        p.send(42503, BodyBuilder().i32(4).i32(1).i32(32).i32(200002).i32(1).i32(0).i32(0).i32(0).i32(4).i32(20).i32(0)
                          .i32(0).i32(0).i32(-1).i32(3600).i32(50),
               gameHandle());
    });
}

// The player (id kPlayer) leads alliance 9, "龙盟", with one other member (4712, a sergeant), one
// applicant (8, "求者") and two technologies; every tab's request is answered.
inline void AnsweredHomeTest::answerAsAllianceMember() {
    useShippedTables({"hero_c.xml", "unionscience_c.xml", "unionbadge_c.xml"});
    auto check = [](int32_t relation, int32_t id, const char* name) {
        return BodyBuilder().i32(relation).i32(id).i32(40).i32(2).str("龙").str(name).i32(3).str("每日集合").str("")
            .str("老大").i32(0).i32(1).i32(1700000000);
    };
    m_game.onFrame(21701, [this](ScriptedPeer& p, const ReceivedFrame&) {
        p.send(41701, BodyBuilder().i32(2).i32(1).i32(2).i32(9).str("龙盟").i32(1).i32(12).str("虎盟").i32(2), gameHandle());
    });
    m_game.onFrame(21717, [this](ScriptedPeer& p, const ReceivedFrame&) { p.send(41719, BodyBuilder().i32(9), gameHandle()); });
    m_game.onFrame(21702, [this, check](ScriptedPeer& p, const ReceivedFrame& f) {
        const int32_t id = intAt(f, 0);
        p.send(41702, id == 12 ? check(1, 12, "虎盟") : check(0, 9, "龙盟"), gameHandle());
    });
    m_game.onFrame(21710, [this](ScriptedPeer& p, const ReceivedFrame&) {
        p.send(41710, BodyBuilder().i32(2).i32(kPlayer).i32(1).str("我").i32(10001).i32(30).i32(1).i32(4712).i32(4)
                          .str("副将").i32(10002).i32(25).i32(1),
               gameHandle());
    });
    m_game.onFrame(21719, [this](ScriptedPeer& p, const ReceivedFrame& f) {
        p.send(41720, BodyBuilder().i32(intAt(f, 0)).i32(5600), gameHandle());
    });
    m_game.onFrame(21721, [this](ScriptedPeer& p, const ReceivedFrame&) {
        p.send(41722, BodyBuilder().i32(0).i32(0), gameHandle());
    });
    m_game.onFrame(21705, [this](ScriptedPeer& p, const ReceivedFrame&) {
        p.send(41705, BodyBuilder().i32(1).i32(8).str("求者").i32(10001), gameHandle());
    });
    m_game.onFrame(21706, [this](ScriptedPeer& p, const ReceivedFrame&) { p.send(41706, BodyBuilder(), gameHandle()); });
    m_game.onFrame(21713, [this](ScriptedPeer& p, const ReceivedFrame&) {
        p.send(41713, BodyBuilder().i32(2).i32(1).i32(1).i32(1).i32(40).i32(2).i32(1).i32(0), gameHandle());
    });
    m_game.onFrame(21714, [this](ScriptedPeer& p, const ReceivedFrame& f) {
        p.send(41714, BodyBuilder().i32(intAt(f, 0)).i32(1).i32(40), gameHandle());
    });
    m_game.onFrame(21712, [this](ScriptedPeer& p, const ReceivedFrame&) { p.send(41712, BodyBuilder(), gameHandle()); });
    m_game.onFrame(21707, [this](ScriptedPeer& p, const ReceivedFrame&) { p.send(41707, BodyBuilder(), gameHandle()); });
    m_game.onFrame(21708, [this](ScriptedPeer& p, const ReceivedFrame&) { p.send(41708, BodyBuilder(), gameHandle()); });
    m_game.onFrame(21716, [this](ScriptedPeer& p, const ReceivedFrame&) { p.send(41716, BodyBuilder(), gameHandle()); });
    m_game.onFrame(21709, [this](ScriptedPeer& p, const ReceivedFrame&) { p.send(41709, BodyBuilder(), gameHandle()); });
}

// No alliance of the player's own: a zone of 13 alliances, the first page of 12 ("盟1" .. "盟12"),
// each described by a check; an application to join is answered.
inline void AnsweredHomeTest::answerAllianceList() {
    m_game.onFrame(21701, [this](ScriptedPeer& p, const ReceivedFrame& f) {
        const int32_t start = intAt(f, 0) > 0 ? intAt(f, 0) : 1;
        const int32_t n = start == 1 ? 12 : 1;
        BodyBuilder b;
        b.i32(13).i32(start == 1 ? 1 : 2).i32(n);
        for (int32_t id = start; id < start + n; ++id) b.i32(id).str("盟" + std::to_string(id)).i32(id % 6);
        p.send(41701, b, gameHandle());
    });
    m_game.onFrame(21702, [this](ScriptedPeer& p, const ReceivedFrame& f) {
        const int32_t id = intAt(f, 0);
        p.send(41702, BodyBuilder().i32(1).i32(id).i32(40).i32(id + 10).str("盟").str("盟" + std::to_string(id)).i32(2)
                          .str("欢迎加入").str("").str("盟主" + std::to_string(id)).i32(0).i32(id % 6).i32(1700000000),
               gameHandle());
    });
    m_game.onFrame(21704, [this](ScriptedPeer& p, const ReceivedFrame&) { p.send(41704, BodyBuilder(), gameHandle()); });
}

// The charts' boards: heroes (board 1) with "榜首" on top, battle power (board 3) with "力王"; the
// pieces of a hero of the board.
inline void AnsweredHomeTest::answerCharts() {
    useShippedTables({"hero_c.xml", "equiment_c.xml"});
    // The pieces of a hero a row shows: the armour 200002 on part 2.
    m_game.onFrame(20609, [this](ScriptedPeer& p, const ReceivedFrame&) {
        p.send(40606, BodyBuilder().i32(0).str("").i32(0).i16(1).i32(2).i32(200002).i32(1).i32(0).i32(0), gameHandle());
    });
    m_game.onFrame(21901, [this](ScriptedPeer& p, const ReceivedFrame& f) {
        const int32_t board = intAt(f, 0);
        if (board == 1) {
            p.send(41901, BodyBuilder().i32(3).i32(1).i32(0).i32(1).i32(1).i32(11).str("榜首").i32(10002).str("关羽").i32(50)
                              .i32(9000),
                   gameHandle());
        } else if (board == 3) {
            p.send(41905, BodyBuilder().i32(5).i32(1).i32(0).i32(1).i32(1).i32(77).i32(10002).str("力王").str("龙盟").i32(3)
                              .i32(4),
                   gameHandle());
        }
    });
}

// The exploration's reward bag: two silver bags (100003) waiting.
inline void AnsweredHomeTest::answerExplorationBag() {
    useShippedTables({"prop_c.xml"});
    m_game.onFrame(21802, [this](ScriptedPeer& p, const ReceivedFrame&) {
        p.send(41802, BodyBuilder().i32(0).i32(1).i32(1).i32(100).i32(100003).i32(2).i32(3600), gameHandle());
    });
}

// The player's one hero as the server sends it at entry: 赵云 (10001), level 10, skill 1001 at
// level 1, wearing the blue armour (200002) on part 2; five seats.
inline void AnsweredHomeTest::giveHeroes() {
    useShippedTables({"hero_c.xml", "skill_c.xml", "skillbooks_c.xml", "prop_c.xml", "equiment_c.xml"});
    BodyBuilder heroes;
    heroes.i32(5).i32(1).i32(10001).str("赵云").i32(10).i32(0).i32(0).i32(50).i32(200).f32(1.25f).f32(800).f32(1000)
        .f32(120);
    for (float v : {100.f, 40.f, 60.f, 5.f, 95.f, 5.f, 90.f}) heroes.f32(v);  // defense .. speed
    heroes.i32(1).f32(300).i32(1001).i32(1);
    deliver([&] {
        push(m_game, 40201, heroes, gameHandle());
        push(m_game, 40603, BodyBuilder().i32(10001).i32(200002).i32(2).i32(1).i32(0).i32(0), gameHandle());
    });
    Player::getInstance()->appendOpenFunc(3);
}

// The mail box by type: the system mails (2) one prize mail, "奖励", with two silver bags to claim
// (claim 77); the private mails (3) one mail from 张三 (player 99), "约战"; their details; a claim
// is answered as done.
inline void AnsweredHomeTest::answerMail() {
    useShippedTables({"prop_c.xml"});
    m_game.onFrame(21301, [this](ScriptedPeer& p, const ReceivedFrame& f) {
        const int32_t type = intAt(f, 0);
        const bool one = type == 2 || type == 3;
        BodyBuilder b;
        b.i32(type).i32(one ? 1 : 0).i32(0).i32(one ? 1 : 0);
        if (type == 2) b.i32(51).i32(2).i32(1700000000).i32(0).i32(0).str("系统").str("奖励").i32(0);
        if (type == 3) b.i32(41).i32(3).i32(1700000000).i32(0).i32(99).str("张三").str("约战").i32(0);
        p.send(41301, b, gameHandle());
    });
    m_game.onFrame(21302, [this](ScriptedPeer& p, const ReceivedFrame& f) {
        if (intAt(f, 0) == 51) {
            p.send(41302, BodyBuilder().i32(51).str("系统").i32(1700000000).str("奖励").str("恭喜").i32(77).i32(1).i32(0)
                              .i32(100003).i32(2),
                   gameHandle());
            return;
        }
        p.send(41302, BodyBuilder().i32(41).str("张三").i32(1700000000).str("约战").str("明日午时").i32(0).i32(0), gameHandle());
    });
    m_game.onFrame(21307, [this](ScriptedPeer& p, const ReceivedFrame&) { p.send(41309, BodyBuilder().i32(0), gameHandle()); });
}

// Stamina 10 of 100: 50 more are offered for 20 gold, and bought.
inline void AnsweredHomeTest::answerStamina() {
    Player::getInstance()->stamina = 10;
    Player::getInstance()->staminaCap = 100;
    m_game.onFrame(21405, [this](ScriptedPeer& p, const ReceivedFrame&) {
        p.send(41405, BodyBuilder().i32(20).i32(0).i32(50), gameHandle());
    });
}

// Some node of the running scene shows the text.
inline void expectShownText(const char* text) {
    engine::Node* node = harness::byText(harness::runningScene(), text);
    EXPECT_TRUE(node && player::shown(node)) << "shows \"" << text << "\"";
}

}  // namespace logintest
