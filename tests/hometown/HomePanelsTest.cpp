// The home city's panels under a player's finger: each opened by touching its site or button on
// the real home scene with its HUD, the scripted game server answering; its buttons pressed where
// they are shown; closed with its own close button; the city taking touches again afterwards.
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "Common/TipsSmall.h"
#include "AnsweredHome.h"
#include "engine/Button.h"
#include "engine/ScrollView.h"
#include "System/Charts/ChartsLayer.h"
#include "System/Chat/ChatLayer.h"
#include "System/Hometown/CityLayer.h"
#include "System/Hometown/CollegeLayer.h"
#include "System/Hometown/ForgeLayer.h"
#include "System/Hometown/ArenaLayer.h"
#include "System/Hometown/HouseLayer.h"
#include "System/Hometown/LabLayer.h"
#include "System/Hometown/SmeltLayer.h"
#include "System/League/LeagueBuildingLayer.h"
#include "System/League/LeagueLayer.h"
#include "System/Package/PackageLayer.h"
#include "System/Trading/ShopLayer.h"
#include "Platform/PagedScrollLayer.h"
#include "System/Hometown/MagicStoneLayer.h"
#include "System/Mail/EmailLayer.h"
#include "System/Hometown/NoticeLayer.h"
#include "System/Player/PlayerInfoLayer.h"
#include "System/Player/Warrior.h"
#include "System/Warrior/WarriorInfo.h"
#include "System/Warrior/WarriorInfoLayer.h"
#include "System/Warrior/WarriorState.h"
#include "System/UgCity/UgCityEntrance.h"
#include "System/Welfare/Welfare.h"

namespace logintest {
namespace {

class HomePanelsTest : public HomeScreenTest {};

TEST_F(HomePanelsTest, TheCityHallOpenedByATouchTakesTouchesAndGivesThemBackWhenItsButtonClosesIt) {
    openCity();
    newFrames();
    ASSERT_TRUE(tapSite(118));
    auto* hall = dynamic_cast<CityLayer*>(awaitPanel(kTagCityLayer));
    ASSERT_NE(hall, nullptr);
    EXPECT_FALSE(m_home->awaitingReply);
    EXPECT_EQ(player::shownText(hall->ttfLevel), "3");

    // The panel owns the touches at its buttons: the shield button sends its request.
    engine::Control* shield = player::button("onAvoid");
    ASSERT_NE(shield, nullptr);
    EXPECT_TRUE(player::reaches(harness::worldCenter(shield), shield));
    newFrames();
    ASSERT_TRUE(player::press("onAvoid"));
    auto sent = newFrames();
    ASSERT_EQ(sent.size(), 1u);
    expectFrame(sent[0], 20106, BodyBuilder().i32(kOwner).i16(1).i16(0).bytes());

    // Its own close button closes it, and the city takes touches again.
    ASSERT_TRUE(player::press("onClose"));
    stepSeconds(0.5);
    EXPECT_EQ(m_home->getChildByTag(kTagCityLayer), nullptr);
    engine::Control* forum = player::button("onBBS");
    ASSERT_NE(forum, nullptr);
    EXPECT_TRUE(player::reaches(harness::worldCenter(forum), forum)) << "the HUD under the panel is alive again";
    ASSERT_TRUE(tapSite(118));
    sent = newFrames();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].header.id, 20116);
    EXPECT_EQ(sent[1].header.id, 20102);
}


// A confirm dialog as the player sees it: the question node shown with its title and text, and the
// confirm button shown with its caption and taking the touch at its centre.
void expectShownQuestion(const std::string& title, const std::string& text, const std::string& caption) {
    auto* dialog = harness::byType<TipsSmall>(harness::runningScene());
    ASSERT_NE(dialog, nullptr);
    engine::Node* question = dialog->getChildByTag(TipsSmall::kQuestionNode);
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(player::shown(question));
    EXPECT_EQ(player::shownText(question->childAt(TipsSmall::kTitleIndex)), title);
    EXPECT_EQ(player::shownText(question->childAt(TipsSmall::kTextIndex)), text);
    ASSERT_NE(dialog->btnConfirm, nullptr);
    EXPECT_EQ(player::shownText(dialog->btnConfirm), caption);
    EXPECT_TRUE(player::reaches(harness::worldCenter(dialog->btnConfirm), dialog->btnConfirm));
}

TEST_F(HomePanelsTest, ConfirmDialogsAreShownWithTheirTextsAndTakeTheTouch) {
    struct Case {
        const char* what;
        std::function<void()> open;
        const char* title;
        const char* text;
        const char* caption;
    };
    const Case cases[] = {
        {"the forum button", [] { ASSERT_TRUE(player::press("onBBS")); }, "进入论坛",
         "进入论坛游戏将切到后台，是否进入论坛？", "进入"},
        {"log off on the profile",
         [this] {
             ASSERT_TRUE(player::press("onForce"));
             engine::Node* profile = m_home->getChildByTag(kTagPlayerInfoLayer);
             ASSERT_NE(profile, nullptr);
             engine::Control* logOff = player::button("onLogOff");
             ASSERT_NE(logOff, nullptr);
             EXPECT_TRUE(player::reaches(harness::worldCenter(logOff), logOff))
                 << "profile " << profile->isAcceptTouch() << ", button " << logOff->isAcceptTouch() << ", owner "
                 << engine::className(dynamic_cast<engine::Node*>(player::touchOwner(harness::worldCenter(logOff))));
             ASSERT_TRUE(player::tap(logOff));
         },
         "切换账号", "是否切换账号?\n点确定将退出至登陆界面。", "确定"},
        {"the month card's purchase",
         [this] {
             // The welfare centre's month-card tab asks for the card; this is its reply.
             ASSERT_TRUE(player::press("onWelfare"));
             auto* hub = dynamic_cast<Welfare*>(m_home->getChildByTag(kTagWelfare));
             ASSERT_NE(hub, nullptr);
             newFrames();
             ASSERT_TRUE(player::tap(hub->btnsNode->getChildByTag(kWelfareTabMouthCard)->childAt(Welfare::kTabTouch)));
             const auto asked = newFrames();
             ASSERT_EQ(asked.size(), 1u);
             EXPECT_EQ(asked[0].header.id, 23560);
             EXPECT_TRUE(m_home->isLoadingShown());
             deliver([&] {
                 push(m_game, 43560,
                      BodyBuilder().str("a").str("b").str("月卡福利").i32(0).str("我要消费300金币购买一张月卡。").i32(0),
                      gameHandle());
             });
             stepSeconds(0.5);
             ASSERT_TRUE(player::press("onBuy"));
         },
         "购买提示", "我要消费300金币购买一张月卡。", "购买"},
    };
    Player::getInstance()->appendOpenFunc(26);  // the HUD's welfare button
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openCity();
        c.open();
        expectShownQuestion(c.title, c.text, c.caption);
        // The player answers no before the next case opens its own home screen.
        ASSERT_TRUE(player::press("onCancel"));
    }
}

