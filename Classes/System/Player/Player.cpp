/*
 * Keeps the logged-in role's state in one process-wide object and moves the game between scenes
 * according to it. Requests, scenes and panels are reached through the function links, and a link
 * that is not installed is skipped. The package, heroes and formations are owned here; lookups
 * hand out borrowed pointers that end when the entry is replaced or erased. gameState steers
 * enterGame, failToLogin and queueIndexLayer, while needTutorial supplies the answer on which the
 * tutorial methods act. Between two accounts reset() has to run, and failToLogin does so before it
 * opens the login scene.
 */
#include "System/Player/Player.h"
#include "System/Trading/ShopInfo.h"
#include "System/VIP/VipInfo.h"
#include "System/Reward/Reward.h"

#include <algorithm>

#include "Common/TutorialLayer.h"
#include "Common/UnlockInfo.h"
#include "Config/TextTables.h"
#include "Network/ClientSession.h"
#include "Network/AppConnect.h"
#include "Platform/LoadingIndicator.h"
#include "Platform/PlatformServices.h"
#include "Platform/TouchSwitch.h"
#include "System/Adventure/Adventure.h"
#include "System/Area/AreaNew.h"
#include "System/Battle/Battle.h"
#include "System/Campaign/Campaign.h"
#include "System/Chat/Chat.h"
#include "System/Hometown/HometownModels.h"
#include "System/League/LeagueModels.h"
#include "System/Mail/Email.h"
#include "System/Player/User.h"
#include "engine/AudioPlayer.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"

namespace {
constexpr int kDefaultLoginPort = 7000;
// About 24 frames a second (1 / 0.042 = 23.8); failToLogin puts it back when a battle is cut
// short.
constexpr double kFrameInterval = 0.042;

// Returns the first child of the running scene, which the callers treat as its main layer. Null
// when no scene runs or the scene is empty, so callers have to check.
engine::Node* sceneLayer() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene || scene->childrenCount() == 0) return nullptr;
    return scene->getChildren().front();
}

// Calling an empty std::function throws, so links go through this guard. It discards results;
// links whose return value matters are tested by hand where they are used.
template <class F, class... A>
void call(const F& f, A&&... args) {
    if (f) f(std::forward<A>(args)...);
}
}  // namespace

// ---------------------------------------------------------------- links

S_PlayerLinks S_PlayerLinks::standardLinks() {
    // Members not assigned below stay empty until their owner installs them through
    // Player::links().
    S_PlayerLinks l;
    l.stopProcess = &AppConnect::stopProcess;
    l.resumeProcess = &AppConnect::resumeProcess;
    l.setOnline = [](bool online) { AppConnect::session()->online = online ? 1 : 0; };
    l.defaultLoginServer = [] { return std::string(ClientSession::kDefaultLoginHost); };
    l.ignoreTouches = &PlatformServices::ignorInteractionEvents;
    l.hideLoading = [](engine::Node* layer) {
        if (LoadingIndicator* indicator = LoadingIndicator::of(layer)) indicator->hideLoading(0);
    };
    l.setAcceptTouch = [](engine::Node* layer, bool accept) { TouchSwitch::setAcceptTouch(layer, accept, true); };
    l.createTutorialLayer = []() -> engine::Node* { return TutorialLayer::layer(); };
    l.setTutorialId = [](engine::Node* overlay, int step) {
        // The cast leaves an overlay of another type alone, since the overlay is found by tag and
        // not by type.
        if (auto* tutorial = dynamic_cast<TutorialLayer*>(overlay)) tutorial->setTutorialId(static_cast<short>(step));
    };
    return l;
}

// ---------------------------------------------------------------- PlayerBase

void PlayerBase::logInfo() const {
    AppConnect::session()->logLine("PlayerInfo: " + name + "(" + std::to_string(playerId) + ")");
}

// ---------------------------------------------------------------- life cycle

Player* Player::getInstance() {
    // Created on first use. If init() fails, the object is released and the pointer cleared, so
    // the caller gets null and the next call tries again.
    static Player* instance = nullptr;
    if (!instance) {
        instance = new Player();
        if (!instance->init()) {
            instance->release();
            instance = nullptr;
        }
    }
    return instance;
}

// Returns the one shared set by reference, so assigning to a member installs that link for all
// later calls.
S_PlayerLinks& Player::links() {
    static S_PlayerLinks l = S_PlayerLinks::standardLinks();
    return l;
}

