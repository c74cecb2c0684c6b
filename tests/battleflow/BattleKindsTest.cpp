// Every battle kind from its request to the screen it returns to: the scripted game server answers
// the kind's request with a battle record, the loading reads the shipped tables and the
// demonstration actors, the playback shows every fire, the result screen's button closes the
// battle and the transition opens the kind's screen. Then an elite battle, an arena battle and a
// report replay in one sequence.
#include <filesystem>
#include <functional>

#include "BattleDemoData.h"
#include "Config/ConfigActor.h"
#include "Config/ConfigTable.h"
#include "Extension/AnimatePacker/AnimatePacker.h"
#include "LoginFixture.h"
#include "System/Battle/Battle.h"
#include "System/Battle/BattleOverLayer.h"
#include "System/Battle/BattleScene.h"
#include "System/Campaign/Campaign.h"
#include "System/Campaign/CampaignScene.h"
#include "System/Campaign/SFBScene.h"
#include "System/Hometown/HometownModels.h"
#include "System/Hometown/HometownScene.h"
#include "System/League/LeagueWarLayer.h"
#include "System/Player/Player.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Value.h"
#include "support/PlayerView.h"
#include "support/Shipped.h"

namespace logintest {
namespace {

constexpr int32_t kOwnId = 5150;
constexpr int kFires = 3;

void fighter(BodyBuilder& b, int16_t seat, int32_t hero, int32_t hp) {
    b.i16(seat).i16(0).i32(hero).str("h" + std::to_string(hero)).i32(hp).i32(hp).i32(100).i32(9).f32(1.5f);
    for (int a = 0; a < 8; ++a) b.i32(a);
    b.i32(300).i32(0).i32(1).i32(2);
}
// A plain attack of the first (own) side (1) or the second (0) on one seat of the other.
void fire(BodyBuilder& b, int16_t round, int16_t side, int16_t seat, int16_t targetSeat, int32_t targetHp) {
    b.i16(round).i16(side).i16(seat).i32(0).i32(800).i32(20).i16(0);
    b.i16(1).i16(side ? 0 : 1).i16(targetSeat).i16(0).i16(0).i32(targetHp).i32(100).i32(30).i16(0);
}
// The player's two demonstration heroes against one, won in three fires.
BodyBuilder record() {
    BodyBuilder b;
    b.i32(kOwnId).i32(9).str("演示玩家").str("守军").i32(600).i32(300);
    b.i16(2);
    fighter(b, 5, 10004, 1000);
    fighter(b, 2, 10017, 800);
    b.i16(1);
    fighter(b, 5, 10007, 1200);
    b.i16(1).i16(2).i16(kFires);
    fire(b, 1, 1, 5, 5, 900);
    fire(b, 1, 0, 5, 5, 900);
    fire(b, 2, 1, 2, 5, 0);
    return b;
}

template <class T>
bool showing() {
    engine::Scene* s = engine::Director::getInstance()->getRunningScene();
    return s && s->childrenCount() > 0 && dynamic_cast<T*>(s->getChildren().front()) != nullptr;
}

struct S_Kind {
    const char* name;
    std::function<void()> request;  // sets the battle up as the kind's screen does and asks for it
    uint16_t requestId;             // 0: the battle needs no server
    uint16_t recordId;
    std::function<bool()> returned;  // the kind's screen is shown again
    uint16_t afterId;                // the request the way back sends (0: none)
    int fires = kFires;              // the fires of its record
};

class BattleKinds : public LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        // The tables and the actors' files in the writable directory, where the first run and the
        // battle packages put them; the actors' listed sheets and the stages' music stand in empty.
        shipped::copyAllTables(temp().writable());
        std::string error;
        ASSERT_TRUE(battledata::writeDemoFiles(temp().writable(), error)) << error;
        configregistry::destroyAll();
        for (const char* res : {"10002", "10004", "10007", "10017"}) {
            engine::Array* files = ConfigActor::getInstance()->actorResource(res);
            if (!files) continue;
            for (engine::Object* o : *files)
                if (auto* name = dynamic_cast<engine::String*>(o); name && name->getString().find('.') != std::string::npos)
                    if (!temp().exists("writable/" + name->getString())) temp().write("writable/" + name->getString(), "");
        }
        for (const char* file : {"sound_10008.mp3", "bgm_1.mp3", "bgm_3.mp3", "story_1.mp3", "bg_demo.plist", "bg_1.plist"})
            temp().write(std::string("writable/") + file, "");
        // The demonstration's fourth hero, only ever a target, has its (empty) description.
        temp().write("writable/10002.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<animations/>\n");
        Battle::destroyInstance();
        Campaign::destroyInstance();
        Player::getInstance()->playerId = kOwnId;
        connectToGame();
        Player::getInstance()->setGameState(kGameStateHometown);
    }
    void TearDown() override {
        // Later tests start without this test's tables, descriptions and models.
        Battle::destroyInstance();
        Campaign::destroyInstance();
        configregistry::destroyAll();
        AnimatePacker::getInstance()->reset();
        Player::getInstance()->jumpBuildingType = 0;
        LoginTest::TearDown();
    }