TEST_F(HomePanelsTest, TheUndergroundCityEntranceGivesTheCityBackOnlyOnceItHasGone) {
    m_game.onFrame(23301, [this](ScriptedPeer& p, const ReceivedFrame&) {
        p.send(43301, BodyBuilder().i32(3).i32(50).i32(40), gameHandle());
    });
    openCity();
    // The HUD's forum button stands for the home screen beneath: it takes touches with it.
    engine::Control* forum = player::button("onBBS");
    ASSERT_NE(forum, nullptr);
    const engine::Point beneath = harness::worldCenter(forum);
    ASSERT_TRUE(tapSite(124));
    engine::Node* entrance = awaitPanel(UgCityEntrance::kTag);
    ASSERT_NE(entrance, nullptr);
    EXPECT_FALSE(player::reaches(beneath, forum)) << "the panel is open over the home screen";
    engine::Control* close = player::button("onClose");
    ASSERT_NE(close, nullptr);
    // Pressed, it slides out over 0.3 s; the home screen stays out of reach until it has gone.
    ASSERT_TRUE(player::touch(close));
    harness::step(2);
    EXPECT_NE(m_home->getChildByTag(UgCityEntrance::kTag), nullptr);
    EXPECT_FALSE(player::reaches(beneath, forum)) << "the home screen takes touches while the panel is still sliding";
    stepSeconds(0.4);
    EXPECT_EQ(m_home->getChildByTag(UgCityEntrance::kTag), nullptr);
    EXPECT_TRUE(player::reaches(beneath, forum));
}

// The world boss's site stands in the city but opens nothing: a touch on its picture sends no
// request and adds no panel, and the city goes on taking touches.
TEST_F(HomePanelsTest, TheWorldBossSiteTakesNoTouch) {
    openCity();
    settle();
    engine::Point at;
    EXPECT_FALSE(sitePoint(m_home, map, 123, at)) << "no point of the site takes a tap";
    engine::Node* site = map->getChildByTag(123);
    ASSERT_NE(site, nullptr);
    engine::Node* picture = site->getChildByTag(123);
    ASSERT_NE(picture, nullptr);
    const size_t panels = m_home->getChildren().size();
    newFrames();
    player::tap(harness::worldCenter(picture));
    EXPECT_TRUE(newFrames().empty());
    EXPECT_EQ(m_home->getChildren().size(), panels);
    ASSERT_TRUE(tapSite(118));
    EXPECT_NE(awaitPanel(kTagCityLayer), nullptr);
}

// Every panel a player reaches from the home city, each opened by touch on the real home scene with
// the scripted server answering: shown and owning the touches at its buttons, one button pressed
// (the request it sends), closed with its own close button, and the city taking a touch afterwards.
struct SweepRow {
    const char* what;
    int site;              // the site touched, or 0
    const char* opener;    // else the HUD's or menu bar's button pressed
    int panelTag;          // the panel the touch or its answer adds to the home layer
    const char* button;    // a button inside pressed, or null
    uint16_t request;      // the request it sends (0: none)
    const char* close;     // the panel's close button
    const char* shows = nullptr;    // a text the press (or without one, the panel) shows, or null
    const char* dismiss = nullptr;  // the button that closes what the press opened over the panel
};

void PrintTo(const SweepRow& row, std::ostream* os) { *os << row.what; }

class HomePanelSweep : public AnsweredHomeTest, public ::testing::WithParamInterface<SweepRow> {};

TEST_P(HomePanelSweep, OpenedByTouchPressedAndClosedWithItsOwnButton) {
    const SweepRow& c = GetParam();
    engine::Node* panel = nullptr;
    ASSERT_NO_FATAL_FAILURE(openPanel(c.site, c.opener, c.panelTag, panel));
    EXPECT_TRUE(player::shown(panel));
    endOwnLoading(panel);
    engine::Control* close = player::button(c.close);
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(player::reaches(harness::worldCenter(close), close)) << "the close button takes the touch";
    if (!c.button && c.shows) expectShownText(c.shows);
    if (c.button) {
        newFrames();
        ASSERT_TRUE(player::press(c.button));
        const auto sent = newFrames();
        if (c.request) {
            ASSERT_FALSE(sent.empty());
            EXPECT_EQ(sent.front().header.id, c.request);
        }
        // The answer (where the server gives one) arrives and the panel takes it.
        pumpUntil([&] { return !m_home->isLoadingShown(); });
        deliver([] {});
        stepSeconds(0.5);
        if (c.shows) expectShownText(c.shows);
        if (c.dismiss) {
            ASSERT_TRUE(player::press(c.dismiss));
        }
        // A draw running over the prizes ends first.
        awaitCloseTakesTouch(c.close, 15);
    }
    ASSERT_NO_FATAL_FAILURE(closeAndTouchTheCity(panel, c.close, c.panelTag));
}

