#pragma once
// The logged-in role: profile figures, the running scene's game state, package and gem bag, heroes,
// formations, world maps and areas, queues, notices, tutorial progress and opened functions, and the
// one-shot values that one screen leaves for the next.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Config/ItemTables.h"
#include "Protocol/Building/QueueState.h"
#include "Protocol/Campaign/CampaignData.h"
#include "Protocol/Player/Notice.h"
#include "System/Area/Area.h"
#include "System/Embattle/Embattle.h"
#include "System/Player/Item.h"
#include "System/Player/Warrior.h"
#include "System/Player/WorldMap.h"
#include "engine/Object.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine

enum E_GameState {
    kGameStateNone = 0,
    kGameStateLogo = 1,
    kGameStateWelcome = 2,
    kGameStateLogin = 3,
    kGameStateNewName = 4,
    kGameStateNewWarrior = 5,
    kGameStateLoading = 6,
    kGameStateHometown = 7,
    kGameStateCampaign = 8,
    kGameStateBattleLoading = 9,
    kGameStateBattle = 10,
    kGameStateWorldMap = 11,
    kGameStateArea = 12,
    kGameStateMineArea = 13,
    kGameStateSpirit = 14,
    kGameStateMine = 15,
    kGameStateMedicineTian = 16,
    kGameStateSFB = 17,
    kGameStateMFB = 18,
    kGameStateLeagueWar = 19,
    kGameStateUgCity = 20,
};

enum E_MFBLobbyState {
    kMFBLobbyNone = 0,
    kMFBLobbyCreating = 1,
    kMFBLobbyJoining = 2,
    kMFBLobbyOwnTeam = 3,
    kMFBLobbyJoinedTeam = 4,
    kMFBLobbyDissolving = 5,
    kMFBLobbyQuitting = 6,
};

// Node tags the player model looks for.
inline constexpr int kTagTutorialLayer = 1053;
inline constexpr int kTagQueuePanel = 1042;
inline constexpr int kTagTrainingLayer = 1041;
inline constexpr int kTagAreaPageBar = 1014;

// What the player model calls in the connection, the platform bridge and the screens. The links start
// as standardLinks(): the operations that exist so far (message dispatch switch, online flag, touch
// blocking, loading indicator, touch switch). The owners of the other parts (request senders, scenes,
// panels, battle, channel SDK, reconnection) install theirs; an operation not installed does nothing.
struct S_PlayerLinks {
    static S_PlayerLinks standardLinks();

    // Request senders of the connection (AppServer).
    std::function<void(int playerId)> sendWarriorList;
    std::function<void()> sendGetPack;
    std::function<void()> sendWarriorEquiment;
    std::function<void()> sendPVPEmailCount;
    std::function<void()> sendTipAdventure;
    std::function<void()> sendCampAll;
    // AppConnect: message dispatch paused around every scene replacement.
    std::function<void()> stopProcess;
    std::function<void()> resumeProcess;
    // AppClient: the online flag and the forced reconnection to a login server.
    std::function<void(bool online)> setOnline;
    std::function<void(const std::string& address, int port, bool forced)> reconnect;
    // The default login server address (a setting of the connection).
    std::function<std::string()> defaultLoginServer;
    // Platform bridge: touches ignored (ignore, seconds, flag); channel SDK logout.
    std::function<void(bool ignore, float seconds, bool flag)> ignoreTouches;
    std::function<void()> logOffPlatform;
    // Scenes.
    std::function<engine::Scene*()> newWarriorScene;
    std::function<engine::Scene*()> hometownScene;
    std::function<engine::Scene*()> campaignScene;
    std::function<engine::Scene*()> loginScene;
    std::function<engine::Scene*()> worldMapScene;
    std::function<engine::Scene*()> spiritScene;
    std::function<engine::Scene*()> areaScene;
    // The area scene's page reload in place (AreaScene::loadAreaList).
    std::function<void(engine::Node* sceneLayer, int page)> loadAreaList;
    // Panels.
    std::function<engine::Node*()> createTutorialLayer;
    std::function<void(engine::Node* overlay, int step)> setTutorialId;
    std::function<engine::Node*()> createQueuePanel;
    std::function<void(engine::Node* panel)> updateQueuePanel;
    std::function<int(engine::Node* trainingPanel)> trainingQueueId;
    std::function<void(engine::Node* hometownLayer, int queueId)> getCoolQueueId;
    std::function<void(engine::Node* layer)> hideLoading;
    std::function<void(engine::Node* layer, bool accept)> setAcceptTouch;
    // Battle: free the loaded animations and reset the battle after an interrupted one.
    std::function<void()> freeBattleAnimations;
    std::function<void()> resetBattle;
};

