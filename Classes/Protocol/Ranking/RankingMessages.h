#pragma once
// Ranking messages.
//
// Every class of this group is declared here once with its ids and registry mode; its request and
// reply bodies are described next to it (Protocol/MessageBody.h). Rules beyond plain fields go into
// RankingMessages.cpp of this folder.
#include <string_view>

#include "Protocol/Message.h"

class PacketRankingInfo : public Message<PacketRankingInfo, Ids<21901>> {
public:
    static constexpr std::string_view kName = "PacketRankingInfo";
};

class PacketResWarriorRanking : public Message<PacketResWarriorRanking, Ids<41901>> {
public:
    static constexpr std::string_view kName = "PacketResWarriorRanking";
};

class PacketResBattleRanking : public Message<PacketResBattleRanking, Ids<41902>> {
public:
    static constexpr std::string_view kName = "PacketResBattleRanking";
};

class PacketResLastWeekRanking : public Message<PacketResLastWeekRanking, Ids<41903>> {
public:
    static constexpr std::string_view kName = "PacketResLastWeekRanking";
};

class PacketGetRankingGift : public Message<PacketGetRankingGift, Ids<21902, 41904>> {
public:
    static constexpr std::string_view kName = "PacketGetRankingGift";
};

class PacketStrengthRanking : public Message<PacketStrengthRanking, Ids<41905>> {
public:
    static constexpr std::string_view kName = "PacketStrengthRanking";
};

using RankingMessages = TypeList<
    PacketRankingInfo,
    PacketResWarriorRanking,
    PacketResBattleRanking,
    PacketResLastWeekRanking,
    PacketGetRankingGift,
    PacketStrengthRanking>;
