// Every button of the panels the HUD's buttons and the menu bar's entries open, each pressed by
// touch where it is shown. The battle, plunder, dungeon and alliance-war buttons switch to a scene
// of their own rather than open a panel on the home screen; EveryButtonScenesTest sweeps those.

#include "Config/ConfigTable.h"
#include "EveryButton.h"
#include "support/Shipped.h"
#include "System/Chat/ChatLayer.h"
#include "System/Hometown/FriendInviteLayer.h"
#include "System/Hometown/NoticeLayer.h"
#include "System/Mail/WarEmailLayer.h"
#include "System/Mission/MissionLayer.h"
#include "System/Player/PlayerInfoLayer.h"
#include "System/Rank/RankLayer.h"
#include "System/Reward/GiftOnlineLayer.h"
#include "System/Trading/ShopLayer.h"
#include "System/Upgrade/PowerUpLayer.h"
#include "System/VIP/VipLayer.h"
#include "System/Warrior/WarriorInfoLayer.h"
#include "System/Warrior/WarriorsBookLayer.h"
#include "System/Welfare/Welfare.h"
#include "engine/FileUtils.h"

namespace logintest {
namespace {

class EveryButtonOfTheHud : public EveryButtonTest, public ::testing::WithParamInterface<PanelButtons> {
protected:
    void SetUp() override {
        EveryButtonTest::SetUp();
        // The gift steps, the tasks and their rewards, the shop's tabs, the power-up guide, the
        // rank ladder and the heroes, where the update leaves the shipped tables.
        shipped::copyTables({"gift_c.xml", "giftreward_c.xml", "task_c.xml", "taskreward_c.xml", "shopopen_c.xml",
                             "powerup_c.xml", "rankinfo_c.xml", "hero_c.xml", "skill_c.xml", "skillbooks_c.xml",
                             "bestiarumheroinfo_c.xml", "bestiarumcolumn_c.xml"},
                            engine::FileUtils::getInstance()->getWritablePath());
        // The activities panel's tabs: each answered with an empty list.
        for (const auto& [ask, answer] : {std::pair{23501, 43501}, {23504, 43504}}) {
            m_game.onFrame(ask, [this, answer = answer](ScriptedPeer& p, const ReceivedFrame&) {
                p.send(static_cast<uint16_t>(answer), BodyBuilder().i32(0), gameHandle());
            });
        }
        // No gift code to claim.
        m_game.onFrame(21606, [this](ScriptedPeer& p, const ReceivedFrame&) {
            p.send(41606, BodyBuilder().i32(0), gameHandle());
        });
        // An empty first page of the silver mines, and an empty exploration bag.
        m_game.onFrame(20511, [this](ScriptedPeer& p, const ReceivedFrame&) {
            p.send(40511, BodyBuilder().i32(2).i32(1).i32(1).i32(1).i32(0), gameHandle());
        });
        m_game.onFrame(21802, [this](ScriptedPeer& p, const ReceivedFrame&) {
            p.send(41802, BodyBuilder().i32(0).i32(0).i32(0), gameHandle());
        });
        // VIP level 1 with 100 gold to the next; the second online gift due now; an empty black
        // market; one battle report of an attack on the city; an own invitation code, the player
        // bound to Rook; the first task done, the second not yet.
        m_game.onFrame(21401, [this](ScriptedPeer& p, const ReceivedFrame&) {
            p.send(41401, BodyBuilder().i32(1).i32(100), gameHandle());
        });
        m_game.onFrame(21601, [this](ScriptedPeer& p, const ReceivedFrame& f) {
            if (f.body.size() < 8 || f.body[4] != 2) return;
            p.send(41601, BodyBuilder().i32(f.body[0]).i32(2).i32(1).i32(2).i32(2).i32(0).i32(0).i32(0), gameHandle());
        });
        m_game.onFrame(22501, [this](ScriptedPeer& p, const ReceivedFrame&) {
            p.send(42501, BodyBuilder().i32(0).i32(0).i32(3600).i32(50), gameHandle());
        });
        m_game.onFrame(22301, [this](ScriptedPeer& p, const ReceivedFrame&) {
            BodyBuilder report;
            report.i32(1).i32(5).i32(0).str("Rook");
            for (int slot = 0; slot < 9; ++slot) report.i32(slot == 4 ? 10002 : 0);
            report.i32(1).i32(100).i32(0).i32(1700000000).i32(1).i32(0).i32(300).i32(77);
            p.send(42301, report, gameHandle());
        });
        m_game.onFrame(21609, [this](ScriptedPeer& p, const ReceivedFrame&) {
            p.send(41609, BodyBuilder().i32(1234).i32(0), gameHandle());
        });
        m_game.onFrame(21611, [this](ScriptedPeer& p, const ReceivedFrame&) {
            p.send(41611, BodyBuilder().i32(1).i32(0).i32(7).str("Rook").str("军团"), gameHandle());
        });
        // One notice with a hero as its reward and a part to claim.
        m_game.onFrame(20009, [this](ScriptedPeer& p, const ReceivedFrame&) {
            p.send(40013, BodyBuilder().i32(3).i32(1).i32(1).str("公告一").str("text").str("second").str("").i32(1)
                              .i32(1).i32(10002).i32(1).i32(3).i32(5).i32(0),
                   gameHandle());
        });
        // One alliance to join, and its details.
        m_game.onFrame(21701, [this](ScriptedPeer& p, const ReceivedFrame&) {
            p.send(41701, BodyBuilder().i32(1).i32(1).i32(1).i32(9).str("铁骑").i32(2), gameHandle());
        });
        m_game.onFrame(21702, [this](ScriptedPeer& p, const ReceivedFrame&) {
            p.send(41702, BodyBuilder().i32(1).i32(9).i32(30).i32(10).str("头条").str("铁骑").i32(3).str("欢迎").str("")
                              .str("Rook").i32(0).i32(2).i32(1700000000),
                   gameHandle());
        });
        // The welfare hub's pages: no login day and no spending tier yet, the newcomer welfare's
        // text, one daily reward to claim, the combat-power gifts of Zhao Yun at 500, the month card.
        m_game.onFrame(23520, [this](ScriptedPeer& p, const ReceivedFrame&) { p.send(43520, BodyBuilder().i32(0), gameHandle()); });
        m_game.onFrame(23510, [this](ScriptedPeer& p, const ReceivedFrame&) {
            p.send(43510, BodyBuilder().str("").str("").str("新手七日送好礼").i32(0), gameHandle());
        });
        m_game.onFrame(23550, [this](ScriptedPeer& p, const ReceivedFrame&) {
            p.send(43550, BodyBuilder().i32(1).str("每日登录").str("登录即可领取").i32(1).i32(0), gameHandle());
        });
        m_game.onFrame(23540, [this](ScriptedPeer& p, const ReceivedFrame&) {
            p.send(43540, BodyBuilder().i32(10001).i32(500).i32(0), gameHandle());
        });
        m_game.onFrame(23507, [this](ScriptedPeer& p, const ReceivedFrame&) {
            p.send(43507, BodyBuilder().i32(0).i32(3600).i32(0).i32(0), gameHandle());
        });
        m_game.onFrame(23560, [this](ScriptedPeer& p, const ReceivedFrame&) {
            p.send(43560, BodyBuilder().str("月卡").str("三十天").str("每日领取一百金币").i32(0).str("购买月卡").i32(0),
                   gameHandle());
        });
        // The player holds the second military rank, whose reward can be claimed.
        Player::getInstance()->militaryRank = 2;
        m_game.onFrame(21102, [this](ScriptedPeer& p, const ReceivedFrame&) {
            p.send(41102, BodyBuilder().i32(1).i32(0), gameHandle());
        });
        m_game.onFrame(21501, [this](ScriptedPeer& p, const ReceivedFrame&) {
            p.send(41503, BodyBuilder().i32(2).i32(1).i32(1).i32(2).i32(0), gameHandle());
        });
    }

