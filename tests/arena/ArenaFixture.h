#pragma once
// The arena, world boss, leaderboards and another player's hero over a real connection to the
// scripted game server, on their shipped layouts, with small tables of their own.
#include <initializer_list>
#include <string>
#include <vector>

#include "ScreenFixture.h"
#include "ShopFixture.h"
#include "System/Hometown/HometownLayer.h"
#include "System/Hometown/HometownModels.h"
#include "System/Hometown/HometownScene.h"
#include "engine/Log.h"
#include "hometown/HomeScreenFixture.h"

namespace logintest {

class ArenaFixture : public ShopFixture {
protected:
    void SetUp() override {
        ShopFixture::SetUp();
        writeTable("hero_c.xml", "hero",
                   {"<id>10002</id><name>关羽</name><color>4</color><head_small>h2.png</head_small><plist>hp</plist>",
                    "<id>10003</id><name>张飞</name><color>1</color><head_small>h3.png</head_small><plist>hp</plist>"});
        writeTable("prop_c.xml", "prop",
                   {"<id>100001</id><name>药水</name><des>回复体力</des><plist>p</plist><icon>i1.png</icon><level>3</level>"
                    "<price>50</price><type>1</type><quality>3</quality>"});
        writeTable("equiment_c.xml", "equiment",
                   {"<id>200001</id><name>青龙刀</name><des>e</des><plist>eq</plist><icon>e1.png</icon><level>5</level>"
                    "<price>80</price><type>88</type><color>4</color><holeCount>2</holeCount>"});
        writeTable("abilityinstance_c.xml", "abilityinstance", {"<id>1</id><name>精英一</name><plist>elite</plist>"});
        writeTable("aiscenario_c.xml", "aiscenario",
                   {"<battleId>1</battleId><scenarioId>1</scenarioId><name>关1</name><plistBg>bg_2</plistBg>"
                    "<scene>bg_2.png</scene><battle_sound>bgm_2.mp3</battle_sound>"});
        writeTable("pvpbattle_c.xml", "pvpbattle",
                   {"<type>4</type><background>boss.png</background><plist>bossbg</plist><sound>boss.mp3</sound>"});
        Player::getInstance()->headHeroId = 10002;
    }
    void TearDown() override {
        // The player model outlives the test: the figures set here must not reach the next fixture.
        Player* p = Player::getInstance();
        p->playerId = 0;
        p->allianceId = 0;
        p->name.clear();
        p->gold = p->silver = p->honor = p->level = 0;
        p->vip = {};
        ArenaInfo::getInstance()->reset();
        ShopFixture::TearDown();
    }

    // The real home city, run past its start-up (its loading timed out, its start-up time passed)
    // with the 24 sites listed and `functions` opened; it stands as the screen layer the fixture's
    // home() returns. Null when it did not open.
    HometownScene* city(std::initializer_list<int> functions = {}) {
        if (m_city) return m_city;
        homecity::S_HomeScreen screen;
        homecity::preparePlayer(Player::getInstance()->playerId);
        for (int id : functions) Player::getInstance()->appendOpenFunc(id);
        fillCity(Player::getInstance()->playerId);
        if (!homecity::openHome(screen)) return nullptr;
        m_city = screen.home;
        m_bar = screen.bar;
        m_home = m_city;
        m_map = dynamic_cast<HometownLayer*>(harness::byDeepTag(m_city, HometownLayer::kTag));
        if (m_city->isLoadingShown()) stepSeconds(HometownScene::kLoadingSeconds + 0.1);
        while (!m_city->ready) stepSeconds(1);
        engine::LogRecorder::clear();
        return m_city;
    }
    // The scripted server answers each `request` with `reply`.
    void answer(uint16_t request, uint16_t replyId, const BodyBuilder& reply) {
        m_game.onFrame(request, [this, replyId, reply](ScriptedPeer& p, const ReceivedFrame&) {
            p.send(replyId, reply, gameHandle());
        });
    }
    // The panel of that tag on the city once a reply has opened it, the city's loading gone, and it
    // has slid in (null when none came).
    engine::Node* awaitPanel(int tag) {
        pumpUntil([&] { return m_city->getChildByTag(tag) != nullptr && !m_city->isLoadingShown(); });
        stepSeconds(0.5);
        return m_city->getChildByTag(tag);
    }
    // The site touched on the real home city where it is shown, the server answering the request
    // it sends with `reply`; the panel of that tag as awaitPanel finds it.
    engine::Node* openFromSite(int site, uint16_t request, uint16_t replyId, const BodyBuilder& reply, int tag) {
        if (!city()) return nullptr;
        answer(request, replyId, reply);
        if (!tapSite(m_city, m_map, site)) return nullptr;
        return awaitPanel(tag);
    }

    HometownScene* m_city = nullptr;
    MainUINewLayer* m_bar = nullptr;
    HometownLayer* m_map = nullptr;

    // The group push of three groups, 5, 7 and 9.
    void pushGroups() {
        BodyBuilder b;
        b.i32(3).i32(5).str("青铜").i32(7).str("白银").i32(9).str("黄金");
        deliver([&] { push(m_game, 43006, b, gameHandle()); });
    }
};

}  // namespace logintest