// Sets the starting values, several of which differ from the zero initialisers in the class:
// campaignCount is 1, while jumpTarget, jumpBuildingType, noticeId and lastTutorialStep use -1 for
// none. Heroes, formations, maps and areas are not touched, as a newly built object has none.
bool Player::init() {
    headHeroId = 10002;
    gameState = kGameStateNone;
    previousGameState = kGameStateNone;
    mfbLobbyState = 0;
    packageCapacity = kDefaultPackageCapacity;
    packageExpansionPrice = 0;
    m_package.clear();
    m_fillOrder.clear();
    campaignCount = 1;
    queueSelector = 0;
    queueFigures = {};
    heroCount = heroSeats = currentHeroId = embattleCount = activeEmbattleId = 0;
    currentMapIndex = worldMapCount = markedMapPosition = 0;
    areaFigures = {};
    tutorialsOn = 1;
    tutorialOverlayShown = 0;
    m_tutorial.clear();
    lastTutorialStep = -1;
    openedFunctions.clear();
    staminaPurchaseArgument = 0;
    jumpTarget = -1;
    jumpBuildingType = -1;
    jumpFlag = levyTabFlag = 0;
    openMapInfoFlag = 0;
    rechargedTotal = 0;
    activityButtonFlag = 0;
    activityText.clear();
    noticeCount = 0;
    noticeId = -1;
    noticeFlag = 0;
    rankUpFlag = adventureTipFlag = lackPanelOpen = 0;
    silverPerGold = 0;
    eliteDungeonFigure = 12;
    missionCheckPending = 1;
    arenaFigures = {};
    arenaRewardState = arenaPairCount = 0;
    arenaPairs = {};
    gemCount = 0;
    m_gemBag.clear();
    antiAddiction = 1;
    return PlayerBase::init();
}

void Player::reset() {
    clearPackage();
    clearWarriorMap();
    clearEmbattle();
    clearMapData();
    clearAreaData();
    cleanSynthetic();
    cleanNotice();
    m_notices.clear();
    // For both of these calls -1 means everything, not a step or function with that id.
    removeTutorial(-1);
    removeOpenFunc(-1);
    // Has to come before gameState is overwritten below. Unlike setGameState, this records the old
    // state even when it is kGameStateNone.
    previousGameState = gameState;
    packageCapacity = kDefaultPackageCapacity;
    gameState = kGameStateNone;
    mfbLobbyState = 0;
    packageExpansionPrice = 0;
    heroCount = heroSeats = embattleCount = 0;
    currentMapIndex = worldMapCount = markedMapPosition = 0;
    areaFigures = {};
    campaignCount = 1;
    rechargedTotal = 0;
    allianceId = 0;
    tutorialsOn = 1;
    tutorialOverlayShown = rankUpFlag = adventureTipFlag = activityButtonFlag = 0;
    eliteDungeonFigure = 12;
    lastTutorialStep = -1;
    missionCheckPending = 1;
    antiAddiction = 1;
    militaryRank = 0;
    level = 0;

    User::getInstance()->reset();
    PubInfo::getInstance()->reset();
    Adventure::getInstance()->reset();
    Campaign* campaign = Campaign::getInstance();
    // With the list count at 0, tutorialToScene requests the campaign list for the next account
    // instead of opening the campaign scene at once.
    campaign->campaignListCount = 0;
    campaign->secondCounter = 0;
    campaign->sfbHighestId = 0;
    TrainingInfo::getInstance()->resetDatas();
    UnlockInfo::getInstance()->resetData();
    // The queued mine notices belong to the account that leaves: the next one must not answer them.
    AreaNew::getInstance()->clearMineTips();
    Chat::getInstance()->clearChat();
    Email::getInstance()->reset();
    // The next account must not see this one's alliance.
    LeagueInfo::getInstance()->reset();
    LeagueWarInfo::getInstance()->reset();
    LeagueBuildingInfo::getInstance()->reset();
    ArenaInfo::getInstance()->reset();
    Battle::getInstance()->playbackSpeed = 1;
    // The shop's offer and the VIP answer belong to the account that logs off.
    ShopInfo::getInstance()->reset();
    VipInfo::getInstance()->reset();
    Reward::getInstance()->reset();
}

// ---------------------------------------------------------------- package

int Player::currPackageCapacity() const { return static_cast<int>(m_package.size()); }

