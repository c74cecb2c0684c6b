/*
 * Declares the messages that fetch the welfare pages and those that claim from them. A reply is
 * read field by field in the order its description gives, so that order is the wire format and
 * must not be rearranged. Info replies fill lists of rows, and a claim request then names a row by
 * a figure from it or by the message id alone. Here a reply id is its request id plus 20000. A
 * class that turns its list round after reading sets kHandReader and overrides read. A new class
 * must also join the type list at the end.
 */
#pragma once
// Welfare and activity messages.
//
// Every class of this group is declared here once with its ids and registry mode; its request and
// reply bodies are described next to it (Protocol/MessageBody.h). Rules beyond plain fields go into
// WelfareMessages.cpp of this folder.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "Protocol/Gift/GiftMessages.h"
#include "Protocol/Message.h"
#include "Protocol/Welfare/ActivityData.h"
#include "System/Reward/Reward.h"

namespace welfarebody {

using giftbody::GiftItems;
using giftbody::Pair;
// An activity row's pairs: the first S_Activity::kMaxItems are kept, the rest read and dropped.
using ActivityItems = body::Room<body::Int32, &S_Activity::items, &S_Activity::itemCount, Pair>;
// A tier of the combat-power and sign-in replies: what it needs, its state and its pairs.
using Tier = body::Fields<body::I32<&S_GiftState::threshold>, body::I32<&S_GiftState::value>, GiftItems>;

}  // namespace welfarebody

// One newcomer-welfare entry.
struct S_WelfareEntry {
    // The key a claim sends back in PacketWelfareReward.
    int32_t entryId = 0;
    int32_t itemId = 0;  // item or hero
    int32_t count = 0;
    int32_t state = 0;   // E_RewardState
    // Compares member by member, so a member added later takes part without a change here.
    bool operator==(const S_WelfareEntry&) const = default;
};

// One announcement of the official activities.
struct S_Announcement {
    std::string title;
    std::string text;
    std::string picture;  // file name under the writable directory
};

// Activities with a threshold and reward pairs. A row sent with seven pairs keeps five; the other
// two are still read, so the next row starts at the right byte. The title, picture and text
// members of S_Activity are not part of this reply and keep their defaults.
class PacketActivityRechargeInfo : public Message<PacketActivityRechargeInfo, Ids<23501, 43501>> {
public:
    static constexpr std::string_view kName = "PacketActivityRechargeInfo";
    std::vector<S_Activity> activities;  // wire order
    using ActivityBody = body::Fields<body::I32<&S_Activity::state>, body::I32<&S_Activity::id>, body::I32<&S_Activity::threshold>,
                                      welfarebody::ActivityItems>;
    using Reply = body::Fields<body::List<body::Int32, &PacketActivityRechargeInfo::activities, ActivityBody>>;
};

// Activities shown by title, pictures and text. Their rows carry neither threshold nor pairs, so
// those members of S_Activity keep their defaults. Rows sent as A, B, C are stored as C, B, A.
class PacketActivityWonderfulInfo : public Message<PacketActivityWonderfulInfo, Ids<23502, 43502>> {
public:
    static constexpr std::string_view kName = "PacketActivityWonderfulInfo";
    // Goes with the read override: Reply describes the rows in wire order, while the stored list
    // is turned round after reading.
    static constexpr bool kHandReader = true;
    std::vector<S_Activity> activities;  // reverse wire order
    using ActivityBody = body::Fields<body::I32<&S_Activity::id>, body::Str<&S_Activity::title>, body::Str<&S_Activity::pictureSheet>,
                                      body::Str<&S_Activity::picture>, body::Str<&S_Activity::text>, body::I32<&S_Activity::state>>;
    using Reply = body::Fields<body::List<body::Int32, &PacketActivityWonderfulInfo::activities, ActivityBody>>;
    int read(SocketInputStream* in) override;
};

