/*
 * Builds the home screen from its layout and carries it from loading to the busy-queue dialog.
 * layoutDidLoad() turns the one-shot jump wishes left in Player into flags, and processDelay()
 * runs the flagged jobs shortly afterwards, then sends the routine queries. A refused request
 * takes another path: toGetCoolQueue() remembers the queue's type and dialog and asks for the
 * queue list, getCoolQueueId() picks the queue and opens the dialog, and clearCoolQueue() sends
 * what those two stored. These steps share state only through Player and the scene's own fields,
 * so their order matters.
 */
#include "System/Hometown/HometownScene.h"

#include <memory>

#include "Common/MainUINewLayer.h"
#include "Common/TipsSmall.h"
#include "Network/ResponseHelpers.h"
#include "Common/UnlockInfo.h"
#include "Network/AppServerBattle.h"
#include "Network/AppServerHomeRequests.h"
#include "Network/AppServerHometown.h"
#include "Network/AppServerMission.h"
#include "Network/AppServerTavern.h"
#include "Platform/FloatingTip.h"
#include "Platform/MemberTable.h"
#include "Platform/NodeHelpers.h"
#include "Platform/PlatformServices.h"
#include "Platform/TouchSwitch.h"
#include "System/Area/MineAreaLayer.h"
#include "System/Campaign/Campaign.h"
#include "System/Hometown/HomeUINewLayer.h"
#include "System/Hometown/HometownLayer.h"
#include "System/Hometown/HometownModels.h"
#include "System/Hometown/NoticeLayer.h"
#include "System/Player/Player.h"
#include "System/Player/User.h"
#include "System/Welfare/Welfare.h"
#include "engine/AudioPlayer.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Settings.h"

namespace {

constexpr int kZPanel = 10;
constexpr int kZHud = 10;
// Higher than the panels and the HUD, which share z 10, so that the notices lie over both.
constexpr int kZNotices = 12;  // the stored notices opened at load

// Loaders of classes whose create() is the base's: they make the class itself.
template <class T>
class LayerLoader : public engine::NodeLoader {
public:
    engine::Node* createNode() override { return engine::createAutoreleased<T>(); }
};

// The kinds of queue and their dialog per queue-busy error code.
struct S_BusyQueue {
    int errorCode;
    int queueType;
    int tipKind;
};
constexpr S_BusyQueue kBusyQueues[] = {
    {16, 1, kTipSmallLevyCD},        {18, 2, kTipSmallBuildQueueCD}, {24, 3, kTipSmallTechCD},
    {40, 4, kTipSmallStrengthenCD},  {81, 5, kTipSmallCollectCD},    {146, 7, kTipSmallHeroQueueCD},
};
// Kept out of the table because full seats are not a cool-down: there is no queue to look up, and
// the dialog opens at once.
constexpr int kErrorHeroSeatsFull = 144;
constexpr int kQueueSelectorClear = 5;

}  // namespace

HometownScene* HometownScene::create() { return engine::createAutoreleased<HometownScene>(); }

HometownScene* HometownScene::layer() {
    // The whole document is checked before anything is made: every class it names needs its loader
    // first.
    engine::LoaderLibrary* loaders = engine::LoaderLibrary::shared();
    loaders->registerLoader(kLoaderName, std::make_shared<LayerLoader<HometownScene>>());
    loaders->registerLoader(HometownLayer::kLoaderName, std::make_shared<engine::NodeLoaderFor<HometownLayer>>());
    HomeUINewLayer::registerLoaders();
    // Null when the document can't be read or its root is not a HometownScene; scene() then
    // returns a scene without a home layer.
    return dynamic_cast<HometownScene*>(engine::LayoutReader::read(kLayoutFile));
}

engine::Scene* HometownScene::scene() {
    engine::Director::getInstance()->getActionManager()->pauseAllRunningActions();
    engine::Scene* scene = engine::Scene::create();
    if (HometownScene* home = layer()) {
        home->setKeypadEnabled(true);
        scene->addChild(home);
    }
    return scene;
}

