// Every button of the scenes the home city's buttons switch to (the campaign map, the plunder list,
// the elite and team dungeons, the alliance war), each pressed by touch where it is shown, and each
// scene's own way back to a home city that takes a tap on a building again.

#include "Config/ConfigTable.h"
#include "EveryButton.h"
#include "System/Area/AreaNewScene.h"
#include "System/Campaign/Campaign.h"
#include "System/Campaign/CampaignScene.h"
#include "System/Campaign/MFBScene.h"
#include "System/Campaign/SFBScene.h"
#include "System/League/LeagueWarLayer.h"
#include "engine/FileUtils.h"
#include "support/Shipped.h"

namespace logintest {
namespace {

class EveryButtonOfTheScenes : public EveryButtonTest, public ::testing::WithParamInterface<SceneButtons> {
protected:
    void SetUp() override {
        EveryButtonTest::SetUp();
        // The shipped tables where the update leaves them, read afresh; no campaign known yet.
        shipped::copyAllTables(engine::FileUtils::getInstance()->getWritablePath());
        configregistry::destroyAll();
        Campaign::destroyInstance();
        answerTheScenes();
    }

    void TearDown() override {
        configregistry::destroyAll();
        Campaign::destroyInstance();
        EveryButtonTest::TearDown();
    }

    void answer(uint16_t ask, uint16_t reply, const BodyBuilder& body) {
        m_game.onFrame(ask, [this, reply, body](ScriptedPeer& p, const ReceivedFrame&) { p.send(reply, body, gameHandle()); });
    }

    void answerTheScenes() {
        // Every campaign: the first cleared, the second cleared up to its third stage.
        BodyBuilder campaigns;
        campaigns.i32(2);
        campaigns.i32(1).i32(1).i32(0).i32(3).i32(1001).i32(2).i32(1002).i32(2).i32(1003).i32(2);
        campaigns.i32(2).i32(1).i32(-1).i32(1).i32(2001).i32(1);
        answer(21008, 41010, campaigns);
        // Two rivals to plunder, at 20 gold a new list.
        BodyBuilder rivals;
        rivals.i32(20).i32(2);
        for (int32_t id : {5, 6}) rivals.i32(id).i32(10002).str("敌" + std::to_string(id)).i32(20 + id).i32(0).i32(0).str("");
        answer(20508, 40508, rivals);
        // Every elite campaign up to the second, each with its first stage cleared and its second open.
        BodyBuilder elite;
        elite.i32(2);
        for (int32_t c = 1; c <= 2; ++c) elite.i32(c).i32(1).i32(2).i32(c * 1000 + 1).i32(2).i32(c * 1000 + 2).i32(1);
        answer(22205, 42206, elite);
        // Three team dungeons open, 3 runs of 10 left.
        BodyBuilder dungeons;
        dungeons.i32(3).i32(10).i32(0).i32(3);
        for (int32_t id = 1; id <= 3; ++id) dungeons.i32(id).i32(1).i32(0);
        answer(22001, 42001, dungeons);
        // The alliance war's mines: the player's alliance 12 holds the first.
        BodyBuilder mines;
        mines.i32(12).i32(0).i32(0).i32(0).i32(0).i32(1).i32(1).str("矿1").i32(12).i32(1).str("").str("盟12").i32(5)
            .i32(100).i32(1000);
        answer(22602, 42602, mines);
        // The war's silver taken: 300; its rules' three silver figures.
        answer(22611, 42611, BodyBuilder().i32(300));
        answer(22614, 42614, BodyBuilder().i32(3).i32(1).i32(100).i32(2).i32(200).i32(3).i32(300));
        // The lobby of a team dungeon, open, the player in no team, no reward listed.
        m_game.onFrame(22002, [this](ScriptedPeer& p, const ReceivedFrame& f) {
            p.send(42002, BodyBuilder().i32(intAt(f, 0)).i32(1).i32(0).i32(0).i32(9).i32(0).i32(0).i32(0).i32(0), gameHandle());
        });
    }
};

TEST_P(EveryButtonOfTheScenes, EachShownButtonDoesWhatItsRowSays) { checkEveryButtonOfScene(GetParam()); }

// The mine buttons of the alliance war's board: each asks for the mines and opens the mine's commands.
std::vector<ButtonRow> warBoard() {
    std::vector<ButtonRow> out;
    for (const char* mine : {"onMine01", "onMine02", "onMine03", "onMine04", "onMine05", "onMine06", "onMine07",
                             "onMine08", "onMine09"})
        out.push_back({.selector = mine, .request = 22602, .shows = "集结"});
    for (ButtonRow row : std::initializer_list<ButtonRow>{
             {.selector = "onChat", .shows = "私聊", .dismiss = "onClose"},
             {.selector = "onGetSilver", .request = 22611, .shows = "获得银币300"},
             {.selector = "onHelper", .request = 22614, .dismiss = "onClose"},
             {.selector = "onRankList", .shows = "本盟排名", .dismiss = "onRankList"}})
        out.push_back(row);
    return out;
}

const SceneButtons kSceneRows[] = {
    {"Campaign", "onBattle", &runningOf<CampaignScene>, "onClose",
     {{.selector = "onCampaign", .shows = "领取", .dismiss = "onClose"},
      {.selector = "onChat", .shows = "私聊", .dismiss = "onClose"}}},
    {"Plunder", "onPK", &runningOf<AreaNewScene>, "onClose",
     {{.selector = "onCityInfo", .shows = "敌方主城", .dismiss = "onClose"},
      {"onRefresh", 20508},
      {.selector = "onTip", .request = 21102, .shows = "所需功勋", .dismiss = "onClose"}}},
    {"PlunderFromTheMenuBar", "onArea", &runningOf<AreaNewScene>, "onClose",
     {{.selector = "onCityInfo", .shows = "敌方主城", .dismiss = "onClose"},
      {"onRefresh", 20508},
      {.selector = "onTip", .request = 21102, .shows = "所需功勋", .dismiss = "onClose"}}},
    {"EliteDungeon", "onSFB", &runningOf<SFBScene>, "onClose",
     {{.selector = "onEnter", .shows = "精英关卡1", .dismiss = "onClose"},
      {.selector = "onMode", .shows = "模式未开启"},
      {.selector = "onNext", .shows = "通关战役4"}}},
    {"TeamDungeon", "onMFB", &runningOf<MFBScene>, "onClose", {{.selector = "onLevel", .request = 22002, .dismiss = "onClose"}}},
    {"AllianceWar", "onLeagueWar", &runningOf<LeagueWarLayer>, "onClose", warBoard()},
};

INSTANTIATE_TEST_SUITE_P(Scenes, EveryButtonOfTheScenes, ::testing::ValuesIn(kSceneRows), sceneRowName);

}  // namespace
}  // namespace logintest
