// The result panel: victory and defeat, reward items, the heroes' experience rows, spoils, the
// reward chest, the shortcuts and the buttons.
#include <gtest/gtest.h>

#include <cmath>

#include "BattleFlowFixture.h"
#include "Platform/LabelEffects.h"
#include "System/Battle/Battle.h"
#include "System/Battle/BattleOverLayer.h"
#include "System/Battle/BattleScene.h"
#include "System/Hometown/HometownModels.h"
#include "System/Player/Player.h"
#include "System/Player/User.h"
#include "System/Player/Warrior.h"
#include "engine/AudioPlayer.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "support/WidgetFixtures.h"
#include "support/PlayerView.h"

using namespace bftest;

namespace {

// Builds the fields of one prop row. Name and icon come from the id, so item(3, 8, 2, "silver") is
// named "物3" with icon "i3.png". The action names the animation the item flies with; the tests
// expect no fly for "0.0" or for item 50.
std::string item(int id, int type, int quality, const std::string& action) {
    return el("id", id) + el("name", "物" + std::to_string(id)) + el("plist", "items") + el("icon", "i" + std::to_string(id) + ".png") +
           el("type", type) + el("quality", quality) + el("action", action);
}

// Fixture that stages a won battle just before its result. A test adjusts the Battle, BattleLBInfo
// and Player singletons first and calls show() last, because the panel is judged on what those
// hold when the state changes.
class ResultTest : public BattleFlowTest {
protected:
    void SetUp() override {
        BattleFlowTest::SetUp();
        // Types, qualities and actions differ on purpose: types 7 and 8 get the kind mark, quality
        // 0 gets no frame, and the actions decide which icons fly. Id 999 is left out so that
        // tests can ask for an unknown item.
        writeTable("prop_c.xml", "prop",
                   {item(1, 1, 0, "legacy"), item(2, 7, 3, "0.0"), item(3, 8, 2, "silver"), item(4, 2, 5, "legacy"),
                    item(5, 1, 1, "legacy"), item(50, 1, 1, "exp")});
        writeTable("equiment_c.xml", "equiment", {});
        // Building 7 supplies the name in the occupation tip that the spoils test looks for.
        writeTable("architecture_c.xml", "architecture", {el("id", 7) + el("name", "民居")});
        // Book 3 is the only skill book, which makes book 99 in the spoils test an unknown one.
        writeTable("skillbooks_c.xml", "skillbooks",
                   {el("id", 3) + el("head", "book3_a.png") + el("body", "book3_b.png") + el("foot", "book3_c.png") +
                    el("plistPaper", "books.plist")});
        writeWritable("lvup.plist", support::frameListXml("lvup.png", {frame("font-lvup.png")}));
        writeWritable("lvup.png", support::pngBytes(64, 64));
        // The sheet holds just the two grade pictures the tests reach: the number in the name is
        // pictureIndex plus one, so index 2 gives pic-win3.png and index 1 gives pic-lose2.png.
        writeWritable("account.plist", support::frameListXml("account.png", {frame("pic-win3.png"), frame("pic-lose2.png")}));
        writeWritable("account.png", support::pngBytes(64, 64));
        // One single-frame animation per flying resource, each frame named after it.
        writeWritable("flies.plist", support::frameListXml("flies.png", {frame("silver.png"), frame("legacy.png"),
                                                                         frame("exp.png")}));
        writeWritable("flies.png", support::pngBytes(64, 64));
        writeWritable("effects.xml", support::descriptionXml({"flies.plist"}, {{"silver", 0.1f, "", "", {"silver.png"}},
                                                                              {"legacy", 0.1f, "", "", {"legacy.png"}},
                                                                              {"exp", 0.1f, "", "", {"exp.png"}}}));
        // Empty files do for the sounds, since the tests compare the paths in the audio call log
        // and not what is heard.
        writeWritable("win.mp3", "");
        writeWritable("lose.mp3", "");
        writeWritable("levelUp.mp3", "");
        User::getInstance()->setGameSet(true, true, true, false, 80, 80, false);
        // Buildings, opened functions and the jump fields live in singletons that outlast a test.
        // Left over, they would add shortcuts to the defeat panel or hide whether a button set its
        // jump.
        BuildingListInfo::getInstance()->buildings.clear();
        Player::getInstance()->openedFunctions.clear();
        Player::getInstance()->jumpTarget = -1;
        Player::getInstance()->jumpFlag = 0;
        Battle* battle = Battle::getInstance();
        setUpBattle();
        battle->state = kBattleStateFight;
        battle->firstWon = 1;  // the player's side (the first) won
        // Id 9 is both the first side and the player, so firstWon decides the outcome: 1 shows the
        // victory half and 0 the defeat half. A test that swaps the ids has to turn firstWon round
        // as well.
        battle->firstId = 9;
        battle->secondId = 77;
        Player::getInstance()->playerId = 9;
        // The scene must be running before show(), which hands it to changeState() and then looks
        // for the panel among its children.
        playback = BattleScene::layer();
        harness::runScene(playback);
    }
    // Each frame gets the same 32 by 32 rectangle. Frames of one sheet therefore overlap, which
    // does no harm because the tests tell them apart by name.
    static support::FrameSpec frame(const std::string& name) {
        support::FrameSpec f;
        f.name = name;
        f.rect = engine::Rect(0, 0, 32, 32);
        return f;
    }
    // Takes level, experience and experience needed, first as they were before the battle and then
    // as they are after it. The bar ratio is experience over the need: 50 of 100 gives 0.5.
    static S_BattleHeroInfo hero(int id, int levelBefore, int expBefore, int nextBefore, int levelAfter, int expAfter,
                                 int nextAfter) {
        S_BattleHeroInfo h;
        h.heroId = id;
        h.levelBefore = levelBefore, h.expBefore = expBefore, h.nextExpBefore = nextBefore;
        h.levelAfter = levelAfter, h.expAfter = expAfter, h.nextExpAfter = nextAfter;
        return h;
    }
    // Enters the result state and picks up the panel by its tag, 1004. The result is null if no
    // such panel appeared, so callers assert on it before touching the panel. An older panel still
    // attached would carry the same tag, which is why looping tests remove theirs after each case.
    BattleOverLayer* show() {
        Battle::getInstance()->changeState(kBattleStateResult, playback);
        panel = dynamic_cast<BattleOverLayer*>(playback->getChildByTag(1004));
        return panel.get();
    }
    // The reward slots carry tags 101 to 104 and sit under the victory node, so they can be looked
    // up only through that node and not from the panel itself.
    engine::Node* slot(int tag) { return panel->nodeVictory->getChildByTag(tag); }
    // The flying icons on the panel, by the animation each plays: an icon shows its animation's
    // frame ("silver.png" for "silver") once it starts; one still waiting for its delay is "waiting".
    std::vector<std::string> flies() {
        harness::stepDt(0.0);  // lets icons without a delay start, moving no time
        std::vector<std::string> names;
        for (engine::Node* n : panel->getChildren()) {
            auto* s = dynamic_cast<engine::Sprite*>(n);
            // Z order 99 is what separates the flying icons from other sprites on the panel. If
            // the panel's code changes that number, this list comes back empty.
            if (!s || n->getZOrder() != 99) continue;
            const std::string& frame = s->displayedFrameName();
            // Cuts the extension, turning "silver.png" into "silver". Names keep the order of the
            // panel's children, so the expected lists in the tests also check the order in which
            // the icons were added.
            names.push_back(frame.empty() ? "waiting" : frame.substr(0, frame.rfind('.')));
        }
        return names;
    }
    // Lists music and effects in the order they were requested, as bare file names. A looping call
    // gets " loop" appended, so comparing with "win.mp3" also proves that it plays once. The log
    // keeps growing until clearCalls(), hence tests clear it before show().
    std::vector<std::string> musicPlayed() {
        std::vector<std::string> out;
        for (const engine::AudioCall& c : engine::AudioPlayer::getInstance()->calls())
            if (c.call == "playBackgroundMusic" || c.call == "playEffect")
                out.push_back(c.path.substr(c.path.rfind('/') + 1) + (c.loop ? " loop" : ""));
        return out;
    }

