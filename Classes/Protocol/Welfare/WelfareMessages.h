#pragma once
// Welfare and activity messages.
//
// Every class of this group is declared here once with its ids and registry mode; its request and
// reply bodies are described next to it (Protocol/MessageBody.h). Rules beyond plain fields go into
// WelfareMessages.cpp of this folder.
#include <string_view>

#include "Protocol/Message.h"

class PacketActivityRechargeInfo : public Message<PacketActivityRechargeInfo, Ids<23501, 43501>> {
public:
    static constexpr std::string_view kName = "PacketActivityRechargeInfo";
};

class PacketActivityWonderfulInfo : public Message<PacketActivityWonderfulInfo, Ids<23502, 43502>> {
public:
    static constexpr std::string_view kName = "PacketActivityWonderfulInfo";
};

class PacketAnnouncementInfo : public Message<PacketAnnouncementInfo, Ids<23504, 43504>> {
public:
    static constexpr std::string_view kName = "PacketAnnouncementInfo";
};

class PacketActivityRecharge : public Message<PacketActivityRecharge, Ids<23505, 43505>> {
public:
    static constexpr std::string_view kName = "PacketActivityRecharge";
};

class PacketActivityWonderful : public Message<PacketActivityWonderful, Ids<23506, 43506>> {
public:
    static constexpr std::string_view kName = "PacketActivityWonderful";
};

class PacketGiftConsumeInfo : public Message<PacketGiftConsumeInfo, Ids<23507, 43507>> {
public:
    static constexpr std::string_view kName = "PacketGiftConsumeInfo";
};

class PacketGiftConsume : public Message<PacketGiftConsume, Ids<23508, 43508>> {
public:
    static constexpr std::string_view kName = "PacketGiftConsume";
};

class PacketWelfareInfo : public Message<PacketWelfareInfo, Ids<23510, 43510>> {
public:
    static constexpr std::string_view kName = "PacketWelfareInfo";
};

class PacketWelfareReward : public Message<PacketWelfareReward, Ids<23511, 43511>> {
public:
    static constexpr std::string_view kName = "PacketWelfareReward";
};

class PacketLoginGift : public Message<PacketLoginGift, Ids<23520, 43520>> {
public:
    static constexpr std::string_view kName = "PacketLoginGift";
};

class PacketLoginGiftGet : public Message<PacketLoginGiftGet, Ids<23521, 43521>> {
public:
    static constexpr std::string_view kName = "PacketLoginGiftGet";
};

class PacketRegisterInfo : public Message<PacketRegisterInfo, Ids<23530, 43530>> {
public:
    static constexpr std::string_view kName = "PacketRegisterInfo";
};

class PacketDoRegister : public Message<PacketDoRegister, Ids<23531, 43531>> {
public:
    static constexpr std::string_view kName = "PacketDoRegister";
};

class PacketRegisterReward : public Message<PacketRegisterReward, Ids<23532, 43532>> {
public:
    static constexpr std::string_view kName = "PacketRegisterReward";
};

class PacketGiftPowerInfo : public Message<PacketGiftPowerInfo, Ids<23540, 43540>> {
public:
    static constexpr std::string_view kName = "PacketGiftPowerInfo";
};

class PacketGiftPowerReward : public Message<PacketGiftPowerReward, Ids<23541, 43541>> {
public:
    static constexpr std::string_view kName = "PacketGiftPowerReward";
};

class PacketDailyRewardInfo : public Message<PacketDailyRewardInfo, Ids<23550, 43550>> {
public:
    static constexpr std::string_view kName = "PacketDailyRewardInfo";
};

class PacketDailyReward : public Message<PacketDailyReward, Ids<23551, 23552, 23553, 23554, 43551, 43552, 43553, 43554>> {
public:
    static constexpr std::string_view kName = "PacketDailyReward";
};

class PacketMouthCardInfo : public Message<PacketMouthCardInfo, Ids<23560, 43560>> {
public:
    static constexpr std::string_view kName = "PacketMouthCardInfo";
};

class PacketGetMouthCard : public Message<PacketGetMouthCard, Ids<23561, 43561>> {
public:
    static constexpr std::string_view kName = "PacketGetMouthCard";
};

using WelfareMessages = TypeList<
    PacketActivityRechargeInfo,
    PacketActivityWonderfulInfo,
    PacketAnnouncementInfo,
    PacketActivityRecharge,
    PacketActivityWonderful,
    PacketGiftConsumeInfo,
    PacketGiftConsume,
    PacketWelfareInfo,
    PacketWelfareReward,
    PacketLoginGift,
    PacketLoginGiftGet,
    PacketRegisterInfo,
    PacketDoRegister,
    PacketRegisterReward,
    PacketGiftPowerInfo,
    PacketGiftPowerReward,
    PacketDailyRewardInfo,
    PacketDailyReward,
    PacketMouthCardInfo,
    PacketGetMouthCard>;