// Announcements carry no id and no state, just three strings, so a row can be told from another
// only by its content or position. The last one sent is stored at index 0.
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

// Claims a recharge activity by the id of its row. The reply has no described fields, so nothing
// from it is stored here.
class PacketActivityRecharge : public Message<PacketActivityRecharge, Ids<23505, 43505>> {
public:
    static constexpr std::string_view kName = "PacketActivityRecharge";
    int32_t id = 0;
    using Request = body::Fields<body::I32<&PacketActivityRecharge::id>>;
};

// Claims by the row's id, not its position, so the reversed order of the stored list does not
// matter to the request.
class PacketActivityWonderful : public Message<PacketActivityWonderful, Ids<23506, 43506>> {
public:
    static constexpr std::string_view kName = "PacketActivityWonderful";
    int32_t id = 0;
    using Request = body::Fields<body::I32<&PacketActivityWonderful::id>>;
};

// The reply is three ints, the tiers, then a counted list of records. Head, TierDesc and Records
// describe these parts separately and read runs them in that order. There is no single Reply,
// because the tier count is not directly in front of the tiers.
class PacketGiftConsumeInfo : public Message<PacketGiftConsumeInfo, Ids<23507, 43507>> {
public:
    static constexpr std::string_view kName = "PacketGiftConsumeInfo";
    static constexpr bool kHandReader = true;
    // Kept as sent, so it can differ from the size of tiers: a negative count, or one whose tiers
    // cannot fit into the body, leaves tiers empty. Use the list's size to walk the tiers.
    int32_t tierCount = 0;
    int32_t secondsLeft = 0;
    int32_t amount = 0;
    // Both lists are kept in reverse wire order (the page stacks them from the bottom).
    std::vector<S_Activity> tiers;
    std::vector<std::string> records;
    // Set by read from the size of records, unlike tierCount, which comes from the wire.
    int32_t recordCount = 0;
    using Head = body::Fields<body::I32<&PacketGiftConsumeInfo::tierCount>, body::I32<&PacketGiftConsumeInfo::secondsLeft>,
                              body::I32<&PacketGiftConsumeInfo::amount>>;
    using TierDesc = body::Fields<body::I32<&S_Activity::id>, body::I32<&S_Activity::threshold>, body::Str<&S_Activity::text>,
                                  body::I32<&S_Activity::state>, welfarebody::ActivityItems>;
    using Records = body::Fields<body::List<body::Int32, &PacketGiftConsumeInfo::records, body::Elem<body::String>>>;
    // The tier count comes before the two other ints, so the tiers are read by hand.
    int read(SocketInputStream* in) override;
};

// Claims one tier by its id. The reply brings a record list but no tiers, so a tier's new state
// cannot be taken from it.
class PacketGiftConsume : public Message<PacketGiftConsume, Ids<23508, 43508>> {
public:
    static constexpr std::string_view kName = "PacketGiftConsume";
    static constexpr bool kHandReader = true;
    int32_t tierId = 0;
    std::vector<std::string> records;  // reverse wire order
    // Follows the list only when read runs; changing records by other means leaves it as it was.
    int32_t recordCount = 0;
    using Request = body::Fields<body::I32<&PacketGiftConsume::tierId>>;
    using Reply = body::Fields<body::List<body::Int32, &PacketGiftConsume::records, body::Elem<body::String>>>;
    int read(SocketInputStream* in) override;
};

// The two picture strings and the text are sent once for the page, ahead of the entries. An entry
// holds a single item id and count, so no pair list is nested in it.
class PacketWelfareInfo : public Message<PacketWelfareInfo, Ids<23510, 43510>> {
public:
    static constexpr std::string_view kName = "PacketWelfareInfo";
    std::string pictureSheet;
    std::string picture;
    std::string text;
    std::vector<S_WelfareEntry> entries;  // wire order
    using Reply = body::Fields<
        body::Str<&PacketWelfareInfo::pictureSheet>, body::Str<&PacketWelfareInfo::picture>, body::Str<&PacketWelfareInfo::text>,
        body::List<body::Int32, &PacketWelfareInfo::entries,
                   body::Fields<body::I32<&S_WelfareEntry::entryId>, body::I32<&S_WelfareEntry::itemId>,
                                body::I32<&S_WelfareEntry::count>, body::I32<&S_WelfareEntry::state>>>>;
};

