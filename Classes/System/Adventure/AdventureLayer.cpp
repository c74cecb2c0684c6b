/*
 * Runs the exploration screen: it shows a tier's prizes on a ring of cells, sends a draw and moves
 * a light to the prize won. switchPanel loads the prices and rows of a tier, and onAdventure
 * checks the gold and sends the request with touches off. adventureAnimation then takes the won id
 * from the model and sets the stop step, runStep moves the light on a timer, and endRun gives the
 * touches back. The free try counts down on a second timer, and onClose stops both.
 */
#include "System/Adventure/AdventureLayer.h"

#include <algorithm>
#include <cstdio>

#include "Common/CommonDefine.h"
#include "Config/WorldTables.h"
#include "Network/AppServerAdventure.h"
#include "Network/ResponseHelpers.h"
#include "Platform/FloatingTip.h"
#include "Platform/MemberTable.h"
#include "Platform/NodeHelpers.h"
#include "Platform/PlatformServices.h"
#include "Platform/SelectorTable.h"
#include "Platform/SpriteFrameHelpers.h"
#include "Platform/TouchSwitch.h"
#include "System/Adventure/AdvPackageLayer.h"
#include "System/Adventure/Adventure.h"
#include "System/Adventure/AdventureCells.h"
#include "System/Player/Player.h"
#include "System/Warrior/InfoTips.h"
#include "engine/Action.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "engine/TextLabel.h"
#include "engine/Value.h"

namespace {

// The values serve as level thresholds, as tags of the tier buttons and as keys into the
// exploration table. They must stay in rising order for tierOf and match kTierPictures index by
// index.
constexpr int kTiers[] = {15, 35, 65, 85};
constexpr const char* kTierPictures[] = {"pic-explore01.png", "pic-explore02.png", "pic-explore03.png",
                                         "pic-explore04.png"};
constexpr int kPricePosition = 2;  // the price label is the third child of the 1 and 30 parents
constexpr int kHeroCardA = 7, kEquipmentA = 8, kEquipmentB = 88;
constexpr float kLoadingTime = 10.f;
constexpr float kPulseScale = 1.05f;
constexpr const char* kResultFont = "Thonburi";
const engine::Color3B kRed{255, 0, 0};

using namespace adventure_cell;

void setText(engine::Node* node, const std::string& text) {
    if (auto* label = dynamic_cast<engine::TextLabel*>(node)) label->setString(text);
}

engine::Node* firstChild(engine::Node* node) { return child(node, 0); }

// Three beats of one second each, so the pulse ends after three seconds at normal scale.
engine::FiniteTimeAction* pulseThrice() {
    return engine::Repeat::create(
        engine::Sequence::create({engine::ScaleTo::create(0.5f, kPulseScale), engine::ScaleTo::create(0.5f, 1.f)}), 3);
}

engine::Action* pulseForever() {
    return engine::RepeatForever::create(
        engine::Sequence::create({engine::ScaleTo::create(0.2f, 1.1f), engine::ScaleTo::create(0.2f, 0.9f)}));
}

}  // namespace

AdventureLayer* AdventureLayer::create() { return engine::createAutoreleased<AdventureLayer>(); }

// Both loaders are registered before the layout is read, because the bag panel is built as part of
// this screen's layout. The result is null if the layout's root is not an AdventureLayer.
AdventureLayer* AdventureLayer::layer() {
    engine::LoaderLibrary* loaders = engine::LoaderLibrary::shared();
    loaders->registerLoader<AdventureLayer>(kLoaderName);
    loaders->registerLoader<AdvPackageLayer>(AdvPackageLayer::kLoaderName);
    return dynamic_cast<AdventureLayer*>(engine::LayoutReader::read(kLayoutFile));
}

bool AdventureLayer::init() {
    if (!PlatformLayer::init()) return false;
    setTouchEnabled(true);
    return true;
}

AdventureLayer::~AdventureLayer() = default;

namespace {

const S_Member<AdventureLayer> kMembers[] = {
    MEMBERS(AdventureLayer, ttfGold, ttfLevel, sprLvBg, nodeItems, svList, nodeEquiInfo, nodeItemInfo,
        nodeWarriorInfo, sprPackage)
};

}  // namespace

bool AdventureLayer::bindMember(const std::string& name, engine::Node* node) {
    return memberFrom(this, kMembers, name, node);
}

engine::ControlHandler AdventureLayer::resolveSelector(const std::string& name) {
    return selectorFrom(this, name, {SELECTORS(AdventureLayer, onSwitchLv, onAdventure, onPackage, onClose)});
}

