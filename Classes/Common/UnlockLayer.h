#pragma once
// The unlock notice panel ("tips-reward.ccbi", tag 1069 at z 88 on the screen's top layer): one node
// per kind (0 hero, 1 rank, 2 building, 3 function) filled from the tables, "onIgnore" to close and
// "onGoTo" to go to what was unlocked.
#include <string>

#include "Platform/PlatformLayer.h"
#include "Common/UnlockInfo.h"
#include "engine/LayoutReader.h"

inline constexpr int kTagUnlockLayer = 1069;

class UnlockLayer : public PlatformLayer, public engine::SelectorResolver, public engine::LoadListener {
public:
    static constexpr const char* kLayoutFile = "tips-reward.ccbi";
    static constexpr const char* kLoaderName = "UnlockLayer";
    static constexpr int kZ = 88;
    static constexpr float kFlight = 0.35f;

    static UnlockLayer* create() { return engine::createAutoreleased<UnlockLayer>(); }
    static UnlockLayer* layer();
    // Whether the node is the home HUD or the menu bar (their screen layer takes touches for them).
    static bool isBar(const engine::Node* node);

    engine::ControlHandler resolveSelector(const std::string& name) override;
    void layoutDidLoad(engine::Node* node, engine::LayoutReader* reader) override;

    // Fills and shows the node of the kind; kinds above 4 only hide the previous one.
    virtual void setUnlockType(int kind, int id);
    void onIgnore(engine::Object*, unsigned);
    void onGoTo(engine::Object*, unsigned);
    // The go-to's last step: the notice goes, and what it unlocked opens.
    void removeAfterAnimate(float);

    int kind() const { return m_kind; }
    int unlockId() const { return m_id; }
    bool ownScene = false;

private:
    // The parent, or its parent when built as a scene.
    engine::Node* host() const;
    int m_kind = -1;
    int m_id = 0;
};
