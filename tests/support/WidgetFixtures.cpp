/*
 * Builds pictures, frame lists, animation descriptions and bitmap fonts as strings, and drives the
 * engine's director for widget tests. WidgetEnv resets the engine at both ends of its life; its
 * files go through the TempDir member into the writable directory, its frames into the director's
 * main loop and its touches into the touch dispatcher. The state it resets belongs to shared
 * instances, so two environments alive at once would clear each other's.
 */
#include "WidgetFixtures.h"

#include <png.h>

#include <cmath>
#include <cstring>
#include <sstream>

#include "engine/AnimationCache.h"
#include "engine/AudioPlayer.h"
#include "engine/BitmapFont.h"
#include "engine/Director.h"
#include "engine/EditBox.h"
#include "engine/LayoutReader.h"
#include "engine/Log.h"
#include "engine/NotificationCenter.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture.h"

namespace support {

std::string pngBytes(int width, int height) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    // Four bytes per pixel, all 0x80: a half-transparent grey.
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0x80);
    png_alloc_size_t size = 0;
    // With a null buffer libpng only works out the size needed; the second call writes the picture
    // into a string of that size. If that write fails the result is an empty string.
    png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
    std::string out(size, '\0');
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr)) return std::string();
    out.resize(size);
    return out;
}

static std::string num(float v) {
    std::ostringstream s;
    // Default stream formatting drops trailing zeros and keeps six significant digits: 32.0f gives
    // "32" and 0.1f gives "0.1".
    s << v;
    return s.str();
}

// Texture, frame and alias names go into the XML unescaped, so they must not contain characters
// such as < or &.
std::string frameListXml(const std::string& texture, const std::vector<FrameSpec>& frames) {
    std::ostringstream x;
    x << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>";
    if (!texture.empty()) x << "<key>texture</key><string>" << texture << "</string>";
    x << "<key>frames</key><dict>";
    for (const auto& f : frames) {
        // Only the width decides: a rect of 30 x 20 with an original size of 0 x 0 is written as
        // {30,20}.
        engine::Size original = f.originalSize.width > 0 ? f.originalSize : f.rect.size;
        x << "<key>" << f.name << "</key><dict>"
          << "<key>rect</key><string>{{" << num(f.rect.origin.x) << "," << num(f.rect.origin.y) << "},{"
          << num(f.rect.size.width) << "," << num(f.rect.size.height) << "}}</string>"
          << "<key>offset</key><string>{" << num(f.offset.x) << "," << num(f.offset.y) << "}</string>"
          << "<key>rotated</key>" << (f.rotated ? "<true/>" : "<false/>") << "<key>originalSize</key><string>{"
          << num(original.width) << "," << num(original.height) << "}</string>";
        if (!f.aliases.empty()) {
            x << "<key>aliases</key><array>";
            for (const auto& a : f.aliases) x << "<string>" << a << "</string>";
            x << "</array>";
        }
        x << "</dict>";
    }
    x << "</dict></dict></plist>\n";
    return x.str();
}

std::string descriptionXml(const std::vector<std::string>& sheets, const std::vector<AnimationSpec>& animations) {
    std::ostringstream x;
    x << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<animations>\n";
    for (const auto& s : sheets) x << "  <plist>" << s << "</plist>\n";
    for (const auto& a : animations) {
        x << "  <animation>\n    <name>" << a.name << "</name>\n    <delay>" << num(a.delay) << "</delay>\n";
        // The flip texts are written as given, so a test can also put in a value that is not a
        // plain true or false.
        if (!a.flipX.empty()) x << "    <flipX>" << a.flipX << "</flipX>\n";
        if (!a.flipY.empty()) x << "    <flipY>" << a.flipY << "</flipY>\n";
        for (const auto& f : a.frames) x << "    <spriteFrame>" << f << "</spriteFrame>\n";
        x << "  </animation>\n";
    }
    x << "</animations>\n";
    return x.str();
}

// Glyphs stand in one row of 10 x 20 cells in the order of chars, whatever the advance is. For
// "12" the line for '1' has id=49 and x=0, the one for '2' id=50 and x=10. The declared page width
// of 256 holds 25 such cells.
std::string fntText(const std::string& page, float lineHeight, const std::string& chars, float advance) {
    std::ostringstream x;
    x << "info face=\"num\" size=20\ncommon lineHeight=" << num(lineHeight) << " base=" << num(lineHeight)
      << " scaleW=256 scaleH=256 pages=1\npage id=0 file=\"" << page << "\"\nchars count=" << chars.size() << "\n";
    int i = 0;
    for (char c : chars) {
        // Going through unsigned char keeps a byte above 127 from becoming a negative id.
        x << "char id=" << static_cast<int>(static_cast<unsigned char>(c)) << " x=" << (i * 10)
          << " y=0 width=10 height=20 xoffset=0 yoffset=0 xadvance=" << num(advance) << " page=0 chnl=0\n";
        ++i;
    }
    return x.str();
}