// The last threshold reached wins: level 40 gives 35, and level 10 gives 0, which means no tier is
// open yet.
int AdventureLayer::tierOf(int level) {
    int tier = 0;
    for (int t : kTiers)
        if (level >= t) tier = t;
    return tier;
}

// Counts the move on which the run ends, in the numbering of runStep. That numbering uses the cell
// being left, hence the -1: with 16 cells and a prize on cell 5 the result is 5 + 48 - 1 = 52,
// which is the third lap leaving cell 4 and so arriving on cell 5.
int AdventureLayer::stopStepFor(int wonCell, int cells) {
    if (cells <= 0) return 0;
    // A prize on no cell stops on the random cell (the middle one); for 16 cells that is 3N + 7.
    const int n = wonCell >= 0 ? wonCell : cells / 2;
    return n + 3 * cells - 1;
}

void AdventureLayer::layoutDidLoad(engine::Node*, engine::LayoutReader*) {
    if (m_didLoad) return;
    m_didLoad = true;
    reportMissingMembers(this, kMembers, "AdventureLayer");
    if (engine::Node* bag = getChildByTag(kTagBag)) bag->setZOrder(2);
    for (engine::Node* tip : {nodeEquiInfo, nodeItemInfo, nodeWarriorInfo})
        if (tip && tip->getParent() == this) tip->setZOrder(3);
    // Kept because the bag panel moves this same card to the middle of the window; onTouchEnded
    // puts it back here.
    if (nodeWarriorInfo) heroCardPosition = nodeWarriorInfo->getPosition();

    Player* p = Player::getInstance();
    if (ttfGold) ttfGold->setString(std::to_string(p->gold));
    const int level = static_cast<int>(p->level);
    const int t = tierOf(level);
    // Tiers above the player's own are hidden: at level 70 the buttons 15, 35 and 65 show and 85
    // does not.
    for (int each : kTiers)
        if (engine::Node* button = getChildByTag(each)) button->setVisible(t != 0 && each <= t);
    if (t != 0) switchPanel(t);
    printAdvResult(Adventure::getInstance()->getAllItemsId());
}

// The chosen tier's button is disabled and the former one enabled, so the disabled button shows
// the current tier. Choosing the same tier again returns before anything is reloaded.
void AdventureLayer::switchPanel(int t) {
    if (t == tier) return;
    if (auto* old = dynamic_cast<engine::Control*>(getChildByTag(tier))) old->setEnabled(true);
    if (auto* now = dynamic_cast<engine::Control*>(getChildByTag(t))) now->setEnabled(false);
    tier = t;
    if (ttfLevel) ttfLevel->setString(std::to_string(t));
    for (size_t i = 0; i < 4; ++i)
        if (kTiers[i] == t)
            if (auto* picture = dynamic_cast<SpriteFrameHelpers*>(sprLvBg))
                picture->setDisplayFrame(kTierPictures[i], "exploit.plist", false);
    ConfigExplore* table = ConfigExplore::getInstance();
    // The prices are kept for the gold check in onAdventure. Without a table both are 0.
    priceOne = table ? table->getItemGold(t, 1) : 0;
    priceThirty = table ? table->getItemGold(t, 30) : 0;
    setText(child(getChildByTag(kTagOne), kPricePosition), std::to_string(priceOne));
    setText(child(getChildByTag(kTagThirty), kPricePosition), std::to_string(priceThirty));
    viewExplorePanelData(table ? table->getItemList(t) : std::vector<ExploreItem*>{});
}

int AdventureLayer::cellCount() const { return nodeItems ? static_cast<int>(nodeItems->childrenCount()) : 0; }

engine::Node* AdventureLayer::cellAt(int index) const {
    return nodeItems && index >= 0 && index < cellCount() ? nodeItems->childAt(static_cast<size_t>(index)) : nullptr;
}

// The button is the first child of the node tagged kTagFree; the result is null if either is
// missing or of another class.
engine::Button* AdventureLayer::freeButton() const {
    return dynamic_cast<engine::Button*>(firstChild(const_cast<AdventureLayer*>(this)->getChildByTag(kTagFree)));
}

