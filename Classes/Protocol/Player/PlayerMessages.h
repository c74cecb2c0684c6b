#pragma once
// Game-entry and player-state messages.
//
// Every class of this group is declared here once with its ids and registry mode; its request and
// reply bodies are described next to it (Protocol/MessageBody.h). Rules beyond plain fields go into
// PlayerMessages.cpp of this folder.
#include <string_view>

#include "Protocol/Message.h"

class PacketNewPName : public Message<PacketNewPName, Ids<20001>> {
public:
    static constexpr std::string_view kName = "PacketNewPName";
};

class PacketNewPWarrior : public Message<PacketNewPWarrior, Ids<20002>> {
public:
    static constexpr std::string_view kName = "PacketNewPWarrior";
};

class PacketEnterGame : public Message<PacketEnterGame, Ids<20003, 40002>> {
public:
    static constexpr std::string_view kName = "PacketEnterGame";
};

class PacketPlayerInfo : public Message<PacketPlayerInfo, Ids<40001>> {
public:
    static constexpr std::string_view kName = "PacketPlayerInfo";
};

class PacketInfoChange : public Message<PacketInfoChange, Ids<40003>> {
public:
    static constexpr std::string_view kName = "PacketInfoChange";
};

class PacketTutorial : public Message<PacketTutorial, Ids<20005, 40005>> {
public:
    static constexpr std::string_view kName = "PacketTutorial";
};

class PacketOpenedFunc : public Message<PacketOpenedFunc, Ids<40006>> {
public:
    static constexpr std::string_view kName = "PacketOpenedFunc";
};

class PacketOFuncList : public Message<PacketOFuncList, Ids<40007>> {
public:
    static constexpr std::string_view kName = "PacketOFuncList";
};

class PacketCountryInfo : public Message<PacketCountryInfo, Ids<20006, 40008>> {
public:
    static constexpr std::string_view kName = "PacketCountryInfo";
};

class PacketCountry : public Message<PacketCountry, Ids<20007, 40009>> {
public:
    static constexpr std::string_view kName = "PacketCountry";
};

class PacketPowerTime : public Message<PacketPowerTime, Ids<20008, 40010>> {
public:
    static constexpr std::string_view kName = "PacketPowerTime";
};

class PacketPlayerForce : public Message<PacketPlayerForce, Ids<40011>> {
public:
    static constexpr std::string_view kName = "PacketPlayerForce";
};

class PacketActivity : public Message<PacketActivity, Ids<40012>> {
public:
    static constexpr std::string_view kName = "PacketActivity";
};

class PacketActivityList : public Message<PacketActivityList, Ids<20009, 40013>> {
public:
    static constexpr std::string_view kName = "PacketActivityList";
};

class PacketActivityReward : public Message<PacketActivityReward, Ids<20010, 40014>, kRegistryFresh, Ids<20010, 40014>> {
public:
    static constexpr std::string_view kName = "PacketActivityReward";
};

class PacketUpdatePlayerInfo : public Message<PacketUpdatePlayerInfo, Ids<20013>> {
public:
    static constexpr std::string_view kName = "PacketUpdatePlayerInfo";
};

using PlayerMessages = TypeList<
    PacketNewPName,
    PacketNewPWarrior,
    PacketEnterGame,
    PacketPlayerInfo,
    PacketInfoChange,
    PacketTutorial,
    PacketOpenedFunc,
    PacketOFuncList,
    PacketCountryInfo,
    PacketCountry,
    PacketPowerTime,
    PacketPlayerForce,
    PacketActivity,
    PacketActivityList,
    PacketActivityReward,
    PacketUpdatePlayerInfo>;
