#pragma once
// Test harness for the engine: a fresh engine per test, a stepped clock, touches and node queries.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "support/TempDir.h"

namespace harness {

inline constexpr double kFrame = 0.042;
inline constexpr double kFixedClock = 1700000000.0;  // 2023-11-14 22:13:20 UTC
inline constexpr uint32_t kFixedSeed = 20240601;

// Back to a fresh engine: no scenes, timers, actions, handlers or touches; pool drained; main
// queue emptied; logs and boxes cleared (not echoed); clock and random seed fixed; frame 960 × 640,
// interval 0.042 s, time scale 1.
void resetEngine();

engine::Director* director();
engine::Scene* runningScene();
// A new scene holding `content` (if any), entered at once as the running scene (a running one is
// replaced and one frame is stepped to switch). Returns the scene.
engine::Scene* runScene(engine::Node* content = nullptr);

// ---- time
// n frames at the director's interval.
void step(int frames = 1);
// n frames of dt seconds.
void stepDt(double dt, int frames = 1);
// ceil(seconds / interval − 1e-9) frames.
int framesFor(double seconds);
void advance(double seconds);
void setClock(double epochSeconds);

// ---- touches (design points unless named raw)
engine::Point toRaw(const engine::Point& design);
void touchDown(int id, const engine::Point& design);
void touchMove(int id, const engine::Point& design);
void touchUp(int id, const engine::Point& design);
void touchCancel(int id, const engine::Point& design);
void touchDownRaw(int id, const engine::Point& raw);
void touchMoveRaw(int id, const engine::Point& raw);
void touchUpRaw(int id, const engine::Point& raw);
void touchCancelRaw(int id, const engine::Point& raw);
void tap(const engine::Point& design, int id = 0);
// At the world centre of the node's content.
void tap(engine::Node* node, int id = 0);
// Down at `from`, `steps` moves in equal parts ending at `to`, up at `to`.
void drag(const engine::Point& from, const engine::Point& to, int steps, int id = 0);
void pressBack();

// ---- application life cycle, as the host drives it
bool launch(engine::Application& app);
void enterBackground(engine::Application& app);
void enterForeground(engine::Application& app);

// ---- queries
engine::Point worldCenter(engine::Node* node);
// Follows direct children by tag; null when a step is missing.
engine::Node* byTagPath(engine::Node* root, std::initializer_list<int> tags);
// Pre-order search below root (root excluded).
engine::Node* byDeepTag(engine::Node* root, int tag);
engine::Node* byLayoutName(engine::Node* root, const std::string& name);
engine::Node* findNode(engine::Node* root, const std::function<bool(engine::Node*)>& match);
std::vector<engine::Node*> findAll(engine::Node* root, const std::function<bool(engine::Node*)>& match);
template <class T>
T* byType(engine::Node* root) {
    return dynamic_cast<T*>(findNode(root, [](engine::Node* n) { return dynamic_cast<T*>(n) != nullptr; }));
}
template <class T>
std::vector<T*> allByType(engine::Node* root) {
    std::vector<T*> out;
    for (engine::Node* n : findAll(root, [](engine::Node* n) { return dynamic_cast<T*>(n) != nullptr; }))
        out.push_back(dynamic_cast<T*>(n));
    return out;
}
// The text a label-like node shows ("" for other nodes).
std::string textOf(engine::Node* node);
engine::Node* byText(engine::Node* root, const std::string& text);
// The node and all its ancestors are visible.
bool visibleChain(engine::Node* node);

// Fixture: a fresh engine before and after each test, a fresh temporary directory (writable
// directory, private root, package place) and fresh audio player and HTTP client.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    support::TempDir& temp() { return *m_temp; }

private:
    std::unique_ptr<support::TempDir> m_temp;
};

}  // namespace harness
