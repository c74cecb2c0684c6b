#pragma once
// The player profile panel ("player-information.ccbi", tag 1001 at z 11 on the home screen): name,
// level, head hero, rank, stamina with its regeneration countdown and the resources; the stamina
// purchase, the channel's user centre, the zone change, the account switch and the music and sound
// switches.
#include <string>

#include "Platform/PlatformLayer.h"
#include "engine/LayoutReader.h"

namespace engine {
class Button;
}  // namespace engine

inline constexpr int kTagPlayerInfoLayer = 1001;

class PlayerInfoLayer : public PlatformLayer,
                        public engine::MemberBinder,
                        public engine::SelectorResolver,
                        public engine::LoadListener {
public:
    static constexpr const char* kLayoutFile = "player-information.ccbi";
    static constexpr const char* kLoaderName = "PlayerInfoLayer";
    static constexpr int kVolume = 80;
    // Seconds per stamina point when the server names none.
    static constexpr int kStaminaSeconds = 360;
    // Positions of the switch areas in the settings box.
    static constexpr int kMusicArea = 7;
    static constexpr int kSoundArea = 10;

    static PlayerInfoLayer* create() { return engine::createAutoreleased<PlayerInfoLayer>(); }
    static PlayerInfoLayer* layer();

    bool bindMember(const std::string& name, engine::Node* node) override;
    engine::ControlHandler resolveSelector(const std::string& name) override;
    void layoutDidLoad(engine::Node* node, engine::LayoutReader* reader) override;

    // Redraws the profile from the player model.
    void updateDatas();
    // Restarts the stamina countdown.
    void updateNextTime(int seconds);
    // Slides the panel in (true) or out and away (false).
    void display(bool in);
    // The load-time fill: values drawn, countdown hidden, stamina remembered.
    void loadData();

    void onClose(engine::Object*, unsigned);
    void onAddPower(engine::Object* sender, unsigned);
    void onUserCenter(engine::Object*, unsigned);
    void onChooseZone(engine::Object*, unsigned);
    void onLogOff(engine::Object*, unsigned);
    void onSet(engine::Object*, unsigned);
    void onCloseSet(engine::Object*, unsigned);

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    int loadedStamina() const { return m_loadedStamina; }

    engine::Node *ttfName = nullptr, *ttfLv = nullptr, *sprHead = nullptr, *ttfRank = nullptr, *sprPower = nullptr,
                 *ttfPower = nullptr, *ttfnextTime = nullptr, *ttfGold = nullptr, *ttfSilver = nullptr,
                 *ttfHonor = nullptr, *ttfPrestige = nullptr, *ttfMedicine = nullptr, *ttfLegion = nullptr,
                 *nodeSetting = nullptr, *sprVoice = nullptr, *sprSound = nullptr;
    engine::Button *btnAddPower = nullptr, *btnUserCenter = nullptr;

private:
    void countdownTick(float);
    void toggleMusic();
    void toggleSound();
    int m_loadedStamina = 0;
    bool m_didLoad = false;
    bool m_settingsOpen = false;
};