ItemBase* Player::getItemAtIndex(int32_t slot) const {
    auto it = m_package.find(slot);
    return it == m_package.end() ? nullptr : it->second.get();
}

// Searches in the order the slots were filled, not by slot number: if slot 5 was filled before
// slot 2 and both hold the item, the one in slot 5 is returned.
ItemBase* Player::getItemWithId(int32_t itemId) const {
    for (int32_t slot : m_fillOrder) {
        ItemBase* item = getItemAtIndex(slot);
        if (item && item->itemId == itemId) return item;
    }
    return nullptr;
}

// Adds up all stacks of the item: 5 in one slot and 3 in another give 8. Returns 0 when there is
// none.
int32_t Player::getItemCountWithId(int32_t itemId) const {
    int32_t total = 0;
    for (const auto& [slot, item] : m_package)
        if (item->itemId == itemId) total += item->count;
    return total;
}

// Wrapping the pointer first means that a rejected item is destroyed too, so the caller must not
// use or delete it afterwards unless it looks it up again.
void Player::pushItem(ItemBase* item, int32_t slot) { pushItem(std::unique_ptr<ItemBase>(item), slot); }

void Player::pushItem(std::unique_ptr<ItemBase> item, int32_t slot) {
    // packageCapacity must be set before the items arrive: at the default of 10, slots 0 to 9 are
    // accepted and an item for slot 10 is dropped.
    if (!item || slot < 0 || slot >= packageCapacity) return;
    auto it = m_package.find(slot);
    // The same item id in the slot only refreshes the count. The stored object survives, so
    // pointers to it remain valid and its place in the fill order is kept; the other fields of the
    // new object are discarded with it.
    if (it != m_package.end() && it->second->itemId == item->itemId) {
        it->second->count = item->count;
        return;
    }
    m_package[slot] = std::move(item);
    // Removing the slot before appending it keeps each slot in the list once and makes a replaced
    // slot count as the newest fill.
    m_fillOrder.erase(std::remove(m_fillOrder.begin(), m_fillOrder.end(), slot), m_fillOrder.end());
    m_fillOrder.push_back(slot);
}

// Destroys the item in the slot. Returns -1 only for a slot outside the capacity; a slot that is
// already empty also gives 0.
int Player::popItem(int32_t slot) {
    if (slot < 0 || slot >= packageCapacity) return -1;
    m_package.erase(slot);
    m_fillOrder.erase(std::remove(m_fillOrder.begin(), m_fillOrder.end(), slot), m_fillOrder.end());
    return 0;
}

void Player::clearPackage() {
    m_package.clear();
    m_fillOrder.clear();
}

// The map is a snapshot of borrowed pointers: it doesn't follow later changes, and a pointer ends
// with its item in the package.
Player::ItemMap Player::getEquipments() const {
    ItemMap out;
    for (const auto& [slot, item] : m_package)
        if (item->category == kItemTypeEquipment) out[slot] = item.get();
    return out;
}

Equipment* Player::getEquipmentAtIndex(int32_t slot) const {
    ItemBase* item = getItemAtIndex(slot);
    // The category alone doesn't prove the object's type, so an item of this category that was
    // built as another class yields null.
    return item && item->category == kItemTypeEquipment ? dynamic_cast<Equipment*>(item) : nullptr;
}

// ---------------------------------------------------------------- gem bag

void Player::clearGemPack() { m_gemBag.clear(); }

GemItem* Player::getGemItemAtIndex(int32_t slot) const {
    auto it = m_gemBag.find(slot);
    return it == m_gemBag.end() ? nullptr : it->second.get();
}

void Player::pushGemItem(GemItem* gem, int32_t slot) {
    if (!gem || slot < 0 || slot >= packageCapacity) return;
    auto it = m_gemBag.find(slot);
    // As in pushItem, an equal id only updates the count of the gem already kept; the gem passed
    // in is then not retained.
    if (it != m_gemBag.end() && it->second->id == gem->id) {
        it->second->count = gem->count;
        return;
    }
    m_gemBag[slot] = engine::Ref<GemItem>(gem);
}

int Player::popGemItem(int32_t slot) {
    if (slot < 0 || slot >= packageCapacity) return -1;
    m_gemBag.erase(slot);
    return 0;
}

// ---------------------------------------------------------------- heroes

