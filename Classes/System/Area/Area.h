#pragma once
// One place of the area pages (castle, mine or spirit vein).
#include <cstdint>
#include <string>

// The six area figures of the player state, by index.
enum E_AreaFigure {
    kAreaFigureCount = 0,       // entries on the page
    kAreaFigureKind = 1,        // 1 castle page, 2 mine page
    kAreaFigurePageCount = 2,
    kAreaFigurePage = 3,        // the current page
    kAreaFigureCastlePage = 4,  // the page of the player's own castle
    kAreaFigureMinePage = 5,    // the page of the player's own mine
};

enum E_MineState {
    kMineStateNormal = 1,
    kMineStateDoubled = 2,
};

class AreaBase {
public:
    AreaBase() = default;
    virtual ~AreaBase() = default;
    virtual bool init() { return true; }
};

class Area : public AreaBase {
public:
    int32_t placeId = 0;
    int32_t kind = 0;  // 1 castle, otherwise a mine or vein
    int32_t holderId = 0;
    std::string holderName;
    int32_t holderFigure1 = 0;  // the holder's hero (head picture)
    int32_t holderFigure2 = 0;  // the holder's level
    int32_t grade = 0;          // the holder's nation: picks the picture
    int32_t hatred = 0;
    int32_t value = 0;  // output rate
    int32_t outputSeconds = 0;
    int32_t mineState = 0;  // E_MineState
    int32_t truceSeconds = 0;
};
