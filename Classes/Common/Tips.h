#pragma once
// The occupation and economy pop-up ("Tips.ccbi") the world-map and territory screens open over a
// castle, a mine, a spirit vein or medicine field, a map's economy or a rival's city. The caller
// fills the fields, shows one sub-node and adds the pop-up; its buttons attack, occupy, give up,
// double a mine's output, invest in a map, write to the owner or go home.
//
// Touch: targeted at priority 2, not swallowing; a touch is claimed while the pop-up and all its
// ancestors are visible and its touch switch is on.
#include <string>

#include "Platform/PlatformLayer.h"
#include "engine/LayoutReader.h"
#include "engine/Scene.h"

inline constexpr int kTagTips = 1052;

enum E_TipsNode {
    kTipsNodeMine = 0,
    kTipsNodeCastle = 1,
    kTipsNodeSpirit = 2,
    kTipsNodeEconomy = 3,
    kTipsNodeRival = 4,
};

class Tips : public PlatformLayer,
             public engine::MemberBinder,
             public engine::SelectorResolver,
             public engine::LoadListener {
public:
    static constexpr const char* kLayoutFile = "Tips.ccbi";
    static constexpr const char* kLoaderName = "Tips";
    static constexpr int kTouchPriority = 2;
    static constexpr float kAttackLoading = 30.f;
    // PVP battle-scene rows of the attack, the mine and the spirit-vein fights.
    static constexpr int kPVPRowAgainst = 1;
    static constexpr int kPVPRowMine = 2;
    static constexpr int kPVPRowSpirit = 3;

    static Tips* create();
    static Tips* layer();
    static engine::Scene* scene();
    bool init() override;

    bool bindMember(const std::string& name, engine::Node* node) override;
    engine::ControlHandler resolveSelector(const std::string& name) override;
    void layoutDidLoad(engine::Node* node, engine::LayoutReader* reader) override;

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::Touch* touch) override;

    // Shows the sub-node with that tag and remembers it.
    void viewTipsNode(int tag);
    // Busy count, territory, maximum territory (below 0: no maximum), an unshown value, three costs.
    void setEconoData(int busy, int territory, int maximum, int unshown, int cost1, int cost2, int cost3);

    void onClose(engine::Object* sender, unsigned event);
    void onMainCity(engine::Object* sender, unsigned event);
    void onAgainst(engine::Object* sender, unsigned event);
    void onOccupationMine(engine::Object* sender, unsigned event);
    void onOccupationSpirit(engine::Object* sender, unsigned event);
    void onGiveUp(engine::Object* sender, unsigned event);
    // Pressed: asks through the confirm dialog; called by that dialog (no sender): doubles.
    void onHarvest(engine::Object* sender, unsigned event);
    void onEcono1(engine::Object* sender, unsigned event);
    void onEcono2(engine::Object* sender, unsigned event);
    void onEcono3(engine::Object* sender, unsigned event);
    void onEmail(engine::Object* sender, unsigned event);

    engine::Node* host() const;

    engine::Node* sprHead = nullptr;
    engine::Node* ttfBusy = nullptr;
    engine::Node* ttfTerritory = nullptr;
    engine::Node* ttfShare = nullptr;
    engine::Node* ttfEcono1 = nullptr;
    engine::Node* ttfEcono2 = nullptr;
    engine::Node* ttfEcono3 = nullptr;
    engine::Node* ttfEconoCost1 = nullptr;
    engine::Node* ttfEconoCost2 = nullptr;
    engine::Node* ttfEconoCost3 = nullptr;
    engine::Node* ttfEconoTip = nullptr;

    int targetId = 0;
    int placeId = -1;
    int mapId = 0;
    int econoTip = 0;
    int shownNode = 0;
    bool ownScene = false;

private:
    void invest(engine::Node* costLabel);
    void mineFight(int battleType, int pvpRow);
    bool m_didLoad = false;
};

// Copies the sound, background picture and picture set of the PVP battle-scene row into the battle
// model; a missing row leaves the model as it was.
void copyPVPBattleScene(int row);