Warrior* Player::getCurrWarriorWithID(int32_t heroId) {
    // This lookup also selects: a hit makes the hero the current one, while a miss leaves
    // currentHeroId as it was.
    auto it = m_warriors.find(heroId);
    if (it == m_warriors.end()) return nullptr;
    currentHeroId = heroId;
    return it->second.get();
}

Warrior* Player::getCurrWarriorWithIndex(int i) {
    if (i < 0 || static_cast<size_t>(i) >= m_warriors.size()) return nullptr;
    // The map is sorted by hero id, so the index counts in ascending id order: with heroes 5, 9
    // and 12, index 1 selects 9. Inserting or deleting a hero can shift the indices.
    auto it = std::next(m_warriors.begin(), i);
    currentHeroId = it->first;
    return it->second.get();
}

Player::WarriorMap Player::getAllWarrior() const {
    WarriorMap out;
    for (const auto& [id, w] : m_warriors) out[id] = w.get();
    return out;
}

void Player::insertWarrior(Warrior* warrior) { insertWarrior(std::unique_ptr<Warrior>(warrior)); }

void Player::insertWarrior(std::unique_ptr<Warrior> warrior) {
    if (!warrior) return;
    const int32_t id = warrior->data.heroId;
    // A hero already stored under this id is destroyed here, which ends pointers handed out for it
    // earlier.
    m_warriors[id] = std::move(warrior);
}

void Player::deleteWarrior(int32_t heroId) { m_warriors.erase(heroId); }

void Player::clearWarriorMap() { m_warriors.clear(); }

// ---------------------------------------------------------------- formations

Embattle* Player::getEmbattle(int32_t id) const {
    auto it = m_embattles.find(id);
    return it == m_embattles.end() ? nullptr : it->second.get();
}

Player::EmbattleMap Player::getEmbattle() const {
    EmbattleMap out;
    for (const auto& [id, e] : m_embattles) out[id] = e.get();
    return out;
}

// Replaces the whole set; formations that are not in the new map are destroyed along with the rest
// of the old one.
void Player::setEmbattle(std::map<int32_t, std::unique_ptr<Embattle>> embattles) { m_embattles = std::move(embattles); }

void Player::clearEmbattle() { m_embattles.clear(); }

// ---------------------------------------------------------------- campaign and queues

void Player::setCampaignData(const S_CampaignData* records, int count) {
    // A null pointer or a count of 0 or less makes both ends equal, so the list is emptied rather
    // than left unchanged.
    m_campaigns.assign(records, records + (records && count > 0 ? count : 0));
}

void Player::setQueue(const S_QueueState* records, int count) {
    m_queues.assign(records, records + (records && count > 0 ? count : 0));
}

const S_QueueState* Player::getQueue(int i) const {
    // Both limits apply: with queueFigures[2] at 3 and five stored records, only 0 to 2 can be
    // read; with the figure at 5 and three records, the limit is 3 as well.
    const int kept = std::min<int>(queueFigures[2], static_cast<int>(m_queues.size()));
    if (i < 0 || i >= kept) return nullptr;
    return &m_queues[static_cast<size_t>(i)];
}

void Player::clearQueueCoolDown(int i) {
    // getQueue serves as the range check here; its result is const, so the record is then changed
    // through the vector.
    if (!getQueue(i)) return;
    S_QueueState& q = m_queues[static_cast<size_t>(i)];
    q.busy = q.price = q.seconds = 0;
}

// Brings the queue display up to date according to queueSelector. Value 1 refreshes the queue
// panel, or creates it when the layer has none; value 5 works only in the hometown state; other
// values do nothing.
void Player::queueIndexLayer() {
    const S_PlayerLinks& l = links();
    engine::Node* layer = sceneLayer();
    if (queueSelector == 1) {
        if (!layer) return;
        if (engine::Node* panel = layer->getChildByTag(kTagQueuePanel)) {
            call(l.updateQueuePanel, panel);
        } else if (l.createQueuePanel) {
            if (engine::Node* created = l.createQueuePanel()) layer->addChild(created, 11, kTagQueuePanel);
        }
    } else if (queueSelector == 5 && gameState == kGameStateHometown) {
        engine::Node* training = layer ? layer->getChildByTag(kTagTrainingLayer) : nullptr;
        // The id stays 0 without a training panel or its link. The layer can be null in this
        // branch, so the installed getCoolQueueId has to accept that.
        const int queueId = training && l.trainingQueueId ? l.trainingQueueId(training) : 0;
        call(l.getCoolQueueId, layer, queueId);
    }
}