const SweepRow kSweepRows[] = {
    // The sites whose building check the server answers.
    {"CityHall", 118, nullptr, kTagCityLayer, "onAvoid", 20106, "onClose"},
    {"House101", 101, nullptr, kTagHouseLayer, "onUpgrade", 20107, "onClose"},
    {"House102", 102, nullptr, kTagHouseLayer, "onUpgrade", 20107, "onClose"},
    {"House103", 103, nullptr, kTagHouseLayer, "onUpgrade", 20107, "onClose"},
    {"House105", 105, nullptr, kTagHouseLayer, "onUpgrade", 20107, "onClose"},
    {"House106", 106, nullptr, kTagHouseLayer, "onUpgrade", 20107, "onClose"},
    {"House110", 110, nullptr, kTagHouseLayer, "onUpgrade", 20107, "onClose"},
    {"House111", 111, nullptr, kTagHouseLayer, "onUpgrade", 20107, "onClose"},
    {"House112", 112, nullptr, kTagHouseLayer, "onUpgrade", 20107, "onClose"},
    {"House113", 113, nullptr, kTagHouseLayer, "onUpgrade", 20107, "onClose"},
    {"House114", 114, nullptr, kTagHouseLayer, "onUpgrade", 20107, "onClose"},
    {"Tavern", 104, nullptr, 1039, "onEnlist", 20802, "onClose"},
    {"Market", 116, nullptr, 1037, "onBusiness", 0, "onClose", "买入", nullptr},
    {"GemWorkshop", 122, nullptr, 1107, "onQuickCompoud", 0, "onClose", "暂时无法一键合成", nullptr},
    {"UndergroundCity", 124, nullptr, UgCityEntrance::kTag, "onAdd", 0, "onClose", "花费金币增加一次", "onAddCancel"},
    {"Quarry", 108, nullptr, kTagMagicStoneLayer, "onOutput", 22101, "onClose"},
    {"Forge", 117, nullptr, kTagForgeLayer, "onUpgrade", 20107, "onClose"},
    {"College", 109, nullptr, kTagCollegeLayer, "onUpgrade", 20107, "onClose"},
    {"AllianceWarHall", 107, nullptr, kTagLeagueBuildingLayer, nullptr, 0, "onClose"},
    {"Alchemy", 115, nullptr, kTagSmeltLayer, "onTable", 0, "onClose", "暂无可合成物品", nullptr},
    {"TrainingGround", 119, nullptr, kTagTrainingLayer, "onTraining", 0, "onClose", "开始训练", nullptr},
    {"Institute", 120, nullptr, kTagLabLayer, "onUpgrade", 20107, "onClose"},
    {"Arena", 121, nullptr, kTagArenaLayer, "onRanking", 23002, "onClose"},
    // The HUD's buttons.
    {"QueueList", 0, "onSpeedUp", kTagQueuePanel, "onConfirm", 21403, "onClose"},
    {"Profile", 0, "onForce", kTagPlayerInfoLayer, "onAddPower", 0, "onClose", "体力值已满!", nullptr},
    {"Chat", 0, "onChat", kTagChatLayer, "onSendMsg", 0, "onClose", "不能发送空内容", nullptr},
    {"FirstRecharge", 0, "onRechargeFirst", 1060, "onRecharge", 0, "onClose", "输入金额", "onClose"},
    {"PowerUpGuide", 0, "onChangeUp", 1103, nullptr, 0, "onClose"},
    {"Activities", 0, "onOffical", 1115, "onNice", 23502, "onClose"},
    {"MineArea", 0, "onMine", 1066, nullptr, 0, "onClose"},
    {"Notices", 0, "onNotice", kTagNoticeLayer, nullptr, 0, "onConfirm", "公告一", nullptr},
    // The menu bar's entries.
    {"Heroes", 0, "onWarrior", kTagWarriorInfoLayer, nullptr, 0, "onClose"},
    {"Package", 0, "onPackage", 1002, "onReform", 20611, "onClose"},
    {"Settings", 0, "onSet", 1091, nullptr, 0, "onCloseSet"},
    {"Mail", 0, "onEmail", 1055, "onSysEmail", 21301, "onClose"},
    {"Exploration", 0, "onAdventure", 1059, "onAdventure", 21804, "onClose"},
    {"Charts", 0, "onCharts", 1063, "onBattleRanking", 21901, "onClose"},
    {"RankLadder", 0, "onRank", 1020, nullptr, 0, "onClose"},
    {"HeroBook", 0, "onWarriorsBook", 1113, nullptr, 0, "onClose"},
    {"Alliance", 0, "onLeague", 1056, "onEdit", 0, "onClose", "联盟名称", "onCreateCancel"},
    {"Formations", 0, "onFormation", 1044, "onFormation", 0, "onClose", "战士克制射手，射手克制法师，法师克制战士", "onClose"},
};

INSTANTIATE_TEST_SUITE_P(Panels, HomePanelSweep, ::testing::ValuesIn(kSweepRows),
                         [](const ::testing::TestParamInfo<SweepRow>& info) { return std::string(info.param.what); });


