/*
 * Builds a fresh, known world for each dungeon test and takes it down again. SetUp starts the
 * login side, drops state left in singletons, writes the XML tables, then sets up widgets, search
 * path and device type before connecting. Registries, search paths and device type are shared by
 * the whole process, so TearDown resets them before the login side closes. The test bodies rely on
 * exact table values, so changing a row here changes what they must expect.
 */
#pragma once
// The dungeon screens on a real connection to the scripted game server, with the shipped layouts and
// small table files in the writable directory: nine elite campaigns (campaign 4 with 13 stages,
// campaign 5 with 3), seven team dungeons, three heroes, a stage item and a piece of equipment.
#include <string>
#include <vector>

#include "Config/ConfigTable.h"
#include "LoginFixture.h"
#include "Platform/FloatingTip.h"
#include "Platform/PlatformLayer.h"
#include "Platform/PlatformServices.h"
#include "Platform/WidgetKinds.h"
#include "ScreenFixture.h"
#include "System/Battle/Battle.h"
#include "System/Battle/BattleOverLayer.h"
#include "System/Campaign/Campaign.h"
#include "System/Player/Player.h"
#include "System/Player/Warrior.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace logintest {

class DungeonTest : public ScreenTest {
protected:
    // The qualified call goes straight to LoginTest::SetUp, so a SetUp declared in ScreenTest
    // would not run; TearDown mirrors this.
    void SetUp() override {
        LoginTest::SetUp();
        // These objects outlive a test, so they are destroyed before the new tables are written;
        // otherwise records from an earlier test could answer lookups in this one.
        configregistry::destroyAll();
        Campaign::destroyInstance();
        BattleLBInfo::destroyInstance();
        std::string campaigns;
        // Only campaign 7 has a condition text. Pages hold three campaigns, so 7 is the first one
        // after the pages 1-3 and 4-6, and its text is the one a tip must show there.
        for (int id = 1; id <= 9; ++id) {
            const std::string n = std::to_string(id);
            campaigns += "<item><id>" + n + "</id><name>精英" + n + "</name><des>d</des><namePic>name" + n +
                         ".png</namePic><thumbnail>thumb" + n + ".png</thumbnail><reward>奖励" + n +
                         "</reward><condition>" + (id == 7 ? "通关精英6开启" : "") +
                         "</condition><plist>elite</plist></item>";
        }
        temp().write("writable/abilityinstance_c.xml", tableFile("abilityinstance", campaigns));
        std::string stages;
        // Stages differ only in campaign, id and name. The battle test can therefore expect the
        // same music, story and dialog numbers for any stage it picks.
        auto stage = [&](int campaign, int id) {
            stages += "<item><battleId>" + std::to_string(campaign) + "</battleId><scenarioId>" + std::to_string(id) +
                      "</scenarioId><name>关" + std::to_string(id) +
                      "</name><physical>5</physical><story>battle_story_2</story><dialogB>4</dialogB>"
                      "<dialogM>5</dialogM><dialogE>6</dialogE><plistBg>bg_2</plistBg><scene>bg_2.png</scene>"
                      "<plist>stage</plist><icon>stage_2.png</icon><battle_sound>bgm_2.mp3</battle_sound>"
                      "<story_sound>story_2.mp3</story_sound></item>";
        };
        // Stage ids are campaign * 1000 + number: campaign 4 gets 4001 to 4013, campaign 5 gets
        // 5001 to 5003.
        for (int c = 1; c <= 9; ++c) {
            const int count = c == 4 ? 13 : 3;
            for (int s = 1; s <= count; ++s) stage(c, c * 1000 + s);
        }
        temp().write("writable/aiscenario_c.xml", tableFile("aiscenario", stages));
        std::string dungeons;
        for (int id = 1; id <= 7; ++id) {
            const std::string n = std::to_string(id);
            dungeons += "<item><id>" + n + "</id><name>副本" + n + "</name><condition>条件" + n +
                        "</condition><scene>mfb" + n + ".png</scene><icon>icon" + n +
                        ".png</icon><battle_sound>mfb" + n + ".mp3</battle_sound><warriorId>10002</warriorId>"
                        "<plistBg>mfbbg</plistBg><plist>mfb</plist></item>";
        }
        temp().write("writable/multiplayerinstance_c.xml", tableFile("multiplayerinstance", dungeons));
        temp().write("writable/prop_c.xml",
                     tableFile("prop", "<item><id>100001</id><name>体力药水</name><level>3</level><price>50</price>"
                                       "<des>回复体力</des><plist>prop</plist><icon>prop_1.png</icon><type>1</type>"
                                       "<quality>1</quality></item>"));
        // The two qualities, 2 and 1, let the stage detail test compare a framed reward with an
        // unframed one.
        temp().write("writable/equiment_c.xml",
                     tableFile("equiment", "<item><id>300001</id><name>青铜剑</name><level>10</level><price>80</price>"
                                           "<des>剑</des><plist>equip</plist><icon>sword.png</icon><quality>2</quality>"
                                           "<strengAttr>2</strengAttr><attack>30</attack><color>2</color></item>"
                                           "<item><id>300002</id><name>布衣</name><plist>equip</plist>"
                                           "<icon>cloth.png</icon><quality>1</quality><color>1</color></item>"));
        installWidgetKindFactories();
        engine::FileUtils::getInstance()->addSearchPath(GAME_RESOURCES_DIR);
        PlatformServices::setDeviceType(21);
        // Connecting comes last, so tables, factories and resources are in place before a server
        // reply can build a screen.
        connectToGame();
    }
    void TearDown() override {
        PlatformServices::setDeviceType(0);
        engine::FileUtils::getInstance()->clearSearchPaths();
        configregistry::destroyAll();
        LoginTest::TearDown();
    }

    // init() runs before the fields are set, so it cannot overwrite them. The move hands the hero
    // to the Player, and the caller keeps no pointer.
    static void addHero(int32_t heroId, float power) {
        auto hero = std::make_unique<Warrior>();
        hero->init();
        hero->data.heroId = heroId;
        hero->data.power = power;
        Player::getInstance()->insertWarrior(std::move(hero));
    }
    // Every log line becomes a non-fatal failure, so the log appears in the test report; calling
    // this with a non-empty log fails the test.
    static void dumpLog() {
        for (const std::string& line : engine::LogRecorder::logLines()) ADD_FAILURE() << line;
    }
};

}  // namespace logintest
