// The player-state model: package and gem bag, heroes, game states, tutorial progress and its
// repair, reset, game entry and the return to the login screen.

#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>

#include "Common/UnlockInfo.h"
#include "ModelsTestSupport.h"
#include "Network/AppClient.h"
#include "Network/AppConnect.h"
#include "Network/AppServer.h"
#include "Network/ClientConnect.h"
#include "Network/MessageFrame.h"
#include "Network/PacketManager.h"
#include "Protocol/Session/SessionMessages.h"
#include "Protocol/Warrior/WarriorMessages.h"
#include "System/Adventure/Adventure.h"
#include "System/Battle/Battle.h"
#include "System/Campaign/Campaign.h"
#include "System/Chat/Chat.h"
#include "System/Hometown/HometownModels.h"
#include "System/Mail/Email.h"
#include "System/Player/Player.h"
#include "System/Player/User.h"
#include "engine/AudioPlayer.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "support/EngineHarness.h"
#include "support/RunUntil.h"

namespace {

using namespace std::chrono_literals;

// SetUp() writes one table row for each of these steps, and onlyDue() marks the same list done, so
// the table and the helpers agree on which steps exist. A step left out here, such as 4, is no row
// of the table and makes needTutorial() return 0 while tutorials are on.
const int kTutorialSteps[] = {5,   6,   7,   15,  16,  17,  18,  21,  22,  27,  28,  29,  33,  34,  35,  38,  39,
                              40,  41,  103, 106, 220, 221, 240, 241, 260, 262, 263, 264, 266, 269, 270, 272, 281,
                              282, 440, 461, 462, 463, 999};

// Fixture around the Player singleton. The object lives on from test to test, so state is brought
// back to a known start both before and after each test body, and the links to the rest of the
// game are replaced instead of being added to.
class PlayerTest : public ConfigTest {
protected:
    // The order matters: the base set-up provides the place writeTable() writes to, and the
    // tutorial table has to exist before player->init() runs. The log recorder is cleared last, so
    // message boxes or log lines from the set-up itself can't count in a test that expects none.
    void SetUp() override {
        ConfigTest::SetUp();
        harness::resetEngine();
        std::vector<std::string> rows;
        for (int step : kTutorialSteps) rows.push_back(el("Id", step) + el("type", 1));
        writeTable("tutorial_c.xml", "tutorial", rows);
        // Starts from a default-constructed set of links; a test then installs the callbacks it
        // wants to observe.
        Player::links() = S_PlayerLinks{};
        player = Player::getInstance();
        ASSERT_NE(player, nullptr);
        // Both calls are needed: reset() keeps the gem bag and init() empties it. Since reset()
        // copies the current state into the previous one, running it here after the one in
        // TearDown() leaves both at kGameStateNone, which GameStateKeepsThePreviousOne relies on.
        player->reset();
        ASSERT_TRUE(player->init());
        UnlockInfo::getInstance()->resetData();
        engine::LogRecorder::clear();
    }
    void TearDown() override {
        // The links go first because tests install lambdas that capture locals of the test body by
        // reference. Those locals are gone by now, so a link called from reset() or init() would
        // read dead stack memory.
        Player::links() = S_PlayerLinks{};
        player->reset();
        player->init();
        harness::resetEngine();
        engine::AudioPlayer::destroyInstance();
        ConfigTest::TearDown();
    }
    // Marks every given step done.
    void done(std::initializer_list<int> steps) {
        // appendTutorial() records a step at state 1, after which needTutorial() answers -1 for
        // it.
        for (int s : steps) player->appendTutorial(s);
    }
    // Every tutorial step done except the given ones.
    void onlyDue(std::initializer_list<int> due) {
        // The steps are first recorded as done because removeTutorial() ignores a step that has no
        // record. A due step therefore ends up recorded at state 0 and not absent: onlyDue({18,
        // 5}) leaves 18 and 5 at 0 and the rest of the list at 1.
        for (int s : kTutorialSteps) player->appendTutorial(s);
        for (int s : due) player->removeTutorial(s);
    }
    // Takes the id first, while the Item constructor takes the slot first. The caller gets a raw
    // pointer and hands ownership to pushItem(), which destroys the item itself when it doesn't
    // keep it.
    static Item* item(int id, int count, int slot) { return new Item(slot, id, count, 0); }