// One level down (and where a panel has them, two): panels, dialogs and tabs opened by touch from
// inside a home panel, shown with their texts, pressed (the request they send) and closed with their
// own buttons; the outer panel then closed with its own.
struct DownStep {
    const char* press = nullptr;                            // the button pressed, by its selector
    engine::Node* (*touch)(engine::Node* panel) = nullptr;  // else the node touched (a cell, a card)
    engine::Point drag = {};  // not zero: the finger drags that far from the node instead of a tap
    uint16_t request = 0;                                   // a request it sends (0: none looked for)
    Bytes body = {};                                        // that request's body (empty: not checked)
    std::vector<const char*> shows = {};  // texts then shown
    std::vector<const char*> gone = {};   // texts no longer shown
    const char* reaches = nullptr;  // a button of the panel beneath that takes the touch again
};

struct DownRow {
    const char* what;
    int site;            // the site touched, or 0
    const char* opener;  // else the HUD's or menu bar's button pressed
    int panelTag;        // the outer panel
    void (AnsweredHomeTest::*serve)();  // what the server answers besides the home's answers (or null)
    std::vector<DownStep> steps;
    const char* close = "onClose";  // the outer panel's close button
};

void PrintTo(const DownRow& row, std::ostream* os) { *os << row.what; }

class HomePanelsDown : public AnsweredHomeTest, public ::testing::WithParamInterface<DownRow> {
protected:
    void TearDown() override {
        configregistry::destroyAll();  // the tables a row put in place go with it
        AnsweredHomeTest::TearDown();
    }
    // Some node of the running scene that shows the text (a text may stand in several places).
    static bool textShown(const char* text) {
        return !harness::findAll(harness::runningScene(), [&](engine::Node* n) {
                    std::string t;
                    return n->nodeText(t) && t == text && player::shown(n);
                }).empty();
    }

    // The frames a step sent, with the answers they draw (and what those ask next) taken in; the
    // first answers have 0.5 s to slide in what they open, the later ones a few frames, so a tip the
    // first answer shows is still up afterwards.
    std::vector<ReceivedFrame> takeReplies() {
        std::vector<ReceivedFrame> all;
        for (int round = 0; round < 4; ++round) {
            pumpUntil([&] { return !m_home->isLoadingShown(); });
            const auto sent = newFrames();
            deliver([] {});
            stepSeconds(round == 0 ? 0.5 : 0.1);
            if (sent.empty()) break;
            all.insert(all.end(), sent.begin(), sent.end());
        }
        return all;
    }
};

TEST_P(HomePanelsDown, OpenedFromInsideAPanelAndClosedWithItsOwnButton) {
    const DownRow& c = GetParam();
    if (c.serve) (this->*c.serve)();
    engine::Node* panel = nullptr;
    ASSERT_NO_FATAL_FAILURE(openPanel(c.site, c.opener, c.panelTag, panel));
    takeReplies();
    endOwnLoading(panel);
    for (size_t i = 0; i < c.steps.size(); ++i) {
        const DownStep& s = c.steps[i];
        SCOPED_TRACE("step " + std::to_string(i + 1) + ": " + (s.press ? s.press : "a touch"));
        newFrames();
        if (s.press) {
            ASSERT_TRUE(player::press(s.press));
        } else {
            engine::Node* at = s.touch(panel);
            ASSERT_NE(at, nullptr) << "nothing to touch";
            if (s.drag.x != 0 || s.drag.y != 0) {
                ASSERT_TRUE(player::shown(at));
                const engine::Point from = harness::worldCenter(at);
                player::drag(from, engine::Point(from.x + s.drag.x, from.y + s.drag.y));
            } else {
                ASSERT_TRUE(player::tap(at));
            }
        }
        const auto sent = takeReplies();
        if (s.request) {
            auto it = std::find_if(sent.begin(), sent.end(), [&](const ReceivedFrame& f) { return f.header.id == s.request; });
            ASSERT_NE(it, sent.end()) << "sends " << s.request;
            if (!s.body.empty()) expectFrame(*it, s.request, s.body);
        }
        for (const char* text : s.shows) EXPECT_TRUE(textShown(text)) << "shows \"" << text << "\"";
        for (const char* text : s.gone) EXPECT_FALSE(textShown(text)) << "\"" << text << "\" is no longer shown";
        if (s.reaches) {
            engine::Control* again = player::button(s.reaches);
            ASSERT_NE(again, nullptr) << s.reaches << " is not shown";
            EXPECT_TRUE(player::reaches(harness::worldCenter(again), again)) << s.reaches << " takes the touch";
        }
    }
    ASSERT_NO_FATAL_FAILURE(closeAndTouchTheCity(panel, c.close, c.panelTag));
}

