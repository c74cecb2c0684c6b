#pragma once
// A formation: nine seats of hero ids (0 = empty) and, for team formations, nine members.
#include <array>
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
