// The shared dialogs on real layouts over a real connection to the scripted game server: the
// confirm dialog's kinds, the occupation pop-up and the silver-shortage dialog.
#include <functional>

#include "LoginFixture.h"
#include "Common/LackLayer.h"
#include "Common/Tips.h"
#include "Common/TipsSmall.h"
#include "engine/Log.h"

namespace logintest {
namespace {

class PopupDialogsTest : public LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        connectToGame();
    }
};

TEST_F(PopupDialogsTest, Probe) {
    engine::LogRecorder::clear();
    EXPECT_NE(TipsSmall::layer(), nullptr);
    EXPECT_NE(Tips::layer(), nullptr);
    EXPECT_NE(LackLayer::layer(), nullptr);
    for (auto& l : engine::LogRecorder::logLines()) std::cout << l << "\n";
}

}  // namespace
}  // namespace logintest
