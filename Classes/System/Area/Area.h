#pragma once
// One place of the area pages (castle, mine or spirit vein).
#include <cstdint>
#include <string>

class Area {
public:
    Area() = default;
    virtual ~Area() = default;

    int32_t placeId = 0;
    int32_t kind = 0;
    int32_t holderId = 0;
    std::string holderName;
    int32_t holderFigure1 = 0;
    int32_t holderFigure2 = 0;
    int32_t grade = 0;
    int32_t hatred = 0;
    int32_t value = 0;
    int32_t outputSeconds = 0;
    int32_t mineState = 0;  // E_MineState
    int32_t truceSeconds = 0;
};