class PlayerBase {
public:
    PlayerBase() = default;
    virtual ~PlayerBase() = default;
    virtual bool init() { return true; }

    // "PlayerInfo: <name>(<id>)" to the log file while logging to file is on.
    void logInfo() const;

    int32_t playerId = 0;
    std::string name;
    int16_t level = 0;
    int32_t gold = 0;
    int32_t silver = 0;
    int32_t stamina = 0;
    int32_t staminaCap = 0;
    int32_t medicine = 0;
    int32_t prestige = 0;
    int32_t legion = 0;
    uint8_t hasRole = 0;
    int32_t headHeroId = 0;
    int32_t force = 0;
    int32_t honor = 0;
    int32_t figureA = 0;
    int32_t countryId = 0;
    int32_t allianceId = 0;
    int32_t worldMapId = 0;
    int32_t figureB = 0;
    int32_t figureC = 0;
    int32_t militaryRank = 0;
    int32_t reikiStock = 0;
    std::array<int32_t, 5> vip{};  // VIP level first
    int16_t avoidWarState = 0;
    int32_t avoidWarSeconds = 0;
    int32_t unreadBattleReports = 0;
    int32_t staminaSeconds = 0;
};

class Player : public PlayerBase, public engine::Object {
public:
    static constexpr int32_t kDefaultPackageCapacity = 10;
    static constexpr int kArenaPairs = 4;
    using Package = std::map<int32_t, std::unique_ptr<ItemBase>>;
    using ItemMap = std::map<int32_t, ItemBase*>;
    using WarriorMap = std::map<int32_t, Warrior*>;
    using EmbattleMap = std::map<int32_t, Embattle*>;

    static Player* getInstance();
    bool init() override;
    // Clears the model for a new login and resets the other models.
    void reset();

    static S_PlayerLinks& links();

    // ---- package (slots 0 .. capacity - 1)
    int currPackageCapacity() const;  // occupied slots
    ItemBase* getItemAtIndex(int32_t slot) const;
    ItemBase* getItemWithId(int32_t itemId) const;
    int32_t getItemCountWithId(int32_t itemId) const;
    // Takes ownership of the item in every case.
    void pushItem(ItemBase* item, int32_t slot);
    void pushItem(std::unique_ptr<ItemBase> item, int32_t slot);
    int popItem(int32_t slot);
    void clearPackage();
    ItemMap getEquipments() const;
    Equipment* getEquipmentAtIndex(int32_t slot) const;

    // ---- gem bag (slots bounded by the package capacity)
    // Gems are shared engine objects: the bag retains the gem it keeps and releases it when the slot
    // is emptied, replaced or cleared. The caller keeps its own reference (GemItem::create hands out
    // an autoreleased one; a caller that used `new` still releases its +1).
    void clearGemPack();
    GemItem* getGemItemAtIndex(int32_t slot) const;
    void pushGemItem(GemItem* gem, int32_t slot);
    int popGemItem(int32_t slot);
    size_t gemBagSize() const { return m_gemBag.size(); }

    // ---- heroes
    Warrior* getCurrWarriorWithID(int32_t heroId);
    Warrior* getCurrWarriorWithIndex(int i);
    int getWarriorMapSize() const { return static_cast<int>(m_warriors.size()); }
    WarriorMap getAllWarrior() const;
    void insertWarrior(Warrior* warrior);
    void insertWarrior(std::unique_ptr<Warrior> warrior);
    void deleteWarrior(int32_t heroId);
    void clearWarriorMap();

    // ---- formations
    Embattle* getEmbattle(int32_t id) const;
    EmbattleMap getEmbattle() const;
    // Takes ownership of the formations given.
    void setEmbattle(std::map<int32_t, std::unique_ptr<Embattle>> embattles);
    void clearEmbattle();

    // ---- campaign and queues (copies of the records)
    void setCampaignData(const S_CampaignData* records, int count);
    const std::vector<S_CampaignData>& getCampaignData() const { return m_campaigns; }
    void setQueue(const S_QueueState* records, int count);
    // Queue record i, or null when i is not below the queue-record count.
    const S_QueueState* getQueue(int i) const;
    void queueIndexLayer();
    // Queue record i is no longer busy: busy flag, price and seconds 0. Nothing for a missing record.
    void clearQueueCoolDown(int i);

    // ---- world maps and areas
    void loadMapData(const WorldMap& map);
    std::vector<WorldMap> getAllMap() const { return m_maps; }
    void clearMapData() { m_maps.clear(); }
    void addAreaData(const Area& area);
    void addAreaData(const std::vector<Area>& areas);
    std::vector<Area> getAllArea() const { return m_areas; }
    Area* currAreaData(int i);
    void clearAreaData() { m_areas.clear(); }
    void viewWorldMap();
    void viewAreaList();
    void viewSpiritList();
    // Reopens a screen by kind: 1 the hero screen on its attributes tab; 2 the inventory of the open
    // (or a new) hero screen, touches on, on the inventory tab.
    void viewLayer(int kind);

