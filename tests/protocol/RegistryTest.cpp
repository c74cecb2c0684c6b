// The message registry against the id table: every id, both modes, fresh and shared classes.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <typeinfo>

#include "Catalogue.h"
#include "Network/Packet.h"
#include "Network/PacketManager.h"
#include "Network/SocketInputStream.h"

namespace {

// The id table as the protocol lists it (ranges inclusive).
const char* const kIdTable =
    "11023, 20001 to 20010, 20012, 20013, 20050 to 20053, 20101 to 20120, 20201 to 20203, 20205 to 20219, "
    "20301 to 20305, 20401, 20502 to 20505, 20508, 20510 to 20516, 20601, 20603 to 20606, 20608 to 20614, "
    "20701 to 20703, 20801 to 20803, 20901 to 20909, 21001 to 21008, 21101, 21102, 21201 to 21208, 21301 to 21307, "
    "21401 to 21405, 21407, 21501 to 21504, 21601, 21602, 21606 to 21611, 21701 to 21717, 21719 to 21721, "
    "21801 to 21806, 21901, 21902, 22001 to 22013, 22015, 22016, 22101 to 22107, 22201 to 22205, 22301 to 22304, "
    "22401, 22402, 22501 to 22503, 22601 to 22616, 22701 to 22703, 22801 to 22803, 22805, 22901 to 22904, 23001, "
    "23002, 23004 to 23006, 23101 to 23105, 23301 to 23307, 23401, 23402, 23501, 23502, 23504 to 23508, 23510, "
    "23511, 23520, 23521, 23530 to 23532, 23540, 23541, 23550 to 23554, 23560, 23561, 29999, 30001, 30002, "
    "30004 to 30007, 30101 to 30104, 40001 to 40015, 40050 to 40054, 40101 to 40121, 40201, 40202, 40205 to 40215, "
    "40301 to 40305, 40401 to 40403, 40501, 40502, 40504 to 40508, 40510 to 40516, 40601 to 40608, 40610, "
    "40701 to 40703, 40801 to 40805, 40901 to 40909, 41001 to 41013, 41101, 41102, 41201 to 41209, 41301 to 41309, "
    "41401 to 41407, 41501 to 41506, 41601, 41602, 41605 to 41611, 41701 to 41722, 41801 to 41806, 41901 to 41905, "
    "42001 to 42012, 42014, 42017, 42019 to 42021, 42101 to 42107, 42201 to 42206, 42301 to 42304, 42401, "
    "42501 to 42503, 42601 to 42616, 42701 to 42703, 42801 to 42803, 42805, 42901 to 42904, 43001 to 43006, "
    "43101 to 43105, 43301 to 43307, 43401 to 43403, 43501, 43502, 43504 to 43508, 43510, 43511, 43520, 43521, "
    "43530 to 43532, 43540, 43541, 43550 to 43554, 43560, 43561, 49991, 49993, 49999, 50001, 50002, "
    "50004 to 50007, 50101 to 50103, 50105";

std::vector<uint16_t> expandIds(const std::string& text) {
    std::vector<uint16_t> ids;
    std::stringstream ss(text);
    std::string item;
    while (std::getline(ss, item, ',')) {
        unsigned a = 0, b = 0;
        if (std::sscanf(item.c_str(), " %u to %u", &a, &b) == 2) {
            for (unsigned i = a; i <= b; ++i) ids.push_back(static_cast<uint16_t>(i));
        } else if (std::sscanf(item.c_str(), " %u", &a) == 1) {
            ids.push_back(static_cast<uint16_t>(a));
        }
    }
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

const std::set<std::string> kNeverCreated = {
    "PacketArenaMatch",         "PacketBTraining", "PacketBattlePractice", "PacketSkillsPractice",
    "PacketLeagueWarGetReward", "PacketLevelMopup", "PacketMFBEbList",     "PacketRechargeBossAttack",
    "PacketUpdateSFB",          "PacketUpdateSFBLevel",
};

TEST(Registry, KnowsExactlyTheIdTable) {
    const std::vector<uint16_t> expected = expandIds(kIdTable);
    ASSERT_EQ(expected.size(), 599u);
    std::vector<uint16_t> known;
    for (size_t i = 0; i < PacketManager::idCount(); ++i) known.push_back(PacketManager::idAt(i));
    EXPECT_EQ(known, expected);
}

TEST(Registry, ClassCountsAndModes) {
    size_t total = 0, shared = 0, receiveOnly = 0;
    std::set<std::string> never, fresh, names;
    forEachMessage(AllMessages{}, [&]<class T>() {
        ++total;
        names.insert(std::string(T::kName));
        switch (T::kRegistryMode) {
        case kRegistryShared: ++shared; break;
        case kRegistryFresh: ++shared; fresh.insert(std::string(T::kName)); break;
        case kRegistryReceiveOnly: ++receiveOnly; fresh.insert(std::string(T::kName)); break;
        case kRegistryNever: never.insert(std::string(T::kName)); EXPECT_TRUE(T::kIds.empty()) << T::kName; break;
        }
    });
    EXPECT_EQ(total, 329u);
    EXPECT_EQ(names.size(), 329u);  // declared once each
    EXPECT_EQ(shared, 318u);
    EXPECT_EQ(receiveOnly, 1u);
    EXPECT_EQ(never, kNeverCreated);
    std::set<std::string> expectedFresh;
    for (const auto& [name, ids] : kFresh) expectedFresh.insert(name);
    EXPECT_EQ(fresh, expectedFresh);
}

TEST(Registry, FreshClassesAreExactlyTheListed) {
    size_t freshIds = 0;
    for (const auto& [name, ids] : kFresh) freshIds += ids.size();
    EXPECT_EQ(freshIds, 27u);
    std::map<std::string, std::vector<uint16_t>> fresh;
    forEachMessage(AllMessages{}, [&]<class T>() {
        if constexpr (T::kRegistryMode == kRegistryFresh || T::kRegistryMode == kRegistryReceiveOnly)
            fresh[std::string(T::kName)] = std::vector<uint16_t>(T::kFreshIds.begin(), T::kFreshIds.end());
    });
    EXPECT_EQ(fresh, kFresh);
    // The other ids of a fresh class give its shared object in receive mode.
    PacketManager* registry = PacketManager::getInstance();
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
    for (const auto& [name, text] : kOtherIdSets) EXPECT_EQ(ids[name], expandIds(text)) << name;
}

TEST(Registry, ActivityRewardIsFreshOnReceiptAndSharedForSending) {
    PacketManager* registry = PacketManager::getInstance();
    Packet* a = registry->getPacket(40014, false);
    Packet* b = registry->getPacket(40014, false);
    ASSERT_TRUE(dynamic_cast<PacketActivityReward*>(a));
    ASSERT_TRUE(dynamic_cast<PacketActivityReward*>(b));
    EXPECT_NE(a, b);
    EXPECT_EQ(a->shared, 0);
    EXPECT_EQ(b->shared, 0);
    Packet* s = registry->getPacket(40014, true);
    EXPECT_EQ(s, registry->getPacket(40014, true));
    EXPECT_EQ(s->shared, 1);
    EXPECT_TRUE(dynamic_cast<PacketActivityReward*>(s));
    a->release();
    b->release();
}

TEST(Registry, UpdatePackExistsOnlyFreshOnReceipt) {
    PacketManager* registry = PacketManager::getInstance();
    EXPECT_EQ(registry->getPacket(40602, true), Packet::getInstance());
    Packet* p = registry->getPacket(40602, false);
    ASSERT_TRUE(dynamic_cast<PacketUpdatePack*>(p));
    EXPECT_EQ(p->shared, 0);
    p->release();
}

Packet* g_dispatched = nullptr;

TEST(Registry, UnknownIdsGiveTheBareMessage) {
    PacketManager* registry = PacketManager::getInstance();
    Packet* bare = Packet::getInstance();
    EXPECT_EQ(typeid(*bare), typeid(Packet));
    for (unsigned id : {12345u, 20011u, 23003u, 40611u, 42018u, 0u, 65535u}) {
        EXPECT_EQ(registry->getPacket(id, true), bare) << id;
        EXPECT_EQ(registry->getPacket(id, false), bare) << id;
    }
    SocketInputStream in;
    in.init();
    in.fill("\x01\x02\x03", 3);
    EXPECT_EQ(bare->read(&in), 0);
    EXPECT_EQ(in.size(), 3u);
    g_dispatched = nullptr;
    Packet::setResponseHandler([](Packet* m) { g_dispatched = m; });
    EXPECT_EQ(bare->execute(), 1);
    EXPECT_EQ(g_dispatched, bare);
    Packet::setResponseHandler(nullptr);
}

}  // namespace
