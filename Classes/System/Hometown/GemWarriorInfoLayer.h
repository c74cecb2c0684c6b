#pragma once
// The hero half of the gem workshop's socket tab: the hero strip, the chosen hero's figure, name and
// profession, his six worn pieces with their gem markers, and the piece tooltip with its sockets.
#include <map>
#include <string>
#include <vector>

#include "System/Hometown/BuildingPanel.h"

class Equipment;
struct S_WarriorData;

class GemWarriorInfoLayer : public BuildingPanel {
public:
    static constexpr float kRowPitch = 100.f;
    static constexpr int kSocketRows = 10;  // tooltip rows 10-15

    static GemWarriorInfoLayer* create() { return engine::createAutoreleased<GemWarriorInfoLayer>(); }
    ~GemWarriorInfoLayer() override;

    void loadWarriorListData();
    void showCurrWarrior(int index);
    void loadWarriorInfo(S_WarriorData* data);
    void viewWarriorInfo(int index);
    void loadWarriorEquipment(const std::map<int32_t, Equipment*>& worn);
    void showEquiInfo(int part);
    void updaBodyEquipment(Equipment* piece);

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    engine::Node* slot(int part);

    int heroCount = 0;
    int currentIndex = 0;
    int currentHeroId = 0;
    int selectedPart = -1;
    // The hero whose data the panel asked the server for (0 none).
    int awaitedHeroId = 0;

    engine::Node *ttfWarriorName = nullptr, *sprWarriorType = nullptr, *sprPIcon = nullptr, *sprHero = nullptr,
                 *nodeEquiInfo = nullptr, *bmfMaxGem = nullptr, *svwarrList = nullptr;

protected:
    std::vector<Member> members() override;
    std::vector<std::pair<const char*, Selector>> selectors() override;

private:
    void showHero(int index);
    engine::Node* workshop();
};