    void TearDown() override {
        configregistry::destroyAll();
        EveryButtonTest::TearDown();
    }
};

TEST_P(EveryButtonOfTheHud, EachShownButtonDoesWhatItsRowSays) { checkEveryButton(GetParam()); }

// The areas the power-up guide, the hero book, the welfare hub, the task list and the rank ladder
// hit-test in their own touch handlers: the guide's tabs (by group) and its ways' go buttons and
// descriptions (by way), the book's column buttons and hero heads (by place in their lists), the
// hub's tabs, the tasks' rows (by task), the ladder's hero portraits (by card).
engine::Node* guideTab(engine::Node* panel, int group) {
    auto* guide = dynamic_cast<PowerUpLayer*>(panel);
    return guide && guide->svTab ? guide->svTab->getContainer()->getChildByTag(group) : nullptr;
}
engine::Node* guideWay(engine::Node* panel, int way, int part) {
    auto* guide = dynamic_cast<PowerUpLayer*>(panel);
    engine::Node* row = guide && guide->svNode ? guide->svNode->getContainer()->getChildByTag(way) : nullptr;
    return row ? row->getChildByTag(part) : nullptr;
}
engine::Node* guideGo(engine::Node* panel, int way) { return guideWay(panel, way, 3); }
void guideOnSecondTab(engine::Node* panel) { player::tap(areaCentre(guideTab(panel, 2))); }
engine::Node* bookEntry(engine::ScrollView* list, size_t place, int part) {
    if (!list || !list->getContainer() || place >= list->getContainer()->childrenCount()) return nullptr;
    return list->getContainer()->childAt(place)->childAt(static_cast<size_t>(part));
}
engine::Node* bookColumn(engine::Node* panel, size_t place) {
    auto* book = dynamic_cast<WarriorsBookLayer*>(panel);
    return book ? bookEntry(book->svColumn, place, WarriorsBookLayer::kColumnButton) : nullptr;
}
engine::Node* bookHead(engine::Node* panel, size_t place) {
    auto* book = dynamic_cast<WarriorsBookLayer*>(panel);
    return book ? bookEntry(book->svList, place, WarriorsBookLayer::kHeroHead) : nullptr;
}
engine::Node* hubTab(engine::Node* panel, int tab) {
    auto* hub = dynamic_cast<Welfare*>(panel);
    engine::Node* t = hub && hub->btnsNode ? hub->btnsNode->getChildByTag(tab) : nullptr;
    return t ? t->childAt(Welfare::kTabTouch) : nullptr;
}
engine::Node* taskRow(engine::Node* panel, int task) {
    auto* tasks = dynamic_cast<MissionLayer*>(panel);
    if (!tasks) return nullptr;
    for (engine::Node* row : tasks->rows())
        if (row->getTag() == task) return row;
    return nullptr;
}
engine::Node* rankHero(engine::Node* panel, size_t card) {
    auto* ladder = dynamic_cast<RankLayer*>(panel);
    return ladder && card < ladder->cards().size() ? ladder->cards()[card]->sprHero : nullptr;
}

// Where the player taps each of them.
template <int Group>
engine::Point atGuideTab(engine::Node* panel) { return areaCentre(guideTab(panel, Group)); }
template <int Way>
engine::Point atGuideGo(engine::Node* panel) { return areaCentre(guideGo(panel, Way)); }
template <int Way>
engine::Point atGuideDescription(engine::Node* panel) { return areaCentre(guideWay(panel, Way, 2)); }
template <size_t Place>
engine::Point atBookColumn(engine::Node* panel) { return areaCentre(bookColumn(panel, Place)); }
template <size_t Place>
engine::Point atBookHead(engine::Node* panel) { return areaCentre(bookHead(panel, Place)); }
template <int Tab>
engine::Point atHubTab(engine::Node* panel) { return areaCentre(hubTab(panel, Tab)); }
template <int Task>
engine::Point atTask(engine::Node* panel) { return areaCentre(taskRow(panel, Task)); }
template <size_t Card>
engine::Point atRankHero(engine::Node* panel) { return areaCentre(rankHero(panel, Card)); }

const PanelButtons kHudRows[] = {
    // The HUD's buttons.
    {"QueueList", 0, "onSpeedUp", kTagQueuePanel, "onClose", {{"onConfirm", 21403}}},
    {"Profile", 0, "onForce", kTagPlayerInfoLayer, "onClose",
     {{.selector = "onAddPower", .shows = "体力值已满!"},
      {.selector = "onChooseZone", .shows = "选择服务器", .dismiss = "onClose"},
      {.selector = "onLogOff", .shows = "是否切换账号?\n点确定将退出至登陆界面。", .dismiss = "onCancel"},
      {.selector = "onSet", .shows = "音乐", .dismiss = "onCloseSet"},
      // The channel's user centre is the Java side's: nothing changes on the game's screen.
      {.selector = "onUserCenter", .inert = true}}},
    {"Chat", 0, "onChat", kTagChatLayer, "onClose",
     {{.selector = "onChangeChannel", .shows = "私聊"},
      {.selector = "onFriends", .request = 22801, .shows = "在线", .dismiss = "onFriends"},
      {.selector = "onSendMsg", .shows = "不能发送空内容"},
      {.selector = "onViewAllance", .shows = "未加入联盟无法发言，请创建或者加入联盟"},
      {.selector = "onViewCountrie", .shows = "国家"},
      {.selector = "onViewPrivate", .request = 22801}}},
    {"FirstRecharge", 0, "onRechargeFirst", 1060, "onClose",
     {{.selector = "onRecharge", .shows = "输入金额", .dismiss = "onClose"}}},
    {"PowerUpGuide", 0, "onChangeUp", 1103, "onClose",
     {{.selector = "tab 装备", .shows = "强化装备", .area = atGuideTab<2>},
      // The tab whose ways are showing: the tap keeps them.
      {.selector = "tab 武将", .shows = "招募武将", .current = true, .area = atGuideTab<1>},
      // The tavern is no target the guide jumps to: it only closes.
      {.selector = "go 招募武将", .leaves = true, .area = atGuideGo<1>},
      {.selector = "go 培养武将", .request = 20102, .shows = "普通训练", .leaves = true, .area = atGuideGo<2>},
      // The forge's and the college's ways, on the second tab: the queues are asked for first.
      {.selector = "go 强化装备", .request = 20114, .leaves = true, .prepare = guideOnSecondTab, .area = atGuideGo<3>},
      {.selector = "go 镶嵌宝石", .request = 20114, .leaves = true, .prepare = guideOnSecondTab, .area = atGuideGo<4>},
      {.selector = "a way's description", .inert = true, .area = atGuideDescription<1>},
      // The tabs touch each other; below the last one their list is empty.
      {.selector = "below the tabs", .inert = true,
       .area = [](engine::Node* p) { return spotBelow(guideTab(p, 2)); }}}},
    {"Activities", 0, "onOffical", 1115, "onClose",
     {{"onRecharge", 23501}, {"onNice", 23502}, {"onExchange", 21606}, {"onAnounce", 23504}}},
    {"MineArea", 0, "onMine", 1066, "onClose", {{.selector = "onMineInfo", .request = 20511, .leaves = true}}},
    {"Notices", 0, "onNotice", kTagNoticeLayer, "onConfirm",
     {{.selector = "onSelect", .shows = "黄忠"}, {"onGetRewards", 20010}}},
    {"Welfare", 0, "onWelfare", kTagWelfare, "onClose",
     {{.selector = "tab 登录奖励", .request = 23520, .dismiss = "onClose", .area = atHubTab<0>},
      {.selector = "tab 新手福利", .request = 23510, .shows = "新手七日送好礼", .dismiss = "onClose", .area = atHubTab<1>},
      {.selector = "tab 每日奖励", .request = 23550, .shows = "登录即可领取", .dismiss = "onClose", .area = atHubTab<2>},
      {.selector = "tab 每日签到", .shows = "暂未开放，敬请期待", .area = atHubTab<3>},
      {.selector = "tab 战力礼包", .request = 23540, .dismiss = "onClose", .area = atHubTab<4>},
      {.selector = "tab 消费返利", .request = 23507, .dismiss = "onClose", .area = atHubTab<5>},
      {.selector = "tab 新服礼包", .shows = "暂未开放，敬请期待", .area = atHubTab<6>},
      {.selector = "tab 月卡", .request = 23560, .shows = "每日领取一百金币", .dismiss = "onClose", .area = atHubTab<7>},
      {.selector = "between the tabs", .inert = true,
       .area = [](engine::Node* p) { return spotBetween(hubTab(p, 0), hubTab(p, 1)); }}}},
    {"Vip", 0, "onRecharge", kTagVipLayer, "onClose",
     {{.selector = "onRecharge", .shows = "输入金额", .dismiss = "onClose"}}},
    {"OnlineGift", 0, "onGift", kTagGiftOnlineLayer, "onClose",
     {{"onReward", 21602}, {.selector = "onNext", .flips = "btnReward"}, {.selector = "onPre", .flips = "btnReward"}}},
    {"Shop", 0, "onShop", kTagShopLayer, "onClose", {{"onEquipt", 22501}}},
    {"BattleReports", 0, "onGrand", kTagWarEmailLayer, "onClose",
     {{"onPlayback", 21305}, {"onRevenge", 22302}, {"onDelete", 22304}}},
    {"Invitation", 0, "onInvite", kTagFriendInviteLayer, "onClose",
     {{.selector = "onBind", .request = 21611, .shows = "Rook", .dismiss = "onCloseBindTip"},
      {.selector = "onInvite", .shows = "微信好友邀请暂未开放，敬请期待"}}},
    // The menu bar's entries.
    {"Heroes", 0, "onWarrior", kTagWarriorInfoLayer, "onClose",
     {{.selector = "onAssistant", .shows = "提升战斗力：培养勇者、穿戴装备", .dismiss = "onClose"},
      {.selector = "onPacket", .shows = "一键装备"},
      // The attributes page's practice and rebirth buttons are given nothing to do.
      {.selector = "onPractice", .inert = true},
      {.selector = "onRebirth", .inert = true}}},
    {"Package", 0, "onPackage", kTagWarriorInfoLayer, "onClose",
     {{.selector = "onAdd", .shows = "花费金币扩充背包", .dismiss = "onAddCancel"},
      {"onQuickEquip", 20610},
      {"onReform", 20611},
      {.selector = "onState", .shows = "修炼"}}},
    {"Settings", 0, "onSet", 1091, "onCloseSet",
     {{.selector = "onMusic", .flips = "sprMusic"},
      {.selector = "onSound", .flips = "sprSound"},
      {.selector = "onAnnounce", .flips = "sprAnnounce"},
      {.selector = "onJoin", .flips = "sprJoin"},
      {.selector = "onChooseZone", .shows = "选择服务器", .dismiss = "onClose"},
      {.selector = "onUserCenter", .inert = true},
      {.selector = "onRobotTest", .leaves = true}}},
    {"Mail", 0, "onEmail", 1055, "onClose", {{"onSysEmail", 21301}, {"onWarEmail", 21301}, {"onPrivateEmail", 21301}}},
    {"Exploration", 0, "onAdventure", 1059, "onClose",
     {{"onAdventure", 21804}, {.selector = "onPackage", .request = 21802, .shows = "全部领取", .dismiss = "onClose"}}},
    {"Charts", 0, "onCharts", 1063, "onClose",
     {{"onBattleRanking", 21901}, {"onStrength", 21901}, {"onLeagueWarRank", 22609}}},
    {"RankLadder", 0, "onRank", 1020, "onClose",
     {{"onReceive", 21101},
      {.selector = "the second rank's hero", .shows = "横扫", .area = atRankHero<1>},
      {.selector = "the third rank's hero", .shows = "穿云箭", .area = atRankHero<2>}}},
    {"HeroBook", 0, "onWarriorsBook", 1113, "onClose",
     // The column and the hero already showing: the tap keeps them.
     {{.selector = "column 1", .inert = true, .area = atBookColumn<0>},
      {.selector = "column 2", .shows = "诸葛亮", .area = atBookColumn<1>},
      {.selector = "hero 1", .inert = true, .area = atBookHead<0>},
      {.selector = "hero 2", .shows = "老当益壮", .area = atBookHead<1>},
      {.selector = "skill", .shows = "横扫",
       .area = [](engine::Node* p) { return areaCentre(dynamic_cast<WarriorsBookLayer*>(p)->sprWarriorSkill); }},
      {.selector = "between the columns", .inert = true,
       .area = [](engine::Node* p) { return spotBetween(bookColumn(p, 0), bookColumn(p, 1)); }},
      {.selector = "between the heroes", .inert = true,
       .area = [](engine::Node* p) { return spotBetween(bookHead(p, 0), bookHead(p, 1)); }}}},
    {"Tasks", 0, "onMission", kTagMissionLayer, "onClose",
     {{.selector = "onNorMission", .request = 21503},
      {.selector = "onMerMission", .shows = "暂未开通，敬请期待!"},
      {"onReward", 21502},
      {.selector = "the task 招兵买马", .shows = "招募一名武将", .area = atTask<2>},
      // The task already shown: the tap keeps it.
      {.selector = "the task 初入江湖", .inert = true, .area = atTask<1>},
      // The rows touch each other; below the last one the list is empty.
      {.selector = "below the tasks", .inert = true, .area = [](engine::Node* p) { return spotBelow(taskRow(p, 2)); }}}},
    {"Alliance", 0, "onLeague", 1056, "onClose",
     {{.selector = "onQuit", .shows = "确定申请加入该联盟吗？", .dismiss = "onTipCancel"},
      {.selector = "onEdit", .shows = "联盟名称", .dismiss = "onCreateCancel"},
      {.selector = "onLeagueEmail", .shows = "发送", .dismiss = "onClose"}}},
    {"Formations", 0, "onFormation", 1044, "onClose",
     {{.selector = "onFormation", .shows = "战士克制射手，射手克制法师，法师克制战士", .dismiss = "onClose"}}},
};

INSTANTIATE_TEST_SUITE_P(Hud, EveryButtonOfTheHud, ::testing::ValuesIn(kHudRows), rowName);

}  // namespace
}  // namespace logintest