// ---------------------------------------------------------------- world maps and areas

void Player::loadMapData(const WorldMap& map) { m_maps.push_back(map); }

void Player::addAreaData(const Area& area) { m_areas.push_back(area); }

// Replaces the stored list, whereas the overload for a single area appends to it.
void Player::addAreaData(const std::vector<Area>& areas) { m_areas = areas; }

Area* Player::currAreaData(int i) {
    if (i < 0 || static_cast<size_t>(i) >= m_areas.size()) return nullptr;
    // Points into the vector, so the pointer must not be kept across a call that adds, replaces or
    // clears areas.
    return &m_areas[static_cast<size_t>(i)];
}

void Player::viewWorldMap() {
    replaceScene(links().worldMapScene);
}

void Player::viewSpiritList() {
    replaceScene(links().spiritScene);
}

void Player::viewAreaList() {
    engine::Node* layer = sceneLayer();
    // The page bar shows that the area scene is already running, so its page is reloaded in place
    // instead of building the scene anew.
    if (layer && layer->getChildByTag(kTagAreaPageBar)) {
        call(links().loadAreaList, layer, areaFigures[3]);
    } else {
        replaceScene(links().areaScene);
    }
}

// ---------------------------------------------------------------- notices and smelting

void Player::setNotice(int32_t id, int32_t count, const S_Notice* records) {
    noticeId = id;
    noticeCount = count;
    m_notices.assign(records, records + (records && count > 0 ? count : 0));
}

// Resets only the count and the id. The stored records remain until the next setNotice or until
// reset() clears them.
void Player::cleanNotice() {
    noticeCount = 0;
    noticeId = -1;
}

void Player::cleanSynthetic() {
    smeltEquipmentIds.clear();
    smeltHeroIds.clear();
}

void Player::setArenaPairs(const std::vector<std::array<int32_t, 2>>& pairs) {
    // Six pairs given are stored as four with a count of 4; when fewer come, the remaining entries
    // are zeroed so that no old pair stays behind.
    arenaPairCount = static_cast<int32_t>(std::min<size_t>(pairs.size(), kArenaPairs));
    arenaPairs = {};
    for (int i = 0; i < arenaPairCount; ++i) arenaPairs[static_cast<size_t>(i)] = pairs[static_cast<size_t>(i)];
}

// ---------------------------------------------------------------- tutorial and functions

int Player::needTutorial(int step) const {
    // Tutorials being off is tested before the table, so even a number that is no tutorial step
    // gives -1 then. A missing table gives 0.
    if (!tutorialsOn) return -1;
    ConfigTutorial* table = ConfigTutorial::getInstance();
    if (!table || !table->containItem(step)) return 0;
    auto it = m_tutorial.find(static_cast<int16_t>(step));
    if (it != m_tutorial.end() && it->second == 1) return -1;
    // These steps wait for a function. While it is closed they report -1 just like finished steps,
    // but nothing is recorded, so they can become due once it opens.
    if ((step == 220 || step == 221) && !isFuncOpened(6)) return -1;
    if ((step == 240 || step == 241) && !isFuncOpened(7)) return -1;
    return 1;
}

void Player::appendTutorial(int step) {
    m_tutorial[static_cast<int16_t>(step)] = 1;
    lastTutorialStep = static_cast<int16_t>(step);
}

// With -1 all progress is forgotten and tutorials are switched on. Any other step keeps its entry
// with the value 0, which needTutorial reads as not done.
void Player::removeTutorial(int step) {
    if (step == -1) {
        m_tutorial.clear();
        tutorialsOn = 1;
        return;
    }
    auto it = m_tutorial.find(static_cast<int16_t>(step));
    if (it == m_tutorial.end()) return;
    it->second = 0;
    // Reached only if step 999 had an entry, because the method returns above when there is none.
    if (step == 999) tutorialsOn = 1;
}

void Player::reopenTutorial(int step) { removeTutorial(step); }

