/*
 * Turns the run's log into a series of pictures with an index page. Each poll reads the lines
 * logged since the last one; a tap step or scene change owes a picture, taken once the screen has
 * had time to settle or when the next step arrives. The lines gathered since the previous picture
 * go with it. Starting creates the renderer, and without it polling and finishing do nothing;
 * finishing takes the last pictures, writes the index and drops the renderer.
 */
#include "HostScreens.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ScreenRenderer.h"
#include "engine/Markup.h"

namespace {

// A step's picture waits this long for its panel to slide in, unless the next step comes first.
constexpr double kSettleSeconds = 1.0;

struct S_Shot {
    std::string file;
    std::string step;
    std::vector<std::string> lines;
};

struct S_ScreensState {
    std::string dir;
    std::unique_ptr<engine::ScreenRenderer> renderer;
    unsigned long long cursor = 0;
    std::vector<std::string> lines;  // logged since the last picture
    std::string pendingStep;         // the step (or scene change) a picture is owed for
    // Has meaning only while pendingStep is not empty.
    double pendingAt = -1;           // when that picture is taken
    std::string scene;               // class of the running scene's first child
    std::string panel;               // the last panel a step opened
    std::vector<S_Shot> shots;
};

S_ScreensState& state() {
    static S_ScreensState s;
    return s;
}

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// Letters, digits, '.', '_' and '-' only, at most 40 of them.
std::string slug(const std::string& text) {
    // Runs of other characters fold into one '-', and none is put at the start: "tap: call
    // onWorldMap" becomes "tap-call-onWorldMap".
    std::string out;
    for (char c : text) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_';
        if (plain) out += c;
        else if (!out.empty() && out.back() != '-') out += '-';
        if (out.size() >= 40) break;
    }
    while (!out.empty() && out.back() == '-') out.pop_back();
    // Never empty, so the file name always has its part.
    return out.empty() ? "frame" : out;
}

std::string currentScene() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return "none";
    engine::Node* first = scene->childAt(0);
    return engine::className(first ? static_cast<engine::Object*>(first) : scene);
}

void take(const std::string& step) {
    S_ScreensState& s = state();
    // An open panel names the picture better than the scene below it, so it goes first.
    const std::string where = s.panel.empty() ? s.scene : s.panel;
    char number[16];
    // Counts stored pictures only, so one that could not be written leaves its number to the next.
    std::snprintf(number, sizeof number, "%03zu", s.shots.size() + 1);
    S_Shot shot;
    shot.file = std::string(number) + "-" + slug(where) + "-" + slug(step) + ".png";
    shot.step = step;
    shot.lines = std::move(s.lines);
    // A moved-from vector has no guaranteed content; clearing it makes sure the next picture
    // starts with no lines.
    s.lines.clear();
    s.renderer->renderDirectorFrame();
    if (!s.renderer->writePng(s.dir + shot.file)) {
        engine::log("screens: cannot write %s%s", s.dir.c_str(), shot.file.c_str());
        return;
    }
    s.shots.push_back(std::move(shot));
}

// A line that starts a step of the tap road.
bool isStep(const std::string& line) {
    return startsWith(line, "tap:") || startsWith(line, "press:") || startsWith(line, "drag:");
}

}  // namespace

bool startScreenshots(const std::string& dir, int frameWidth, int frameHeight) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // The directory itself is tested, not the error code, so one that already exists will do.
    if (!std::filesystem::is_directory(dir, ec)) return false;
    S_ScreensState& s = state();
    // Clears everything from an earlier run, so the numbering starts at 001 again.
    s = S_ScreensState{};
    s.dir = dir.empty() || dir.back() == '/' ? dir : dir + "/";
    s.renderer = std::make_unique<engine::ScreenRenderer>(frameWidth, frameHeight);
    engine::LogRecorder::logLinesSince(s.cursor);  // what came before is no step of ours
    return true;
}

void traceScreenshots() {
    S_ScreensState& s = state();
    if (!s.renderer) return;
    const double now = engine::Clock::monotonic();
    for (std::string& line : engine::LogRecorder::logLinesSince(s.cursor)) {
        // Lines written by this code itself stay out of the pictures' lines.
        if (startsWith(line, "screens:")) continue;
        const bool step = isStep(line);
        const bool sceneChange = startsWith(line, "scene:");
        // The frame on screen still shows what the previous step led to: that picture first.
        if ((step || sceneChange) && !s.pendingStep.empty()) {
            take(s.pendingStep);
            s.pendingStep.clear();
        }
        if (sceneChange) s.panel.clear();
        if (startsWith(line, "panel: ") && !startsWith(line, "panel: closed")) {
            // 7 is the length of "panel: "; the name runs to the next space, or to the end of the
            // line when there is none.
            const std::string rest = line.substr(7);
            s.panel = rest.substr(0, rest.find(' '));
        } else if (startsWith(line, "panel: closed")) {
            s.panel.clear();
        }
        if (step || sceneChange) {
            // Set after the earlier picture is taken, so this line and those that follow belong to
            // the new one. A step read at 10.0 s is pictured from 11.0 s on, or sooner if another
            // step comes.
            s.pendingStep = line;
            s.pendingAt = now + kSettleSeconds;
        }
        s.lines.push_back(std::move(line));
    }
    // Updated after the loop, so a picture taken inside it carries the scene name from the
    // previous poll, matching the step it belongs to.
    s.scene = currentScene();
    if (!s.pendingStep.empty() && now >= s.pendingAt) {
        take(s.pendingStep);
        s.pendingStep.clear();
    }
}

std::string finishScreenshots() {
    S_ScreensState& s = state();
    if (!s.renderer) return "";
    for (std::string& line : engine::LogRecorder::logLinesSince(s.cursor)) s.lines.push_back(std::move(line));
    s.scene = currentScene();
    // A picture still owed is taken without waiting, before the closing one, and takes the
    // remaining lines with it.
    if (!s.pendingStep.empty()) take(s.pendingStep);
    take("end");
    const std::string index = s.dir + "index.html";
    std::ofstream out(index, std::ios::trunc);
    out << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>game-client run</title>\n"
           "<style>body{font-family:sans-serif;background:#222;color:#ddd}img{max-width:100%;border:1px solid #555}"
           "pre{background:#111;padding:6px;white-space:pre-wrap}</style></head><body>\n"
           "<h1>game-client run: "
        << s.shots.size() << " pictures</h1>\n";
    for (const S_Shot& shot : s.shots) {
        out << "<h2>" << engine::escapeMarkup(shot.file) << "</h2>\n<p>" << engine::escapeMarkup(shot.step) << "</p>\n<img src=\""
            << engine::escapeMarkup(shot.file) << "\" alt=\"" << engine::escapeMarkup(shot.step) << "\">\n<pre>";
        for (const std::string& line : shot.lines) out << engine::escapeMarkup(line) << "\n";
        out << "</pre>\n";
    }
    out << "</body></html>\n";
    out.close();
    engine::log("screens: %zu pictures, index %s", s.shots.size(), index.c_str());
    // From here on, polling and finishing do nothing until the next start.
    s.renderer.reset();
    // The stream keeps any failure from opening, writing or closing, so the path is returned only
    // for an index that was written.
    return out ? index : std::string();
}
