#pragma once
// The home city with the scripted game server answering what its panels ask for when they open,
// every function open, and the routines the panel sweeps share: open a panel by touch, close it
// with its own button and check the city takes a touch again.
#include "HomeScreenFixture.h"

namespace logintest {

// The home screen with the scripted server answering what the home panels ask for.
class AnsweredHomeTest : public HomeScreenTest {
protected:
    void openPanel(int site, const char* opener, int tag, engine::Node*& panel);
    void closeAndTouchTheCity(engine::Node* panel, const char* close, int tag);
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

// Some node of the running scene shows the text.
inline void expectShownText(const char* text) {
    engine::Node* node = harness::byText(harness::runningScene(), text);
    EXPECT_TRUE(node && player::shown(node)) << "shows \"" << text << "\"";
}

}  // namespace logintest
