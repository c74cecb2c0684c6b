#pragma once
// The settings panel ("SetUp.ccbi", tag 1091 at z 11 on the screen layer): music, sound effects,
// announcements and the log opt-in switches, the zone change, the account switch, the minors'
// play-time check and the test player's buttons. Closing it stores the settings.
#include <string>

#include "Platform/PlatformLayer.h"
#include "System/Player/User.h"
#include "engine/LayoutReader.h"

namespace engine {
class Button;
class ScrollView;
}  // namespace engine

inline constexpr int kTagSetupLayer = 1091;

class SetupLayer : public PlatformLayer,
                   public engine::MemberBinder,
                   public engine::SelectorResolver,
                   public engine::LoadListener {
public:
    static constexpr const char* kLayoutFile = "SetUp.ccbi";
    static constexpr const char* kLoaderName = "SetupLayer";
    static constexpr int kVolume = 80;

    static SetupLayer* create() { return engine::createAutoreleased<SetupLayer>(); }
    static SetupLayer* layer();

    bool bindMember(const std::string& name, engine::Node* node) override;
    engine::ControlHandler resolveSelector(const std::string& name) override;
    void layoutDidLoad(engine::Node* node, engine::LayoutReader* reader) override;

    void onMusic(engine::Object*, unsigned);
    void onSound(engine::Object*, unsigned);
    void onAnnounce(engine::Object*, unsigned);
    void onJoin(engine::Object*, unsigned);
    void onChooseZone(engine::Object*, unsigned);
    void onUserCenter(engine::Object*, unsigned);
    void onCheckAddiction(engine::Object*, unsigned);
    void onRobotTest(engine::Object* sender, unsigned);
    void onCloseSet(engine::Object*, unsigned);
    // The switch-account confirmation (the test player presses it).
    void onLogOff(engine::Object*, unsigned);

    // The account's settings record, which the switches change at once; stored on close.
    const S_GameSet& settings() const { return User::getInstance()->gameSet(); }

    engine::Button* btnUserCenter = nullptr;
    engine::Node* sprMusic = nullptr;
    engine::Node* sprSound = nullptr;
    engine::Node* sprAnnounce = nullptr;
    engine::Node* sprJoin = nullptr;
    engine::ScrollView* nodeRobot = nullptr;
    engine::Button* btnCheckAddiction = nullptr;
    bool ownScene = false;

private:
    void showTicks();
    void startMusicIfDue();
    bool m_didLoad = false;
};
