#pragma once
// Welfare and activity messages.
//
// Every class of this group is declared here once with its ids and registry mode; its request and
// reply bodies are described next to it (Protocol/MessageBody.h). Rules beyond plain fields go into
// WelfareMessages.cpp of this folder.
#include <string>
#include <string_view>
#include <vector>

#include "Protocol/Message.h"
#include "Protocol/Welfare/ActivityData.h"

// One announcement of the official activities.
struct S_Announcement {
    std::string title;
    std::string text;
    std::string picture;  // file name under the writable directory
};

class PacketActivityRechargeInfo : public Message<PacketActivityRechargeInfo, Ids<23501, 43501>> {
public:
    static constexpr std::string_view kName = "PacketActivityRechargeInfo";
    std::vector<S_Activity> activities;  // wire order
    using ItemBody = body::Fields<body::I32<&S_Activity::Item::itemId>, body::I32<&S_Activity::Item::count>>;
    using ActivityBody = body::Fields<body::I32<&S_Activity::state>, body::I32<&S_Activity::id>, body::I32<&S_Activity::threshold>,
                                      body::Room<body::Int32, &S_Activity::items, &S_Activity::itemCount, ItemBody>>;
    using Reply = body::Fields<body::List<body::Int32, &PacketActivityRechargeInfo::activities, ActivityBody>>;
};

class PacketActivityWonderfulInfo : public Message<PacketActivityWonderfulInfo, Ids<23502, 43502>> {
public:
    static constexpr std::string_view kName = "PacketActivityWonderfulInfo";
    static constexpr bool kHandReader = true;
    std::vector<S_Activity> activities;  // reverse wire order
    using ActivityBody = body::Fields<body::I32<&S_Activity::id>, body::Str<&S_Activity::title>, body::Str<&S_Activity::pictureSheet>,
                                      body::Str<&S_Activity::picture>, body::Str<&S_Activity::text>, body::I32<&S_Activity::state>>;
    using Reply = body::Fields<body::List<body::Int32, &PacketActivityWonderfulInfo::activities, ActivityBody>>;
    int read(SocketInputStream* in) override;
};

class PacketAnnouncementInfo : public Message<PacketAnnouncementInfo, Ids<23504, 43504>> {
public:
    static constexpr std::string_view kName = "PacketAnnouncementInfo";
    static constexpr bool kHandReader = true;
    std::vector<S_Announcement> announcements;  // reverse wire order
    using AnnouncementBody = body::Fields<body::Str<&S_Announcement::title>, body::Str<&S_Announcement::text>,
                                          body::Str<&S_Announcement::picture>>;
    using Reply = body::Fields<body::List<body::Int32, &PacketAnnouncementInfo::announcements, AnnouncementBody>>;
    int read(SocketInputStream* in) override;
};

class PacketActivityRecharge : public Message<PacketActivityRecharge, Ids<23505, 43505>> {
public:
    static constexpr std::string_view kName = "PacketActivityRecharge";
    int32_t id = 0;
    using Request = body::Fields<body::I32<&PacketActivityRecharge::id>>;
};

class PacketActivityWonderful : public Message<PacketActivityWonderful, Ids<23506, 43506>> {
public:
    static constexpr std::string_view kName = "PacketActivityWonderful";
    int32_t id = 0;
    using Request = body::Fields<body::I32<&PacketActivityWonderful::id>>;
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