bool HometownScene::init() {
    if (!PlatformLayer::init()) return false;
    lastErrorCode = 0;
    queueType = 1;
    queueId = 0;
    queueTipKind = -1;
    awaitingReply = true;
    runChildState = runJump = runTutorialCheck = ready = false;
    Player::getInstance()->setGameState(kGameStateHometown);
    return true;
}

namespace {

// Used twice: bindMember() fills the pointers from it and layoutDidLoad() reports the entries
// still unset. A new layout member needs its entry here as well as its field.
const S_Member<HometownScene> kMembers[] = {
    MEMBERS(HometownScene, svHometown)
};

}  // namespace

bool HometownScene::bindMember(const std::string& name, engine::Node* node) {
    return memberFrom(this, kMembers, name, node);
}

// No handler of this class can be named by the layout, so each lookup gives an empty one.
engine::ControlHandler HometownScene::resolveSelector(const std::string&) { return {}; }

void HometownScene::layoutDidLoad(engine::Node* node, engine::LayoutReader*) {
    // The start-up below must run once, and only for the scene's own root node; calls for other
    // nodes and repeated calls end here.
    if (node != this || m_didLoad) return;
    m_didLoad = true;
    reportMissingMembers(this, kMembers, "HometownScene");
    // Centres the map: the offset is half of the difference in width. A 960 wide screen and a 2000
    // wide map give (960 - 2000) * 0.5 = -520, which leaves 520 hidden on either side.
    if (svHometown)
        svHometown->setContentOffset(
            engine::Point((getContentSize().width - svHometown->getContainerSize().width) * 0.5f, 0));
    if (engine::Node* hud = getChildByTag(kTagHomeUINewLayer)) reorderChild(hud, kZHud);

    Player* p = Player::getInstance();
    // When the tutorial takes over, none of the flags below are raised and the pending jumps stay
    // in Player; processDelay() is still scheduled and then only sends its queries.
    if (!p->tutorialToScene(false)) {
        runTutorialCheck = true;
        engine::AudioPlayer* audio = engine::AudioPlayer::getInstance();
        // Music that is already playing is left alone, so coming back to the home screen doesn't
        // start the piece again.
        if (engine::Settings::getInstance()->getBool(User::kKeyMusicOn, true) && !audio->isBackgroundMusicPlaying())
            audio->playBackgroundMusic(engine::FileUtils::getInstance()->getWritablePath() + "main.mp3", false);
        // A pending jump goes before the notices. noticeFlag is cleared only in the second branch,
        // so notices passed over here are still due at a later load.
        if (p->jumpTarget > 0) {
            // Touches stay off while the jump waits for its reply. The spinner and awaitingReply
            // belong with this: onLoadingTimeout() needs the mark to give the touches back.
            TouchSwitch::setAcceptTouch(this, false, true);
            awaitingReply = true;
            displayLoading(kLoadingSeconds, true, engine::Point());
            runChildState = true;
        } else if (p->noticeFlag && p->isFuncOpened(19) && p->needTutorial(40) < 0) {
            p->noticeFlag = 0;
            TouchSwitch::setAcceptTouch(this, false, true);
            if (NoticeLayer* notices = NoticeLayer::layer()) addChild(notices, kZNotices, kTagNoticeLayer);
        }
        // Independent of the branches above: a building jump can be flagged along with either of
        // them.
        if (p->jumpBuildingType > 0) runJump = true;
    }
    scheduleOnce(&HometownScene::processDelay, kStartDelay);
    PlatformServices::ignorInteractionEvents(false, 0.5f, false);
}

// Runs the flagged jobs in the order tutorial, child screen, building, and then drops all three
// flags so that another call can't repeat them. The queries that follow don't depend on the flags.
void HometownScene::processDelay(float dt) {
    if (runTutorialCheck) checkTutorial(dt);
    if (runChildState) sendChildState(dt);
    if (runJump) goToBuilding(dt);
    runTutorialCheck = runChildState = runJump = false;
    HomeRequests::get()->sendGiftCheck(1, -1);
    if (Player::getInstance()->missionCheckPending) MissionRequests::get()->sendMissionCheck();
    HomeRequests::get()->sendLeagueWarInfo();
    // Counted from here, so ready is set about 15.3 s after loading (0.3 + 15) unless
    // hideLoading() sets it sooner.
    scheduleOnce(&HometownScene::resetDelay, kReadyDelay);
}