// Fills the ring and writes the tags used later: the touch area holds the kind for the tooltip,
// and the highlight holds the row id that adventureAnimation looks for. Cells beyond the last row,
// and those whose row is null, are left as they were.
void AdventureLayer::viewExplorePanelData(const std::vector<ExploreItem*>& rows) {
    const int n = cellCount();
    const int randomCell = n / 2;
    for (int i = 0; i < n && i < static_cast<int>(rows.size()); ++i) {
        engine::Node* cell = cellAt(i);
        const ExploreItem* row = rows[static_cast<size_t>(i)];
        if (!row) continue;
        // The middle cell, index 8 of 16, shows the random picture in place of its own row. No row
        // id is written to its highlight here, and kind 0 keeps a tap from opening a tooltip.
        if (i == randomCell) {
            if (engine::Node* area = child(cell, kTouchArea)) area->setTag(0);
            if (engine::Node* icon = child(cell, kIcon)) {
                if (auto* sprite = dynamic_cast<SpriteFrameHelpers*>(icon))
                    sprite->setDisplayFrame("icon-random.png", "item-icon.plist", false);
                icon->setVisible(true);
                icon->setUserObject(engine::String::create("icon-random.png|item-icon.plist"));
            }
            continue;
        }
        const Prize prize = fillPrize(cell, row->type);
        if (prize.found)
            if (engine::Node* area = child(cell, kTouchArea)) area->setTag(prize.kind);
        if (engine::Node* highlight = child(cell, kHighlight)) highlight->setTag(row->id);
        showCount(cell, row->number);
    }
    hideLoading(0);
}

// Rebuilds the result text from the ids, oldest at the top. The first id without a table row ends
// the list. The height is summed before the labels are placed, because they are stacked downwards
// from the container's top.
void AdventureLayer::printAdvResult(const std::vector<int32_t>& ids) {
    if (!svList) return;
    const engine::Size view = svList->getViewSize();
    ConfigExplore* table = ConfigExplore::getInstance();
    const float size = PlatformServices::resourceRetina() ? 10.f : 20.f;
    std::vector<engine::TextLabel*> labels;
    float total = 0;
    for (int32_t id : ids) {
        const ExploreItem* row = table ? table->getItem(id) : nullptr;
        if (!row) break;
        engine::TextLabel* label = engine::TextLabel::create(row->info, kResultFont, size);
        if (!label) continue;
        const engine::Size own = label->getContentSize();
        if (own.width - view.width > 1.f && view.width > 0) {
            // Estimates the wrapped lines from the one-line width: 500 wide in a view of 200 gives
            // 2 + 1 = 3 lines.
            const int lines = static_cast<int>(own.width / view.width) + 1;
            label->setDimensions(engine::Size(view.width, own.height * static_cast<float>(lines)));
        } else {
            label->setDimensions(engine::Size(view.width, own.height));
        }
        total += label->getContentSize().height;
        labels.push_back(label);
    }
    engine::Node* container = engine::Node::create();
    const float height = std::max(view.height, total);
    container->setContentSize(engine::Size(view.width, height));
    float top = height;
    for (engine::TextLabel* label : labels) {
        label->setAnchorPoint(engine::Point(0, 0));
        top -= label->getContentSize().height;
        label->setPosition(0, top);
        container->addChild(label);
    }
    svList->setContainer(container);
    svList->setContainerSize(container->getContentSize());
    // Shows the container's bottom end, so when the text is taller than the view the newest
    // results are the ones in sight.
    container->setPosition(0, 0);
    svList->setBounceable(false);
}

void AdventureLayer::onSwitchLv(engine::Object* sender, unsigned) {
    hideInfo();
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) return;
    displayLoading(kLoadingTime, true, engine::Point());
    switchPanel(button->getTag());
    // For the current tier switchPanel returns before its own hideLoading, so the indicator has to
    // be taken down here.
    if (isLoadingShown()) hideLoading(0);
}

// The try's tag sits on the button's parent and tells free, one and thirty apart. The gold check
// returns before touches are switched off, so a refused try leaves the screen usable.
void AdventureLayer::onAdventure(engine::Object* sender, unsigned) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    engine::Node* parent = button ? button->getParent() : nullptr;
    if (!parent) return;
    const int k = parent->getTag();
    hideInfo();
    const int gold = static_cast<int>(Player::getInstance()->gold);
    if ((k == kTagOne && gold < priceOne) || (k == kTagThirty && gold < priceThirty)) {
        FloatingTip::flyTip(response::runningLayer(), PlatformServices::localizedString("金币不足"), kRed, 18.f);
        return;
    }
    // Clears the light of the last run or tap before a new run starts.
    for (int i = 0; i < cellCount(); ++i)
        if (engine::Node* highlight = child(cellAt(i), kHighlight)) highlight->setVisible(false);
    // Switching the screen's touches off switches its buttons too; the states are set after that.
    TouchSwitch::setAcceptTouch(this, false, true);
    if (engine::Button* free = freeButton())
        if (freeSeconds <= 0) free->setEnabled(true);
    for (int t : {kTagOne, kTagThirty})
        if (auto* b = dynamic_cast<engine::Control*>(firstChild(getChildByTag(t)))) b->setEnabled(false);
    // Without an answer the screen would stay dead: the indicator's time-out gives the touches back.
    displayLoading(kLoadingTime, true, engine::Point());
    AdventureRequests::get()->sendAdventureBegin(tier, k);
    if (k == kTagFree) Player::getInstance()->adventureTipFlag = 0;
}