// What the steps touch: a cell of the package, of the shop's first page, a card of the alliance
// panel's lists.
engine::Node* childOf(engine::Node* parent, size_t i) {
    return parent && parent->childrenCount() > i ? parent->childAt(i) : nullptr;
}
template <int slot>
engine::Node* packageCell(engine::Node* panel) {
    auto* heroes = dynamic_cast<WarriorInfoLayer*>(panel);
    PackageLayer* inv = heroes ? heroes->package() : nullptr;
    return inv ? childOf(inv->cell(slot), PackageLayer::kTouch) : nullptr;
}
engine::Node* firstChartsRow(engine::Node* panel) {
    auto* charts = dynamic_cast<ChartsLayer*>(panel);
    auto* view = charts ? dynamic_cast<engine::ScrollView*>(charts->svList) : nullptr;
    return view ? childOf(view->getContainer(), 0) : nullptr;
}
template <int row>
engine::Node* mailRow(engine::Node* panel) {
    auto* box = dynamic_cast<EmailLayer*>(panel);
    return box && box->rows().size() > static_cast<size_t>(row) ? childOf(box->rows()[row], 5) : nullptr;
}
template <int part>
engine::Node* bodySlot(engine::Node* panel) {
    auto* heroes = dynamic_cast<WarriorInfoLayer*>(panel);
    WarriorInfo* body = heroes ? heroes->body() : nullptr;
    return body ? childOf(body->getChildByTag(part), 0) : nullptr;
}
engine::Node* skillIcon(engine::Node* panel) {
    auto* heroes = dynamic_cast<WarriorInfoLayer*>(panel);
    WarriorState* state = heroes ? heroes->attributes() : nullptr;
    return state ? state->sprWarriorSkill : nullptr;
}
template <int index>
engine::Node* shopCell(engine::Node*) {
    auto* shop = dynamic_cast<ShopLayer*>(harness::byType<ShopLayer>(harness::runningScene()));
    return shop && shop->pagedView() ? childOf(shop->pagedView()->pageAt(0), index) : nullptr;
}
template <engine::Node* LeagueLayer::*list, int card>
engine::Node* leagueCard(engine::Node* panel) {
    auto* league = dynamic_cast<LeagueLayer*>(panel);
    auto* view = league ? dynamic_cast<engine::ScrollView*>(league->*list) : nullptr;
    return view ? childOf(childOf(view->getContainer(), static_cast<size_t>(card)), 0) : nullptr;
}

Bytes ints(std::initializer_list<int32_t> values) {
    BodyBuilder b;
    for (int32_t v : values) b.i32(v);
    return b.bytes();
}

constexpr auto kPackage = &AnsweredHomeTest::givePackage;
constexpr auto kShop = &AnsweredHomeTest::answerShop;
constexpr auto kMember = &AnsweredHomeTest::answerAsAllianceMember;
constexpr auto kNoAlliance = &AnsweredHomeTest::answerAllianceList;
constexpr auto kCharts = &AnsweredHomeTest::answerCharts;
constexpr auto kExplorationBag = &AnsweredHomeTest::answerExplorationBag;
constexpr auto kHeroes = &AnsweredHomeTest::giveHeroes;
constexpr auto kMail = &AnsweredHomeTest::answerMail;
constexpr auto kStamina = &AnsweredHomeTest::answerStamina;