    // Points at the singleton and is not owned, so the fixture never deletes it.
    Player* player = nullptr;
};

// ---- package

TEST_F(PlayerTest, PackageRules) {
    // With a capacity of 10 the valid slots are 0 to 9, which is why 10 and -1 serve as the
    // out-of-range slots below.
    EXPECT_EQ(player->packageCapacity, 10);
    player->pushItem(item(1001, 3, 0), 0);
    player->pushItem(item(1002, 1, 4), 4);
    // Filled slots are counted here, not pieces: three of 1001 and one of 1002 give 2.
    EXPECT_EQ(player->currPackageCapacity(), 2);

    // Same id in the slot: the held item stays and only takes the new count.
    ItemBase* held = player->getItemAtIndex(0);
    // The pointer in the slot has to survive a count update, so code that holds on to an item
    // keeps seeing the current count.
    player->pushItem(item(1001, 8, 0), 0);
    EXPECT_EQ(player->getItemAtIndex(0), held);
    EXPECT_EQ(held->count, 8);

    // A different id replaces it.
    player->pushItem(item(1003, 2, 0), 0);
    // The slot is looked up again instead of going through held, because the replacement has taken
    // that item out of the bag.
    ASSERT_NE(player->getItemAtIndex(0), nullptr);
    EXPECT_EQ(player->getItemAtIndex(0)->itemId, 1003);

    // Outside the slots: ignored (and the offered item destroyed, which ASan checks).
    player->pushItem(item(1004, 1, 10), 10);
    player->pushItem(item(1004, 1, -1), -1);
    // The cast gives the null pointer the item type pushItem() expects. A null item is ignored
    // even for a valid slot, so slot 2 stays empty and the number of filled slots remains 2.
    player->pushItem(static_cast<ItemBase*>(nullptr), 2);
    EXPECT_EQ(player->currPackageCapacity(), 2);
    EXPECT_EQ(player->getItemAtIndex(10), nullptr);

    // Counts over several slots; first item by fill order.
    player->pushItem(item(1002, 5, 7), 7);
    player->pushItem(item(1002, 2, 1), 1);
    // Adds slot 4 with 1, slot 7 with 5 and slot 1 with 2, which makes 8. An id that isn't in the
    // bag counts 0.
    EXPECT_EQ(player->getItemCountWithId(1002), 8);
    EXPECT_EQ(player->getItemCountWithId(4040), 0);
    // Slot 1 has the lowest index but was filled last, so a search by slot number would fail here.
    // Slot 4 was filled first and wins; once it is popped, slot 7 comes next.
    EXPECT_EQ(player->getItemWithId(1002), player->getItemAtIndex(4));
    EXPECT_EQ(player->getItemWithId(4040), nullptr);

    // The return value tells only whether the slot number is in range: 0 for slots 0 to 9, filled
    // or empty, and -1 outside.
    EXPECT_EQ(player->popItem(4), 0);
    EXPECT_EQ(player->getItemWithId(1002), player->getItemAtIndex(7));
    EXPECT_EQ(player->popItem(10), -1);
    EXPECT_EQ(player->popItem(-1), -1);
    EXPECT_EQ(player->popItem(5), 0);  // an empty slot in range
    // Slots 0, 1 and 7 are still filled; the failed pops and the pop of an empty slot took nothing
    // away.
    EXPECT_EQ(player->currPackageCapacity(), 3);
    player->clearPackage();
    EXPECT_EQ(player->currPackageCapacity(), 0);
}

// Both tables are written before the items are built, so the lookups have a row for the equipment
// and one for the plain item. The result is keyed by package slot, hence the 2, and a filled slot
// holding a plain item gives null when asked for as equipment.
TEST_F(PlayerTest, EquipmentsOfThePackage) {
    writeTable("equiment_c.xml", "equiment", {el("id", 200100) + el("position", 3) + el("quality", 2)});
    writeTable("prop_c.xml", "prop", {el("id", 1001) + el("type", 2)});
    player->pushItem(item(1001, 1, 0), 0);
    player->pushItem(new Equipment(2, 200100, 1, 0, 0, {}), 2);
    const Player::ItemMap equipments = player->getEquipments();
    ASSERT_EQ(equipments.size(), 1u);
    EXPECT_EQ(equipments.begin()->first, 2);
    EXPECT_NE(player->getEquipmentAtIndex(2), nullptr);
    EXPECT_EQ(player->getEquipmentAtIndex(0), nullptr);
}

// The loop offers gems for slots 0 to 11. Slots 10 and 11 lie beyond the capacity of 10, so ten
// gems remain.
TEST_F(PlayerTest, GemBagIsBoundedByThePackageCapacity) {
    for (int slot = 0; slot < 12; ++slot) player->pushGemItem(GemItem::create(500100 + slot, 1), slot);
    EXPECT_EQ(player->gemBagSize(), 10u);
    EXPECT_EQ(player->getGemItemAtIndex(10), nullptr);
    GemItem* held = player->getGemItemAtIndex(3);
    // As in the package, the same id keeps the held gem and updates its count, while another id
    // takes over the slot.
    player->pushGemItem(GemItem::create(500103, 9), 3);
    EXPECT_EQ(player->getGemItemAtIndex(3), held);
    EXPECT_EQ(held->count, 9);
    player->pushGemItem(GemItem::create(500999, 2), 3);
    EXPECT_EQ(player->getGemItemAtIndex(3)->id, 500999);
    // Even with more entries counted by the reply, the capacity bounds the slots.
    player->gemCount = 90;
    player->pushGemItem(GemItem::create(500200, 1), 50);
    EXPECT_EQ(player->getGemItemAtIndex(50), nullptr);
    // Follows the return rule of popItem(): -1 outside the slots, 0 inside.
    EXPECT_EQ(player->popGemItem(10), -1);
    EXPECT_EQ(player->popGemItem(3), 0);
    EXPECT_EQ(player->getGemItemAtIndex(3), nullptr);
    player->clearGemPack();
    EXPECT_EQ(player->gemBagSize(), 0u);
}

// The bag shares its gems with the engine's release pool: it holds one reference per kept gem and gives
// it back exactly once, whichever way the slot is emptied. `watch` keeps the gem alive so the counts
// can be read; a bag that frees the gem itself or never retains it shows up under AddressSanitizer.
TEST_F(PlayerTest, GemBagHoldsOneReferencePerKeptGem) {
    // One way of emptying slot 2, with the name that SCOPED_TRACE adds to a failure message.
    struct Case {
        const char* name;
        std::function<void(Player*)> empty;
    };
    // The ASSERT_TRUE in the last lambda leaves just that lambda when it fails; the loop below
    // still goes on to its own checks.
    const Case cases[] = {
        {"pop", [](Player* p) { EXPECT_EQ(p->popGemItem(2), 0); }},
        {"clear", [](Player* p) { p->clearGemPack(); }},
        {"replaced by another gem", [](Player* p) { p->pushGemItem(GemItem::create(500777, 1), 2); }},
        {"init", [](Player* p) { ASSERT_TRUE(p->init()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Ref<GemItem> watch = GemItem::create(500100, 3);
        EXPECT_EQ(watch->refCount(), 2);  // the pool's and ours
        player->pushGemItem(watch, 2);
        EXPECT_EQ(watch->refCount(), 3);
        // Takes away the pool's reference, so the count drops from 3 to 2: the bag's and the one
        // held by watch.
        engine::AutoreleasePool::drainAll();
        ASSERT_EQ(player->getGemItemAtIndex(2), watch.get());
        EXPECT_EQ(watch->refCount(), 2);
        // The same gem id only takes the count over; the newcomer stays the caller's.
        engine::Ref<GemItem> sameId = GemItem::create(500100, 8);
        // The bag takes no reference on sameId, so its count stays at the pool's and the local
        // one. Retaining it here would leak a gem that no slot points to.
        player->pushGemItem(sameId, 2);
        EXPECT_EQ(sameId->refCount(), 2);
        EXPECT_EQ(watch->count, 8);
        // Whichever way the slot was emptied, the bag's reference is gone and watch holds the last
        // one. A count of 2 would mean a leak; a second release would free the gem while watch
        // still points at it.
        c.empty(player);
        EXPECT_EQ(watch->refCount(), 1);
        // Compared with watch instead of null because in the replacement case the slot now holds
        // gem 500777.
        EXPECT_NE(player->getGemItemAtIndex(2), watch.get());
        // Drops the replacement gem, if there is one, and drains the pool so that the next case
        // starts with an empty bag and an empty pool.
        player->clearGemPack();
        engine::AutoreleasePool::drainAll();
    }
}

// The ordinary flow of the gem-bag reply: new autoreleased gems into the bag, read after the frame's
// pool drain, then the bag emptied and the pool drained again. Every gem is freed once, by whoever
// drops the last reference.
TEST_F(PlayerTest, GemBagOutlivesThePoolAndFreesOnClear) {
    // The gems get no reference from the test itself, so after the drain below the bag's reference
    // alone keeps them alive.
    for (int slot = 0; slot < 5; ++slot) player->pushGemItem(GemItem::create(500100 + slot, slot + 1), slot);
    engine::AutoreleasePool::drainAll();
    for (int slot = 0; slot < 5; ++slot) {
        GemItem* gem = player->getGemItemAtIndex(slot);
        ASSERT_NE(gem, nullptr);
        EXPECT_EQ(gem->id, 500100 + slot);
        EXPECT_EQ(gem->count, slot + 1);
        // The single reference is the bag's. Had the bag not retained the gem, the drain would
        // have freed it and this would read freed memory.
        EXPECT_EQ(gem->refCount(), 1);
    }
    EXPECT_EQ(player->popGemItem(0), 0);
    EXPECT_EQ(player->popGemItem(0), 0);  // an empty slot in range: nothing to release
    player->clearGemPack();
    engine::AutoreleasePool::drainAll();
    EXPECT_EQ(player->gemBagSize(), 0u);
    // A gem pushed and cleared within one frame is freed by the pool's drain, not twice.
    player->pushGemItem(GemItem::create(500100, 1), 0);
    player->clearGemPack();
    // Clearing the bag gives back the bag's reference only. The gem is still registered with the
    // pool, whose reference keeps it alive until the drain.
    EXPECT_EQ(engine::AutoreleasePool::pending(), 1u);
    engine::AutoreleasePool::drainAll();
    EXPECT_EQ(engine::AutoreleasePool::pending(), 0u);
}

// ---- heroes

TEST_F(PlayerTest, HeroesByIdAndIndex) {
    // Inserted out of order on purpose: by index the heroes come in ascending id, so index 0 is
    // 10002, 1 is 10005 and 2 is 10007.
    for (int id : {10007, 10002, 10005}) {
        auto w = std::make_unique<Warrior>();
        w->init();
        w->data.heroId = id;
        player->insertWarrior(std::move(w));
    }
    EXPECT_EQ(player->getWarriorMapSize(), 3);
    EXPECT_EQ(player->getCurrWarriorWithIndex(0)->data.heroId, 10002);
    // The lookups have a side effect: a hero found by index or by id becomes the current one. A
    // failed lookup returns null and leaves currentHeroId as it was, as the checks for index 3 and
    // id 1 show.
    EXPECT_EQ(player->currentHeroId, 10002);
    EXPECT_EQ(player->getCurrWarriorWithIndex(2)->data.heroId, 10007);
    EXPECT_EQ(player->getCurrWarriorWithIndex(3), nullptr);  // index == count
    EXPECT_EQ(player->currentHeroId, 10007);
    EXPECT_EQ(player->getCurrWarriorWithID(10005)->data.heroId, 10005);
    EXPECT_EQ(player->currentHeroId, 10005);
    EXPECT_EQ(player->getCurrWarriorWithID(1), nullptr);
    EXPECT_EQ(player->currentHeroId, 10005);
    auto replacement = std::make_unique<Warrior>();
    replacement->data.heroId = 10005;
    replacement->data.level = 9;
    // A hero with an id already present replaces the old entry instead of adding one. The delete
    // below confirms it: of three heroes, exactly two remain.
    player->insertWarrior(std::move(replacement));
    EXPECT_EQ(player->getCurrWarriorWithID(10005)->data.level, 9);
    player->deleteWarrior(10005);
    EXPECT_EQ(player->getAllWarrior().size(), 2u);
    player->clearWarriorMap();
    EXPECT_EQ(player->getWarriorMapSize(), 0);
}

// ---- game states

TEST_F(PlayerTest, GameStateKeepsThePreviousOne) {
    // The current state moves into previousGameState on each change. The fixture has left both at
    // kGameStateNone, so the first change still shows none as the previous state.
    player->setGameState(kGameStateLogo);
    EXPECT_EQ(player->previousGameState, kGameStateNone);
    player->setGameState(kGameStateLogin);
    EXPECT_EQ(player->previousGameState, kGameStateLogo);
    player->setGameState(kGameStateHometown);
    EXPECT_EQ(player->previousGameState, kGameStateLogin);
    player->reset();  // previous := current, current := none
    EXPECT_EQ(player->previousGameState, kGameStateHometown);
    EXPECT_EQ(player->gameState, kGameStateNone);
    player->setGameState(kGameStateLogin);  // first set after reset leaves previous alone
    EXPECT_EQ(player->previousGameState, kGameStateHometown);
    EXPECT_EQ(player->gameState, kGameStateLogin);
}

// ---- tutorial and functions

TEST_F(PlayerTest, NeedTutorial) {
    // Three answers are told apart: 1 for a due step, 0 for a step without a table row, and -1 for
    // a step that must not be shown because it is done, its function is closed or tutorials are
    // off.
    EXPECT_EQ(player->needTutorial(5), 1);
    EXPECT_EQ(player->needTutorial(4), 0);  // not a row of the table
    player->appendTutorial(5);
    EXPECT_EQ(player->needTutorial(5), -1);
    EXPECT_EQ(player->lastTutorialStep, 5);
    EXPECT_EQ(player->needTutorial(220), -1);  // function 6 closed
    EXPECT_EQ(player->needTutorial(241), -1);  // function 7 closed
    player->appendOpenFunc(6);
    // Steps 220 and 221 both hang on function 6, so opening it makes both due at once.
    EXPECT_EQ(player->needTutorial(220), 1);
    EXPECT_EQ(player->needTutorial(221), 1);
    player->tutorialsOn = 0;
    EXPECT_EQ(player->needTutorial(220), -1);
    // Step 4 gave 0 above and gives -1 now, so the tutorial switch is tested before the table is
    // consulted.
    EXPECT_EQ(player->needTutorial(4), -1);
}

TEST_F(PlayerTest, RemoveTutorialAndFunctions) {
    player->appendTutorial(999);
    player->tutorialsOn = 0;
    // A recorded step isn't erased but set to state 0, and the removal turns tutorials back on.
    // The switch is put to 0 just before so that the change is visible.
    player->removeTutorial(999);
    EXPECT_EQ(player->tutorialsOn, 1);
    EXPECT_EQ(player->tutorialSteps().at(999), 0);
    player->removeTutorial(17);  // not recorded: left alone
    EXPECT_EQ(player->tutorialSteps().count(17), 0u);
    player->appendTutorial(18);
    player->tutorialsOn = 0;
    // The argument -1 drops the whole record, unlike a single step, which stays in the map at
    // state 0.
    player->removeTutorial(-1);
    EXPECT_TRUE(player->tutorialSteps().empty());
    EXPECT_EQ(player->tutorialsOn, 1);

    // Function -1 counts as open without ever having been appended. Passed to removeOpenFunc()
    // further down, the same value closes function 4 without naming it.
    EXPECT_TRUE(player->isFuncOpened(-1));
    EXPECT_FALSE(player->isFuncOpened(3));
    player->appendOpenFunc(3);
    player->appendOpenFunc(4);
    EXPECT_TRUE(player->isFuncOpened(3));
    player->removeOpenFunc(3);
    EXPECT_FALSE(player->isFuncOpened(3));
    player->removeOpenFunc(-1);
    EXPECT_FALSE(player->isFuncOpened(4));
}

// Returns -1 for a step without a record, which keeps it apart from 0 (reopened) and 1 (done). It
// uses find() so that asking about a step can't create an entry.
int stateOf(Player* p, int step) {
    auto it = p->tutorialSteps().find(static_cast<int16_t>(step));
    return it == p->tutorialSteps().end() ? -1 : it->second;
}

// Each case marks the whole step list done, sets its due steps back to 0 and lets
// detectionTutorial() repair the result. The listed steps must then be at 0. Other steps that get
// reopened go unnoticed, whereas the notices are compared as a complete list.
TEST_F(PlayerTest, DetectionTutorialRepairs) {
    struct Case {
        const char* name;
        std::vector<int> due;      // every other step done
        std::vector<int> reopened; // steps expected at state 0 afterwards
        // The sign lets one list hold both kinds in order: hero 10020 is stored as 10020 and
        // building 18 as -18. The row for 463 expects hero 10020 too, the same notice a due step
        // 21 gives on its own.
        std::vector<int> unlocked; // expected notices: >0 hero id, <0 -(building id)
    } cases[] = {
        {"282 reopens 281", {282}, {281}, {}},
        {"262 reopens 6 and 260", {262}, {6, 260}, {}},
        {"264 reopens 16 and 263", {264}, {16, 263}, {}},
        {"272 reopens 28 and 270", {272}, {28, 270}, {}},
        {"269 reopens 462 and 266", {269}, {462, 266}, {}},
        {"103 not done reopens 17 and 18", {103}, {17, 18}, {}},
        {"21 due queues hero 10020", {21}, {}, {10020}},
        {"463 due reopens 461 and 21", {463}, {461, 21}, {10020}},
        {"38 due queues building 18", {38}, {}, {-18}},
        {"440 due reopens 39", {440}, {39}, {-18}},
        {"106 not done stops before the building", {106, 38}, {}, {}},
    };
    for (const Case& c : cases) {
        // The player and UnlockInfo are both singletons, so records and notices of the previous
        // case have to go before the next one is set up.
        player->removeTutorial(-1);
        UnlockInfo::getInstance()->resetData();
        for (int s : kTutorialSteps) player->appendTutorial(s);
        for (int s : c.due) player->removeTutorial(s);
        player->detectionTutorial();
        for (int s : c.reopened) EXPECT_EQ(stateOf(player, s), 0) << c.name << " step " << s;
        std::vector<int> notices;
        for (const S_UnlockData& n : UnlockInfo::getInstance()->notices)
            notices.push_back(n.kind == kUnlockWarrior ? n.id : -n.id);
        EXPECT_EQ(notices, c.unlocked) << c.name;
    }
    // 40 done records 41 as done.
    player->removeTutorial(-1);
    player->appendTutorial(40);
    player->detectionTutorial();
    EXPECT_EQ(stateOf(player, 41), 1);
}

TEST_F(PlayerTest, CheckForTutorialAddsTheOverlayForTheFirstDueStep) {
    engine::Node* node = engine::Node::create();
    // The node comes from create() without an owner, so the test keeps its own reference and gives
    // it back with release() at the end.
    node->retain();
    int shown = 0;
    int created = 0;
    Player::links().createTutorialLayer = [&] {
        ++created;
        return engine::Layer::create();
    };
    Player::links().setTutorialId = [&](engine::Node*, int step) { shown = step; };
    done({5});
    // The list is read up to the first 0. Step 5 is done and 6 and 7 are both due, so a result of
    // 6 shows that the search stops at the first due step.
    player->checkForTutorial(node, {5, 6, 7, 0});
    EXPECT_EQ(shown, 6);
    ASSERT_NE(node->getChildByTag(kTagTutorialLayer), nullptr);
    player->checkForTutorial(node, {6, 0, 7});
    EXPECT_EQ(created, 1);  // the overlay is found again
    // Cleared so that a call to the link would show: 5 is done, 0 ends the list, and 7, though
    // due, must not be reached.
    shown = 0;
    player->checkForTutorial(node, {5, 0, 7});  // the list ends before 7
    EXPECT_EQ(shown, 0);
    node->release();
}

// ---- reset

TEST_F(PlayerTest, ResetClearsWhatItShouldAndKeepsTheRest) {
    // The fields get values that differ from what reset() assigns, otherwise a field it forgot
    // would pass unnoticed. For flags that go back to 1, such as missionCheckPending,
    // antiAddiction and tutorialsOn, that value is 0.
    player->gold = 500;
    player->silver = 600;
    player->level = 30;
    player->militaryRank = 4;
    player->allianceId = 12;
    player->jumpTarget = 104;
    player->jumpFlag = 1;
    player->lackPanelOpen = 1;
    player->staminaPurchaseArgument = 1;
    player->currentHeroId = 10005;
    player->activeEmbattleId = 3;
    player->queueSelector = 5;
    player->activityText = "text";
    player->silverPerGold = 20;
    player->arenaRewardState = 2;
    player->unreadBattleReports = 3;
    player->gemCount = 7;
    player->pushGemItem(GemItem::create(500100, 1), 1);
    // Has to come before the push into slot 20, which the default capacity of 10 would refuse; the
    // empty package checked afterwards would then prove nothing.
    player->packageCapacity = 40;
    player->pushItem(item(1001, 1, 20), 20);
    player->heroCount = 5;
    player->eliteDungeonFigure = 3;
    player->missionCheckPending = 0;
    player->antiAddiction = 0;
    player->tutorialsOn = 0;
    player->appendTutorial(5);
    player->appendOpenFunc(8);
    player->setNotice(4, 0, nullptr);
    player->rechargedTotal = 99;
    player->setGameState(kGameStateHometown);
    Campaign::getInstance()->campaignListCount = 8;
    Campaign::getInstance()->secondCounter = 2;
    Battle::getInstance()->playbackSpeed = 3;
    Email::getInstance()->setUnreadCount(9);
    Email::getInstance()->revengeTargetId = 4;
    Chat::getInstance()->setChatWorld(Chat());
    Chat::getInstance()->rememberedChannel = 3;
    UnlockInfo::getInstance()->unlockWarrior(10020, false);
    PubInfo::getInstance()->unlockedHeroes = {1, 2};
    TrainingInfo::getInstance()->selection = 4;
    Adventure::getInstance()->lastResultIds = {5};
    // The size of 1 expected after the reset relies on the bag being empty at this point, since
    // reset() itself doesn't empty it.
    Adventure::getInstance()->rewardBag.push_back({});

    player->reset();

    EXPECT_EQ(player->currPackageCapacity(), 0);
    EXPECT_EQ(player->packageCapacity, 10);
    EXPECT_EQ(player->heroCount, 0);
    EXPECT_EQ(player->level, 0);
    EXPECT_EQ(player->militaryRank, 0);
    EXPECT_EQ(player->allianceId, 0);
    EXPECT_EQ(player->rechargedTotal, 0);
    // Not everything returns to zero: this figure starts at 12, campaignCount, playbackSpeed and
    // the remembered chat channel at 1, and lastTutorialStep and noticeId at -1.
    EXPECT_EQ(player->eliteDungeonFigure, 12);
    EXPECT_EQ(player->missionCheckPending, 1);
    EXPECT_EQ(player->antiAddiction, 1);
    EXPECT_EQ(player->tutorialsOn, 1);
    EXPECT_TRUE(player->tutorialSteps().empty());
    EXPECT_EQ(player->lastTutorialStep, -1);
    EXPECT_FALSE(player->isFuncOpened(8));
    EXPECT_EQ(player->noticeId, -1);
    EXPECT_EQ(player->campaignCount, 1);
    EXPECT_EQ(Campaign::getInstance()->campaignListCount, 0);
    EXPECT_EQ(Campaign::getInstance()->secondCounter, 0);
    EXPECT_EQ(Battle::getInstance()->playbackSpeed, 1);
    EXPECT_EQ(Email::getInstance()->unreadCount(), 0);
    EXPECT_EQ(Email::getInstance()->revengeTargetId, 0);
    EXPECT_TRUE(Chat::getInstance()->getChatFromWorld().empty());
    EXPECT_EQ(Chat::getInstance()->rememberedChannel, 1);
    EXPECT_TRUE(UnlockInfo::getInstance()->notices.empty());
    EXPECT_TRUE(PubInfo::getInstance()->unlockedHeroes.empty());
    EXPECT_EQ(TrainingInfo::getInstance()->selection, 0);
    EXPECT_TRUE(Adventure::getInstance()->lastResultIds.empty());
    EXPECT_EQ(Adventure::getInstance()->rewardBag.size(), 1u);  // the reward bag stays

    // Kept.
    EXPECT_EQ(player->gold, 500);
    EXPECT_EQ(player->silver, 600);
    EXPECT_EQ(player->jumpTarget, 104);
    EXPECT_EQ(player->jumpFlag, 1);
    EXPECT_EQ(player->lackPanelOpen, 1);
    EXPECT_EQ(player->staminaPurchaseArgument, 1);
    EXPECT_EQ(player->currentHeroId, 10005);
    EXPECT_EQ(player->activeEmbattleId, 3);
    EXPECT_EQ(player->queueSelector, 5);
    EXPECT_EQ(player->activityText, "text");
    EXPECT_EQ(player->silverPerGold, 20);
    EXPECT_EQ(player->arenaRewardState, 2);
    EXPECT_EQ(player->unreadBattleReports, 3);
    EXPECT_EQ(player->gemCount, 7);
    // The gem bag survives a reset although the package doesn't, so code that needs it empty must
    // call clearGemPack() or init().
    EXPECT_NE(player->getGemItemAtIndex(1), nullptr);
}

// ---- game entry

struct SceneRecorder {
    // One list shared by scene builders and other links, so a test can compare the order between
    // them, for instance that a scene is built after "stop" and before "resume".
    std::vector<std::string> calls;
    engine::Scene* make(const std::string& name) {
        calls.push_back(name);
        return engine::Scene::create();
    }
};

// The lambdas keep a reference to the recorder, so it has to live as long as the links are in use.
// It also overwrites these links, so a test that wants its own version of one installs it after
// this call.
void installScenes(SceneRecorder& r) {
    S_PlayerLinks& l = Player::links();
    l.newWarriorScene = [&r] { return r.make("newWarrior"); };
    l.hometownScene = [&r] { return r.make("hometown"); };
    l.campaignScene = [&r] { return r.make("campaign"); };
    l.loginScene = [&r] {
        engine::Scene* s = r.make("login");
        s->addChild(engine::Layer::create());
        return s;
    };
    l.stopProcess = [&r] { r.calls.push_back("stop"); };
    l.resumeProcess = [&r] { r.calls.push_back("resume"); };
    l.sendCampAll = [&r] { r.calls.push_back("sendCampAll"); };
    l.ignoreTouches = [&r](bool ignore, float, bool) { r.calls.push_back(ignore ? "ignore" : "allow"); };
}

TEST_F(PlayerTest, EnterGameWithARoleFromTheLoginRoad) {
    SceneRecorder r;
    installScenes(r);
    player->hasRole = 1;
    // With tutorials off no step is due, so the entry goes to the hometown instead of a tutorial
    // target. Touches are ignored first, and message processing is stopped while the scene is
    // built.
    player->tutorialsOn = 0;
    player->setGameState(kGameStateLogin);
    player->enterGame();
    EXPECT_EQ(r.calls, (std::vector<std::string>{"ignore", "stop", "hometown", "resume"}));
    // The running scene is looked at after an engine step, which gives the director the chance to
    // take up the new one.
    harness::step();
    EXPECT_NE(engine::Director::getInstance()->getRunningScene(), nullptr);
}

TEST_F(PlayerTest, EnterGameInTheLoadingSceneOnlyChangesTheState) {
    SceneRecorder r;
    installScenes(r);
    player->hasRole = 1;
    // In this state enterGame() moves the state on without calling any recorded link. The second
    // call then starts from the hometown state and changes nothing.
    player->setGameState(kGameStateLoading);
    player->enterGame();
    EXPECT_EQ(player->gameState, kGameStateHometown);
    EXPECT_TRUE(r.calls.empty());
    player->enterGame();  // any other state: nothing
    EXPECT_EQ(player->gameState, kGameStateHometown);
    EXPECT_TRUE(r.calls.empty());
}

TEST_F(PlayerTest, EnterGameWithoutARoleOpensTheFirstHeroScene) {
    SceneRecorder r;
    installScenes(r);
    player->hasRole = 0;
    // With a role, this state makes enterGame() do nothing, as the test before shows. The missing
    // role therefore decides ahead of the state.
    player->setGameState(kGameStateHometown);
    player->enterGame();
    EXPECT_EQ(r.calls, (std::vector<std::string>{"stop", "newWarrior", "resume"}));
}

TEST_F(PlayerTest, TutorialChoosesTheCampaign) {
    SceneRecorder r;
    installScenes(r);
    // Step 18 due (with 5 due): campaign level 1 stored, no list yet: the list is asked for.
    onlyDue({18, 5});
    // Puts the stored campaign back to 0, so that the 1 expected below must come from the tutorial
    // choice.
    Campaign::getInstance()->storeCampLevel(0, 0, false, false);
    // A due campaign step acts even when the argument is false, and the result is true although
    // just the list was requested and no scene was opened.
    EXPECT_TRUE(player->tutorialToScene(false));
    EXPECT_EQ(r.calls, (std::vector<std::string>{"ignore", "sendCampAll"}));
    EXPECT_EQ(Campaign::getInstance()->storedCampaign, 1);

    // With the list loaded the campaign scene opens.
    r.calls.clear();
    Campaign::getInstance()->campaignListCount = 3;
    EXPECT_TRUE(player->tutorialToScene(true));
    EXPECT_EQ(r.calls, (std::vector<std::string>{"ignore", "stop", "campaign", "resume"}));

    // 22 done and 35 due, with 27 done, 34 not done, 29 and 33 done: no campaign stored.
    r.calls.clear();
    Campaign::getInstance()->storeCampLevel(0, 0, false, false);
    // Clears the records before onlyDue() builds the next set, so nothing of the previous step
    // states is carried over.
    player->removeTutorial(-1);
    onlyDue({35, 34});
    EXPECT_TRUE(player->tutorialToScene(true));
    EXPECT_EQ(Campaign::getInstance()->storedCampaign, 0);

    // Nothing due: home branch, and with go false nothing happens.
    r.calls.clear();
    player->removeTutorial(-1);
    onlyDue({});
    EXPECT_FALSE(player->tutorialToScene(false));
    EXPECT_TRUE(r.calls.empty());
    EXPECT_TRUE(player->tutorialToScene(true));
    EXPECT_EQ(r.calls, (std::vector<std::string>{"ignore", "stop", "hometown", "resume"}));
}

// The handshake reply's handle taken as the session handler does, then the held requests sent.
void takeHandshake(Packet* message) {
    // The handler also receives other replies; for those the cast gives null and they are left
    // alone. The handle is stored before sendSavedPacket(), because the held requests go out
    // through the same connection.
    auto* reply = dynamic_cast<PacketGetHandle*>(message);
    if (!reply) return;
    ClientConnect* connect = ClientConnect::getInstance();
    connect->frame().sessionHandle = reply->sessionHandle;
    connect->sendSavedPacket();
}

// Runs the real senders against a scripted peer on the local machine. The first contact is the
// handshake, whose reply reaches takeHandshake(), and that releases the requests getGameInfo() has
// queued.
TEST_F(PlayerTest, GetGameInfoSendsTheFiveRequestsInOrder) {
    testpeer::ScriptedPeer peer;
    ASSERT_TRUE(peer.start());
    // Without this answer to 20012 no handle would arrive, the queued requests would stay held and
    // the wait below would run out.
    peer.onFrame(20012, [](testpeer::ScriptedPeer& p, const testpeer::ReceivedFrame&) {
        p.send(40015, testpeer::BodyBuilder().u16(9), 9);
    });
    // Starts with fresh connection state. Host and port are set after the purge and the init, so
    // neither can undo them.
    AppConnect::purge();
    ClientConnect::getInstance()->init();
    Packet::setResponseHandler(&takeHandshake);
    AppConnect::client()->host = "127.0.0.1";
    AppConnect::client()->port = peer.port();

    // The real senders on the real connection.
    S_PlayerLinks& l = Player::links();
    l.sendWarriorList = [](int playerId) { AppConnect::server()->sendWarriorList(playerId); };
    l.sendGetPack = [] { AppConnect::server()->sendGetPack(); };
    l.sendWarriorEquiment = [] { AppConnect::server()->sendWarriorEquiment(); };
    l.sendPVPEmailCount = [] { AppConnect::server()->sendPVPEmailCount(); };
    l.sendTipAdventure = [] { AppConnect::server()->sendTipAdventure(); };
    player->playerId = 987654;
    player->getGameInfo();  // held behind the handshake until the handle is known

    auto gameInfoFrames = [&] {
        std::vector<testpeer::ReceivedFrame> out;
        // Leaves out 20012 and 29999, which are not among the five requests, so the id list below
        // can be compared exactly.
        for (const auto& f : peer.frames())
            if (f.header.id != 20012 && f.header.id != 29999) out.push_back(f);
        return out;
    };
    // The engine is stepped while waiting, so that the client gets to work on its connection. The
    // wait ends at five or more frames; the exact count is checked afterwards, so an extra request
    // that has already arrived fails the test.
    EXPECT_TRUE(support::runUntil([&] { return gameInfoFrames().size() >= 5; }, 10, [] { harness::step(1); }));
    const auto frames = gameInfoFrames();
    std::vector<uint16_t> ids;
    for (const auto& f : frames) ids.push_back(f.header.id);
    EXPECT_EQ(ids, (std::vector<uint16_t>{20201, 20601, 20606, 22303, 21806}));
    ASSERT_EQ(frames.size(), 5u);
    EXPECT_EQ(frames[0].body, testpeer::BodyBuilder().i32(987654).bytes());

    // Takes the client side down before the peer stops and removes the handler, which is set for
    // the Packet class as a whole and would otherwise stay installed for later tests.
    AppConnect::purge();
    ClientConnect::getInstance()->init();
    Packet::setResponseHandler(nullptr);
    peer.stop();
}

// ---- back to the login screen

TEST_F(PlayerTest, FailToLoginInTheLoginSceneOnlyHidesTheIndicatorAndReconnects) {
    SceneRecorder r;
    installScenes(r);
    harness::runScene(engine::Layer::create());
    // This list is separate from r.calls, so the order is checked within each list but not between
    // the two.
    std::vector<std::string> calls;
    S_PlayerLinks& l = Player::links();
    l.hideLoading = [&](engine::Node*) { calls.push_back("hideLoading"); };
    l.setOnline = [&](bool on) { calls.push_back(on ? "online" : "offline"); };
    l.defaultLoginServer = [] { return std::string("login.example"); };
    l.reconnect = [&](const std::string& address, int port, bool forced) {
        calls.push_back("reconnect " + address + ":" + std::to_string(port) + (forced ? " forced" : ""));
    };
    player->setGameState(kGameStateLogin);
    // Serves as a marker: a reset would empty the package, so finding the item afterwards proves
    // that none took place.
    player->pushItem(item(1001, 1, 0), 0);
    player->failToLogin(0);
    EXPECT_EQ(calls, (std::vector<std::string>{"hideLoading", "offline", "reconnect login.example:7000 forced"}));
    EXPECT_EQ(player->currPackageCapacity(), 1);  // no reset
    EXPECT_EQ(r.calls, (std::vector<std::string>{"allow"}));
}

TEST_F(PlayerTest, FailToLoginDuringABattleResetsAndShowsTheLogin) {
    SceneRecorder r;
    installScenes(r);
    std::vector<std::string> calls;
    S_PlayerLinks& l = Player::links();
    l.freeBattleAnimations = [&] { calls.push_back("freeAnimations"); };
    l.resetBattle = [&] { calls.push_back("resetBattle"); };
    l.setAcceptTouch = [&](engine::Node*, bool accept) { calls.push_back(accept ? "accept" : "refuse"); };
    l.reconnect = [&](const std::string&, int port, bool forced) {
        calls.push_back("reconnect " + std::to_string(port) + (forced ? " forced" : ""));
    };
    // Both values differ from what the login screen must run with, so the checks at the end see a
    // real return to 1.0 and 0.042.
    engine::Director::getInstance()->setTimeScale(2.0f);
    engine::Director::getInstance()->setAnimationInterval(0.02);
    player->setGameState(kGameStateBattle);
    player->pushItem(item(1001, 1, 0), 0);
    player->failToLogin(0);
    EXPECT_EQ(calls, (std::vector<std::string>{"freeAnimations", "resetBattle", "accept", "reconnect 7000 forced"}));
    EXPECT_EQ(r.calls, (std::vector<std::string>{"allow", "stop", "login", "resume"}));
    EXPECT_EQ(player->currPackageCapacity(), 0);
    // Both states follow from reset(): the battle state moves to previous and the current one
    // becomes none.
    EXPECT_EQ(player->gameState, kGameStateNone);
    EXPECT_EQ(player->previousGameState, kGameStateBattle);
    EXPECT_FLOAT_EQ(engine::Director::getInstance()->getTimeScale(), 1.0f);
    EXPECT_DOUBLE_EQ(engine::Director::getInstance()->getAnimationInterval(), 0.042);
}

TEST_F(PlayerTest, ReconnectErrorShowsTheBoxOnlyFromTheTimeout) {
    int logoffs = 0;
    Player::links().logOffPlatform = [&] { ++logoffs; };
    // The platform log-off happens on each call, with or without the box, so the counter reaches 2
    // while just one box appears.
    player->reconnectError(0);
    EXPECT_TRUE(engine::LogRecorder::messageBoxes().empty());
    EXPECT_EQ(logoffs, 1);
    player->reconnectError(10);
    ASSERT_EQ(engine::LogRecorder::messageBoxes().size(), 1u);
    EXPECT_EQ(engine::LogRecorder::messageBoxes()[0].text, "重连失败，请检查网络");
    EXPECT_EQ(engine::LogRecorder::messageBoxes()[0].title, "连接失败");
    EXPECT_EQ(logoffs, 2);
}

TEST_F(PlayerTest, LogInfoOnlyWithTheLogSwitch) {
    // Opens the file anew on each call, so it sees what has been written since. A file that
    // doesn't exist reads as an empty string, just like an empty one.
    auto logFile = [this] {
        std::ifstream in(writable() + "log.txt");
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    player->name = "阿";
    player->playerId = 42;
    AppConnect::client()->setLogToFile(false);
    player->logInfo();
    EXPECT_EQ(logFile(), "");
    AppConnect::client()->setLogToFile(true);
    player->logInfo();
    // Switched off again before the file is read, so the setting doesn't stay on in the shared
    // client for later tests.
    AppConnect::client()->setLogToFile(false);
    const std::string text = logFile();
    EXPECT_NE(text.find(">> PlayerInfo: 阿(42)\n"), std::string::npos) << text;
}

TEST_F(PlayerTest, StandardLinksReachTheConnectionAndThePlatform) {
    // Replaces the complete set, so the hometown override has to come after it. The standard stop
    // and resume links stay in place, and their effect shows in AppConnect::processing() during
    // and after the scene is built.
    Player::links() = S_PlayerLinks::standardLinks();
    SceneRecorder r;
    Player::links().hometownScene = [&r] {
        // Built while message dispatch is paused.
        r.calls.push_back(AppConnect::processing() ? "processing" : "paused");
        return engine::Scene::create();
    };
    player->tutorialsOn = 0;
    EXPECT_TRUE(player->tutorialToScene(true));
    EXPECT_EQ(r.calls, (std::vector<std::string>{"paused"}));
    EXPECT_TRUE(AppConnect::processing());

    // Set to 1 first so that the 0 below must come from failToLogin() through the standard link.
    AppConnect::client()->online = 1;
    player->setGameState(kGameStateLogin);
    player->failToLogin(0);
    EXPECT_EQ(AppConnect::client()->online, 0);
}

TEST_F(PlayerTest, QueueIndexLayerBySelector) {
    engine::Layer* layer = engine::Layer::create();
    harness::runScene(layer);
    // The value -1 means the link was not called; 0 wouldn't do, because it is a result the test
    // expects further down.
    int created = 0, updated = 0, cleared = -1;
    S_PlayerLinks& l = Player::links();
    l.createQueuePanel = [&] {
        ++created;
        return engine::Layer::create();
    };
    l.updateQueuePanel = [&](engine::Node*) { ++updated; };
    l.trainingQueueId = [](engine::Node*) { return 33; };
    l.getCoolQueueId = [&](engine::Node*, int id) { cleared = id; };
    // Selector 1 looks for the panel by its tag: the first call creates it, and the second finds
    // it and updates it instead of stacking another.
    player->queueSelector = 1;
    player->queueIndexLayer();
    EXPECT_EQ(created, 1);
    ASSERT_NE(layer->getChildByTag(kTagQueuePanel), nullptr);
    player->queueIndexLayer();
    EXPECT_EQ(created, 1);
    EXPECT_EQ(updated, 1);

    // Selector 5 acts in the hometown state but not in the campaign state. Without a training
    // layer the queue id passed on is 0; once a layer with that tag exists, the id comes from
    // trainingQueueId, here 33.
    player->queueSelector = 5;
    player->setGameState(kGameStateCampaign);
    player->queueIndexLayer();
    EXPECT_EQ(cleared, -1);
    player->setGameState(kGameStateHometown);
    player->queueIndexLayer();
    EXPECT_EQ(cleared, 0);
    layer->addChild(engine::Layer::create(), 10, kTagTrainingLayer);
    player->queueIndexLayer();
    EXPECT_EQ(cleared, 33);
}

TEST_F(PlayerTest, AreaListReloadsInPlaceOrOpensTheAreaScene) {
    SceneRecorder r;
    installScenes(r);
    Player::links().areaScene = [&r] { return r.make("area"); };
    int reloadedPage = -1;
    Player::links().loadAreaList = [&](engine::Node*, int page) { reloadedPage = page; };
    engine::Layer* layer = engine::Layer::create();
    harness::runScene(layer);
    // The fourth figure is the page handed to loadAreaList. It is the one non-zero entry, so
    // reading any other index would give 0 and not the expected 4.
    player->areaFigures = {0, 0, 0, 4, 0, 0};
    player->viewAreaList();
    EXPECT_EQ(r.calls, (std::vector<std::string>{"stop", "area", "resume"}));
    EXPECT_EQ(reloadedPage, -1);
    r.calls.clear();
    // The page bar, found by its tag, marks the area screen as already open, so the list is
    // reloaded in place. No engine step runs between the two calls, so this layer still belongs to
    // the running scene.
    layer->addChild(engine::Node::create(), 0, kTagAreaPageBar);
    player->viewAreaList();
    EXPECT_TRUE(r.calls.empty());
    EXPECT_EQ(reloadedPage, 4);

    Area a;
    a.placeId = 3;
    player->addAreaData(a);
    ASSERT_NE(player->currAreaData(0), nullptr);
    EXPECT_EQ(player->currAreaData(0)->placeId, 3);
    EXPECT_EQ(player->currAreaData(1), nullptr);
    // Unlike the overload for a single area, which adds one, this one replaces the list, so an
    // empty vector clears it.
    player->addAreaData(std::vector<Area>{});
    EXPECT_TRUE(player->getAllArea().empty());
    WorldMap m;
    m.mapId = 9;
    player->loadMapData(m);
    EXPECT_EQ(player->getAllMap().at(0).mapId, 9);
}

TEST_F(PlayerTest, QueueRecordsAreBoundedByTheirCount) {
    const S_QueueState records[2] = {{1, 2, 1, 10, 60}, {2, 7, 0, 0, 0}};
    player->setQueue(records, 2);
    // The third figure is the number of valid records, and getQueue() accepts indexes below it.
    // With 2, index 1 is found and index 2 gives null. Lowering it to 1 hides the second record
    // without removing it.
    player->queueFigures = {1, 0, 2};
    ASSERT_NE(player->getQueue(1), nullptr);
    EXPECT_EQ(player->getQueue(1)->queueType, 7);
    EXPECT_EQ(player->getQueue(2), nullptr);
    player->queueFigures[2] = 1;
    EXPECT_EQ(player->getQueue(1), nullptr);
}

}  // namespace