// Claims one entry by the entryId that PacketWelfareInfo delivered.
class PacketWelfareReward : public Message<PacketWelfareReward, Ids<23511, 43511>> {
public:
    static constexpr std::string_view kName = "PacketWelfareReward";
    int32_t entryId = 0;
    using Request = body::Fields<body::I32<&PacketWelfareReward::entryId>>;
};

// Reuses the general gift state for login days, so several members carry another meaning than
// their names suggest. Each day ends with its own pair list, which therefore has to stay the last
// field of the row.
class PacketLoginGift : public Message<PacketLoginGift, Ids<23520, 43520>> {
public:
    static constexpr std::string_view kName = "PacketLoginGift";
    // Per day: order = activity id, value = state, kind = VIP level; wire order.
    std::vector<S_GiftState> days;
    using Reply = body::Fields<body::List<
        body::Int32, &PacketLoginGift::days,
        body::Fields<body::I32<&S_GiftState::order>, body::I32<&S_GiftState::value>, body::Str<&S_GiftState::pictureSheet>,
                     body::Str<&S_GiftState::picture>, body::Str<&S_GiftState::title>, body::I32<&S_GiftState::kind>,
                     welfarebody::GiftItems>>>;
};

// Takes both figures from one row of PacketLoginGift: activityId from its order and vipLevel from
// its kind.
class PacketLoginGiftGet : public Message<PacketLoginGiftGet, Ids<23521, 43521>> {
public:
    static constexpr std::string_view kName = "PacketLoginGiftGet";
    int32_t activityId = 0;
    int32_t vipLevel = 0;
    using Request = body::Fields<body::I32<&PacketLoginGiftGet::activityId>, body::I32<&PacketLoginGiftGet::vipLevel>>;
};

// The month's sign-ins followed by the reward tiers. Day numbers beyond the array's room are read
// and dropped, which keeps the stream in step for the tiers behind them.
class PacketRegisterInfo : public Message<PacketRegisterInfo, Ids<23530, 43530>> {
public:
    static constexpr std::string_view kName = "PacketRegisterInfo";
    // The longest month has 31 days, so one number per day fits.
    static constexpr int kMaxDays = 31;
    int32_t month = 0;
    int32_t canSign = 0;  // 0: signed today
    // Holds day numbers, not one flag per day: sign-ins on days 3 and 5 are stored as 3 in slot 0
    // and 5 in slot 1, with signedCount 2. Slots from signedCount on do not belong to the reply.
    std::array<int32_t, kMaxDays> signedDays{};
    int32_t signedCount = 0;  // day numbers kept, at most kMaxDays
    std::vector<S_GiftState> tiers;  // threshold = days required; wire order
    using Reply = body::Fields<
        body::I32<&PacketRegisterInfo::month>, body::I32<&PacketRegisterInfo::canSign>,
        body::Room<body::Int32, &PacketRegisterInfo::signedDays, &PacketRegisterInfo::signedCount, body::Elem<body::Int32>>,
        body::List<body::Int32, &PacketRegisterInfo::tiers, welfarebody::Tier>>;
};

// Neither direction has fields: the request names no day and the reply returns no new sign-in
// list. In this header those figures arrive with PacketRegisterInfo.
class PacketDoRegister : public Message<PacketDoRegister, Ids<23531, 43531>> {
public:
    static constexpr std::string_view kName = "PacketDoRegister";
};