    // The fire lines the playback logged since the log was cleared.
    static int firesShown() {
        int n = 0;
        for (const std::string& line : engine::LogRecorder::logLines())
            n += line.rfind("BattleScene: fire ", 0) == 0 && line.find(" side ") != std::string::npos;
        return n;
    }
    static BattleOverLayer* result() {
        engine::Scene* s = engine::Director::getInstance()->getRunningScene();
        auto* scene = s && s->childrenCount() ? dynamic_cast<BattleScene*>(s->getChildren().front()) : nullptr;
        return scene ? dynamic_cast<BattleOverLayer*>(scene->getChildByTag(1004)) : nullptr;
    }
    // The result screen's shown confirm button.
    static engine::Node* confirmButton(engine::Node* panel) {
        for (engine::Node* n : harness::findAll(panel, [](engine::Node* c) { return dynamic_cast<engine::Button*>(c); }))
            if (player::shownText(n) == "确定") return n;
        return nullptr;
    }

    // One battle of the kind, from its request to its screen.
    void play(const S_Kind& kind) {
        SCOPED_TRACE(kind.name);
        m_game.clearFrames();
        engine::LogRecorder::clear();
        kind.request();
        if (kind.requestId) {
            ASSERT_TRUE(waitUntil([&] { return !framesOf(m_game, kind.requestId).empty(); })) << "no request";
            deliver([&] { push(m_game, kind.recordId, record(), gameHandle()); });
        }
        Battle* b = Battle::getInstance();
        ASSERT_TRUE(pumpUntil([&] { return b->state == kBattleStateFight; })) << "the loading did not end";
        ASSERT_TRUE(pumpUntil([&] { return result() && confirmButton(result()); })) << "no result screen";
        EXPECT_EQ(firesShown(), kind.fires);
        EXPECT_TRUE(player::shown(result()));
        stepSeconds(1.0);  // the panel has dropped in
        EXPECT_TRUE(player::touch(confirmButton(result())));
        EXPECT_EQ(b->state, kBattleStateClose);
        ASSERT_TRUE(pumpUntil([&] { return kind.returned(); })) << "not back on its screen";
        if (kind.afterId) {
            EXPECT_TRUE(waitUntil([&] { return !framesOf(m_game, kind.afterId).empty(); })) << kind.afterId;
        }
        EXPECT_EQ(b->state, kBattleStateLeave);
        Player::getInstance()->setGameState(kGameStateHometown);
    }

    static void setUp(int type, int stage = -100) {
        Battle* b = Battle::getInstance();
        b->reset();
        b->battleType = type;
        if (stage != -100) b->stageId = stage;
    }
    static AppServer* server() { return AppConnect::server(); }

    const S_Kind kCampaign{"campaign stage",
                           [] {
                               setUp(kBattleTypeCampaign, 101);
                               server()->sendLevelBattle(1, 101, false, false);
                           },
                           21003, 40401, showing<CampaignScene>, 0};
    const S_Kind kElite{"elite stage",
                        [] {
                            setUp(kBattleTypeSFB, 1001);
                            server()->sendSFBBattle(1, 1001, false);
                        },
                        22203, 40401, showing<SFBScene>, 0};
    const S_Kind kArena{"arena",
                        [] {
                            setUp(kBattleTypeArena);
                            server()->sendArenaMatch();
                        },
                        23003, 40501,
                        [] {
                            return showing<HometownScene>() &&
                                   Player::getInstance()->jumpBuildingType == kBuildingTypeArena;
                        },
                        0};
    const S_Kind kReplay{"battle-report replay",
                         [] {
                             setUp(kBattleTypeReplay);
                             Battle::getInstance()->replay = true;
                             server()->sendWarEmail(77, 0);
                         },
                         21305, 41305, showing<HometownScene>, 0};
};

TEST_F(BattleKinds, EachKindPlaysFromItsRequestToItsResultAndBackToItsScreen) {
    const S_Kind kinds[] = {
        kCampaign,
        kElite,
        {"team dungeon",
         [] {
             setUp(kBattleTypeMFB);
             server()->sendWarEmail(88, 0);
         },
         21305, 41305, [] { return Battle::getInstance()->state == kBattleStateLeave; }, 22001},
        kArena,
        {"world boss",
         [] {
             setUp(kBattleTypeWorldBoss);
             server()->sendAttactLeagueBoss();
         },
         23103, 40501,
         [] { return showing<HometownScene>() && Player::getInstance()->jumpBuildingType == kBuildingTypeBossWorld; },
         0},
        {"mine",
         [] {
             setUp(kBattleTypeMine);
             server()->sendMineFighting(3, 0);
         },
         20512, 40501, [] { return Battle::getInstance()->state == kBattleStateLeave; }, 20511},
        {"alliance war",
         [] {
             setUp(kBattleTypeLeagueWar);
             server()->sendLeagueWarMove(2);
         },
         22605, 40501, showing<LeagueWarLayer>, 22602},
        {"underground city",
         [] {
             setUp(kBattleTypeUgCity);
             server()->sendUgCityEvent(23306);
         },
         23306, 40401, [] { return Battle::getInstance()->state == kBattleStateLeave; }, 23303},
        kReplay,
        {"stage demonstration",
         [] {
             setUp(kBattleTypeCampaign, -1);
             Battle::getInstance()->initOffline();
             Battle::getInstance()->changeState(kBattleStateLoading, nullptr);
         },
         0, 0, showing<CampaignScene>, 0, 10},
    };
    for (const S_Kind& kind : kinds) play(kind);
}

TEST_F(BattleKinds, AnEliteBattleThenAnArenaBattleThenAReportReplay) {
    for (const S_Kind* kind : {&kElite, &kArena, &kReplay}) play(*kind);
    EXPECT_EQ(Battle::getInstance()->stageId, 1001);  // left by the elite stage, deciding nothing after it
}

}  // namespace
}  // namespace logintest
