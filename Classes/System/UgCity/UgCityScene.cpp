/*
 * Runs a turn on the underground-city board as a chain of callbacks. startAction spins the wheel,
 * the wheel's end calls doMove, the map walks the figure, and on arrival the map calls doEvent,
 * which either ends the turn in actionFinished or waits on the player or the server. The stages
 * read the UgCityInfo slots when they run, so the slots must be filled before startAction. The
 * start button is off from loading until actionFinished, and again from a press; the notices take
 * over the board's touches while they are up.
 */
#include "System/UgCity/UgCityScene.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "Common/CommonDefine.h"
#include "Config/CampaignTables.h"
#include "Config/ItemTables.h"
#include "Network/AppServerAdventure.h"
#include "Network/ResponseHelpers.h"
#include "Platform/FloatingTip.h"
#include "Platform/MemberTable.h"
#include "Platform/PlatformServices.h"
#include "Platform/SelectorTable.h"
#include "Platform/TouchSwitch.h"
#include "System/Battle/Battle.h"
#include "System/Hometown/HometownScene.h"
#include "System/Player/Player.h"
#include "System/UgCity/UgCityInfo.h"
#include "System/UgCity/UgCityMap.h"
#include "engine/Action.h"
#include "engine/Button.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "engine/TextLabel.h"

namespace {

const engine::Color3B kGreen{0, 255, 0};
const engine::Color3B kRed{255, 0, 0};
const engine::Color3B kYellow{255, 255, 0};
constexpr int kTagName = 0, kTagValue = 1;
constexpr int kBattleScenario = 1;
constexpr float kLoadingTime = 10.f;
constexpr float kItemTipGap = 0.5f;

enum E_UgCityEvent { kUgCityNone = 0, kUgCityItems = 1, kUgCityCity = 2, kUgCityBattle = 3, kUgCityExtraWalk = 4,
                     kUgCityTeleport = 5 };

void sendEvent(int id) {
    AdventureRequests::get()->sendUgCityEvent(id);
}

// The wheel's random source is seeded once, from the time of day.
unsigned wheelRandom() {
    static bool seeded = false;
    if (!seeded) {
        engine::Random::seed(static_cast<uint32_t>(engine::Clock::seconds()));
        seeded = true;
    }
    return engine::Random::next();
}

std::string text(const char* t) { return PlatformServices::localizedString(t); }

}  // namespace

UgCityScene* UgCityScene::create() { return engine::createAutoreleased<UgCityScene>(); }

engine::Scene* UgCityScene::scene() {
    engine::LoaderLibrary::shared()->registerLoader<UgCityScene>(kLoaderName);
    auto* board = dynamic_cast<UgCityScene*>(engine::LayoutReader::read(kLayoutFile));
    if (!board) return nullptr;
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(board);
    return scene;
}

bool UgCityScene::init() {
    if (!PlatformLayer::init()) return false;
    Player::getInstance()->setGameState(kGameStateUgCity);
    PlatformServices::ignorInteractionEvents(false, 0.5f, false);
    return true;
}

namespace {

const S_Member<UgCityScene> kMembers[] = {
    MEMBERS(UgCityScene, mapView, nodeTitle, btnStart, sprRotary, nodeEventTip, nodeExitTip)
};

}  // namespace

bool UgCityScene::bindMember(const std::string& name, engine::Node* node) {
    return memberFrom(this, kMembers, name, node);
}

engine::ControlHandler UgCityScene::resolveSelector(const std::string& name) {
    return selectorFrom(this, name, {SELECTORS(UgCityScene, onReturn, onExit, onExitConfirm, onExitCancel, onStart,
        onEvent)});
}

void UgCityScene::layoutDidLoad(engine::Node*, engine::LayoutReader*) {
    // A second notice would build another map and run the arrival event again.
    if (m_didLoad) return;
    m_didLoad = true;
    reportMissingMembers(this, kMembers, "UgCityScene");
    const UgCityInfo* city = UgCityInfo::getInstance();
    if (nodeTitle) {
        // A city id outside the titles shows none.
        const int title = city->mapLevel();
        // City 80 gives (80 - 40) / 20 = 2, so the third child shows and the others are hidden.
        const auto& titles = nodeTitle->getChildren();
        for (size_t i = 0; i < titles.size(); ++i) titles[i]->setVisible(static_cast<int>(i) == title);
    }
    // Stays off until the arrival event from flyToMap below has run its course and actionFinished
    // turns it on.
    if (btnStart) btnStart->setEnabled(false);
    map = UgCityMap::layer();
    if (!map) {
        // No board for this city: back home as the return button goes, once the scene runs.
        engine::log("underground city: board %s missing, back home", city->mapName().c_str());
        scheduleOnce("ugcity.home", [this](float) { onReturn(); }, 0.f);
        return;
    }
    // Must be set before flyToMap, which calls doEvent on the delegate before it returns; without
    // it the start button would stay off.
    map->delegate = this;
    if (mapView) {
        mapView->setContainer(map);
        mapView->setDirection(engine::kScrollViewDirectionNone);
    }
    map->flyToMap(city->slots[UgCityInfo::kNode], city->slots[UgCityInfo::kFacing],
                  city->slots[UgCityInfo::kArrivalEvent]);
}

