#pragma once
// The gem workshop: the compose tab (four gems of a kind into one of the next kind) and the socket
// tab (gems set into, or taken out of, the worn pieces of a hero). The gem bag (child 72) serves both.
#include <string>
#include <vector>

#include "System/Hometown/BuildingPanel.h"

inline constexpr int kTagGemLayer = 1107;

class GemPacketLayer;
class GemWarriorInfoLayer;

class GemLayer : public BuildingPanel {
public:
    static constexpr int kTagCompose = 70;
    static constexpr int kTagSocket = 71;
    static constexpr int kTagBag = 72;
    static constexpr int kTagHeroPanel = 1;
    static constexpr int kFirstSourceSlot = 10;
    static constexpr int kResultSlot = 14;
    static constexpr float kLoadingSeconds = 10.f;

    static GemLayer* create() { return engine::createAutoreleased<GemLayer>(); }
    static GemLayer* layer();

    void setCurrGridIndex(int cell) { currentCell = cell; }
    void setSelecetedGemId(int gemId) { selectedGemId = gemId; }
    void prepareGems(int gemId, int count);
    void resetGemsRound();

    void onClose();
    void onCompoud();
    void onQuickCompoud();
    void onSettingGem();
    void onCompoudGem();

    GemPacketLayer* packet();
    GemWarriorInfoLayer* heroPanel();
    engine::Node* composeSlot(int tag);

    int selectedGemId = -1;
    int currentCell = -1;
    bool ready = false;

    engine::Node *silverCostLabel = nullptr, *compoudGemBtn = nullptr, *settingGemBtn = nullptr,
                 *svwarrList = nullptr, *nodeItem = nullptr;

protected:
    std::vector<Member> members() override;
    std::vector<std::pair<const char*, Selector>> selectors() override;
    void setUp() override;
};