    // The scene the panel is shown on. The leaving test replaces it after each button, so do not
    // keep a copy of this pointer across cases.
    BattleScene* playback = nullptr;
    // Set by show(). Tests that show several panels reset it to null between cases.
    engine::Ref<BattleOverLayer> panel;
};

TEST_F(ResultTest, VictoryShowsItsGradeMusicAndTutorial) {
    Battle::getInstance()->resultInfoReceived = true;
    BattleLBInfo::getInstance()->pictureIndex = 2;
    // Step 14 needs a row in the tutorial table as well as tutorialsOn; the hooks below then
    // record which step the panel asks for.
    writeTable("tutorial_c.xml", "tutorial", {el("Id", 14) + el("type", 1)});
    Player* player = Player::getInstance();
    player->tutorialsOn = 1;
    int step = 0;
    // A bare node stands in for the tutorial layer. The second hook writes the step number to a
    // local variable, which shows that the request came while the panel was being shown.
    Player::links().createTutorialLayer = [] { return engine::Node::create(); };
    Player::links().setTutorialId = [&](engine::Node*, int s) { step = s; };
    engine::AudioPlayer::getInstance()->clearCalls();
    ASSERT_NE(show(), nullptr);
    // Showing the panel uses up the flag, so a later result has to raise it again.
    EXPECT_FALSE(Battle::getInstance()->resultInfoReceived);
    EXPECT_TRUE(player::shown(panel->nodeVictory));
    EXPECT_FALSE(player::shown(panel->nodeFailure));
    EXPECT_EQ(dynamic_cast<engine::Sprite*>(panel->sprWinType)->displayedFrameName(), "pic-win3.png");
    EXPECT_EQ(musicPlayed(), (std::vector<std::string>{"win.mp3"}));
    EXPECT_EQ(step, 14);
    EXPECT_EQ(harness::director()->getTouchDispatcher()->priorityOf(panel.get()), 2);
    EXPECT_TRUE(engine::LogRecorder::messageBoxes().empty());
    // The hooks are shared beyond this test and one refers to the local step, so they are taken
    // out before that variable goes.
    Player::links().createTutorialLayer = nullptr;
    Player::links().setTutorialId = nullptr;
}

TEST_F(ResultTest, RewardItemsFillFourSlotsInIdOrder) {
    BattleLBInfo* info = BattleLBInfo::getInstance();
    // Pairs of item id and count, given out of order. The slots come out as 1, 2, 3, 4; item 5 is
    // known but finds all four taken, and a count of 0 for item 3 keeps its slot but hides the
    // number.
    info->items = {{5, 1}, {4, 2}, {999, 9}, {3, 0}, {2, 7}, {1, 3}};
    ASSERT_NE(show(), nullptr);
    struct Expect {
        int tag;
        const char* icon;
        const char* count;  // "" hidden
        bool frame;
        bool kind;
    };
    const Expect expected[] = {
        {101, "i1.png", "x3", false, false},
        {102, "i2.png", "x7", true, true},
        {103, "i3.png", "", true, true},
        {104, "i4.png", "x2", true, false},
    };
    for (const Expect& e : expected) {
        SCOPED_TRACE(e.tag);
        engine::Node* s = slot(e.tag);
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(player::shown(s));
        EXPECT_EQ(dynamic_cast<engine::Sprite*>(s->childAt(1))->displayedFrameName(), "");  // sheet "items" absent
        // Children of a slot are read by index: 1 is the icon, 2 the quality frame, 3 the count
        // and 4 the kind mark. Reordering the slot's children breaks these checks.
        EXPECT_EQ(player::shown(s->childAt(3)), *e.count != 0);
        if (*e.count) {
            EXPECT_EQ(player::shownText(s->childAt(3)), e.count);
        }
        EXPECT_EQ(player::shown(s->childAt(2)), e.frame);
        EXPECT_EQ(player::shown(s->childAt(4)), e.kind);
    }
    // Items 1, 3 and 4 have an action; 2's is "0.0"; 5 found no slot.
    EXPECT_EQ(flies(), (std::vector<std::string>{"legacy", "silver", "legacy"}));
}

TEST_F(ResultTest, FewerItemsHideTheRestAndReportAFullBagOnce) {
    BattleLBInfo* info = BattleLBInfo::getInstance();
    // Item 50 takes the first slot. Id 999 has no table row, and it is passed over without using
    // up a slot, so 102 stays hidden.
    info->items = {{50, 100}, {999, 1}};
    info->packageFull = true;
    ASSERT_NE(show(), nullptr);
    EXPECT_TRUE(player::shown(slot(101)));
    for (int tag : {102, 103, 104}) EXPECT_FALSE(player::shown(slot(tag))) << tag;
    EXPECT_TRUE(flies().empty());  // item 50 never flies itself
    ASSERT_NE(harness::byText(panel.get(), "背包空間不足，无法获取奖励"), nullptr);
    // The flag is cleared once the message is up; otherwise the next result would report the full
    // bag again.
    EXPECT_FALSE(info->packageFull);
}

TEST_F(ResultTest, HeroRowsAreCentredWithBarsAtTheRatioBefore) {
    BattleLBInfo* info = BattleLBInfo::getInstance();
    // Three edge cases for the bar: 50 of 100 gives 0.5, 120 of 100 is held at 0.9, and a need of
    // 0 gives an empty bar instead of a division by zero.
    info->heroResults = {{10002, hero(10002, 3, 50, 100, 3, 80, 100)},
                         {10007, hero(10007, 4, 120, 100, 4, 10, 100)},
                         {10017, hero(10017, 5, 10, 0, 5, 10, 0)}};
    ASSERT_NE(show(), nullptr);
    const auto& rows = panel->heroRows();
    ASSERT_EQ(rows.size(), 3u);
    // Rows are 100 wide, and the gap is what nine of them leave of the 960 width, shared by eight
    // gaps: 60 / 8 = 7.5. Three rows then start at (960 - 322.5) / 2 + 7.5 = 326.25, followed by
    // 433.75 and 541.25.
    const float w = 100.f, g = (960.f - 900.f) / 8.f;
    const float expectedBars[] = {0.5f, 0.9f, 0.f};
    const char* levels[] = {"3", "4", "5"};
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_FLOAT_EQ(rows[i]->getPosition().x, (960.f - 3 * (w + g)) / 2 + g + static_cast<float>(i) * (w + g));
        EXPECT_FLOAT_EQ(rows[i]->getPosition().y, 0.f);
        EXPECT_FLOAT_EQ(rows[i]->childAt(4)->getScaleX(), expectedBars[i]);
        EXPECT_EQ(player::shownText(rows[i]->childAt(6)), levels[i]);
    }
    // A row carries its hero's id as its tag.
    EXPECT_EQ(rows[1]->getTag(), 10007);
    EXPECT_TRUE(flies().empty());  // no item 50: no experience flies
}