// The pool is drained before the caches are emptied, so objects waiting there let go of what they
// use first, and once more at the end for anything the clearing itself left in it.
void resetWidgetState() {
    engine::AutoreleasePool::drainAll();
    engine::SpriteFrameCache::getInstance()->removeAllSpriteFrames();
    engine::TextureCache::getInstance()->removeAllTextures();
    engine::AnimationCache::getInstance()->removeAll();
    engine::BitmapFont::purgeCache();
    engine::LoaderLibrary::shared()->reset();
    engine::LayoutReader::resetKindFactories();
    engine::NotificationCenter::getInstance()->reset();
    engine::AudioPlayer::destroyInstance();
    engine::AutoreleasePool::drainAll();
}

void typeInto(engine::EditBox* box, const std::string& text) {
    if (!box) return;
    box->openKeyboard();
    box->insertText(text);
    box->closeKeyboard(false);
}

// The log is cleared last, so messages recorded during the other resets do not reach the next
// test.
static void resetEngine() {
    engine::Director::getInstance()->reset();
    resetWidgetState();
    engine::LogRecorder::clear();
}

// The dir member is built before this body runs, so the reset already happens over the new
// directory. Log echo is switched off and stays off after the test.
WidgetEnv::WidgetEnv() {
    engine::LogRecorder::setEcho(false);
    resetEngine();
}

// This body runs before dir is destroyed, so the engine lets go of its state while the files still
// exist.
WidgetEnv::~WidgetEnv() { resetEngine(); }

void WidgetEnv::writeFile(const std::string& name, const std::string& data) const { dir.write("writable/" + name, data); }

void WidgetEnv::writePng(const std::string& name, int width, int height) const { writeFile(name, pngBytes(width, height)); }

// The node is attached before the scene starts running; without a node the scene runs empty.
engine::Scene* WidgetEnv::runScene(engine::Node* node) {
    engine::Scene* scene = engine::Scene::create();
    if (node) scene->addChild(node, 0);
    engine::Director::getInstance()->runWithScene(scene);
    return scene;
}

void WidgetEnv::step(int frames) {
    // Each pass is given exactly one interval as its time step, so stepped time does not depend on
    // how fast the test runs.
    for (int i = 0; i < frames; ++i) engine::Director::getInstance()->mainLoop(engine::Director::getInstance()->getAnimationInterval());
}

void WidgetEnv::stepDt(double dt) { engine::Director::getInstance()->mainLoop(dt); }

void WidgetEnv::advance(double seconds) {
    double interval = engine::Director::getInstance()->getAnimationInterval();
    // Rounds up to whole frames: at an interval of 1/60, 0.5 s is 30 frames and 0.51 s (30.6) is
    // 31. The small subtraction keeps a rounding error just above a whole number from adding a
    // frame.
    int frames = static_cast<int>(std::ceil(seconds / interval - 1e-9));
    step(frames);
}

// Tests give design points but the dispatcher is fed raw ones, so each touch method converts
// first.
static engine::Point toRaw(const engine::Point& p) { return engine::Director::getInstance()->getView()->designToRaw(p); }

void WidgetEnv::touchDown(int id, const engine::Point& p) {
    engine::Director::getInstance()->getTouchDispatcher()->touchBegan(id, toRaw(p));
}
void WidgetEnv::touchMove(int id, const engine::Point& p) {
    engine::Director::getInstance()->getTouchDispatcher()->touchMoved(id, toRaw(p));
}
void WidgetEnv::touchUp(int id, const engine::Point& p) {
    engine::Director::getInstance()->getTouchDispatcher()->touchEnded(id, toRaw(p));
}
void WidgetEnv::touchCancel(int id, const engine::Point& p) {
    engine::Director::getInstance()->getTouchDispatcher()->touchCancelled(id, toRaw(p));
}

// Down and up come at the same point with no frame run between them.
void WidgetEnv::tap(const engine::Point& p, int id) {
    touchDown(id, p);
    touchUp(id, p);
}

engine::Point WidgetEnv::centreOf(engine::Node* node) {
    const engine::Size& s = node->getContentSize();
    // Takes the middle in the node's own coordinates, (50, 20) for a size of 100 x 40, and
    // converts that to world space.
    return node->convertToWorldSpace(engine::Point(s.width / 2, s.height / 2));
}

std::vector<engine::DrawRecord> WidgetEnv::redraw() {
    engine::Director::getInstance()->redraw();
    return engine::Director::getInstance()->drawRecords();
}

}  // namespace support
