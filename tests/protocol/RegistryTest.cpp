// The message registry against the id table: every id, both modes, fresh and shared classes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <typeinfo>

#include "Catalogue.h"
#include "IdTables.h"
#include "Network/Packet.h"
#include "Network/PacketManager.h"
#include "Network/ResponseTable.h"
#include "Network/SocketInputStream.h"

namespace {

using idtables::expandIds;

// Every file's id list together, ascending.
std::vector<uint16_t> listedIds() {
    // Duplicates are kept on purpose: after sorting, an id listed by two files shows up as equal
    // neighbours, which KnowsExactlyTheIdTable looks for.
    std::vector<uint16_t> ids;
    for (const std::vector<uint16_t>& table : idtables::listedTables()) ids.insert(ids.end(), table.begin(), table.end());
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Classes made fresh on receipt, with their ids.
const std::map<std::string, std::vector<uint16_t>> kFresh = {
    {"PacketActivityReward", {20010, 40014}}, {"PacketResBreakID", {40117}},
    {"PacketReplaceWarrior", {40207}},       {"PacketPlayerWarriorInfo", {40212}},
    {"PacketEmbattleIn", {40303}},           {"PacketEmbattleOut", {40304}},
    {"PacketEmbattleMove", {40305}},         {"PacketWarinfo", {40507}},
    {"PacketUpdatePack", {40602}},           {"PacketUseCard", {40607}},
    {"PacketStrengthenFromB", {40701}},      {"PacketStrengthenFromW", {40702}},
    {"PacketUnlockWarrior", {40805}},        {"PacketHarvest", {40909}},
    {"PacketUpdateCampLevel", {41009}},      {"PacketUpdateCamp", {41011}},
    {"PacketDeleteDebris", {41207}},         {"PacketDelEMail", {41303}},
    {"PacketMissionReward", {41504}},        {"PacketGiftGet", {41602}},
    {"PacketLeagueTechDonate", {41715}},     {"PacketMFBActiveEb", {42011}},
    {"PacketMagicEquip", {42106}},           {"PacketSFBUnlock", {42205}},
    {"PacketPVPDelete", {42304}},            {"PacketFriendRemove", {42803}},
};

// Classes whose id sets are not one request and one reply.
const std::map<std::string, std::string> kOtherIdSets = {
    {"PacketPrctReplace", "20214, 20219"},
    {"PacketWarriorRebirth", "20215, 20216, 20217, 20218, 40215"},
    {"PacketUseItem", "20604, 20614"},
    {"PacketLearnSkills", "21202, 21208, 41202, 41209"},
    {"PacketVipShop", "21402 to 21405, 41402 to 41405"},
    {"PacketMFBKicked", "22006, 42007, 42008"},
    {"PacketUgCityEvent", "23306, 23307, 43306, 43307"},
    {"PacketAddictionCheck", "23401, 43401, 43403"},
    {"PacketDailyReward", "23551 to 23554, 43551 to 43554"},
    {"PacketLastGZone", "30004, 50005, 50006"},
    {"PacketGetPlayer", "30101, 30104, 50101, 50105"},
    {"PacketPVESeat", "40401, 40501, 41305"},
    {"PacketPVEProcess", "40402, 40502"},
    {"PacketMopupReward", "41007, 41012"},
};

// These classes have no ids, so no lookup can yield them. They are counted apart when the declared
// classes are compared with those the registry hands out; a class that gains an id has to leave
// this set.
const std::set<std::string> kNeverCreated = {
    "PacketArenaMatch",         "PacketBTraining", "PacketBattlePractice", "PacketSkillsPractice",
    "PacketLeagueWarGetReward", "PacketLevelMopup", "PacketMFBEbList",     "PacketRechargeBossAttack",
    "PacketUpdateSFB",          "PacketUpdateSFBLevel",
};

TEST(Registry, KnowsExactlyTheIdTable) {
    // With greater_equal the search stops at the first neighbour that does not rise, so both 5, 5
    // and 7, 6 fail. Finding nothing means strictly ascending.
    for (const std::vector<uint16_t>& table : idtables::listedTables())
        EXPECT_TRUE(std::adjacent_find(table.begin(), table.end(), std::greater_equal<uint16_t>()) == table.end())
            << "a file lists its ids once each, ascending";
    const std::vector<uint16_t> expected = listedIds();
    // Two empty lists would compare equal below, so an empty table has to fail here.
    ASSERT_FALSE(expected.empty());
    const auto twice = std::adjacent_find(expected.begin(), expected.end());
    // The message is built only when the check fails, so the iterator is not dereferenced when it
    // is at the end.
    EXPECT_TRUE(twice == expected.end()) << "the id " << *twice << " is listed by two files";
    std::vector<uint16_t> known;
    for (size_t i = 0; i < PacketManager::idCount(); ++i) known.push_back(PacketManager::idAt(i));
    // The vectors are compared element by element, so the registry must also give its ids in
    // ascending order.
    EXPECT_EQ(known, expected);
}

TEST(Registry, ClassCountsAndModes) {
    // Shared also counts the classes of fresh mode, since they have a shared object besides the
    // new ones. Receive-only classes are counted separately.
    size_t total = 0, shared = 0, receiveOnly = 0;
    std::set<std::string> never, fresh, names;
    forEachMessage(AllMessages{}, [&]<class T>() {
        ++total;
        names.insert(std::string(T::kName));
        switch (T::kRegistryMode) {
        case kRegistryShared: ++shared; break;
        case kRegistryFresh: ++shared; fresh.insert(std::string(T::kName)); break;
        case kRegistryReceiveOnly: ++receiveOnly; fresh.insert(std::string(T::kName)); break;
        // A class that is never created must not declare ids, or it would claim an id that the
        // registry does not give to it.
        case kRegistryNever: never.insert(std::string(T::kName)); EXPECT_TRUE(T::kIds.empty()) << T::kName; break;
        }
    });
    // The classes the registry hands out for the table's ids, and the never-created ones, are all
    // the classes there are.
    std::set<std::string> owners;
    PacketManager* registry = PacketManager::getInstance();
    for (uint16_t id : listedIds()) {
        Packet* received = registry->getPacket(id, false);
        ASSERT_NE(received, nullptr) << id;
        // Keyed by the type's name, so a class with several ids counts once.
        owners.insert(typeid(*received).name());
        // A new object has to be released here. For a receive-only class the shared lookup gives
        // the bare message, so its object still differs from both and is released; the shared
        // objects and the bare message are left alone.
        if (received != registry->getPacket(id, true) && received != Packet::getInstance()) received->release();
    }
    EXPECT_EQ(total, owners.size() + kNeverCreated.size());
    // The names went into a set, so a name declared twice would make it smaller than the total.
    EXPECT_EQ(names.size(), total);  // declared once each
    EXPECT_EQ(shared + receiveOnly, owners.size());
    // PacketUpdatePack is such a class: asking for 40602 in shared mode gives the bare message, as
    // tested further down.
    EXPECT_EQ(receiveOnly, 1u);
    EXPECT_EQ(never, kNeverCreated);
    std::set<std::string> expectedFresh;
    for (const auto& [name, ids] : kFresh) expectedFresh.insert(name);
    EXPECT_EQ(fresh, expectedFresh);
}

TEST(Registry, FreshClassesAreExactlyTheListed) {
    size_t freshIds = 0;
    for (const auto& [name, ids] : kFresh) freshIds += ids.size();
    // 26 classes make 27 ids because PacketActivityReward is made fresh under two of them, 20010
    // and 40014.
    EXPECT_EQ(freshIds, 27u);
    std::map<std::string, std::vector<uint16_t>> fresh;
    // The constexpr condition leaves the other classes' branch uncompiled, so they need not
    // declare kFreshIds.
    forEachMessage(AllMessages{}, [&]<class T>() {
        if constexpr (T::kRegistryMode == kRegistryFresh || T::kRegistryMode == kRegistryReceiveOnly)
            fresh[std::string(T::kName)] = std::vector<uint16_t>(T::kFreshIds.begin(), T::kFreshIds.end());
    });
    EXPECT_EQ(fresh, kFresh);
    // The other ids of a fresh class give its shared object in receive mode.
    PacketManager* registry = PacketManager::getInstance();
    // The mode alone does not decide: 20303 and 40303 belong to the same class and both are asked
    // for in receive mode, but only 40303 is listed as fresh.
    EXPECT_EQ(registry->getPacket(20303, false), PacketEmbattleIn::getInstance());
    Packet* received = registry->getPacket(40303, false);
    EXPECT_NE(received, PacketEmbattleIn::getInstance());
    received->release();
}

TEST(Registry, ClassesWithOtherIdSets) {
    std::map<std::string, std::vector<uint16_t>> ids;
    forEachMessage(AllMessages{}, [&]<class T>() {
        ids[std::string(T::kName)] = std::vector<uint16_t>(T::kIds.begin(), T::kIds.end());
    });
    // A name that matches no class yields an empty list here and fails against the expanded ids.
    // The order counts as well, so a class must declare its ids in the order of the text.
    for (const auto& [name, text] : kOtherIdSets) EXPECT_EQ(ids[name], expandIds(text)) << name;
}

TEST(Registry, ActivityRewardIsFreshOnReceiptAndSharedForSending) {
    PacketManager* registry = PacketManager::getInstance();
    Packet* a = registry->getPacket(40014, false);
    // The second lookup shows that receipt gives a new object each time and not one that is
    // reused.
    Packet* b = registry->getPacket(40014, false);
    ASSERT_TRUE(dynamic_cast<PacketActivityReward*>(a));
    ASSERT_TRUE(dynamic_cast<PacketActivityReward*>(b));
    EXPECT_NE(a, b);
    // A shared value of 0 marks an object the caller must release, and 1 marks the class's own.
    EXPECT_EQ(a->shared, 0);
    EXPECT_EQ(b->shared, 0);
    Packet* s = registry->getPacket(40014, true);
    EXPECT_EQ(s, registry->getPacket(40014, true));
    EXPECT_EQ(s->shared, 1);
    EXPECT_TRUE(dynamic_cast<PacketActivityReward*>(s));
    // Only the two received objects are released; s is the shared instance and stays.
    a->release();
    b->release();
}

TEST(Registry, UpdatePackExistsOnlyFreshOnReceipt) {
    PacketManager* registry = PacketManager::getInstance();
    // The shared mode falls back to the bare message for this id, not to null, so a null check
    // does not tell the caller that there is no shared object.
    EXPECT_EQ(registry->getPacket(40602, true), Packet::getInstance());
    Packet* p = registry->getPacket(40602, false);
    ASSERT_TRUE(dynamic_cast<PacketUpdatePack*>(p));
    EXPECT_EQ(p->shared, 0);
    p->release();
}

// A row waits for exactly the class the registry makes for its id on receipt: a row under a class
// left out of its group's list, or under an id its class does not declare, would never run.
TEST(Registry, EveryDispatchRowWaitsForTheClassTheRegistryGivesItsId) {
    const ResponseTable& table = ResponseTable::get();
    // Without rows the loop would pass having checked nothing.
    ASSERT_GT(table.size(), 0u);
    PacketManager* registry = PacketManager::getInstance();
    for (uint16_t id : table.ids()) {
        const std::type_info* expected = table.classOf(id);
        ASSERT_NE(expected, nullptr) << id;
        Packet* received = registry->getPacket(id, false);
        ASSERT_NE(received, nullptr) << id;
        // typeid compares the exact class of the object, so a class merely derived from the
        // expected one fails too.
        EXPECT_EQ(typeid(*received), *expected) << id << ": the registry gives " << typeid(*received).name()
                                                << ", the row waits for " << expected->name();
        // A class made fresh on receipt hands over a new object, the caller's to release.
        if (received != registry->getPacket(id, true) && received != Packet::getInstance()) received->release();
    }
}

// At namespace scope so that the handler can store into it without a capture.
Packet* g_dispatched = nullptr;

TEST(Registry, UnknownIdsGiveTheBareMessage) {
    PacketManager* registry = PacketManager::getInstance();
    Packet* bare = Packet::getInstance();
    EXPECT_EQ(typeid(*bare), typeid(Packet));
    // The samples include both ends of the 16-bit range and ids close to known ones, such as 20011
    // right after 20010.
    for (unsigned id : {12345u, 20011u, 23003u, 40611u, 42018u, 0u, 65535u}) {
        EXPECT_EQ(registry->getPacket(id, true), bare) << id;
        EXPECT_EQ(registry->getPacket(id, false), bare) << id;
    }
    SocketInputStream in;
    in.init();
    in.fill("\x01\x02\x03", 3);
    // The bare message has no body to parse: read returns 0 and takes nothing, so all three bytes
    // are still in the stream.
    EXPECT_EQ(bare->read(&in), 0);
    EXPECT_EQ(in.size(), 3u);
    g_dispatched = nullptr;
    Packet::setResponseHandler([](Packet* m) { g_dispatched = m; });
    // Executing an unknown message still hands it to the handler, so a handler has to expect the
    // bare Packet as well.
    EXPECT_EQ(bare->execute(), 1);
    EXPECT_EQ(g_dispatched, bare);
    // Removes the handler so that messages executed by later tests do not end up in g_dispatched.
    Packet::setResponseHandler(nullptr);
}

}  // namespace