TEST_F(ResultTest, NineRowsAtMost) {
    BattleLBInfo* info = BattleLBInfo::getInstance();
    // Eleven heroes are offered for nine places. The layer is counted too, so surplus rows must
    // not be created and merely left out of heroRows().
    for (int id = 1; id <= 11; ++id) info->heroResults[id] = hero(id, 1, 1, 2, 1, 1, 2);
    ASSERT_NE(show(), nullptr);
    EXPECT_EQ(panel->heroRows().size(), 9u);
    EXPECT_EQ(panel->layerHero->childrenCount(), 9u);
}

TEST_F(ResultTest, ExperienceFliesFillBarsAndLevelBadgesInOrder) {
    BattleLBInfo* info = BattleLBInfo::getInstance();
    // Item 50 is what sets off the experience flies, one for each hero row, although it has no fly
    // of its own.
    info->items = {{50, 300}};
    // A fly lands 1.2 s after it starts, so the rows begin at 1.2, 1.5 and 1.8 s. A level up first
    // fills the bar to the end at one full width per second, (1 - 0.2) = 0.8 s for row 0, then
    // takes 1.0 s to reach the new ratio: 30 / 200 = 0.15 for row 0, and 400 / 100 held at 0.9 for
    // row 2.
    info->heroResults = {{10002, hero(10002, 3, 20, 100, 4, 30, 200)},    // level up from 0.2: 0.8 s fill
                         {10007, hero(10007, 4, 60, 100, 4, 90, 100)},    // no level change: 0.5 s
                         {10017, hero(10017, 5, 50, 100, 6, 400, 100)}};  // level up from 0.5: 0.5 s; 0.9 after
    engine::AudioPlayer::getInstance()->clearCalls();
    ASSERT_NE(show(), nullptr);
    // One fly per row, started 0.3 s apart.
    EXPECT_EQ(flies(), (std::vector<std::string>{"exp", "waiting", "waiting"}));
    harness::stepDt(0.31);
    EXPECT_EQ(flies(), (std::vector<std::string>{"exp", "exp", "waiting"}));
    harness::stepDt(0.3);
    EXPECT_EQ(flies(), (std::vector<std::string>{"exp", "exp", "exp"}));
    const auto& rows = panel->heroRows();
    auto bar = [&](int i) { return rows[static_cast<size_t>(i)]->childAt(4)->getScaleX(); };
    auto level = [&](int i) { return player::shownText(rows[static_cast<size_t>(i)]->childAt(6)); };
    // Counts the level-up badges on a row by layout name; each match adds one. A badge is a child
    // of its row only while it rises, so 0 can mean not yet or no longer.
    auto badges = [&](int i) {
        int n = 0;
        for (engine::Node* c : rows[static_cast<size_t>(i)]->getChildren()) n += c->layoutName() == "font-lvup";
        return n;
    };
    harness::stepDt(0.58);  // 1.19 s in
    // Just before landing, nothing has moved: the bar still shows 20 / 100 and the level-up sound
    // has not played.
    EXPECT_FLOAT_EQ(bar(0), 0.2f);
    EXPECT_EQ(musicPlayed(), (std::vector<std::string>{"win.mp3"}));
    harness::stepDt(0.02);  // row 0's fly has landed at 1.2 s
    EXPECT_EQ(musicPlayed(), (std::vector<std::string>{"win.mp3", "levelUp.mp3"}));
    harness::stepDt(0.79);  // 0.8 s of filling
    EXPECT_NEAR(bar(0), 1.0f, 0.02f);
    // These two steps carry the clock from 2.00 to 2.02 s, past the end of row 0's fill. The badge
    // and the new level number appear only then, not when the fly lands.
    harness::stepDt(0.01);
    harness::stepDt(0.01);
    EXPECT_EQ(badges(0), 1);
    EXPECT_EQ(level(0), "4");
    // Row 1 landed at 1.5 s and moved to 0.9 in 0.5 s; no badge.
    harness::stepDt(0.5);
    EXPECT_NEAR(bar(1), 0.9f, 0.01f);
    EXPECT_EQ(badges(1), 0);
    EXPECT_EQ(level(1), "4");
    // Row 2 landed at 1.8 s, filled for 0.5 s, badge at about 2.3 s, then 1.0 s to 0.9.
    harness::stepDt(0.3);
    EXPECT_EQ(badges(2), 1);
    EXPECT_EQ(level(2), "6");
    // At 3.92 s both level-up rows have finished the second move, which ended at about 3.0 s for
    // row 0 and 3.3 s for row 2. The sound was heard twice, since row 1 kept its level.
    harness::stepDt(1.1);
    EXPECT_NEAR(bar(2), 0.9f, 0.01f);
    EXPECT_NEAR(bar(0), 0.15f, 0.01f);
    EXPECT_EQ(musicPlayed(), (std::vector<std::string>{"win.mp3", "levelUp.mp3", "levelUp.mp3"}));
    harness::stepDt(0.5);
    EXPECT_EQ(badges(0) + badges(2), 0);  // each rose for 1.4 s and went
}

