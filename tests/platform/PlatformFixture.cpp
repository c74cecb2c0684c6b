/*
 * Gives each test a clean engine over its own writable directory. m_dir points into m_env, so it
 * is set once the environment exists and cleared before the environment is destroyed.
 */
#include "PlatformFixture.h"

namespace platformtest {

void PlatformTest::SetUp() {
    m_env = std::make_unique<support::WidgetEnv>();
    m_dir = &m_env->dir;
    harness::resetEngine();
    m_env->writePng("loading.png", 32, 32);
}

void PlatformTest::TearDown() {
    // The engine is reset while the directory still exists.
    harness::resetEngine();
    m_dir = nullptr;
    m_env.reset();
}

engine::Ref<engine::Touch> PlatformTest::touchAt(const engine::Point& start, const engine::Point& current) {
    engine::Ref<engine::Touch> touch = engine::Ref<engine::Touch>::adopt(new engine::Touch(1));
    touch->begin(harness::toRaw(start));
    touch->moveTo(harness::toRaw(current));
    return touch;
}

}  // namespace platformtest