const DownRow kDownRows[] = {
    // Panels and dialogs over the panel, closed with their own button.
    {"TavernHeroBook", 104, nullptr, 1039, nullptr,
     {{.press = "onWarriorsBook", .shows = {"勇者图鉴"}}, {.press = "onClose", .gone = {"勇者图鉴"}, .reaches = "onEnlist"}}},
    {"PackageMoreRoom", 0, "onPackage", 1002, nullptr,
     {{.press = "onAdd", .shows = {"花费金币扩充背包"}}, {.press = "onAddCancel", .gone = {"花费金币扩充背包"}, .reaches = "onReform"}}},
    {"ProfileSettings", 0, "onForce", kTagPlayerInfoLayer, nullptr,
     {{.press = "onSet", .shows = {"音乐"}}, {.press = "onCloseSet", .gone = {"音乐"}, .reaches = "onSet"}}},
    {"ArenaRules", 121, nullptr, kTagArenaLayer, nullptr,
     {{.press = "onViewDetail", .shows = {"竞技场规则"}}, {.press = "onCloseView", .gone = {"竞技场规则"}, .reaches = "onRanking"}}},
    {"ChatFriends", 0, "onChat", kTagChatLayer, nullptr,
     {{.press = "onFriends", .shows = {"在线"}}, {.press = "onFriends", .gone = {"在线"}, .reaches = "onSendMsg"}}},
    {"ArenaMoreChallengesDeclined", 121, nullptr, kTagArenaLayer, nullptr,
     {{.press = "onAdd", .shows = {"花费金币增加一次挑战？"}},
      {.press = "onAddCancel", .gone = {"花费金币增加一次挑战？"}, .reaches = "onMatch"}}},
    {"ArenaMoreChallengesBought", 121, nullptr, kTagArenaLayer, nullptr,
     {{.press = "onAdd", .shows = {"花费金币增加一次挑战？"}},
      {.press = "onAddConfirm", .request = 23006, .gone = {"花费金币增加一次挑战？"}, .reaches = "onMatch"}}},
    // Parts inside the panel that its tabs switch to, closed with the panel.
    {"CollegeLearning", 109, nullptr, kTagCollegeLayer, nullptr, {{.press = "onLearnSkills", .shows = {"自动学习"}}}},
    {"ForgeStrengthening", 117, nullptr, kTagForgeLayer, nullptr, {{.press = "onStrengthen", .shows = {"请放入装备"}}}},
    {"GemSetting", 122, nullptr, 1107, nullptr, {{.press = "onSettingGem", .shows = {"取出"}}}},
    {"QuarryStoneBag", 108, nullptr, kTagMagicStoneLayer, nullptr, {{.press = "onPackage", .shows = {"卖出"}}}},
    {"TavernOwnHeroes", 104, nullptr, 1039, nullptr, {{.press = "onExState", .shows = {"解雇"}}}},
    {"InstituteTechnologies", 120, nullptr, kTagLabLayer, nullptr, {{.press = "onLab", .request = 20111, .shows = {"研究"}}}},
    {"MarketSelling", 116, nullptr, 1037, nullptr,
     {{.press = "onBusiness", .shows = {"买入"}}, {.press = "onSell", .shows = {"卖出"}}}},
    {"TrainingSpecial", 119, nullptr, kTagTrainingLayer, nullptr, {{.press = "onSpecial", .shows = {"开始特训"}}}},

    // The package's items: a touched item shows its tooltip; use, equip and sell send their requests.
    {"PackageItemUsedByCount", 0, "onPackage", 1002, kPackage,
     {{.touch = packageCell<0>, .shows = {"体力药水", "恢复体力", "100"}},
      {.press = "onUse", .shows = {"取消"}},
      {.press = "onConfirm", .request = 20614, .body = ints({0, 0, 100001, 5}), .gone = {"取消"}, .reaches = "onReform"}}},
    {"PackageItemCountCancelled", 0, "onPackage", 1002, kPackage,
     {{.touch = packageCell<0>, .shows = {"恢复体力"}}, {.press = "onUse", .shows = {"取消"}}, {.press = "onCancel", .gone = {"取消"}, .reaches = "onReform"}}},
    {"PackageItemUsedAtOnce", 0, "onPackage", 1002, kPackage,
     {{.touch = packageCell<1>, .shows = {"银币袋"}}, {.press = "onUse", .request = 20604, .body = ints({0, 1, 100003})}}},
    {"PackageEquipmentEquipped", 0, "onPackage", 1002, kPackage,
     {{.touch = packageCell<2>, .shows = {"铁甲"}}, {.press = "onUse", .request = 20604, .body = ints({0, 2, 200002})}}},
    {"PackageItemSold", 0, "onPackage", 1002, kPackage,
     {{.touch = packageCell<2>, .shows = {"铁甲", "装备"}}, {.press = "onSale", .request = 20603, .body = ints({2, 200002, 1})}}},
    // A purple piece with a gem: the gem warning, then the warning for the quality, then the sale.
    {"PackageGemPieceSold", 0, "onPackage", 1002, kPackage,
     {{.touch = packageCell<3>, .shows = {"青釭剑"}},
      {.press = "onSale", .shows = {"该装备镶嵌有宝石，确定出售吗？"}},
      {.press = "onSaleConfirm", .shows = {"该物品品质较高，确定出售吗？"}, .gone = {"该装备镶嵌有宝石，确定出售吗？"}},
      {.press = "onAddConfirm", .request = 20603, .body = ints({3, 200001, 1}), .gone = {"该物品品质较高，确定出售吗？"}, .reaches = "onReform"}}},
    {"PackageGemPieceKept", 0, "onPackage", 1002, kPackage,
     {{.touch = packageCell<3>, .shows = {"青釭剑"}},
      {.press = "onSale", .shows = {"该装备镶嵌有宝石，确定出售吗？"}},
      {.press = "onSaleCancel", .gone = {"该装备镶嵌有宝石，确定出售吗？"}, .reaches = "onReform"}}},
    {"PackageMoreRoomBought", 0, "onPackage", 1002, kPackage,
     {{.press = "onAdd", .shows = {"88"}}, {.press = "onAddConfirm", .request = 20608, .gone = {"花费金币扩充背包"}, .reaches = "onReform"}}},

    // The shop: a tab switched by touch shows its goods; an item's buy button opens the count box,
    // whose confirm buys and whose cancel closes it.
    {"ShopTabItemBought", 0, "onShop", kTagShopLayer, kShop,
     {{.press = "onEquipt", .request = 22501, .body = ints({1}), .shows = {"青釭剑"}},
      {.touch = shopCell<0>, .shows = {"锋利的宝剑", "不限", "10"}},
      {.press = "onBuyProp01", .shows = {"确定", "1"}},
      {.press = "onNagative", .request = 22502, .body = ints({1, 7, 2, 1}), .shows = {"购买成功！"}, .gone = {"锋利的宝剑"}, .reaches = "onClose"}}},
    {"ShopBuyCancelled", 0, "onShop", kTagShopLayer, kShop,
     {{.press = "onEquipt", .shows = {"青釭剑"}},
      {.touch = shopCell<0>, .shows = {"锋利的宝剑"}},
      {.press = "onBuyProp01", .shows = {"取消"}},
      {.press = "onNotSell", .gone = {"取消"}, .reaches = "onBuyProp01"}}},

    // The black market's refresh cell rotates its goods for gold.
    {"ShopBlackMarketRotated", 0, "onShop", kTagShopLayer, kShop,
     {{.touch = shopCell<1>, .request = 22503, .shows = {"铁甲"}}}},

    // The alliance of a member: its own page, members, technologies, applicants and message board.
    {"AllianceOwnPanel", 0, "onLeague", 1056, kMember,
     {{.press = "onState", .request = 21702, .body = ints({0}), .shows = {"老大", "龙", "增加10成员上限"}},
      {.press = "onChangeIcon", .shows = {"新的徽章文字"}},
      {.press = "onTipCancel", .gone = {"新的徽章文字"}, .reaches = "onUpgradeIcon"}}},
    {"AllianceBadgeUpgraded", 0, "onLeague", 1056, kMember,
     {{.press = "onState", .shows = {"老大"}},
      {.press = "onUpgradeIcon", .shows = {"二级联盟"}},
      {.press = "onTipConfirm", .request = 21707, .shows = {"升级成功！"}, .gone = {"二级联盟"}, .reaches = "onChangeIcon"}}},
    {"AllianceLeft", 0, "onLeague", 1056, kMember,
     {{.press = "onQuit", .shows = {"确定退出当前联盟吗？"}},
      {.press = "onTipConfirm", .request = 21708, .shows = {"已退出联盟！"}, .gone = {"确定退出当前联盟吗？"}, .reaches = "onQuit"}}},
    {"AllianceMembers", 0, "onLeague", 1056, kMember,
     {{.press = "onMember", .request = 21710, .shows = {"副将"}},
      {.touch = leagueCard<&LeagueLayer::svMember, 1>, .request = 21719, .body = ints({4712}), .shows = {"5600", "士官"}},
      {.press = "onTipInfoJob", .request = 21721, .body = ints({4712}), .shows = {"任命成功！"}, .gone = {"5600"}, .reaches = "onTech"}}},
    {"AllianceMemberKicked", 0, "onLeague", 1056, kMember,
     {{.press = "onMember", .shows = {"副将"}},
      {.touch = leagueCard<&LeagueLayer::svMember, 1>, .shows = {"5600", "踢出"}},
      {.press = "onTipInfoConfirm", .request = 21709, .body = ints({4712}), .shows = {"踢出成功！"}, .gone = {"5600"},
       .reaches = "onTech"}}},
    {"AllianceMemberTipClosedByATouchOutside", 0, "onLeague", 1056, kMember,
     {{.press = "onMember", .shows = {"副将"}},
      {.touch = leagueCard<&LeagueLayer::svMember, 1>, .shows = {"5600"}},
      {.touch = leagueCard<&LeagueLayer::svMember, 0>, .gone = {"5600"}, .reaches = "onTech"}}},
    {"AllianceTechnologies", 0, "onLeague", 1056, kMember,
     {{.press = "onTech", .request = 21713, .shows = {"联盟等级", "攻击提升1%", "1000", "40"}},
      {.press = "onDonate", .shows = {"捐献银币"}},
      {.press = "onTipCancel", .gone = {"捐献银币"}, .reaches = "onDonate"},
      {.press = "onDefault", .request = 21716, .body = ints({1}), .shows = {"设置成功!"}},
      {.touch = leagueCard<&LeagueLayer::svTech, 1>, .request = 21714, .body = ints({2}), .shows = {"防御提升1%"}}}},
    {"AllianceApplicants", 0, "onLeague", 1056, kMember,
     {{.press = "onApply", .request = 21705, .shows = {"求者"}},
      {.touch = leagueCard<&LeagueLayer::svMember, 0>, .shows = {"求者"}},
      {.press = "onApplyConfirm", .request = 21706, .body = ints({8, 0}), .shows = {"你已同意该玩家的加入请求！"}, .gone = {"同意"}, .reaches = "onMember"}}},
    {"AllianceMessageBoard", 0, "onLeague", 1056, kMember,
     {{.press = "onEdit", .shows = {"确定"}},
      {.press = "onEdit", .request = 21712, .body = BodyBuilder().str("每日集合").bytes(), .shows = {"修改成功！"}, .reaches = "onLeagueEmail"}}},
    {"AllianceMail", 0, "onLeague", 1056, kMember,
     {{.press = "onLeagueEmail", .shows = {"发送"}},
      {.press = "onSendEmail", .shows = {"邮件标题不能为空"}},
      {.press = "onClose", .gone = {"发送"}, .reaches = "onLeagueEmail"}}},
    // Without one: the list's page of alliances, one looked at and applied to.
    {"AllianceListNextPage", 0, "onLeague", 1056, kNoAlliance,
     {{.touch = leagueCard<&LeagueLayer::svUnion, 0>, .drag = {0, -100}, .request = 21701, .body = ints({13, 12}),
       .shows = {"盟13"}, .gone = {"盟1"}}}},
    {"AllianceListJoined", 0, "onLeague", 1056, kNoAlliance,
     {{.touch = leagueCard<&LeagueLayer::svUnion, 2>, .request = 21702, .body = ints({3}), .shows = {"盟主3", "13/40", "欢迎加入"}},
      {.press = "onQuit", .shows = {"确定申请加入该联盟吗？"}},
      {.press = "onTipConfirm", .request = 21704, .body = ints({3}), .shows = {"已发送申请!"}, .gone = {"确定申请加入该联盟吗？"}, .reaches = "onQuit"}}},

    // The profile's stamina offer: the confirm dialog over it, bought or declined.
    {"ProfileStaminaBought", 0, "onForce", kTagPlayerInfoLayer, kStamina,
     {{.press = "onAddPower", .request = 21405, .body = ints({0}), .shows = {"购买体力", "是否花费20金币购买50体力?"}},
      {.press = "onConfirm", .request = 21405, .body = ints({1}), .shows = {"购买成功!"}, .gone = {"购买体力"},
       .reaches = "onSet"}}},
    {"ProfileStaminaDeclined", 0, "onForce", kTagPlayerInfoLayer, kStamina,
     {{.press = "onAddPower", .shows = {"购买体力"}}, {.press = "onCancel", .gone = {"购买体力"}, .reaches = "onSet"}}},
    // The profile's zone choice over it.
    {"ProfileZones", 0, "onForce", kTagPlayerInfoLayer, nullptr,
     {{.press = "onChooseZone", .shows = {"选择服务器"}}, {.press = "onClose", .reaches = "onChooseZone"}}},
    // The heroes screen: the worn piece touched on the body, taken off; the skill touched.
    {"HeroWornPieceTakenOff", 0, "onPackage", kTagWarriorInfoLayer, kHeroes,
     {{.touch = bodySlot<2>, .shows = {"铁甲", "脱下"}},
      {.press = "onUse", .request = 20605, .body = ints({10001, 2, 200002})}}},
    {"HeroSkill", 0, "onWarrior", kTagWarriorInfoLayer, kHeroes,
     {{.touch = skillIcon, .shows = {"横扫", "对前排造成伤害"}}}},

    // A private mail's reply form over the mail box, closed with its own button.
    {"MailReply", 0, "onEmail", kTagEmailLayer, kMail,
     {{.press = "onPrivateEmail", .request = 21301, .body = ints({3, 0, 10}), .shows = {"约战"}},
      {.touch = mailRow<0>, .request = 21302, .body = ints({41}), .shows = {"内容：明日午时"}},
      {.press = "onReply", .shows = {"发送"}},
      {.press = "onSend", .shows = {"邮件标题不能为空"}},
      {.press = "onCloseReply", .gone = {"发送"}, .reaches = "onAllEmail"}}},

    // A system mail's prize claimed from its details.
    {"MailPrizeClaimed", 0, "onEmail", kTagEmailLayer, kMail,
     {{.press = "onSysEmail", .request = 21301, .body = ints({2, 0, 10}), .shows = {"奖励"}},
      {.touch = mailRow<0>, .request = 21302, .body = ints({51}), .shows = {"内容：恭喜", "领取"}},
      {.press = "onReceive", .request = 21307, .body = ints({77}), .shows = {"领取成功"}, .gone = {"内容：恭喜"},
       .reaches = "onAllEmail"}}},

    // The charts' other boards, each asked for by its tab.
    {"ChartsBoards", 0, "onCharts", 1063, kCharts,
     {{.press = "onStrength", .request = 21901, .body = ints({3, 0, 20}), .shows = {"力王"}, .gone = {"榜首"}},
      {.press = "onWarriorRanking", .request = 21901, .body = ints({1, 0, 20}), .shows = {"榜首"}, .gone = {"力王"}}}},
    // A hero of the board touched: the other player's hero over the charts, closed with its button.
    {"ChartsHeroOfARow", 0, "onCharts", 1063, kCharts,
     {{.touch = firstChartsRow, .request = 20212, .body = ints({11, 10002})},
      {.press = "onClose", .reaches = "onStrength"}}},
    // The exploration's reward bag over it, closed with its own button.
    {"ExplorationRewardBag", 0, "onAdventure", 1059, kExplorationBag,
     {{.press = "onPackage", .request = 21802, .body = ints({0, 50}), .shows = {"领取"}},
      {.press = "onClose", .gone = {"全部领取"}, .reaches = "onPackage"}}},
};