TEST_F(ResultTest, TheChestDimsShowsAndATapTakesItAway) {
    BattleLBInfo::getInstance()->rewardIndex = 6;
    // The chest needs its own sheet and animation, written here before show() and not in SetUp(),
    // so that the next test can do without them.
    writeWritable("libao.plist", support::frameListXml("libao.png", {frame("libao_0000.png")}));
    writeWritable("libao.png", support::pngBytes(32, 32));
    writeWritable("libao.xml", support::descriptionXml({"libao.plist"}, {{"libao", 0.1f, "", "", {"libao_0000.png"}}}));
    ASSERT_NE(show(), nullptr);
    engine::Node* dim = panel->getChildByTag(BattleOverLayer::kTagDim);
    ASSERT_NE(dim, nullptr);
    // The dimming lies at z order 2 and node 89 at 4, so node 89 is drawn over it. Node 89 starts
    // with no width, so its presence alone does not mean it can be seen yet.
    EXPECT_EQ(dim->getOpacity(), 150);
    EXPECT_EQ(dim->getZOrder(), 2);
    ASSERT_NE(panel->getChildByTag(89), nullptr);
    EXPECT_EQ(panel->getChildByTag(89)->getZOrder(), 4);
    EXPECT_FLOAT_EQ(panel->getChildByTag(89)->getScaleX(), 0.f);
    harness::stepDt(0.5);
    // Nodes 86 and 87 turn in opposite directions, 90 degrees in half a second. The half degree of
    // tolerance allows for how the time is stepped.
    EXPECT_NEAR(panel->getChildByTag(87)->getRotation(), 90.f, 0.5f);
    EXPECT_NEAR(panel->getChildByTag(86)->getRotation(), -90.f, 0.5f);
    ASSERT_NE(panel->gift(), nullptr);
    // One tap on the gift clears the whole display, dimming included, and gift() turns null.
    // Anything still holding the old gift pointer must not use it afterwards.
    EXPECT_TRUE(player::touch(panel->gift()));
    EXPECT_EQ(panel->gift(), nullptr);
    for (int tag : {86, 87, 88, 89}) EXPECT_EQ(panel->getChildByTag(tag), nullptr) << tag;
}

