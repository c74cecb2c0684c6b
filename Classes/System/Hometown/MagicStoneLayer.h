#pragma once
// The magic-stone workshop panel: the building's state, the five summoners and their 16 output cells,
// fusing bag stones into a main stone, and the bag with the stone seats of each hero. Every list comes
// from MagicStoneInfo; every change is a request whose reply writes the model and calls one refresh.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "Protocol/MagicStone/MagicStoneMessages.h"
#include "System/Hometown/BuildingPanel.h"

inline constexpr int kTagMagicStoneLayer = 1070;

enum E_MagicPanel { kMagicPanelState = 1, kMagicPanelOutput = 2, kMagicPanelFusion = 3, kMagicPanelPackage = 4 };

enum E_MStoneTipsType {
    kMStoneTipNone = 0,
    kMStoneTipOutput = 1,
    kMStoneTipFusionGrid = 2,
    kMStoneTipFusionSlot = 3,
    kMStoneTipBag = 4,
    kMStoneTipSeat = 5,
};

class MagicStoneLayer : public BuildingPanel {
public:
    static constexpr float kLoadingSeconds = 10.f;
    static constexpr float kDoubleTapSeconds = 0.3f;
    static constexpr float kRevealSeconds = 0.06f;
    static constexpr int kSpecialCallGold = 200;
    static constexpr int kFusionSlots = 7;

    static MagicStoneLayer* create() { return engine::createAutoreleased<MagicStoneLayer>(); }
    static MagicStoneLayer* layer();
    ~MagicStoneLayer() override;

    // ---- what the reply handlers call
    void switchPanel(int panel);
    void setPanelOutput();
    void updateInfoCall();
    void updateInfoPickup();
    void updateInfoSell();
    void switchUpdateInfo();
    // Draws stones into a bag grid (the source 1 view) or, for a hero source, into the seats.
    void showPackageItem(engine::Node* view, const std::map<int32_t, S_MagicStoneInfo>& stones);
    void updateInfoEquip();
    void updateInfoMixStone();
    void updateStateInfo();
    void updateLevelInfo();
    void updateInfoHeroSeats();
    // Clears the busy flag and hides the loading indicator.
    void unblock();
    void onLoadingTimeout(float elapsed) override;

    // ---- panel operations
    void loadSvPackage(engine::Node* view);
    void loadSvHeros();
    void setHerosItemFocus(int index);
    void showStoneTip(int kind, int stoneId, int exp);
    void setInfoFusionItem(int stoneId, int cell);
    void setInfoStones();
    void setInfoEquip(int container, int cell, int stoneId, int exp);
    void scheduleCall(float dt);

    // ---- selectors
    void onClose();
    void onOutput();
    void onFusion();
    void onPackage();
    void onUpgrade();
    void onSummon(int summoner);
    void onCall();
    void onSpecial();
    void onCallConfirm();
    void onCallCancel();
    void onPickup();
    void onSell();
    void onMix();
    void onMixAll();
    void onMixConfirm();
    void onMixCancel();
    void onWear();
    void onPkSell();
    void onAddSeat();
    void onConfirm();
    void onCancel();
    void onNagative();
    void onNotSell();

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    // Panel state.
    int currentPanel = 0;
    int tipKind = kMStoneTipNone;
    int focusOutput = -1, focusGrid = -1, focusSlot = -1, focusBag = -1, heroIndex = 0, focusSeat = -1;
    std::array<int, kFusionSlots> fusionSlots{-1, -1, -1, -1, -1, -1, -1};
    bool busy = false, outputFull = false, valuable = false, doubleTapPending = false;
    std::map<int32_t, S_MagicStoneInfo> revealQueue;
    int revealStep = 0;
    int litSummonerTag = 101;
    float heroPower = 0;
    // The stone the double-tap window or the tip is about: its cell (bag, output, slot or seat).
    int windowCell = -1;
    // The shown hero's id (0 none).
    int shownHeroId = 0;

    engine::Node *nodeRes = nullptr, *nodeState = nullptr, *nodeOutput = nullptr, *nodeFusion = nullptr,
                 *nodePackage = nullptr, *btnState = nullptr, *btnOutput = nullptr, *btnFusion = nullptr,
                 *btnPackage = nullptr, *ttfCurrLevel = nullptr, *ttfNeedRes = nullptr, *ttfExistRes = nullptr,
                 *ttfUpCDTime = nullptr, *nodeOutItem = nullptr, *nodeMu = nullptr, *nodeShen = nullptr,
                 *nodeZhu = nullptr, *nodeJiao = nullptr, *nodeTian = nullptr, *btnOneCall = nullptr,
                 *btnPickup = nullptr, *btnOneSell = nullptr, *btnSpecial = nullptr, *ttfCallCost01 = nullptr,
                 *ttfCallCost02 = nullptr, *ttfCallCost03 = nullptr, *ttfCallCost04 = nullptr,
                 *ttfCallCost05 = nullptr, *nodeMixItem = nullptr, *svFusion = nullptr, *btnMix = nullptr,
                 *btnMixAll = nullptr, *sprMixItemExp = nullptr, *ttfMixItemExp = nullptr, *svPackage = nullptr,
                 *svHero = nullptr, *ttfHeroName = nullptr, *sprJob = nullptr, *sprHero = nullptr,
                 *nodeEquipment = nullptr, *btnWear = nullptr, *btnPkSell = nullptr, *ttfHeroNum = nullptr,
                 *btnAddSeat = nullptr, *nodeStoneTip = nullptr, *ttfStoneLv = nullptr, *ttfStoneExp = nullptr,
                 *ttfAttr = nullptr, *ttfPrice = nullptr, *btnConfirm = nullptr, *btnCancel = nullptr,
                 *nodeCallTip = nullptr, *nodeNagativeTip = nullptr, *nodeMixTip = nullptr;

    // Lookups for the tests and the handlers.
    engine::Node* outputCell(int cell);
    engine::Node* summoner(int k);
    engine::Node* fusionSlot(int slot);
    engine::Node* seat(int index);
    engine::Node* gridCell(engine::Node* view, int cell);
    engine::Node* currentGrid();

protected:
    std::vector<Member> members() override;
    std::vector<std::pair<const char*, Selector>> selectors() override;
    void setUp() override;

private:
    void showSilver();
    void setSummonEnabled(int k, bool enabled);
    void drawStone(engine::Node* icon, engine::Node* frame, int stoneId);
    void drawGridCell(engine::Node* cell, const S_MagicStoneInfo* stone);
    void clearSlot(int slot);
    void emptySlotAt(int slot, bool moveBack);
    void putIntoFreeSlot(int cell);
    void closeStoneTip();
    void startWindow(int kind, int cell);
    void windowEnded(float dt);
    void sellFromTip();
    void resetExpBar();
    void takeOffSeat(int seatIndex);
    int levelOf(int stoneId, int exp);
    bool atHighestLevel(int stoneId, int exp);
    int firstEmptyBagCell(int except);
    void setPanelTouch(bool on);
    void showTip(engine::Node* tip, bool on);
};
