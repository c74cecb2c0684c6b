#pragma once
// Constants that nearly every screen indexes, and the small number, countdown and deadline helpers.
#include <cstdint>
#include <string>

#include "engine/Geometry.h"

// Quality grades (index into the colour and frame tables).
enum E_Quality {
    kQualityNone = 0,
    kQualityWhite = 1,
    kQualityGreen = 2,
    kQualityBlue = 3,
    kQualityPurple = 4,
    kQualityGolden = 5,
    kQualityRed = 6,
};

enum E_Professional {
    kProfessionalNone = 0,
    kProfessionalWarrior = 1,
    kProfessionalArcher = 2,
    kProfessionalMage = 3,
};

inline constexpr int kQualityCount = 7;
inline constexpr engine::Color3B kQualityColors[kQualityCount] = {
    {255, 255, 255}, {255, 255, 255}, {42, 222, 35}, {0, 125, 246}, {128, 67, 188}, {240, 119, 26}, {255, 0, 0},
};
inline constexpr const char* kQualityFrames[kQualityCount] = {
    "nil.png", "nil.png", "pic-green.png", "pic-blue.png", "pic-purple.png", "pic-golden.png", "pic-red.png",
};
// Indexed by the main attribute kind (1 hit points .. 10 anger); index 0 is a single space.
inline constexpr const char* kAttributeNames[11] = {
    " ", "生命", "攻击", "防御", "法术", "抗性", "暴击", "命中", "闪避", "速度", "怒气",
};
inline constexpr const char* kProfessionNames[4] = {"无", "战士", "射手", "法师"};
inline constexpr const char* kRankFonts[14] = {
    "nil.png",         "font-rank01.png", "font-rank02.png", "font-rank03.png", "font-rank04.png",
    "font-rank05.png", "font-rank06.png", "font-rank07.png", "font-rank08.png", "font-rank09.png",
    "font-rank10.png", "font-rank11.png", "font-rank12.png", "font-rank13.png",
};
inline constexpr const char* kResourceKeys[5] = {"silver", "legacy", "blood", "prestige", "exp"};
inline constexpr const char* kWinPictures[4] = {"pic-win1.png", "pic-win2.png", "pic-win3.png", "pic-win4.png"};
inline constexpr const char* kLosePictures[4] = {"pic-lose1.png", "pic-lose2.png", "pic-lose3.png",
                                                 "pic-lose4.png"};

inline constexpr engine::Point kZeroPoint{0, 0};
inline constexpr engine::Size kZeroSize{0, 0};
inline constexpr engine::Rect kZeroRect{0, 0, 0, 0};

// The colour of a quality grade read from outside data; a grade outside 0..6 is white.
engine::Color3B qualityColor(int32_t grade);

// "%i" of the number; the text stays valid until the end of the current frame.
const char* itoa(int value);
// The same text as an owned string.
std::string itoas(int value);
// Countdown text "h:mm:ss", or "mm:ss" when withHours is false or the hours are 0; a negative count
// counts as 0. The text stays valid until the end of the current frame.
const char* ctime(long seconds, bool withHours);
// The countdown text as an owned string (what ctime returns).
std::string ctimeString(long seconds, bool withHours);
// A remaining-seconds count from the server as an absolute end time (epoch seconds); 0 stays 0.
long afterTime(long seconds);