INSTANTIATE_TEST_SUITE_P(OneLevelDown, HomePanelsDown, ::testing::ValuesIn(kDownRows),
                         [](const ::testing::TestParamInfo<DownRow>& info) { return std::string(info.param.what); });

// A mail opened from the mail box by a touch on its row: its details shown, closed with their own
// button, then the box with its own.
TEST_F(AnsweredHomeTest, AMailOpenedFromTheMailBoxShowsItsDetailsAndBothCloseByTheirButtons) {
    m_game.onFrame(21301, [this](ScriptedPeer& p, const ReceivedFrame&) {
        p.send(41301, BodyBuilder().i32(0).i32(1).i32(0).i32(1).i32(31).i32(2).i32(1700000000).i32(1).i32(0).str("")
                          .str("军令").i32(0),
               gameHandle());
    });
    m_game.onFrame(21302, [this](ScriptedPeer& p, const ReceivedFrame&) {
        p.send(41302, BodyBuilder().i32(31).str("").i32(1700000000).str("军令").str("明日出征").i32(0).i32(0), gameHandle());
    });
    openCity();
    settle();
    press("onEmail");
    auto* box = dynamic_cast<EmailLayer*>(awaitPanel(kTagEmailLayer));
    ASSERT_NE(box, nullptr);
    pumpUntil([&] { return box->rows().size() == 1u; });
    ASSERT_EQ(box->rows().size(), 1u);
    ASSERT_TRUE(player::tap(box->rows()[0]->childAt(5)));
    pumpUntil([&] { return player::shown(box->nodeDetails); });
    EXPECT_EQ(player::shownText(box->ttfTitle), "标题：军令");
    EXPECT_EQ(player::shownText(box->svContent->getContainer()->childAt(0)), "内容：明日出征");
    ASSERT_TRUE(player::press("onCloseDetails"));
    EXPECT_FALSE(player::shown(box->nodeDetails));
    ASSERT_NO_FATAL_FAILURE(closeAndTouchTheCity(box, "onClose", kTagEmailLayer));
}

