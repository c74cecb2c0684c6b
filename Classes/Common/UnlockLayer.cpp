/*
 * Fills the unlock notice panel and carries out its two buttons. setUnlockType shows the one child
 * node whose tag equals the notice kind and fills it from the config tables. onIgnore just closes
 * the panel and gives touches back. onGoTo starts the jump that suits the kind, then ends in
 * removeAfterAnimate, at once or after the icon's flight, unless it has replaced the scene.
 * removeAfterAnimate detaches the panel, settles who receives touches and does the follow-up for
 * the kind remembered in m_kind.
 */
#include "Common/UnlockLayer.h"

#include "Common/CommonDefine.h"
#include "Common/MainUINewLayer.h"
#include "Network/AppServerTavern.h"
#include "Platform/SelectorTable.h"
#include "System/Adventure/AdventureLayer.h"
#include "System/Warrior/WarriorInfoLayer.h"
#include "engine/Director.h"
#include "engine/Touch.h"
#include "Config/CityTables.h"
#include "Config/HeroTables.h"
#include "Config/TextTables.h"
#include "Config/WorldTables.h"
#include "Network/ResponseHelpers.h"
#include "Platform/FloatingTip.h"
#include "Platform/LabelEffects.h"
#include "Platform/LoadingIndicator.h"
#include "Platform/NodeHelpers.h"
#include "Platform/PlatformServices.h"
#include "Platform/SpriteFrameHelpers.h"
#include "Platform/TouchSwitch.h"
#include "System/Hometown/HomeUINewLayer.h"
#include "System/Hometown/HometownLayer.h"
#include "System/Hometown/HometownModels.h"
#include "System/Hometown/HometownScene.h"
#include "System/Player/Player.h"
#include "System/Rank/RankLayer.h"
#include "engine/Action.h"
#include "engine/TextLabel.h"

namespace {

constexpr int kTagCityPanel = 1031;
constexpr int kJumpTavern = 104;
const engine::Color3B kRed{255, 0, 0};

void setText(engine::Node* node, const std::string& text) {
    if (auto* label = dynamic_cast<engine::TextLabel*>(node)) label->setString(text);
}

// A table row, or null when the table itself cannot be read.
template <class Table, class Key>
auto rowOf(Key key) -> decltype(Table::getInstance()->getItem(key)) {
    Table* table = Table::getInstance();
    return table ? table->getItem(key) : nullptr;
}

void setFrame(engine::Node* node, const std::string& name, const std::string& sheet) {
    // An empty name or a node of another type leaves the picture as it is.
    if (auto* sprite = dynamic_cast<SpriteFrameHelpers*>(node); sprite && !name.empty())
        sprite->setDisplayFrame(name.c_str(), sheet.c_str(), false);
}

engine::Node* screenLayer() { return response::runningLayer(); }

engine::Node* topLayer() {
    engine::Node* screen = screenLayer();
    auto* layer = dynamic_cast<engine::Layer*>(screen);
    engine::Node* top = layer ? LoadingIndicator::topLayerOf(layer, true) : nullptr;
    // Falls back to the screen when it is no Layer or has no top layer; null only when no screen
    // is running.
    return top ? top : screen;
}

// Touches back on for a host; the screen layer takes them for the HUD and the menu bar.
void giveTouchesBack(engine::Node* host) {
    if (!host) return;
    TouchSwitch::setAcceptTouch(UnlockLayer::isBar(host) ? screenLayer() : host, true, true);
}

}  // namespace

UnlockLayer* UnlockLayer::layer() {
    // The loader has to be known before the layout is read. The cast yields null if the layout's
    // root is not an UnlockLayer, and checkForUnlock then keeps its notice.
    engine::LoaderLibrary::shared()->registerLoader<UnlockLayer>(kLoaderName);
    return dynamic_cast<UnlockLayer*>(engine::LayoutReader::read(kLayoutFile));
}

bool UnlockLayer::isBar(const engine::Node* node) {
    // Null is allowed and counts as not a bar.
    return dynamic_cast<const HomeUINewLayer*>(node) || dynamic_cast<const MainUINewLayer*>(node);
}