void AdventureLayer::adventureAnimation() {
    // The draw is answered; the touches stay off until the run ends.
    clearLoading();
    const int32_t won = Adventure::getInstance()->lostItemsId();
    const int n = cellCount();
    // The first cell whose highlight carries the won id is taken. If none does, -1 makes
    // stopStepFor choose the random cell.
    int wonCell = -1;
    for (int i = 0; i < n && wonCell < 0; ++i)
        if (engine::Node* highlight = child(cellAt(i), kHighlight))
            if (highlight->getTag() == won) wonCell = i;
    stopStep = stopStepFor(wonCell, n);
    runCell = 0;
    runLap = 0;
    nearStop = false;
    runWait = kRunStart;
    runPace = kRunStart;
    runMoves = 0;
    runSteps = 0;
    firstMoveStep = 0;
    // The run state above must be complete before this point, since both endRun and the timer work
    // from it.
    running = true;
    if (n == 0) {
        // Nothing to run over: the draw ends at once.
        endRun();
        return;
    }
    schedule(&AdventureLayer::runStep, kRunInterval);
}

// One timer tick. The light moves only when runWait has run down to one interval; other ticks just
// shorten the wait. On a move the old cell is reset, the next one is lit, and the step number is
// compared with stopStep.
void AdventureLayer::runStep(float) {
    const int n = cellCount();
    if (n == 0) {
        endRun();
        return;
    }
    int step = 0;
    ++runSteps;
    if (runWait <= kRunInterval) {
        if (runCell >= 0 && runCell < n) {
            // Numbers the move by lap and by the cell being left: with 16 cells the first is 16
            // and the last of the third lap is 63. The largest stop step is 62, so it is reached
            // before the lap counter wraps.
            step = n * (runLap + 1) + runCell;
            // At or past ten steps before the stop (never skipped over on a short ring).
            if (step >= stopStep - 10) nearStop = true;
            if (runCell == n - 1) {
                ++runLap;
                if (runLap == 3) runLap = 0;
            }
        }
        if (engine::Node* cell = cellAt(runCell)) {
            cell->setScale(1.f);
            if (engine::Node* highlight = child(cell, kHighlight)) {
                highlight->stopAllActions();
                highlight->setVisible(false);
            }
        }
        runCell = runCell + 1 >= n ? 0 : runCell + 1;
        if (engine::Node* cell = cellAt(runCell)) {
            cell->setScale(kPulseScale);
            if (engine::Node* highlight = child(cell, kHighlight)) {
                highlight->setOpacity(255);
                highlight->setVisible(true);
            }
        }
        if (++runMoves == 1) firstMoveStep = runSteps;
    }
    if (nearStop) {
        runWait *= kRunInterval;
        // On a tick without a move step is still 0, and stopStep is at least 2 for a ring with
        // cells, so waiting cannot end the run.
        if (step == stopStep) {
            endRun();
            return;
        }
    } else {
        runWait -= kRunInterval;
    }
    // Each move shortens the next wait by one interval. Counted in intervals, a pace of 5 moves on
    // the fifth tick, then 4, 3 and 2 ticks later, and from then on at every tick; the floor of
    // one interval keeps it there.
    if (runWait < kRunInterval) {
        runPace -= kRunInterval;
        runWait = runPace;
        if (runPace < kRunInterval) runPace = runWait = kRunInterval;
    }
}