// Names the tier by its threshold, since a tier has no id: the tier for 7 days is claimed with
// daysRequired 7.
class PacketRegisterReward : public Message<PacketRegisterReward, Ids<23532, 43532>> {
public:
    static constexpr std::string_view kName = "PacketRegisterReward";
    int32_t daysRequired = 0;
    using Request = body::Fields<body::I32<&PacketRegisterReward::daysRequired>>;
};

// The hero id and power come before the list and are not affected by the reversal. The tiers share
// their layout with the sign-in reply but not their stored order, which is wire order there and
// reversed here.
class PacketGiftPowerInfo : public Message<PacketGiftPowerInfo, Ids<23540, 43540>> {
public:
    static constexpr std::string_view kName = "PacketGiftPowerInfo";
    static constexpr bool kHandReader = true;
    int32_t heroId = 0;
    int32_t power = 0;
    std::vector<S_GiftState> tiers;  // threshold = combat power; reverse wire order
    using Reply = body::Fields<body::I32<&PacketGiftPowerInfo::heroId>, body::I32<&PacketGiftPowerInfo::power>,
                               body::List<body::Int32, &PacketGiftPowerInfo::tiers, welfarebody::Tier>>;
    int read(SocketInputStream* in) override;
};

// Claims by the tier's threshold, which stays the same whatever position the tier has in the list.
class PacketGiftPowerReward : public Message<PacketGiftPowerReward, Ids<23541, 43541>> {
public:
    static constexpr std::string_view kName = "PacketGiftPowerReward";
    int32_t threshold = 0;
    using Request = body::Fields<body::I32<&PacketGiftPowerReward::threshold>>;
};

// Rows have no id, so their position identifies them and the list must not be sorted or filtered
// in place. With four rows, the last one sent gets index 0 and the first one index 3.
class PacketDailyRewardInfo : public Message<PacketDailyRewardInfo, Ids<23550, 43550>> {
public:
    static constexpr std::string_view kName = "PacketDailyRewardInfo";
    static constexpr bool kHandReader = true;
    // Reverse wire order: the stored position is the row's claim index.
    std::vector<S_GiftState> rows;
    using Reply = body::Fields<body::List<
        body::Int32, &PacketDailyRewardInfo::rows,
        body::Fields<body::Str<&S_GiftState::title>, body::Str<&S_GiftState::text>, body::I32<&S_GiftState::value>,
                     welfarebody::GiftItems>>>;
    int read(SocketInputStream* in) override;
};

// Four claims share this class and have no fields, so the message id the caller picks is the only
// thing that tells them apart.
class PacketDailyReward : public Message<PacketDailyReward, Ids<23551, 23552, 23553, 23554, 43551, 43552, 43553, 43554>> {
public:
    static constexpr std::string_view kName = "PacketDailyReward";
};

// Five fields and then the reward pairs. The pairs go into a growing list, so unlike the pairs of
// an activity row they are not cut off at a fixed number.
class PacketMouthCardInfo : public Message<PacketMouthCardInfo, Ids<23560, 43560>> {
public:
    static constexpr std::string_view kName = "PacketMouthCardInfo";
    std::string first;
    std::string second;
    std::string description;
    // Has to remain in the description: its bytes lie between description and purchaseText, and
    // without it the text and the pairs behind it would be read from the wrong place.
    int32_t unused = 0;
    std::string purchaseText;
    std::vector<S_RewardPair> items;  // wire order
    using Reply = body::Fields<body::Str<&PacketMouthCardInfo::first>, body::Str<&PacketMouthCardInfo::second>,
                               body::Str<&PacketMouthCardInfo::description>, body::I32<&PacketMouthCardInfo::unused>,
                               body::Str<&PacketMouthCardInfo::purchaseText>,
                               body::List<body::Int32, &PacketMouthCardInfo::items, welfarebody::Pair>>;
};

// The id alone makes the request; no fields are described for either direction.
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