void UgCityScene::tip(const std::string& t, const engine::Color3B& color, float size, float delay) {
    if (delay <= 0) {
        FloatingTip::flyTip(this, t, color, size);
        return;
    }
    // The text is captured by value because the caller's string may be gone when the delay ends.
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(delay),
         engine::CallFunc::create([t, color, size](engine::Node* self) { FloatingTip::flyTip(self, t, color, size); })}));
}

void UgCityScene::startAction() { doRotary(UgCityInfo::getInstance()->slots[UgCityInfo::kStepCount]); }

// A step is worth 60 degrees and the draw adds 0 to 39, so the stops for neighbouring counts
// cannot overlap: 3 steps with a draw of 65 give -180 - 1360 - 25 = -1565, within -1540 to -1579,
// while 4 steps start at -1600.
float UgCityScene::wheelTarget(int steps, unsigned random) {
    return static_cast<float>(-60 * steps - 1360 - static_cast<int>(random % 40));
}

void UgCityScene::doRotary(int steps) {
    if (!sprRotary) {
        doMove();
        return;
    }
    // Stopping the old actions keeps an earlier spin from running its doMove as well.
    sprRotary->stopAllActions();
    // Drops the whole turns of the last spin and the fraction of a degree; -1565 becomes -125,
    // which looks the same.
    sprRotary->setRotation(static_cast<float>(static_cast<int>(std::fmod(sprRotary->getRotation(), 360.f))));
    const float target = wheelTarget(steps, wheelRandom());
    sprRotary->runAction(engine::Sequence::create(
        {engine::EaseExponentialInOut::create(engine::RotateTo::create(kWheelTime, target)),
         engine::CallFunc::create([this](engine::Node*) { doMove(); })}));
}

void UgCityScene::doMove() {
    const UgCityInfo* city = UgCityInfo::getInstance();
    const int n = city->slots[UgCityInfo::kStepCount];
    // A local array is enough, because moveToMap copies the steps before it returns. The entries
    // from n on are not filled, so n must go along with the array.
    S_UgCityPair steps[UgCityInfo::kStepRoom];
    for (int i = 0; i < n && i < UgCityInfo::kStepRoom; ++i)
        steps[i] = {city->pairFirst(UgCityInfo::kSteps, i), city->pairSecond(UgCityInfo::kSteps, i)};
    if (!map) {
        doEvent(city->slots[UgCityInfo::kEventType]);
        return;
    }
    map->moveToMap(n, steps, city->slots[UgCityInfo::kEventType]);
}

