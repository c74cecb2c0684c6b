#pragma once
// The become-stronger guide ("Powerup.ccbi", tag 1103): a column of tabs, one per group of the
// power-up table, and for the chosen group its ways (title, description, stars and a button that
// jumps to the building or feature concerned).
#include <string>

#include "Platform/PlatformLayer.h"
#include "engine/LayoutReader.h"

namespace engine {
class ScrollView;
class Touch;
}  // namespace engine

inline constexpr int kTagPowerUpLayer = 1103;

class PowerUpLayer : public PlatformLayer,
                     public engine::MemberBinder,
                     public engine::SelectorResolver,
                     public engine::LoadListener {
public:
    static constexpr const char* kLayoutFile = "Powerup.ccbi";
    static constexpr const char* kTabFile = "bt-powerup.ccbi";
    static constexpr const char* kRowFile = "option-powerup.ccbi";
    static constexpr const char* kLoaderName = "PowerUpLayer";
    static constexpr int kTouchPriority = 2;

    static PowerUpLayer* create() { return engine::createAutoreleased<PowerUpLayer>(); }
    static PowerUpLayer* layer();
    static float tabHeight();
    static float rowHeight();

    bool bindMember(const std::string& name, engine::Node* node) override;
    engine::ControlHandler resolveSelector(const std::string& name) override;
    void layoutDidLoad(engine::Node* node, engine::LayoutReader* reader) override;

    void loadSvTab();
    void loadSvNode(int group);
    // Whether the target is available; tells why not.
    bool funcIsOpened(int sceneId);
    void jumpToScene(int id);
    void onClose(engine::Object*, unsigned);

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    int selectedGroup() const { return m_group; }

    engine::ScrollView* svTab = nullptr;
    engine::ScrollView* svNode = nullptr;

private:
    void close();
    int m_group = -1;
    engine::Point m_touchStart;
    bool m_didLoad = false;
};
