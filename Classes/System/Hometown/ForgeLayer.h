/*
 * Declares the forge panel as a BuildingPanel subclass: static functions hand out the layer or a
 * scene, and the protected overrides of members, selectors and setUp plug it into the base class.
 * The current choice is held in plain public integers for hero row, body part, bag slot and item
 * id, so code outside the class can change it between two calls. The widgets are raw node pointers
 * that start null.
 */
#pragma once
// The forge: the building tab and the strengthen tab, where one piece worn by a hero or lying in the
// bag is strengthened by a level, normally at the server's success rate or at 100 % for gold.
#include <map>
#include <string>

#include "System/Hometown/BuildingPanel.h"

inline constexpr int kTagForgeLayer = 1034;

// Forward declarations are enough because this header handles both types through pointers; a
// source file that reads their members needs the full definitions.
class Equipment;
class Warrior;

class ForgeLayer : public BuildingPanel {
public:
    static constexpr float kLoadingSeconds = 10.f;
    static constexpr float kBagPitch = 80.f;

    static ForgeLayer* create();
    static ForgeLayer* layer();
    static engine::Scene* scene();
    ~ForgeLayer() override;

    void loadStateData(int level, int cost, int time);
    void updateStateData(float elapsed);
    void updateSilverCoin();
    void getSuccessRate(int rate);
    // Shows the strengthen cool-down (seconds) and counts it down.
    void getStrengthenCD(int seconds);
    void strengthenCoolTime(float elapsed);
    void updateStrengthenEquipment(int warriorId, int bagSlot, int itemId, int newLevel, int coolDown, int spare,
                                   float newForce);
    void updaBadyEquipment(Equipment* item);
    void resetEquiInfo();
    void selectEquipment(int part);
    void viewWarriorInfo(int row);
    void loadWarriorListData();
    // The map itself is read-only here, but the pieces it points to are not const, so a change
    // made through them reaches the caller's objects.
    void loadWarriorEquipment(const std::map<int32_t, Equipment*>& worn);
    void viewEquipmentInfo(int itemId, bool fromHero);
    void viewEquipmentPacket();
    void updatePackage();
    // Shares its name with the version without arguments, so taking a member pointer to either one
    // needs the exact type spelled out.
    void updatePackage(int slot);
    void setCurrGridIndex(int slot);
    void switchPanel(int tab);
    void showDisplayEquipInfo(bool show);

    void onClose();
    void onState();
    void onStrengthen();
    void onUpgrade();
    void onBeginStrengthen(engine::Node* sender);
    void onSuperStrengthen(engine::Node* sender);
    void onPackage(engine::Node* sender);

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    engine::ControlHandler resolveSelector(const std::string& name) override;

    int currentTab = 0;
    int shownCost = 0;
    // Starts at -1, outside indexes counted from 0, so code that indexes with it must rule out a
    // negative value first.
    int selectedRow = -1;
    int heroCount = 0;
    int selectedSlot = -1;
    int selectedPart = -1;
    int itemPart = 0;
    int itemId = 0;
    int superFlag = 0;
    int rememberedRow = -1;
    int selectedHeroId = 0;
    float recordedForce = 0;
    int successRate = 0;

    // Each pointer stays null until something assigns it, so test it before use. The static type
    // is the plain node, so text or picture calls need a cast down, and a raw pointer does not
    // keep its widget alive.
    engine::Node *sprProfession = nullptr, *sprSuccessRate = nullptr, *sprWarrior = nullptr, *sprEquipment = nullptr,
                 *sprEquiQuality = nullptr, *ttfCurrLevel = nullptr, *ttfDes = nullptr, *ttfNeedRes = nullptr,
                 *ttfExistRes = nullptr, *ttfUpCDTime = nullptr, *ttfWarriorName = nullptr, *ttfEquipName = nullptr,
                 *ttfEquipLevel = nullptr, *ttfEquipNextLevel = nullptr, *ttfEquipAttack = nullptr,
                 *ttfEquipNextAttack = nullptr, *ttfStrengthenCost = nullptr, *ttfStrengthenCD = nullptr,
                 *ttfSuccessRate = nullptr, *ttfCostGold = nullptr, *svEquipmentList = nullptr, *svWarriorList = nullptr,
                 *btnState = nullptr, *btnStrengthen = nullptr, *btnUp = nullptr, *btnPackage = nullptr,
                 *nodePacket = nullptr, *nodeWarriorEqui = nullptr, *sprHero = nullptr, *btnSuperStrengthen = nullptr,
                 *btnBeginStrengthen = nullptr, *ttfAttrName = nullptr, *nodeRes = nullptr;

protected:
    std::vector<Member> members() override;
    std::vector<std::pair<const char*, Selector>> selectors() override;
    void setUp() override;

private:
    Warrior* selectedHero();
    engine::Node* cell(int part);
    engine::Node* bagCell(int slot);
    void clearPartMark();
    void showResources();
    void forgeEffect();
    void showLevel(engine::Node* label, int level);
};
