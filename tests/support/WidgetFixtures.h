#pragma once
// Fixtures and a small driver for widget tests: a fresh engine state over a temporary writable
// directory, generated pictures, frame lists, fonts and descriptions, stepped frames and touches.
#include <string>
#include <vector>

#include "TempDir.h"
#include "engine/DrawRecorder.h"
#include "engine/Geometry.h"

namespace engine {
class EditBox;
class Node;
class Scene;
}

namespace support {

// A PNG picture of w × h pixels (one colour).
std::string pngBytes(int width, int height);

struct FrameSpec {
    std::string name;
    engine::Rect rect;
    bool rotated = false;
    engine::Point offset;
    engine::Size originalSize;  // zero: the rect's size
    std::vector<std::string> aliases;
};
// A frame list naming `texture` under "texture" ("" leaves the key out).
std::string frameListXml(const std::string& texture, const std::vector<FrameSpec>& frames);

struct AnimationSpec {
    std::string name;
    float delay = 0.1f;
    std::string flipX, flipY;  // element text; "" leaves the element out
    std::vector<std::string> frames;
};
// An animation description.
std::string descriptionXml(const std::vector<std::string>& sheets, const std::vector<AnimationSpec>& animations);

// A bitmap font with one page and glyphs for the given characters (ASCII), each `advance` wide.
std::string fntText(const std::string& page, float lineHeight, const std::string& chars, float advance);

// Empties what the widgets keep process-wide: texture, frame, animation and font caches, layout
// loaders and kind factories, notifications, the audio player. The general engine reset calls it.
void resetWidgetState();

// What a player typing into the box causes: began, changed per accepted character, ended.
void typeInto(engine::EditBox* box, const std::string& text);

// Resets the engine (director, caches, loaders, kind factories, notifications, audio, logs)
// around one test, over a fresh writable directory.
class WidgetEnv {
public:
    WidgetEnv();
    ~WidgetEnv();

    TempDir dir;
    // Writes a file into the writable directory.
    void writeFile(const std::string& name, const std::string& data) const;
    // A picture of that size into the writable directory.
    void writePng(const std::string& name, int width, int height) const;

    // A running scene holding `node` (added at z 0).
    engine::Scene* runScene(engine::Node* node = nullptr);
    void step(int frames = 1);
    void stepDt(double dt);
    // Whole frames of the director's interval covering `seconds`.
    void advance(double seconds);

    // Touches at design points.
    void touchDown(int id, const engine::Point& p);
    void touchMove(int id, const engine::Point& p);
    void touchUp(int id, const engine::Point& p);
    void touchCancel(int id, const engine::Point& p);
    void tap(const engine::Point& p, int id = 1);
    // The world centre of a node.
    static engine::Point centreOf(engine::Node* node);

    // Draw records of the running scene, now.
    std::vector<engine::DrawRecord> redraw();
};

}  // namespace support