// Looks for unlocks first, then offers the tutorial steps that follow on from what the player has
// finished.
void HometownScene::checkTutorial(float) {
    UnlockInfo::getInstance()->checkForUnlock(0);
    Player* p = Player::getInstance();
    // A negative answer from needTutorial() is read as "this step is done".
    auto done = [p](int step) { return p->needTutorial(step) < 0; };
    // Only the first finished step in this chain counts, so the order of the tests is the rule:
    // with both 40 and 22 done, steps 220, 221, 240 and 241 are offered and 23 is not. Moving a
    // test changes which steps a player gets.
    if (done(40))
        p->checkForTutorial(this, {220, 221, 240, 241, 0});
    else if (done(106))
        p->checkForTutorial(this, {38, 39, 40, 0});
    else if (done(22))
        p->checkForTutorial(this, {23, 0});
    else if (done(461))
        p->checkForTutorial(this, {462, 22, 0});
    else if (done(103))
        p->checkForTutorial(this, {21, 0});
    HomeRequests::get()->sendReceieTip();
    if (p->adventureTipFlag) {
        engine::Node* hud = getChildByTag(kTagHomeUINewLayer);
        auto* bar = dynamic_cast<MainUINewLayer*>(hud ? hud->getChildByTag(kTagMainUINewLayer) : nullptr);
        // The bar scrolls only while shineId is negative, so a button already set to shine keeps
        // its place.
        if (bar && bar->shineId < 0) bar->scrollToMiddlePosition(13);
    }
}

void HometownScene::awaitReply() {
    awaitingReply = true;
    displayLoading(kLoadingSeconds, true, engine::Point());
}

// Turns the jump code stored in Player into the requests for that screen. The building codes are
// the site tags used in goToBuilding(), and the second argument of sendBuildingCheck() is the
// build id from the same table: 109 goes with 19 for the college, 117 with 18 for the forge.
void HometownScene::sendChildState(float) {
    Player* p = Player::getInstance();
    const int code = p->jumpTarget;
    // Cleared before the switch so that the jump happens once; otherwise the next home screen
    // would make it again.
    p->jumpTarget = 0;
    const int player = p->playerId;
    switch (code) {
        case 104:
            PubInfo::getInstance()->openOnReply = 1;
            TavernRequests::get()->sendBPubUnlock();
            break;
        case 109:
            // Set before the queue list is asked for, so that it is in place when the answer
            // comes. The forge uses 4 and the busy-queue path 5.
            p->queueSelector = 3;
            HometownRequests::get()->sendGetArray();
            HometownRequests::get()->sendBuildingCheck(player, 19, kBuildingTypeCollege);
            break;
        case 115: HometownRequests::get()->sendBuildingCheck(player, 14, kBuildingTypeAlchemy); break;
        case 116: HometownRequests::get()->sendBuildingCheck(player, 15, kBuildingTypeMarket); break;
        case 117:
            p->queueSelector = 4;
            HometownRequests::get()->sendGetArray();
            HometownRequests::get()->sendBuildingCheck(player, 18, kBuildingTypeForging);
            break;
        case 118: HometownRequests::get()->sendBuildingCheck(player, 1, kBuildingTypeCity); break;
        case 119: HometownRequests::get()->sendBuildingCheck(player, 17, kBuildingTypeTraining); break;
        case 120: HometownRequests::get()->sendBuildingCheck(player, 20, kBuildingTypeInstitute); break;
        case 1066:
            // This panel opens without waiting for a reply, so the wait begun in layoutDidLoad()
            // ends first. hideLoading(0) removes the spinner without the time-out message.
            awaitingReply = false;
            hideLoading(0);
            // With the panel already open, neither a second one nor another list request is
            // wanted.
            if (getChildByTag(kTagMineAreaLayer)) break;
            TouchSwitch::setAcceptTouch(this, false, true);
            if (MineAreaLayer* mines = MineAreaLayer::layer()) addChild(mines, kZPanel, kTagMineAreaLayer);
            BattleRequests::get()->sendMineList();
            break;
        case 77777:
            awaitingReply = false;
            hideLoading(0);
            HomeRequests::get()->sendEmbattleList();
            break;
        case 99998: MissionRequests::get()->sendMissionCheck(); break;
        case 555666:
            Campaign::getInstance()->reset();
            // Starts the spinner afresh, so the 10 s count from this request and not from loading.
            displayLoading(kLoadingSeconds, true, engine::Point());
            BattleRequests::get()->sendAggressionList(0);
            break;
        default: break;
    }
}

