#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "System/Player/ModelSingleton.h"

// The underground-city board state.
class UgCityInfo : public ModelSingleton<UgCityInfo> {
public:
    static constexpr int kSlots = 8;
    static bool init(UgCityInfo&) { return true; }
    std::array<int32_t, kSlots> slots{};  // slot 2: the city in progress
    std::string text;
};