// The map calls this on arrival, and doMove calls it directly without a map. A new case has to
// lead to actionFinished sooner or later, or the start button stays off.
void UgCityScene::doEvent(int type) {
    const UgCityInfo* city = UgCityInfo::getInstance();
    switch (type) {
        case kUgCityItems: {
            const int n = city->slots[UgCityInfo::kItemCount];
            const float size = PlatformServices::resourceRetina() ? 16.f : 32.f;
            for (int i = 0; i < n && i < UgCityInfo::kItemRoom; ++i) {
                const S_ItemInfo item = ConfigAll::getItemInfo(city->pairFirst(UgCityInfo::kItems, i));
                // An unknown id is passed over but still uses up its place in the delays.
                if (!item.valid) continue;
                char count[16];
                std::snprintf(count, sizeof count, "%i", city->pairSecond(UgCityInfo::kItems, i));
                // The tips are staggered by half a second: item 0 shows at once, item 3 after 1.5
                // seconds.
                tip(text("获得 ") + item.name + " * " + count, kGreen, size, static_cast<float>(i) * kItemTipGap);
            }
            actionFinished();
            return;
        }
        case kUgCityCity: {
            // 0 means nobody holds the city, the player's own id is a mere passage, and another id
            // opens the notice.
            const int holder = city->slots[UgCityInfo::kHolderId];
            if (holder == 0) {
                tip(text("占领一座城池"), kGreen, 20.f);
                sendEvent(23306);
                actionFinished();
                return;
            }
            if (holder == Player::getInstance()->playerId) {
                tip(text("路过自己的城池"), kGreen, 20.f);
                actionFinished();
                return;
            }
            // The turn stays open here: actionFinished is not called, so the start button is off
            // while the notice waits for the player's choice.
            TouchSwitch::setAcceptTouch(this, false, true);
            if (nodeEventTip) {
                if (auto* name = dynamic_cast<engine::TextLabel*>(nodeEventTip->getChildByTag(kTagName)))
                    name->setString(city->holderName);
                if (auto* value = dynamic_cast<engine::TextLabel*>(nodeEventTip->getChildByTag(kTagValue)))
                    value->setString(std::to_string(city->slots[UgCityInfo::kCityValue]));
                nodeEventTip->setVisible(true);
                TouchSwitch::setAcceptTouch(nodeEventTip, true, true);
            }
            return;
        }
        case kUgCityBattle:
            tip(text("准备战斗"), kRed, 20.f);
            runAction(engine::Sequence::create({engine::DelayTime::create(kEventDelay), engine::CallFunc::create([this](engine::Node*) {
                                                    Battle* battle = Battle::getInstance();
                                                    // The reset comes first so that it cannot undo the
                                                    // fields set after it.
                                                    battle->reset();
                                                    battle->battleType = kBattleTypeUgCity;
                                                    ConfigSFB* table = ConfigSFB::getInstance();
                                                    if (const LevelItem* row = table ? table->getItem(kBattleScenario) : nullptr) {
                                                        battle->battleMusic = row->battle_sound;
                                                        battle->background = row->scene;
                                                        battle->backgroundSheet = row->plistBg;
                                                    }
                                                    displayLoading(kLoadingTime, true, engine::Point());
                                                    sendEvent(23306);
                                                })}));
            return;
        case kUgCityExtraWalk:
            tip(text("开启移动"), kYellow, 20.f);
            // The event passed on is kUgCityNone, because passing the extra-walk code again would
            // start the walk anew on arrival. As 0, it ends the turn through the default case and
            // leaves the landing cell's picture alone.
            runAction(engine::Sequence::create({engine::DelayTime::create(kEventDelay), engine::CallFunc::create([this](engine::Node*) {
                                                    const UgCityInfo* c = UgCityInfo::getInstance();
                                                    const int n = c->slots[UgCityInfo::kExtraCount];
                                                    S_UgCityPair steps[UgCityInfo::kStepRoom];
                                                    for (int i = 0; i < n && i < UgCityInfo::kStepRoom; ++i)
                                                        steps[i] = {c->pairFirst(UgCityInfo::kExtraSteps, i),
                                                                    c->pairSecond(UgCityInfo::kExtraSteps, i)};
                                                    if (map)
                                                        map->moveToMap(n, steps, kUgCityNone);
                                                    else
                                                        actionFinished();
                                                })}));
            return;
        case kUgCityTeleport:
            tip(text("开启传送"), kYellow, 20.f);
            runAction(engine::Sequence::create({engine::DelayTime::create(kEventDelay), engine::CallFunc::create([this](engine::Node*) {
                                                    const UgCityInfo* c = UgCityInfo::getInstance();
                                                    // flyToMap also stores the new node, so the next
                                                    // walk starts from the place of arrival; kUgCityNone
                                                    // ends the turn there.
                                                    if (map)
                                                        map->flyToMap(c->slots[UgCityInfo::kTeleportNode],
                                                                      c->slots[UgCityInfo::kTeleportFacing], kUgCityNone);
                                                    else
                                                        actionFinished();
                                                })}));
            return;
        // kUgCityNone and codes without a case end the turn here.
        default: actionFinished(); return;
    }
}

void UgCityScene::actionFinished() {
    if (btnStart) btnStart->setEnabled(true);
}

// Leaves the start button as it is; turning it on is left to actionFinished.
void UgCityScene::closeEventTip() {
    if (nodeEventTip) nodeEventTip->setVisible(false);
    TouchSwitch::setAcceptTouch(this, true, true);
}

// The default arguments let the scheduled call in layoutDidLoad use the same path as the button.
// No exit request is sent, unlike in onExitConfirm.
void UgCityScene::onReturn(engine::Object*, unsigned) { response::replaceScene(HometownScene::scene()); }

void UgCityScene::onExit(engine::Object*, unsigned) {
    TouchSwitch::setAcceptTouch(this, false, true);
    if (!nodeExitTip) return;
    nodeExitTip->setVisible(true);
    TouchSwitch::setAcceptTouch(nodeExitTip, true, true);
}

// Just sends the request; the scene and the tip stay as they are here.
void UgCityScene::onExitConfirm(engine::Object*, unsigned) {
    AdventureRequests::get()->sendUgCityExit();
}

void UgCityScene::onExitCancel(engine::Object*, unsigned) {
    if (nodeExitTip) nodeExitTip->setVisible(false);
    TouchSwitch::setAcceptTouch(this, true, true);
}

void UgCityScene::onStart(engine::Object*, unsigned) {
    if (!btnStart) return;
    // Goes off before the request is sent, so a second press cannot send another while the turn
    // runs.
    btnStart->setEnabled(false);
    AdventureRequests::get()->sendUgCityStart(btnStart->getTag());
}

// One handler can serve several buttons: the sender's tag is the id that goes to the server, so a
// changed tag in the layout changes the request.
void UgCityScene::onEvent(engine::Object* sender, unsigned) {
    if (auto* button = dynamic_cast<engine::Node*>(sender)) sendEvent(button->getTag());
}
