#pragma once
// Hero, training and practice messages.
//
// Every class of this group is declared here once with its ids and registry mode; its request and
// reply bodies are described next to it (Protocol/MessageBody.h). Rules beyond plain fields go into
// WarriorMessages.cpp of this folder.
#include <string_view>

#include "Protocol/Message.h"

class PacketWarriorList : public Message<PacketWarriorList, Ids<20201, 40201>> {
public:
    static constexpr std::string_view kName = "PacketWarriorList";
    int32_t playerId = 0;
    using Request = body::Fields<body::I32<&PacketWarriorList::playerId>>;
};

class PacketPractice : public Message<PacketPractice, Ids<20202, 40202>> {
public:
    static constexpr std::string_view kName = "PacketPractice";
};

class PacketPrctInfo : public Message<PacketPrctInfo, Ids<20203, 40214>> {
public:
    static constexpr std::string_view kName = "PacketPrctInfo";
};

class PacketAddWarrior : public Message<PacketAddWarrior, Ids<20205, 40205>> {
public:
    static constexpr std::string_view kName = "PacketAddWarrior";
};

class PacketFiredWarrior : public Message<PacketFiredWarrior, Ids<20206, 40206>> {
public:
    static constexpr std::string_view kName = "PacketFiredWarrior";
};

class PacketReplaceWarrior : public Message<PacketReplaceWarrior, Ids<20207, 40207>, kRegistryFresh, Ids<40207>> {
public:
    static constexpr std::string_view kName = "PacketReplaceWarrior";
};

class PacketViewWariorList : public Message<PacketViewWariorList, Ids<20208, 40208>> {
public:
    static constexpr std::string_view kName = "PacketViewWariorList";
};

class PacketTaniningWarrior : public Message<PacketTaniningWarrior, Ids<20209, 40209>> {
public:
    static constexpr std::string_view kName = "PacketTaniningWarrior";
};

class PacketBBuySeat : public Message<PacketBBuySeat, Ids<20210, 40211>> {
public:
    static constexpr std::string_view kName = "PacketBBuySeat";
};

class PacketWarriorExp : public Message<PacketWarriorExp, Ids<40210>> {
public:
    static constexpr std::string_view kName = "PacketWarriorExp";
};

class PacketWarriorInfo : public Message<PacketWarriorInfo, Ids<20211>> {
public:
    static constexpr std::string_view kName = "PacketWarriorInfo";
};

class PacketPlayerWarriorInfo : public Message<PacketPlayerWarriorInfo, Ids<20212, 40212>, kRegistryFresh, Ids<40212>> {
public:
    static constexpr std::string_view kName = "PacketPlayerWarriorInfo";
};

class PacketPrctMax : public Message<PacketPrctMax, Ids<20213, 40213>> {
public:
    static constexpr std::string_view kName = "PacketPrctMax";
};

class PacketPrctReplace : public Message<PacketPrctReplace, Ids<20214, 20219>> {
public:
    static constexpr std::string_view kName = "PacketPrctReplace";
};

class PacketWarriorRebirth : public Message<PacketWarriorRebirth, Ids<20215, 20216, 20217, 20218, 40215>> {
public:
    static constexpr std::string_view kName = "PacketWarriorRebirth";
};

class PacketBattlePractice : public Message<PacketBattlePractice, Ids<>, kRegistryNever> {
public:
    static constexpr std::string_view kName = "PacketBattlePractice";
};

class PacketSkillsPractice : public Message<PacketSkillsPractice, Ids<>, kRegistryNever> {
public:
    static constexpr std::string_view kName = "PacketSkillsPractice";
};

using WarriorMessages = TypeList<
    PacketWarriorList,
    PacketPractice,
    PacketPrctInfo,
    PacketAddWarrior,
    PacketFiredWarrior,
    PacketReplaceWarrior,
    PacketViewWariorList,
    PacketTaniningWarrior,
    PacketBBuySeat,
    PacketWarriorExp,
    PacketWarriorInfo,
    PacketPlayerWarriorInfo,
    PacketPrctMax,
    PacketPrctReplace,
    PacketWarriorRebirth,
    PacketBattlePractice,
    PacketSkillsPractice>;
