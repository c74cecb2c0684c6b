// The college, the forge, the training ground and its mode chooser against the scripted peer.
#include <gtest/gtest.h>

#include "EconomyFixture.h"
#include "System/Hometown/CollegeLayer.h"
#include "System/Hometown/ForgeLayer.h"
#include "System/Hometown/TrainingLayer.h"
#include "System/Hometown/TrainingSelectLayer.h"
#include "engine/Log.h"

namespace economytest {
namespace {

class HeroBuildings : public logintest::LoginTest {};

TEST_F(HeroBuildings, LayoutsLoad) {
    EXPECT_NE(CollegeLayer::layer(), nullptr);
    EXPECT_NE(ForgeLayer::layer(), nullptr);
    EXPECT_NE(TrainingLayer::layer(), nullptr);
    EXPECT_NE(TrainingSelectLayer::layer(), nullptr);
    for (auto& l : engine::LogRecorder::logLines()) std::cout << l << "\n";
    for (auto& l : engine::LogRecorder::platformLines()) std::cout << l << "\n";
}

}  // namespace
}  // namespace economytest
