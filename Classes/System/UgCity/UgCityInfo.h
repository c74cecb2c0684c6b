#pragma once
// The underground-city state: one block of int32 slots and the city holder's name. The handlers and
// the board address ranges of it by slot index, so the numbering below is fixed.
#include <array>
#include <cstdint>
#include <string>

#include "Protocol/Adventure/AdventureMessages.h"
#include "System/Player/ModelSingleton.h"

class UgCityInfo : public ModelSingleton<UgCityInfo> {
public:
    static constexpr int kEntryCost = 0;
    static constexpr int kEntriesLeft = 1;
    static constexpr int kCity = 2;
    static constexpr int kNode = 3;
    static constexpr int kFacing = 4;
    static constexpr int kArrivalEvent = 5;
    static constexpr int kCellCount = 6;
    static constexpr int kCells = 7;  // 500 pairs {node tag, shown flag}
    static constexpr int kCellRoom = 500;
    static constexpr int kStepCount = 1007;
    static constexpr int kSteps = 1008;  // 6 pairs {node tag, facing}
    static constexpr int kStepRoom = 6;
    static constexpr int kEventType = 1020;
    static constexpr int kEventValue = 1021;
    static constexpr int kItemCount = 1022;
    static constexpr int kItems = 1023;  // 4 pairs {item id, count}
    static constexpr int kItemRoom = 4;
    static constexpr int kExtraCount = 1031;
    static constexpr int kExtraSteps = 1032;  // 6 pairs
    static constexpr int kTeleportNode = 1044;
    static constexpr int kTeleportFacing = 1045;
    static constexpr int kCityValue = 1046;
    static constexpr int kHolderId = 1047;
    static constexpr int kCityExtra = 1048;
    static constexpr int kSlots = 1049;

    static bool init(UgCityInfo&) { return true; }

    // The board's layout file: "option-dnfMAP" and the city id.
    std::string mapName() const;
    // The index of the board's title picture: (city − 40) / 20, in 64 bits (the city is the server's).
    int mapLevel() const { return static_cast<int>((static_cast<int64_t>(slots[kCity]) - 40) / 20); }

    // The counts are kept within each range's room; pairs past a count keep their old values.
    void setMap(int32_t count, const S_UgCityPair* cells);
    void setStep(int32_t count, const S_UgCityPair* steps);
    void setEvent(int32_t type, int32_t value, int32_t itemCount, const S_UgCityPair* items, int32_t extraCount,
                  const S_UgCityPair* extraSteps, int32_t teleportNode, int32_t teleportFacing, int32_t cityValue,
                  int32_t holderId, int32_t cityExtra, const std::string& holderName);

    // Pair i of the range starting at `base`.
    int32_t pairFirst(int base, int i) const { return slots[static_cast<size_t>(base + 2 * i)]; }
    int32_t pairSecond(int base, int i) const { return slots[static_cast<size_t>(base + 2 * i + 1)]; }

    std::array<int32_t, kSlots> slots{};
    std::string holderName;
};
