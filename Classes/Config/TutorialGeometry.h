#pragma once
// Points, sizes and rectangles of tutorial steps, written as "{x,y}", "{w,h}" and "{{x,y},{w,h}}";
// malformed text gives zero values.
struct TutorialPoint {
    float x = 0, y = 0;
};
struct TutorialSize {
    float width = 0, height = 0;
};
struct TutorialRect {
    TutorialPoint origin;
    TutorialSize size;
};

TutorialPoint tutorialPointFromText(const char* text);
TutorialSize tutorialSizeFromText(const char* text);
TutorialRect tutorialRectFromText(const char* text);
