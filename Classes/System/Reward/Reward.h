#pragma once
// What the last gift check and the last gift claim returned, read by the home screen's gift buttons
// and the four gift panels. What a gift step contains comes from the gift tables, not from here.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Protocol/Welfare/ActivityData.h"
#include "System/Player/ModelSingleton.h"

// Gift kinds of the gift check and claim (-1 in a check asks for all kinds).
enum E_GiftKind {
    kGiftKindFirstRecharge = 1,
    kGiftKindOnline = 2,
    kGiftKindRecharge = 3,
    kGiftKindLogin = 4,
};

// The claim state of every welfare row.
enum E_RewardState {
    kRewardNotReached = 0,
    kRewardClaimable = 1,
    kRewardClaimed = 2,
};

// One reward row. The gift check fills kind, order, value, the flag and extra: the kind, the step due
// now and its value (for the online gift the seconds still to wait, for the others 0 = claimable),
// and for the login gift the player's login days. The welfare and gift-code replies fill their own
// subsets (value is then the row's E_RewardState).
struct S_GiftState {
    static constexpr int kMaxItems = 8;
    S_GiftState() = default;
    // A gift-check row.
    S_GiftState(int32_t kind_, int32_t order_, int32_t value_, bool negative_, int32_t extra_)
        : kind(kind_), order(order_), value(value_), negative(negative_), extra(extra_) {}
    int32_t kind = 0;
    int32_t order = 0;
    int32_t value = 0;
    bool negative = false;
    int32_t extra = 0;
    std::string title;
    std::string text;
    std::string picture;
    std::string pictureSheet;
    int32_t itemCount = 0;  // pairs of items in use, 0 to kMaxItems
    std::array<S_RewardPair, kMaxItems> items{};
    int32_t threshold = 0;  // combat power or signed days the row is reached at
    bool operator==(const S_GiftState&) const = default;
};

class RewardBase {
public:
    virtual ~RewardBase() = default;
    virtual bool init() { return true; }
};

class Reward : public RewardBase, public ModelSingleton<Reward> {
public:
    Reward() = default;
    ~Reward() override = default;
    bool init() override { return true; }

    // Back to the state of a new model (the next account must not see this one's gifts).
    void reset() { *this = Reward(); }
    // The first state of a kind in the list, or null.
    const S_GiftState* firstOfKind(int32_t kind) const;
    // The last state of a kind in the list, or null.
    const S_GiftState* lastOfKind(int32_t kind) const;

    // The last gift check's states, in the order received.
    std::vector<S_GiftState> giftStateList;
    int32_t refreshFlag = 0;
    int32_t giftCount = 0;
    // The gift-code check's records are kept apart, so that the gift buttons keep reading gift
    // states after a gift-code check.
    std::vector<S_GiftState> giftCodeList;
    int32_t giftCodeCount = 0;
    int32_t lastClaimKind = 0;
    int32_t lastClaimOrder = 0;
    int32_t lastClaimValue = 0;
    int32_t loginDays = 1;
    int32_t newGiftValue = 0;
};