// Adjusts the saved progress by reopening steps that go with one that is still due, and triggers
// the related unlocks. The checks read live progress, so a step reopened early in the method can
// change the outcome of a later check.
void Player::detectionTutorial() {
    auto due = [this](int s) { return needTutorial(s) == 1; };
    // True for a finished step, but also when tutorials are off or the step's function is closed.
    // Not the opposite of due: a step missing from the table is neither.
    auto done = [this](int s) { return needTutorial(s) < 0; };
    if (due(282)) reopenTutorial(281);
    // Each row holds the step to test and the two steps to reopen while it is due: if 262 is due,
    // 6 and 260 are reopened.
    static constexpr int kPairs[4][3] = {{262, 6, 260}, {264, 16, 263}, {272, 28, 270}, {269, 462, 266}};
    for (const auto& p : kPairs)
        if (due(p[0])) {
            reopenTutorial(p[1]);
            reopenTutorial(p[2]);
        }
    // At most one branch of this chain runs. The last one reopens step 21, so a later run can take
    // the due(21) branch instead.
    if (!done(103)) {
        reopenTutorial(17);
        reopenTutorial(18);
    } else if (due(21)) {
        UnlockInfo::getInstance()->unlockWarrior(10020, false);
    } else if (due(463)) {
        reopenTutorial(461);
        reopenTutorial(21);
        UnlockInfo::getInstance()->unlockWarrior(10020, false);
    }
    if (done(40)) appendTutorial(41);
    // The building checks below are held back until step 106 counts as done.
    if (!done(106)) return;
    if (due(38)) {
        UnlockInfo::getInstance()->unlockBuilding(18, false);
    } else if (due(440)) {
        reopenTutorial(39);
        UnlockInfo::getInstance()->unlockBuilding(18, false);
    }
}

// Shows the first due step of the list on the node and ignores the rest. An overlay already on the
// node is reused, so repeated calls don't stack several of them.
void Player::checkForTutorial(engine::Node* node, std::initializer_list<int> steps) {
    if (!tutorialsOn || !node) return;
    for (int step : steps) {
        // The terminator ends the search: with {5, 7, 0}, steps 5 and 7 are tried and the 0 stops
        // it.
        if (step < 1 || step > 9999) return;
        if (needTutorial(step) != 1) continue;
        const S_PlayerLinks& l = links();
        engine::Node* overlay = node->getChildByTag(kTagTutorialLayer);
        if (!overlay && l.createTutorialLayer) {
            overlay = l.createTutorialLayer();
            if (overlay) node->addChild(overlay, 100, kTagTutorialLayer);
        }
        if (overlay) call(l.setTutorialId, overlay, step);
        return;
    }
}

bool Player::isFuncOpened(int32_t functionId) const {
    // A negative id stands for no function being required and counts as open.
    return functionId < 0 || openedFunctions.count(functionId) != 0;
}

void Player::removeOpenFunc(int32_t functionId) {
    if (functionId == -1)
        openedFunctions.clear();
    else
        openedFunctions.erase(functionId);
}

void Player::blockTouches() { call(links().ignoreTouches, true, 0.0f, false); }

void Player::replaceScene(const std::function<engine::Scene*()>& make) {
    // Leaves before dispatch is paused, so a link that is not installed changes nothing.
    if (!make) return;
    // Pausing before make() keeps messages from being dispatched while the new scene is being
    // built. Dispatch resumes even when make() returns null, in which case the old scene stays.
    call(links().stopProcess);
    if (engine::Scene* scene = make()) engine::Director::getInstance()->replaceScene(scene);
    call(links().resumeProcess);
}

// Sends the player to the campaign when the tutorial progress calls for it, whatever go says;
// otherwise go decides whether the hometown opens. Returns false only when neither happened.
bool Player::tutorialToScene(bool go) {
    auto due = [this](int s) { return needTutorial(s) == 1; };
    auto done = [this](int s) { return needTutorial(s) < 0; };
    bool campaignBranch = false;
    if (tutorialsOn) {
        if (due(18)) {
            blockTouches();
            if (due(5) || needTutorial(0) != 0 || (done(7) && due(15)))
                Campaign::getInstance()->storeCampLevel(1, 0, false, false);
            campaignBranch = true;
        } else if (done(22) && due(35)) {
            blockTouches();
            if (due(27) || done(34) || (done(29) && due(33)))
                Campaign::getInstance()->storeCampLevel(1, 0, false, false);
            campaignBranch = true;
        }
    }
    const S_PlayerLinks& l = links();
    if (campaignBranch) {
        if (Campaign::getInstance()->campaignListCount != 0) {
            replaceScene(l.campaignScene);
        } else {
            // Without a campaign list the scene isn't replaced here; the list is requested
            // instead, and the method still returns true.
            call(l.sendCampAll);
        }
        engine::AudioPlayer* audio = engine::AudioPlayer::getInstance();
        // Music that is already playing isn't restarted. When coming from enterGame it has just
        // been stopped, so it starts here if the player's setting allows it.
        if (User::getInstance()->gameSet().musicOn && !audio->isBackgroundMusicPlaying()) {
            std::string path = engine::FileUtils::getInstance()->fullPath("main.mp3");
            audio->playBackgroundMusic(path.empty() ? "main.mp3" : path, true);
        }
        audio->unloadEffect("login.mp3");
        return true;
    }
    if (!go) return false;
    blockTouches();
    replaceScene(l.hometownScene);
    return true;
}