engine::ControlHandler UnlockLayer::resolveSelector(const std::string& name) {
    return selectorFrom(this, name, {SELECTORS(UnlockLayer, onIgnore, onGoTo)});
}

void UnlockLayer::layoutDidLoad(engine::Node*, engine::LayoutReader*) {
    // Child tags 0 to 3 match the warrior, rank, building and function kinds, so nothing shows
    // until setUnlockType picks one.
    for (int k = 0; k <= 3; ++k)
        if (engine::Node* n = getChildByTag(k)) n->setVisible(false);
}

engine::Node* UnlockLayer::host() const {
    engine::Node* p = getParent();
    return ownScene && p ? p->getParent() : p;
}

void UnlockLayer::setUnlockType(int kind, int id) {
    // An open panel can be given another notice, so the node of the former kind is hidden first.
    if (m_kind >= 0 && m_kind <= 4)
        if (engine::Node* previous = getChildByTag(m_kind)) previous->setVisible(false);
    m_kind = kind;
    m_id = id;
    // An unknown kind is still remembered, but shows no node, and onGoTo then merely closes the
    // panel.
    if (kind < 0 || kind > 4) return;
    engine::Node* node = getChildByTag(kind);
    if (!node) return;
    switch (kind) {
        case kUnlockWarrior:
            if (const HerosItem* hero = rowOf<ConfigHeros>(id)) {
                setFrame(node->getChildByTag(1), hero->head_small, hero->plist);
                if (engine::Node* name = node->getChildByTag(2)) {
                    setText(name, hero->name);
                    // The table instance needs no check here: rowOf could not have returned a row
                    // without it.
                    name->setColor(ConfigHeros::getInstance()->getHeroColor(id));
                    if (auto* effects = dynamic_cast<LabelEffects*>(name)) effects->setShadow(true);
                }
                static const char* const kCareers[] = {"", "战士", "射手", "法师"};
                // Careers count from 1, so slot 0 is a filler: career 2 reads 射手, and a value
                // outside 1 to 3 clears the text.
                setText(node->getChildByTag(3), hero->career >= 1 && hero->career <= 3 ? kCareers[hero->career] : "");
                setText(node->getChildByTag(4), itoas(static_cast<int>(hero->heroQuality)));
            }
            break;
        case kUnlockRank:
            // Cleared before the table lookup, so the flag goes down even when the rank has no
            // row.
            Player::getInstance()->rankUpFlag = 0;
            if (const RankItem* rank = rowOf<ConfigRank>(id)) {
                const HerosItem* hero = rowOf<ConfigHeros>(rank->unlockHero_1);
                // A rank need not unlock a hero. These three nodes are switched both ways because
                // a reused panel may have hidden them for an earlier rank.
                for (int tag : {0, 5, 6})
                    if (engine::Node* n = node->getChildByTag(tag)) n->setVisible(hero != nullptr);
                if (hero) setFrame(node->getChildByTag(0), hero->head_small, hero->plist);
                setText(node->getChildByTag(1), itoas(rank->heroNum));
                setText(node->getChildByTag(2), itoas(rank->reikiOreNum));
                setText(node->getChildByTag(3), itoas(rank->silverReward));
                // Keeps the index into kRankFonts within 0 to 13; for other levels the picture
                // stays unchanged.
                if (rank->rankLevel >= 0 && rank->rankLevel < 14)
                    setFrame(node->getChildByTag(4), kRankFonts[rank->rankLevel], "rank.plist");
            }
            break;
        case kUnlockBuilding:
            if (const ArchItem* b = rowOf<ConfigArchitecture>(id)) {
                setFrame(node->childAt(16), b->icon, b->plist);
                setText(node->childAt(17), b->name);
                if (auto* effects = dynamic_cast<LabelEffects*>(node->childAt(17))) effects->setBorder(true);
                setText(node->childAt(18), b->des);
            }
            break;
        case kUnlockFunction:
            if (const FuncItem* f = rowOf<ConfigFuncOpen>(id)) {
                setText(node->getChildByTag(0), f->buttonName);
                setText(node->getChildByTag(1), f->des);
                if (engine::Node* frame = node->getChildByTag(2)) setFrame(frame->childAt(1), f->icon, f->plist);
            }
            break;
        default: break;
    }
    node->setVisible(true);
}