    // ---- notices (copies of the records)
    void setNotice(int32_t noticeId, int32_t count, const S_Notice* records);
    void cleanNotice();
    const std::vector<S_Notice>& notices() const { return m_notices; }

    // ---- smelt lists
    void setSynWarrior(const std::vector<int32_t>& ids) { smeltHeroIds = ids; }
    void setSynEquipment(const std::vector<int32_t>& ids) { smeltEquipmentIds = ids; }
    void cleanSynthetic();

    // ---- tutorial and functions
    // -1 not due (tutorials off, done, or its function closed), 0 not a tutorial step, 1 due.
    int needTutorial(int step) const;
    void appendTutorial(int step);
    void removeTutorial(int step);
    void detectionTutorial();
    // Steps end with a value outside 1 .. 9999.
    void checkForTutorial(engine::Node* node, std::initializer_list<int> steps);
    bool tutorialToScene(bool go);
    bool isFuncOpened(int32_t functionId) const;
    void appendOpenFunc(int32_t functionId) { openedFunctions.insert(functionId); }
    void removeOpenFunc(int32_t functionId);
    const std::map<int16_t, int16_t>& tutorialSteps() const { return m_tutorial; }

    // ---- game state and login
    void setGameState(E_GameState state);
    void enterGame();
    void getGameInfo();
    void failToLogin(float delay);
    void reconnectError(float delay);

    // ---- fields after the profile
    E_GameState gameState = kGameStateNone;
    E_GameState previousGameState = kGameStateNone;
    int32_t mfbLobbyState = 0;
    int32_t packageCapacity = 0;
    int32_t packageExpansionPrice = 0;
    int32_t campaignCount = 0;
    int32_t queueSelector = 0;
    std::array<int32_t, 3> queueFigures{};
    int32_t heroCount = 0;
    int32_t heroSeats = 0;
    int32_t currentHeroId = 0;
    int32_t embattleCount = 0;
    int32_t activeEmbattleId = 0;
    int32_t currentMapIndex = 0;
    int32_t worldMapCount = 0;
    int32_t markedMapPosition = 0;
    std::array<int32_t, 6> areaFigures{};
    uint8_t tutorialsOn = 0;
    uint8_t tutorialOverlayShown = 0;
    int32_t lastTutorialStep = 0;
    std::set<int32_t> openedFunctions;
    int32_t staminaPurchaseArgument = 0;
    int32_t jumpTarget = 0;
    int32_t jumpBuildingType = 0;
    uint8_t jumpFlag = 0;
    uint8_t levyTabFlag = 0;
    int32_t openMapInfoFlag = 0;
    int32_t rechargedTotal = 0;
    uint8_t activityButtonFlag = 0;
    std::string activityText;
    int32_t noticeCount = 0;
    int32_t noticeId = 0;
    uint8_t noticeFlag = 0;  // set: the home screen opens the stored notices once when it loads
    uint8_t rankUpFlag = 0;
    uint8_t adventureTipFlag = 0;
    uint8_t lackPanelOpen = 0;
    int32_t silverPerGold = 0;
    int32_t eliteDungeonFigure = 0;
    uint8_t missionCheckPending = 0;
    std::vector<int32_t> smeltEquipmentIds;
    std::vector<int32_t> smeltHeroIds;
    std::array<int32_t, 8> arenaFigures{};
    int32_t arenaRewardState = 0;
    int32_t arenaPairCount = 0;
    std::array<std::array<int32_t, 2>, kArenaPairs> arenaPairs{};
    int32_t gemCount = 0;
    uint8_t antiAddiction = 0;

    // Keeps at most four pairs.
    void setArenaPairs(const std::vector<std::array<int32_t, 2>>& pairs);

private:
    Player() = default;
    // Message dispatch paused around building and replacing the scene.
    void replaceScene(const std::function<engine::Scene*()>& make);
    void blockTouches();
    void reopenTutorial(int step);

    Package m_package;
    std::vector<int32_t> m_fillOrder;  // occupied slots, oldest fill first
    std::vector<S_CampaignData> m_campaigns;
    std::vector<S_QueueState> m_queues;
    std::vector<S_Notice> m_notices;
    std::map<int32_t, engine::Ref<GemItem>> m_gemBag;
    std::map<int16_t, int16_t> m_tutorial;
    std::map<int32_t, std::unique_ptr<Warrior>> m_warriors;
    std::map<int32_t, std::unique_ptr<Embattle>> m_embattles;
    std::vector<WorldMap> m_maps;
    std::vector<Area> m_areas;
};