// ---------------------------------------------------------------- game state and login

void Player::setGameState(E_GameState state) {
    // kGameStateNone is never remembered as the previous state: going from campaign to none to
    // battle leaves campaign as the previous one. Setting the same state twice makes the previous
    // state equal to the current one.
    if (gameState > 0) previousGameState = gameState;
    gameState = state;
}

// Continues after the role data is known; hasRole must be set by then. With a role, the login
// states move on to a scene, the loading state only becomes hometown, and other states are left
// alone. Without a role, the scene for creating one opens.
void Player::enterGame() {
    engine::Director* director = engine::Director::getInstance();
    if (hasRole) {
        if (gameState >= kGameStateLogin && gameState <= kGameStateNewWarrior) {
            engine::AudioPlayer::getInstance()->stopBackgroundMusic();
            // Handlers go before the scene is replaced, so touches no longer reach the layers that
            // are about to disappear.
            director->getTouchDispatcher()->removeAllHandlers();
            tutorialToScene(true);
        } else if (gameState == kGameStateLoading) {
            setGameState(kGameStateHometown);
        }
        return;
    }
    director->getTouchDispatcher()->removeAllHandlers();
    replaceScene(links().newWarriorScene);
}

void Player::getGameInfo() {
    const S_PlayerLinks& l = links();
    // playerId must already hold the new role's id, as it is sent with this request.
    call(l.sendWarriorList, playerId);
    call(l.sendGetPack);
    call(l.sendWarriorEquiment);
    call(l.sendPVPEmailCount);
    call(l.sendTipAdventure);
}

void Player::failToLogin(float /*delay*/) {
    const S_PlayerLinks& l = links();
    // Lifts the block set by blockTouches, which would otherwise outlast the failed attempt.
    call(l.ignoreTouches, false, 0.0f, false);
    // On the login screen it is enough to hide the loading indicator. From any other state the
    // session is torn down and the login scene is opened.
    if (gameState == kGameStateLogin) {
        if (engine::Node* layer = sceneLayer()) call(l.hideLoading, layer);
    } else {
        engine::Director* director = engine::Director::getInstance();
        director->getTouchDispatcher()->removeAllHandlers();
        engine::AudioPlayer::getInstance()->stopBackgroundMusic();
        // This test has to come before reset(), which sets gameState to kGameStateNone and would
        // hide that a battle was running.
        if (gameState == kGameStateBattleLoading || gameState == kGameStateBattle) {
            call(l.freeBattleAnimations);
            call(l.resetBattle);
            director->purgeCachedData();
            // Normal speed and frame interval are restored so that the login scene doesn't inherit
            // those of the battle.
            director->setTimeScale(1.0f);
            director->setAnimationInterval(kFrameInterval);
        }
        reset();
        // The lambda runs inside replaceScene, so the login scene is built and its touches are
        // enabled while dispatch is paused. Capturing l by reference works because the links are
        // static.
        replaceScene([&l]() -> engine::Scene* {
            engine::Scene* login = l.loginScene ? l.loginScene() : nullptr;
            if (login && login->childrenCount() > 0) call(l.setAcceptTouch, login->getChildren().front(), true);
            return login;
        });
    }
    call(l.setOnline, false);
    // The address is empty if no default server link is installed; the reconnect function then has
    // to deal with that.
    call(l.reconnect, l.defaultLoginServer ? l.defaultLoginServer() : std::string(), kDefaultLoginPort, true);
}

void Player::reconnectError(float delay) {
    // The message appears only for a positive delay, while the platform logout below runs in
    // either case.
    if (delay > 0) engine::messageBox("重连失败，请检查网络", "连接失败");
    call(links().logOffPlatform);
}