// Ends the draw in all cases, with an empty ring too, because this is where touches and try
// buttons come back. If there is a cell under the light, its picture flies to the package icon.
void AdventureLayer::endRun() {
    unschedule(&AdventureLayer::runStep);
    running = false;
    engine::Node* cell = cellAt(runCell);
    if (cell) {
        cell->runAction(pulseThrice());
        engine::Node* icon = child(cell, kIcon);
        auto* text = icon ? dynamic_cast<engine::String*>(icon->getUserObject()) : nullptr;
        engine::Node* bag = getChildByTag(kTagBag);
        if (text) {
            const std::string& value = text->getCString();
            const size_t bar = value.find('|');
            const std::string frame = value.substr(0, bar);
            const std::string sheet = bar == std::string::npos ? std::string() : value.substr(bar + 1);
            // A frame that cannot be found still flies, as an empty sprite.
            SpriteFrameHelpers* flying = SpriteFrameHelpers::spriteFrameByName(frame, sheet)
                                             ? SpriteFrameHelpers::createWithSpriteFrameName(frame.c_str(), sheet.c_str())
                                             : SpriteFrameHelpers::create();
            if (flying) {
                // The cell's position is relative to its own parent, so it goes through world
                // coordinates into this layer, where the flying sprite is added.
                flying->setPosition(convertToNodeSpace(cell->getParent()->convertToWorldSpace(cell->getPosition())));
                // One level below the bag panel, so the picture passes behind it.
                addChild(flying, bag ? bag->getZOrder() - 1 : 1);
                const engine::Point target =
                    sprPackage && sprPackage->getParent()
                        ? convertToNodeSpace(sprPackage->getParent()->convertToWorldSpace(sprPackage->getPosition()))
                        : engine::Point();
                flying->runAction(engine::Sequence::create({engine::MoveTo::create(1.f, target), engine::Hide::create()}));
            }
        }
        if (sprPackage) sprPackage->runAction(pulseThrice());
    }
    // The won cell counts as selected, so the next tap on a cell puts out its light. This must be
    // read before runCell is reset.
    selectedCell = cell ? runCell : -1;
    runCell = 0;
    runLap = 0;
    stopStep = 0;
    nearStop = false;
    runWait = kRunStart;
    runPace = kRunStart;
    TouchSwitch::setAcceptTouch(this, true, true);
    printAdvResult(Adventure::getInstance()->getAllItemsId());
    // Comes after the touch switch, which changes the buttons too; otherwise a free try still
    // counting down could end up enabled.
    enableTries();
}

void AdventureLayer::enableTries() {
    if (engine::Button* free = freeButton()) free->setEnabled(freeSeconds <= 0);
    for (int t : {kTagOne, kTagThirty})
        if (auto* b = dynamic_cast<engine::Control*>(firstChild(getChildByTag(t)))) b->setEnabled(true);
}

// Takes over the seconds left until the next free try. Below 1 the button only starts to pulse;
// otherwise it is disabled, shows the time, and the countdown starts.
void AdventureLayer::changeBtnState(int seconds) {
    freeSeconds = seconds;
    engine::Button* free = freeButton();
    if (!free) return;
    free->stopAllActions();
    if (seconds < 1) {
        free->runAction(pulseForever());
        return;
    }
    free->setTitleForState(ctimeString(seconds, true), engine::kControlStateDisabled);
    free->setTag(seconds);
    free->setEnabled(false);
    // Stopping the pulse can leave the button at any size between 0.9 and 1.1.
    free->setScale(1.f);
    // Clears a countdown that is still running before a new one is scheduled.
    unschedule(&AdventureLayer::updateAdvTime);
    schedule(&AdventureLayer::updateAdvTime, 1.f);
}

void AdventureLayer::updateAdvTime(float) {
    engine::Button* free = freeButton();
    if (!free) {
        unschedule(&AdventureLayer::updateAdvTime);
        return;
    }
    // The button is enabled on the tick after 0 is shown: from 3 the ticks show 2, 1 and 0, and
    // the fourth enables it and stops the timer.
    if (freeSeconds > 0 && !free->isEnabled()) {
        --freeSeconds;
        free->setTitleForState(ctimeString(freeSeconds, true), engine::kControlStateDisabled);
        free->setTag(freeSeconds);
        return;
    }
    free->setEnabled(true);
    free->setTitleForState(PlatformServices::localizedString("免费探险"), engine::kControlStateNormal);
    free->runAction(pulseForever());
    unschedule(&AdventureLayer::updateAdvTime);
}

void AdventureLayer::hideInfo() {
    for (engine::Node* tip : {nodeEquiInfo, nodeItemInfo, nodeWarriorInfo})
        if (tip) tip->setVisible(false);
}

