#pragma once
// A formation: nine seats of hero ids (0 = empty) and, for team formations, nine members.
#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <string>

class EmbattleBase {
public:
    EmbattleBase() = default;
    virtual ~EmbattleBase() = default;
    virtual bool init() { return true; }
};

struct S_EmbattleMember {
    int32_t id = 0;
    std::string name;
};

// The tip that tells a change of a formation's power ("战斗力增加 150", "战斗力减少 150").
inline std::string powerChangeText(int32_t change) {
    const int64_t size = change < 0 ? -static_cast<int64_t>(change) : change;
    std::string text = change > 0 ? "战斗力增加 " : "战斗力减少 ";
    text += std::to_string(size);
    return text;
}

class Embattle : public EmbattleBase {
public:
    static constexpr int kSeats = 9;
    Embattle() = default;

    // Seat index 0 .. 8; other indices are ignored.
    void setWarrior(int slot, int heroId) {
        if (slot >= 0 && slot < kSeats) seats[static_cast<size_t>(slot)] = heroId;
    }
    void setMember(int slot, int memberId, const std::string& memberName) {
        if (slot >= 0 && slot < kSeats) members[static_cast<size_t>(slot)] = {memberId, memberName};
    }
    // 0 (empty, no member) for an index outside the grid.
    int getWarrior(int slot) const { return slot >= 0 && slot < kSeats ? seats[static_cast<size_t>(slot)] : 0; }
    int getMemberId(int slot) const { return slot >= 0 && slot < kSeats ? members[static_cast<size_t>(slot)].id : 0; }
    std::string getMemberName(int slot) const {
        return slot >= 0 && slot < kSeats ? members[static_cast<size_t>(slot)].name : std::string();
    }
    // The power a reply names; the change from the power before is kept to be told once, stopping
    // at the limits of an int (both powers come from the server).
    void setPower(int32_t newPower) {
        const int64_t change = static_cast<int64_t>(newPower) - power;
        powerChange = static_cast<int32_t>(std::clamp<int64_t>(change, INT32_MIN, INT32_MAX));
        power = newPower;
    }

    std::string name;
    int32_t embattleId = 0;
    int16_t level = 0;
    std::string des;
    bool active = false;
    std::string plist;
    std::string resource;
    int32_t power = 0;
    int32_t powerChange = 0;
    std::array<int32_t, kSeats> seats{};
    std::array<S_EmbattleMember, kSeats> members{};
};
