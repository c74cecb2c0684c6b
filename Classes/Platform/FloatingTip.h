#pragma once
// Floating tips: a short text shown over a node that rises, waits, fades out and removes itself.
//
// A size below 22 is doubled (the art is drawn at half size). The label rises 50 points (35 when
// its doubled size is below 20) over 1.3 s while it waits 2.2 s and then fades out over 0.3 s, so
// it lives about 2.5 s, plus its delay. It is added at z 99 with tag 9898; any number of tips may
// live under one node at once.
#include <string>

#include "engine/Geometry.h"
#include "engine/Node.h"

class LabelEffects;

inline constexpr int kTagFlyTip = 9898;
inline constexpr int kZFlyTip = 99;

class FloatingTip {
public:
    static constexpr float kDefaultSize = 12.f;
    static constexpr const char* kFont = "Helvetica-Bold";
    static constexpr float kRiseTime = 1.3f;
    static constexpr float kWaitTime = 2.2f;
    static constexpr float kFadeTime = 0.3f;

    // The full form: at `position` in the node's space; with `delay` above 0 the label stays
    // hidden for that many seconds before it shows and rises.
    static void flyTip(engine::Node* node, const std::string& text, const engine::Color3B& color,
                       const engine::Point& position, float size, float delay);
    // The full form, answering the label it added (owned by the node; null when nothing was
    // added) for a caller that keeps track of its tips.
    static LabelEffects* createTip(engine::Node* node, const std::string& text, const engine::Color3B& color,
                                   const engine::Point& position, float size, float delay);
    // Another text and colour for a tip already added (translated as a new one would be).
    static void retext(LabelEffects* tip, const std::string& text, const engine::Color3B& color);
    // At the node's centre, no delay: red at size 12; or the given colour and/or size.
    static void flyTip(engine::Node* node, const std::string& text);
    static void flyTip(engine::Node* node, const std::string& text, const engine::Color3B& color);
    static void flyTip(engine::Node* node, const std::string& text, float size);
    static void flyTip(engine::Node* node, const std::string& text, const engine::Color3B& color, float size);

private:
    // The size a tip is drawn at, and how far it rises at that size.
    static float shownSize(float size);
    static float riseFor(float shownSize);
};