void UnlockLayer::onIgnore(engine::Object*, unsigned) {
    // Read while the panel is still attached, since host() goes through the parent. Removal comes
    // last because it may free the panel.
    engine::Node* h = host();
    giveTouchesBack(h);
    if (h && !isBar(h)) TouchSwitch::setAcceptTouch(h, true, true);
    removeFromParent();
}

void UnlockLayer::onGoTo(engine::Object*, unsigned) {
    float delay = 0.f;
    engine::Node* screen = screenLayer();
    Player* p = Player::getInstance();
    switch (m_kind) {
        case kUnlockWarrior:
            // Stored ahead of the branch, as both the scene change and the tavern request leave
            // the hero to be checked in PubInfo.
            PubInfo::getInstance()->heroToCheck = m_id;
            if (p->gameState != kGameStateHometown) {
                p->jumpTarget = kJumpTavern;
                response::replaceScene(HometownScene::scene());
                // Skips the closing code below: the panel belongs to the scene being replaced.
                return;
            }
            // Set before the request is sent, so that the reply finds it in place.
            PubInfo::getInstance()->openOnReply = 1;
            TavernRequests::get()->sendBPubUnlock();
            break;
        case kUnlockBuilding: {
            // An entry carrying a different id means the building is not in the player's list, and
            // the map is then left alone.
            if (BuildingListInfo::getInstance()->getBuildInfo(m_id).buildId != m_id) {
                FloatingTip::flyTip(this, "数据错误，建筑未解锁", kRed, 20.f);
                break;
            }
            if (auto* city = NodeHelpers::getChildByTag(screen, kTagCityPanel, true)) NodeHelpers::cleanFromParent(city);
            if (auto* map = dynamic_cast<HometownLayer*>(NodeHelpers::getChildByTag(screen, HometownLayer::kTag, true))) {
                if (engine::Node* parent = map->getParent()) {
                    // Centres the map in whole units: a parent 960 wide and a map 2000 wide give
                    // -1040 / 2 = -520. Both sides of the comparison below are therefore normally
                    // exact whole numbers.
                    const float x = static_cast<float>((static_cast<int>(parent->getContentSize().width) -
                                                        static_cast<int>(map->getContentSize().width)) / 2);
                    if (map->getPositionX() != x) map->setPosition(engine::Point(x, 0));
                }
                map->moveToBuilding(m_id);
            }
            break;
        }
        case kUnlockFunction: {
            if (!p->isFuncOpened(m_id)) {
                FloatingTip::flyTip(this, "数据错误，功能未解锁", kRed, 20.f);
                break;
            }
            auto* hud = screen ? dynamic_cast<HomeUINewLayer*>(screen->getChildByTag(kTagHomeUINewLayer)) : nullptr;
            auto* bar = dynamic_cast<MainUINewLayer*>(NodeHelpers::getChildByTag(screen, kTagMainUINewLayer, true));
            // The flying icon is a child of this panel, so the panel must stay until the flight
            // ends; removing it sooner would cut the movement short.
            if (hud || bar) delay = kFlight;
            engine::Node* node = getChildByTag(kUnlockFunction);
            engine::Node* icon = node ? node->getChildByTag(2) : nullptr;
            // Icon and button have different parents, so the target goes through world space into
            // the space of the icon's parent. The button with tag 20 is aimed at 44 units to its
            // left: a world x of 300 becomes 256.
            auto fly = [icon](engine::Node* button) {
                if (!icon || !icon->getParent() || !button->getParent()) return;
                engine::Point target = button->getParent()->convertToWorldSpace(button->getPosition());
                if (button->getTag() == 20) target.x -= 44.f;
                icon->runAction(engine::MoveTo::create(kFlight, icon->getParent()->convertToNodeSpace(target)));
            };
            // The HUD's button is preferred; the menu bar is tried only when the HUD is absent or
            // has no button for this function.
            engine::Node* button = hud && hud->nodeFunc ? hud->nodeFunc->getChildByTag(m_id) : nullptr;
            if (button) {
                // Hiding the button does not disturb the flight, which reads just its parent,
                // position and tag.
                button->setVisible(false);
                hud->setShineFunc(m_id, kFlight);
                fly(button);
            } else if (bar) {
                // Opened before the grid button is looked up, so the target position is read after
                // the menu has been told to open.
                bar->setOptionOpen(true, false);
                if (engine::Node* grid = bar->gridButton(m_id)) {
                    bar->setShineFunc(m_id, kFlight);
                    fly(grid);
                }
            }
            break;
        }
        default: break;
    }
    // The delay is either 0 or kFlight. With 0 the closing runs inside this call.
    if (delay < 0.001f)
        removeAfterAnimate(0);
    else
        scheduleOnce(&UnlockLayer::removeAfterAnimate, delay);
}