// Places a tip above and to the right of p when it fits below the window's top edge. With a window
// height of 640, p.y 100, an offset of 80 and a tip 200 high, 280 is within 540, so its lower left
// corner goes to y 180. Otherwise the tip hangs from its upper left corner.
void AdventureLayer::displayInfoPos(const engine::Point& p, const engine::Size& s, engine::Node* node, int offset) {
    if (!node) return;
    const float height = engine::Director::getInstance()->getWinSize().height;
    const float a = static_cast<float>(offset);
    if (a + s.height > height - p.y) {
        node->setAnchorPoint(engine::Point(0, 1));
        node->setPosition(p.x + a, height - p.y);
    } else {
        node->setAnchorPoint(engine::Point(0, 0));
        node->setPosition(p.x + a, p.y + a);
    }
}

void AdventureLayer::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedHandler(this, kTouchPriority, false);
}

bool AdventureLayer::onTouchBegan(engine::Touch*) { return NodeHelpers::isVisible(this, true) && isAcceptTouch(); }

// Each cell that was missed hides the tips, so a tap outside the ring closes them. The first cell
// hit becomes the selected one and ends the search.
void AdventureLayer::onTouchEnded(engine::Touch* touch) {
    for (int i = 0; i < cellCount(); ++i) {
        engine::Node* cell = cellAt(i);
        engine::Node* area = child(cell, kTouchArea);
        if (!area || !NodeHelpers::isTouchInside(area, touch, false)) {
            hideInfo();
            continue;
        }
        // With no selection the index is -1, for which cellAt and child both give null.
        if (engine::Node* old = child(cellAt(selectedCell), kHighlight)) old->setVisible(false);
        selectedCell = i;
        if (engine::Node* highlight = child(cell, kHighlight)) highlight->setVisible(true);
        engine::Node* icon = child(cell, kIcon);
        const int id = icon ? icon->getTag() : 0;
        const int kind = area->getTag();
        engine::Node* tip = nullptr;
        if (kind == 0) {
            hideInfo();
        } else if (kind == kHeroCardA || kind == kHeroKind) {
            InfoTips::displayWarriorInfo(nodeWarriorInfo, id);
            if (nodeWarriorInfo) nodeWarriorInfo->setPosition(heroCardPosition);
        } else if (kind == kEquipmentA || kind == kEquipmentB) {
            InfoTips::showEquipmentInfo(nodeEquiInfo, id);
            tip = nodeEquiInfo;
        } else {
            InfoTips::showItemInfo(nodeItemInfo, id);
            tip = nodeItemInfo;
        }
        if (tip) {
            const engine::Point p = NodeHelpers::getPositionToNode(cell, this);
            // The first child is the tip's backdrop, whose size is used for the fit when it
            // exists.
            const engine::Node* backdrop = firstChild(tip);
            displayInfoPos(p, backdrop ? backdrop->getContentSize() : tip->getContentSize(), tip,
                           static_cast<int>(area->getContentSize().height));
        }
        return;
    }
}

void AdventureLayer::onLoadingTimeout(float elapsed) {
    // An answer hides the indicator with 0: only a real time-out warns.
    if (elapsed <= 0.f) return;
    TouchSwitch::setAcceptTouch(this, true, true);
    FloatingTip::flyTip(this, PlatformServices::localizedString("请检查网络，稍后再试"), kRed, 20.f);
}

// Asks for the first page, starting at 0. Touches are off from here on; closing the bag panel
// switches them on again.
void AdventureLayer::onPackage(engine::Object*, unsigned) {
    hideInfo();
    TouchSwitch::setAcceptTouch(this, false, true);
    AdventureRequests::get()->sendAdventurePackage(0, 50);
}

void AdventureLayer::onClose(engine::Object*, unsigned) {
    engine::TouchDispatcher* touches = engine::Director::getInstance()->getTouchDispatcher();
    // The bag registers its own touch handler, so it is taken out along with this layer's.
    if (auto* bag = dynamic_cast<AdvPackageLayer*>(getChildByTag(kTagBag))) touches->removeHandler(bag);
    touches->removeHandler(this);
    if (engine::Node* opener = response::runningLayer()) TouchSwitch::setAcceptTouch(opener, true, true);
    hideInfo();
    if (svList) svList->setContainer(engine::Node::create());
    stopAllActions();
    unschedule(&AdventureLayer::runStep);
    unschedule(&AdventureLayer::updateAdvTime);
    running = false;
    // Comes last because leaving the parent may release the layer, after which its members must
    // not be used.
    removeFromParent();
}
