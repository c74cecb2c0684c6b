#pragma once
// Fixture of the node and layer addition tests: a fresh engine and writable directory per test
// (holding a real "loading.png"), a running scene, stepped time and raw touches.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Touch.h"
#include "support/EngineHarness.h"
#include "support/TempDir.h"
#include "support/WidgetFixtures.h"

namespace platformtest {

using harness::advance;
using harness::kFrame;
using harness::step;

class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    engine::Director* director() { return harness::director(); }
    // A fresh running scene.
    engine::Scene* runScene() { return harness::runScene(); }

    // A touch that started at the design point `start` and is now at `current`.
    engine::Ref<engine::Touch> touchAt(const engine::Point& start, const engine::Point& current);

    size_t boxCount() const { return engine::LogRecorder::messageBoxes().size(); }

    // Fresh caches, loaders and kind factories over a new writable directory.
    std::unique_ptr<support::WidgetEnv> m_env;
    const support::TempDir* m_dir = nullptr;
};

}  // namespace platformtest