// Opens the building named by jumpBuildingType as if its site had been tapped. A kind that is in
// neither the branches nor the table does nothing.
void HometownScene::goToBuilding(float) {
    auto* map = dynamic_cast<HometownLayer*>(NodeHelpers::getChildByTag(this, HometownLayer::kTag, true));
    if (!map) return;
    Player* p = Player::getInstance();
    const int kind = p->jumpBuildingType;
    // Taken out only once the map is found, and before any action runs, so the jump can't be
    // repeated.
    p->jumpBuildingType = -1;
    // Each kind acts on one site: (build id, tag, the site's own action).
    struct S_Jump {
        int kind;
        int buildId;
        int tag;
        void (HometownLayer::*action)(engine::Object*, unsigned);
    };
    // Kind 7, for example, has build id 16 and tag 104: if site 104 is occupied, againstInfo(16,
    // 104) is called, otherwise onPub().
    static constexpr S_Jump kJumps[] = {
        {3, 12, 108, &HometownLayer::onQuarry},     {5, 14, 115, &HometownLayer::onAlchemy},
        {6, 15, 116, &HometownLayer::onMarket},     {7, 16, 104, &HometownLayer::onPub},
        {8, 17, 119, &HometownLayer::onTraining},   {9, 18, 117, &HometownLayer::onForging},
        {10, 19, 109, &HometownLayer::onCollege},   {11, 20, 120, &HometownLayer::onInstitute},
        {12, 21, 121, &HometownLayer::onArena},     {13, 22, 122, &HometownLayer::onGem},
        {14, 23, 123, &HometownLayer::onBossWorld}, {15, 24, 124, &HometownLayer::onUgCity},
    };
    if (kind == kBuildingTypeCity) {
        HometownRequests::get()->sendGetFreeOfWar();
        map->onCity();
        return;
    }
    if (kind == kBuildingTypeLeague) {
        // As a tap on the hall: its marker child also carries the alliance badge, so its
        // visibility says nothing about occupation.
        map->onLeagueWar(nullptr, 0);
        return;
    }
    if (kind == kBuildingTypeHouse) {
        // There is no tap to tell which house is meant, so the jump picks house 2, whose site has
        // tag 112.
        map->selectedHouse = 2;
        if (map->isOccupied(112))
            map->againstInfo(2, 112);
        else
            map->onHouse();
        return;
    }
    for (const S_Jump& j : kJumps) {
        if (j.kind != kind) continue;
        if (map->isOccupied(j.tag))
            map->againstInfo(j.buildId, j.tag);
        else
            (map->*j.action)(nullptr, 0);
        return;
    }
}

// Sets ready even if no reply has called hideLoading() by then.
void HometownScene::resetDelay(float) {
    unschedule(&HometownScene::resetDelay);
    ready = true;
}

void HometownScene::hideLoading(float elapsed) {
    ready = true;
    // The base's hide without its touch switch: the home layer's touches stay as they are. They
    // are off since the tap that asked; the panel the reply adds keeps its own and switches the
    // home layer's back on when it closes.
    clearLoading();
    // The elapsed time tells the two cases apart: 0 means a reply came and the call returns at
    // once, while a positive value means the wait ran out.
    onLoadingTimeout(elapsed);
}