// A hero chosen from the heroes screen's list by a touch on its cell: the screen shows that hero.
TEST_F(AnsweredHomeTest, AHeroTouchedInTheHeroListIsTheOneTheScreenShows) {
    Player* p = Player::getInstance();
    for (int32_t id : {10001, 10002}) {
        auto w = std::make_unique<Warrior>();
        w->init();
        w->data.heroId = id;
        w->data.name = id == 10001 ? "甲士" : "乙士";
        w->data.level = 1;
        p->insertWarrior(std::move(w));
    }
    p->heroCount = p->getWarriorMapSize();
    engine::Node* panel = nullptr;
    ASSERT_NO_FATAL_FAILURE(openPanel(0, "onWarrior", kTagWarriorInfoLayer, panel));
    auto* heroes = dynamic_cast<WarriorInfoLayer*>(panel);
    ASSERT_NE(heroes, nullptr);
    ASSERT_EQ(heroes->heroCount, 2);
    const int other = heroes->currIndex == 0 ? 1 : 0;
    engine::Node* cell = heroes->cell(other);
    ASSERT_TRUE(cell && !cell->getChildren().empty());
    ASSERT_NE(heroes->body(), nullptr);
    EXPECT_NE(player::shownText(heroes->body()->ttfWarriorName), other == 0 ? "甲士" : "乙士");
    ASSERT_TRUE(player::tap(cell->getChildren()[0]));
    EXPECT_EQ(heroes->currIndex, other);
    EXPECT_EQ(player::shownText(heroes->body()->ttfWarriorName), other == 0 ? "甲士" : "乙士");
    ASSERT_NO_FATAL_FAILURE(closeAndTouchTheCity(panel, "onClose", kTagWarriorInfoLayer));
}

}  // namespace
}  // namespace logintest