TEST_F(ResultTest, WithoutTheChestAnimationOnlyTheDimmingShows) {
    // Index 0 still asks for a reward, so the dimming comes up. With no libao files written, the
    // nodes that depend on the animation are left out and gift() stays null.
    BattleLBInfo::getInstance()->rewardIndex = 0;
    ASSERT_NE(show(), nullptr);
    EXPECT_NE(panel->getChildByTag(88), nullptr);
    for (int tag : {86, 87, 89}) EXPECT_EQ(panel->getChildByTag(tag), nullptr) << tag;
    EXPECT_EQ(panel->gift(), nullptr);
}

// Spoils take the reward slots in the order silver, exploit, book piece, item. When one cannot be
// placed the filling ends there: the slots stay hidden and the tip is not raised, but flies
// already added remain.
TEST_F(ResultTest, SpoilsFillSlotsFromTheFirstAndStopAtAMissingOne) {
    struct Case {
        const char* name;
        S_AgainstRes res;
        std::vector<int> shown;
        std::vector<std::string> flies;
        bool tip;
    };
    // In the first case 500 silver, 30 exploit and 2 pieces of book 3 take slots 101 to 103, and
    // building 7 is named in the tip. In the third, silver has already flown when book 99 is not
    // found. In the last, silver, exploit and piece use three slots and the item would be the
    // fourth.
    const Case cases[] = {
        {"silver, exploit, piece", {7, 3, 2, 500, 30, 0, 0}, {101, 102, 103}, {"silver", "legacy"}, true},
        {"item only", {0, 0, 0, 0, 0, 4, 2}, {101}, {"legacy"}, false},
        {"unknown book ends it", {7, 99, 1, 500, 0, 0, 0}, {}, {"silver"}, false},
        {"the item in the last slot has no fly target", {7, 3, 1, 5, 6, 4, 1}, {}, {"silver", "legacy"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case left the battle in the result state, and show() needs a change into
        // it.
        Battle::getInstance()->state = kBattleStateFight;
        BattleLBInfo* info = BattleLBInfo::getInstance();
        info->reset();
        // Kind 1 makes the panel read againstRes instead of the item list.
        info->resultKind = 1;
        info->againstRes = c.res;
        ASSERT_NE(show(), nullptr);
        std::vector<int> shown;
        for (int tag = 101; tag <= 104; ++tag)
            if (player::shown(slot(tag))) shown.push_back(tag);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(flies(), c.flies);
        // The tip is searched for in the whole running scene, since it is not tied to the panel.
        const bool tip = harness::byText(harness::runningScene(), "您成功占领了该玩家的 民居") != nullptr;
        EXPECT_EQ(tip, c.tip);
        // Gives the first case's tip time to go. The next case searches the same scene and expects
        // none.
        harness::advance(3.0);
        panel->removeFromParent();
        panel = nullptr;
    }
}

TEST_F(ResultTest, DefeatOffersShortcutsRoundTheCentre) {
    struct Case {
        const char* name;
        bool formation;
        std::vector<int> buildings;
        std::vector<std::string> offered;
    };
    // Buildings 1 and 5 offer nothing, 18 offers the forge and 20 research; opened function 10
    // offers the formation. The last case lists building 17 twice to show that a repeated building
    // does not add a second shortcut.
    const Case cases[] = {
        {"none", false, {1, 5}, {}},
        {"two", false, {20, 1, 18}, {"nodeResearch", "nodeForge"}},
        {"formation and three", true, {17, 19, 18, 17}, {"nodeFormation", "nodeTrain", "nodeSkill", "nodeForge"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Battle* battle = Battle::getInstance();
        battle->state = kBattleStateFight;
        battle->firstWon = 0;
        Player* player = Player::getInstance();
        player->openedFunctions.clear();
        if (c.formation) player->appendOpenFunc(10);
        BuildingListInfo::getInstance()->buildings.clear();
        for (int id : c.buildings) {
            S_BuildingInfo b;
            b.buildId = id;
            BuildingListInfo::getInstance()->buildings.push_back(b);
        }
        engine::AudioPlayer::getInstance()->clearCalls();
        ASSERT_NE(show(), nullptr);
        EXPECT_FALSE(player::shown(panel->nodeVictory));
        EXPECT_TRUE(player::shown(panel->nodeFailure));
        EXPECT_EQ(musicPlayed(), (std::vector<std::string>{"lose.mp3"}));
        std::vector<std::pair<float, std::string>> shown;
        for (engine::Node* n : {panel->nodeFormation, panel->nodeTrain, panel->nodeResearch, panel->nodeForge, panel->nodeSkill})
            if (player::shown(n)) shown.push_back({n->getPosition().x, n->layoutName()});
        // Sorting by x gives the order from left to right, whatever order the nodes were collected
        // in.
        std::sort(shown.begin(), shown.end());
        std::vector<std::string> names;
        for (size_t i = 0; i < shown.size(); ++i) {
            names.push_back(shown[i].second);
            // Shortcuts stand 150 apart and centred on 480: two are at 405 and 555, four at 255,
            // 405, 555 and 705. The row closes up, so a hidden shortcut leaves no gap.
            EXPECT_FLOAT_EQ(shown[i].first, 480.f + (static_cast<float>(i) - (static_cast<float>(shown.size()) - 1) / 2) * 150.f);
        }
        EXPECT_EQ(names, c.offered);
        panel->removeFromParent();
        panel = nullptr;
    }
}

TEST_F(ResultTest, DefeatPowersFollowTheSideOfThePlayer) {
    struct Case {
        int firstId, secondId;
        const char* own;
        const char* enemy;
    };
    // Strength 1200 belongs to the first side and 3400 to the second. The player's id on the
    // second side swaps the two labels; when both sides carry it, the first side counts as the
    // player's own.
    const Case cases[] = {{9, 77, "1200", "3400"}, {77, 9, "3400", "1200"}, {9, 9, "1200", "3400"}};
    Player::getInstance()->playerId = 9;
    for (const Case& c : cases) {
        Battle* battle = Battle::getInstance();
        battle->state = kBattleStateFight;
        battle->firstId = c.firstId;
        battle->secondId = c.secondId;
        battle->firstWon = c.secondId == 9 ? 1 : 0;  // a defeat either way
        BattleLBInfo* info = BattleLBInfo::getInstance();
        info->firstStrength = 1200;
        info->secondStrength = 3400;
        info->pictureIndex = 1;
        ASSERT_NE(show(), nullptr);
        EXPECT_EQ(player::shownText(panel->ttfOwnStrength), c.own);
        EXPECT_EQ(player::shownText(panel->ttfEnemyStrength), c.enemy);
        EXPECT_TRUE(dynamic_cast<LabelEffects*>(panel->ttfOwnStrength)->getBorder());
        EXPECT_EQ(dynamic_cast<engine::Sprite*>(panel->sprFailure)->displayedFrameName(), "pic-lose2.png");
        panel->removeFromParent();
        panel = nullptr;
    }
}

TEST_F(ResultTest, ReplayClearsTheActorsAndFightsAgain) {
    // Own side nodes are put in place so the test controls the seats: nine on each side, tagged 1
    // to 9 and 11 to 19, as if a fight had just been played.
    playback->nodeHero = engine::Node::create();
    playback->nodeEnemy = engine::Node::create();
    playback->addChild(playback->nodeHero);
    playback->addChild(playback->nodeEnemy);
    for (int i = 0; i < 9; ++i) {
        playback->nodeHero->addChild(engine::Node::create(), 0, i + 1);
        playback->nodeEnemy->addChild(engine::Node::create(), 0, i + 11);
    }
    // The tags probe the edges of the two ranges a replay clears, 20 to 28 and 50 to 58. Nodes 29
    // and 59 lie just past them and have to survive.
    for (int tag : {20, 24, 28, 29, 50, 58, 59}) playback->addChild(engine::Node::create(), 0, tag);
    Battle::getInstance()->storyAfter = 4;
    ASSERT_NE(show(), nullptr);
    ASSERT_TRUE(player::touch(player::button("onReplay")));  // the fight is checked as it starts again
    for (int tag : {20, 24, 28, 50, 58}) EXPECT_EQ(playback->getChildByTag(tag), nullptr) << tag;
    EXPECT_NE(playback->getChildByTag(29), nullptr);
    EXPECT_NE(playback->getChildByTag(59), nullptr);
    // Every seat lost its marker (tags 1 to 19 before); the fresh display may mark again the seat
    // of a side's one fighter with its record index 0.
    for (engine::Node* side : {playback->nodeHero, playback->nodeEnemy}) {
        int marked = 0;
        for (engine::Node* seat : side->getChildren()) {
            EXPECT_TRUE(seat->getTag() == -1 || seat->getTag() == 0) << seat->getTag();
            marked += seat->getTag() == 0;
        }
        EXPECT_LE(marked, 1);
    }
    Battle* battle = Battle::getInstance();
    // The replay flag is raised, the pending story is dropped (4 becomes -1), the battle is back
    // in the fight state, the panel is gone and the display has run once.
    EXPECT_TRUE(battle->replay);
    EXPECT_EQ(battle->storyAfter, -1);
    EXPECT_EQ(battle->state, kBattleStateFight);
    EXPECT_EQ(playback->getChildByTag(1004), nullptr);
    EXPECT_EQ(playback->displayCount, 1);
}

TEST_F(ResultTest, LeavingButtons) {
    // Each button touched on the result as the battle's end shows it: a victory's close, or a
    // defeat's close and its shortcuts (every shortcut offered: formation open, the four buildings
    // built).
    struct Case {
        const char* name;
        const char* selector;
        bool won;
        int type;
        E_BattleState state;
        int jump;
        int workTab;
        int typeAfter;
    };
    // The close buttons end in the close state and leave the jump at -1; the shortcuts end in the
    // leave state with a target. The four building shortcuts also set the jump flag to 1, while
    // the formation leaves it 0. Only onClose2 after the underground city changes the battle type,
    // to replay.
    const Case cases[] = {
        {"close", "onClose", true, kBattleTypeUgCity, kBattleStateClose, -1, 0, kBattleTypeUgCity},
        {"close2 after the underground city", "onClose2", false, kBattleTypeUgCity, kBattleStateClose, -1, 0,
         kBattleTypeReplay},
        {"close2 after a campaign", "onClose2", false, kBattleTypeCampaign, kBattleStateClose, -1, 0, kBattleTypeCampaign},
        {"skill", "onSkill", false, 1, kBattleStateLeave, 109, 1, 1},
        {"forge", "onForge", false, 1, kBattleStateLeave, 117, 1, 1},
        {"research", "onResearch", false, 1, kBattleStateLeave, 120, 1, 1},
        {"training", "onTraining", false, 1, kBattleStateLeave, 119, 1, 1},
        {"formation", "onFormation", false, 1, kBattleStateLeave, 77777, 0, 1},
    };
    // The shortcuts must be on offer before they can be touched, so the formation function and all
    // four buildings are granted once for the whole loop.
    Player::getInstance()->appendOpenFunc(10);
    for (int id : {17, 18, 19, 20}) {
        S_BuildingInfo b;
        b.buildId = id;
        BuildingListInfo::getInstance()->buildings.push_back(b);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Battle* battle = Battle::getInstance();
        battle->state = kBattleStateFight;
        battle->battleType = c.type;
        battle->firstWon = c.won ? 1 : 0;
        // Reset for each case, or a target set by the previous button could pass for this one's.
        Player::getInstance()->jumpTarget = -1;
        Player::getInstance()->jumpFlag = 0;
        // One item is put in so that the later check shows the button emptied the list, and not
        // that it was empty from the start.
        BattleLBInfo::getInstance()->items = {{1, 1}};
        ASSERT_NE(show(), nullptr);
        ASSERT_TRUE(player::touch(player::button(c.selector)));
        EXPECT_EQ(battle->state, c.state);
        EXPECT_EQ(battle->battleType, c.typeAfter);
        EXPECT_EQ(Player::getInstance()->jumpTarget, c.jump);
        EXPECT_EQ(Player::getInstance()->jumpFlag, c.workTab);
        EXPECT_TRUE(BattleLBInfo::getInstance()->items.empty());
        harness::stepDt(0.0);
        // The button has ended the old scene's part, so the next case gets a new scene for show()
        // to work on.
        playback = BattleScene::layer();
        harness::runScene(playback);
        panel = nullptr;
    }
}

TEST_F(ResultTest, TheSnapshotHoldsEveryOwnedHero) {
    Player* player = Player::getInstance();
    player->clearWarriorMap();
    for (int id : {10002, 10007}) {
        auto w = std::make_unique<Warrior>();
        w->init();
        w->data.heroId = id;
        w->data.level = id == 10002 ? 3 : 8;
        w->data.exp = 40;
        w->data.nextExp = 100;
        player->insertWarrior(std::move(w));
    }
    // A stale entry for hero 1, whom the player does not own. The size of 2 below shows that the
    // snapshot is rebuilt and not merely added to.
    BattleLBInfo::getInstance()->heroSnapshot[1] = {1, 1, 1};
    BattleOverLayer::getInfoHeros();
    const auto& snapshot = BattleLBInfo::getInstance()->heroSnapshot;
    ASSERT_EQ(snapshot.size(), 2u);
    // The three values are level, experience and experience needed, in that order.
    EXPECT_EQ(snapshot.at(10007), (std::array<int32_t, 3>{8, 40, 100}));
    // The player is shared between tests, so the heroes added here are taken out again.
    player->clearWarriorMap();
}

TEST_F(ResultTest, AMissingRowLayoutIsReportedAndSkipped) {
    // The layout is cut off inside an open element, so it cannot be parsed. The panel must still
    // come up, without the row and with the failure reported in a message box.
    writeWritable("option-heroexp.ccbi", "<layout version=\"1\"><broken>");
    BattleLBInfo::getInstance()->heroResults = {{10002, hero(10002, 1, 1, 2, 1, 1, 2)}};
    ASSERT_NE(show(), nullptr);
    EXPECT_TRUE(panel->heroRows().empty());
    ASSERT_FALSE(engine::LogRecorder::messageBoxes().empty());
    EXPECT_EQ(engine::LogRecorder::messageBoxes()[0].title, "Assert error");
}

}  // namespace