void HometownScene::onLoadingTimeout(float elapsed) {
    if (!awaitingReply || elapsed <= 0) return;
    // A page asked for from the open welfare hub: the hub on top takes its touches again, the
    // home layer beneath (the HUD's buttons under the hub's own among it) stays off until the hub
    // closes. Switched on too, the HUD's buttons, registered first, would take the hub's touches.
    engine::Node* hub = getChildByTag(kTagWelfare);
    TouchSwitch::setAcceptTouch(hub ? hub : this, true, true);
    FloatingTip::flyTip(this, "请检查网络，稍后再试", engine::Color3B{255, 0, 0}, 20.f);
}

// Remembers the code even when it has no row. For a known code, the type and dialog must be stored
// before the list is asked for, because getCoolQueueId() reads them. Code 81, for example, stores
// type 5 and kTipSmallCollectCD.
void HometownScene::toGetCoolQueue(int errorCode) {
    lastErrorCode = errorCode;
    for (const S_BusyQueue& q : kBusyQueues) {
        if (q.errorCode != errorCode) continue;
        queueType = q.queueType;
        queueTipKind = q.tipKind;
        Player::getInstance()->queueSelector = kQueueSelectorClear;
        HometownRequests::get()->sendGetArray();
        return;
    }
    if (errorCode != kErrorHeroSeatsFull) return;
    // A small dialog that is already open stays the only one; getCoolQueueId() follows the same
    // rule.
    if (NodeHelpers::getChildByTag(this, kTagTipsSmall, true)) return;
    askOnTopLayer(kTipSmallHeroSeatFull, 0);
}

void HometownScene::askOnTopLayer(int kind, int value) {
    engine::Layer* top = getTopLayer(false);
    // Without a top layer there is nothing to hold the dialog, and the question is dropped.
    if (!top) return;
    presentTipsSmall(top, 1, [kind, value](TipsSmall* d) { d->setTipType(static_cast<E_TipSmallType>(kind), value); },
                     response::blockedBehind(top));
}

// Finds the queue to clear among those of the remembered type. Hero queues are matched by the
// given id; for the others the id is ignored and the first busy one is taken. No match means no
// dialog.
void HometownScene::getCoolQueueId(int id) {
    if (NodeHelpers::getChildByTag(this, kTagTipsSmall, true)) return;
    Player* p = Player::getInstance();
    const S_QueueState* found = nullptr;
    // The list ends at the first null that getQueue() returns.
    for (int i = 0; const S_QueueState* q = p->getQueue(i); ++i) {
        if (q->queueType != queueType) continue;
        if (queueTipKind == kTipSmallHeroQueueCD ? q->queueId == id : q->busy == 1) {
            found = q;
            break;
        }
    }
    if (!found) return;
    // Stored before the dialog opens, since clearCoolQueue() reads it later; the price goes into
    // the dialog.
    queueId = found->queueId;
    askOnTopLayer(queueTipKind, found->price);
}

// Relies on queueType from toGetCoolQueue() and queueId from getCoolQueueId(), so it belongs after
// both.
void HometownScene::clearCoolQueue() { HometownRequests::get()->sendClearArray(queueId, queueType); }

void HometownScene::moveSvPos(const engine::Point& position) {
    if (svHometown) svHometown->setContentOffset(position);
}

void HometownScene::removeTouchTarget() {
    engine::TouchDispatcher* touches = engine::Director::getInstance()->getTouchDispatcher();
    engine::Node* hud = getChildByTag(kTagHomeUINewLayer);
    if (auto* bar = dynamic_cast<engine::TouchHandler*>(hud ? hud->getChildByTag(kTagMainUINewLayer) : nullptr))
        touches->removeHandler(bar);
    if (!svHometown) return;
    if (engine::Node* content = svHometown->getContainer()) {
        // Only direct children of the map's container are visited, and the cast passes over those
        // that don't handle touches.
        for (engine::Node* child : content->getChildren())
            if (auto* handler = dynamic_cast<engine::TouchHandler*>(child)) touches->removeHandler(handler);
        if (auto* handler = dynamic_cast<engine::TouchHandler*>(content)) touches->removeHandler(handler);
    }
    touches->removeHandler(svHometown);
}