void UnlockLayer::removeAfterAnimate(float) {
    // Removal may drop the last reference to the panel, while m_kind is still needed below.
    engine::Ref<UnlockLayer> keep(this);
    engine::Node* h = host();
    engine::Node* screen = screenLayer();
    removeFromParent();
    // Looked up after the removal, so the panel itself cannot be taken for the top layer.
    engine::Node* top = topLayer();
    const bool hostIsTop = h == top;
    // When the host is also the top layer its touches stay off for now, and the cases below
    // decide. The rank case relies on this, as it covers that layer with the rank screen.
    if (!hostIsTop) giveTouchesBack(h);
    switch (m_kind) {
        case kUnlockRank:
            if (top) {
                // A top layer other than the host was not necessarily switched off when the notice
                // opened, so it is done here before the rank screen covers it.
                if (!hostIsTop) TouchSwitch::setAcceptTouch(isBar(top) ? screen : top, false, true);
                if (RankLayer* rank = RankLayer::layer()) top->addChild(rank, 11, kTagRankLayer);
            }
            break;
        case kUnlockBuilding:
        case kUnlockFunction:
            // No further layer opens for these kinds, so a host that is the top layer gets its
            // touches back here.
            if (hostIsTop) giveTouchesBack(h);
            PlatformServices::ignorInteractionEvents(true, 0.f, false);
            PlatformServices::ignorInteractionEvents(false, 0.5f, false);
            // The callback captures nothing, so it does not depend on this panel still existing.
            // It looks up the running scene when it fires and does nothing if that is not the
            // hometown.
            response::scheduleOnRunningLayer("unlock-tutorial", 0.3f, [] {
                if (auto* home = response::running<HometownScene>()) home->checkTutorial(0);
            });
            break;
        case kUnlockWarrior:
            // The screen itself and the two bars must survive; only a panel lying over them is
            // closed.
            if (top && top != screen && !isBar(top)) {
                // A notice shown over the hero screen closes that screen, and the exploration panel
                // it sits on; any other panel on top just goes.
                if (auto* heroes = h ? dynamic_cast<WarriorInfoLayer*>(h->getParent()) : nullptr) {
                    // Fetched and held before onClose, which may detach the hero screen and
                    // release what lies below it.
                    engine::Ref<engine::Node> below(heroes->getParent());
                    heroes->onClose();
                    if (auto* exploration = dynamic_cast<AdventureLayer*>(below.get())) exploration->onClose();
                } else {
                    // Taken out of the touch dispatcher before it is detached, so no touch is sent
                    // to a layer that is going away.
                    if (auto* handler = dynamic_cast<engine::TouchHandler*>(top))
                        engine::Director::getInstance()->getTouchDispatcher()->removeHandler(handler);
                    top->removeFromParent();
                }
            }
            // The tavern request sent by onGoTo is still open at this point, so the hometown is
            // marked as waiting and shows its loading display.
            if (auto* home = response::running<HometownScene>()) {
                home->awaitingReply = true;
                home->displayLoading(10.f, true, engine::Point());
            }
            break;
        default: break;
    }
}
