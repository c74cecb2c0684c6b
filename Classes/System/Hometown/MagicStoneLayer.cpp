/*
 * Runs the magic stone panel, whose four tabs (state, output, fusion, package) are drawn from the
 * shared MagicStoneInfo model and change it by sending server requests. Button handlers send a
 * request, and the update methods later redraw from the results they find in the model. Where an
 * answer is read differently for output cells, the bag or a hero, the handler sets the model's
 * source before it sends. Taps go through onTouchEnded: in the fusion and package tabs a first tap
 * opens a short window that ends in the stone tip, while a second tap inside it acts at once. The
 * focus fields and fusionSlots hold cell numbers, not stones, so a move or sale has to keep them
 * in step with the bag.
 */
#include "System/Hometown/MagicStoneLayer.h"

#include <algorithm>
#include <cmath>

#include "Common/CommonDefine.h"
#include "Common/TipsSmall.h"
#include "Config/HeroTables.h"
#include "Config/ItemTables.h"
#include "Config/RewardTables.h"
#include "Config/SkillTables.h"
#include "Config/WorldTables.h"
#include "Network/AppServerHometown.h"
#include "Network/AppServerUpgrades.h"
#include "Platform/FloatingTip.h"
#include "Platform/NodeHelpers.h"
#include "Platform/TapRule.h"
#include "System/Battle/JActor.h"
#include "System/Hometown/HometownModels.h"
#include "System/Player/Player.h"
#include "System/Player/Warrior.h"
#include "engine/Action.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"

namespace {
constexpr engine::Color3B kRed{255, 0, 0};
constexpr engine::Color3B kGreen{0, 255, 0};
// Key of the hero seat rows in ConfigVipPrice; onAddSeat and updateInfoHeroSeats must ask with the
// same one, or the button and the dialog would disagree about whether a price exists.
constexpr int kHeroSeatFunction = 3;
// Child tag of the seat purchase dialog. onAddSeat looks it up first, so a second dialog is not
// stacked on an open one.
constexpr int kTagConfirmDialog = 1051;

// Accepts a null node and an index past the end, giving nullptr for both, so lookups can be
// chained without checks. The index is the child's order in the layout, so reordering children
// there changes what the numbers below mean.
engine::Node* nthChild(engine::Node* node, size_t index) {
    if (!node) return nullptr;
    const auto& children = node->getChildren();
    return index < children.size() ? children[index] : nullptr;
}
void show(engine::Node* node, bool on) {
    if (node) node->setVisible(on);
}
bool visible(engine::Node* node) { return node && node->isVisible(); }
engine::Node* containerOf(engine::Node* view) {
    auto* v = dynamic_cast<engine::ScrollView*>(view);
    return v ? v->getContainer() : nullptr;
}
// The range check keeps a quality from the tables from reading past the frame array; drawStone
// skips the frame change when it gets nullptr.
const char* qualityFrame(int q) { return q >= 0 && q < kQualityCount ? kQualityFrames[q] : nullptr; }
MagicStoneInfo* model() { return MagicStoneInfo::getInstance(); }
// Id 0 marks an empty cell, so nullptr means "nothing to draw" for an empty cell, an id missing
// from the table and a missing table alike.
MStoneAttrItem* attrOf(int stoneId) {
    ConfigMagicAttr* t = ConfigMagicAttr::getInstance();
    return t && stoneId > 0 ? t->getItem(stoneId) : nullptr;
}
// A hidden node is not hit. Empty cells hide their icon, so the touch loops pass over them and go
// on to the next candidate.
bool touched(engine::Node* node, engine::Touch* touch) {
    return node && NodeHelpers::isVisible(node, true) && NodeHelpers::isTouchInside(node, touch, false);
}
}  // namespace

MagicStoneLayer* MagicStoneLayer::layer() { return readPanel<MagicStoneLayer>("MagicStoneLayer", "Build-magicstone.ccbi"); }

// The dispatcher would otherwise keep a pointer to a destroyed layer. onClose removes the handler
// too, so the removal can run twice for one panel.
MagicStoneLayer::~MagicStoneLayer() { engine::Director::getInstance()->getTouchDispatcher()->removeHandler(this); }

std::vector<BuildingPanel::Member> MagicStoneLayer::members() {
    return {{"nodeRes", &nodeRes},           {"nodeState", &nodeState},         {"nodeOutput", &nodeOutput},
            {"nodeFusion", &nodeFusion},     {"nodePackage", &nodePackage},     {"btnState", &btnState},
            {"btnOutput", &btnOutput},       {"btnFusion", &btnFusion},         {"btnPackage", &btnPackage},
            {"ttfCurrLevel", &ttfCurrLevel}, {"ttfNeedRes", &ttfNeedRes},       {"ttfExistRes", &ttfExistRes},
            {"ttfUpCDTime", &ttfUpCDTime},   {"nodeOutItem", &nodeOutItem},     {"nodeMu", &nodeMu},
            {"nodeShen", &nodeShen},         {"nodeZhu", &nodeZhu},             {"nodeJiao", &nodeJiao},
            {"nodeTian", &nodeTian},         {"btnOneCall", &btnOneCall},       {"btnPickup", &btnPickup},
            {"btnOneSell", &btnOneSell},     {"btnSpecial", &btnSpecial},       {"ttfCallCost01", &ttfCallCost01},
            {"ttfCallCost02", &ttfCallCost02}, {"ttfCallCost03", &ttfCallCost03}, {"ttfCallCost04", &ttfCallCost04},
            {"ttfCallCost05", &ttfCallCost05}, {"nodeMixItem", &nodeMixItem},   {"svFusion", &svFusion},
            {"btnMix", &btnMix},             {"btnMixAll", &btnMixAll},         {"sprMixItemExp", &sprMixItemExp},
            {"ttfMixItemExp", &ttfMixItemExp}, {"svPackage", &svPackage},       {"svHero", &svHero},
            {"ttfHeroName", &ttfHeroName},   {"sprJob", &sprJob},               {"sprHero", &sprHero},
            {"nodeEquipment", &nodeEquipment}, {"btnWear", &btnWear},           {"btnPkSell", &btnPkSell},
            {"ttfHeroNum", &ttfHeroNum},     {"btnAddSeat", &btnAddSeat},       {"nodeStoneTip", &nodeStoneTip},
            {"ttfStoneLv", &ttfStoneLv},     {"ttfStoneExp", &ttfStoneExp},     {"ttfAttr", &ttfAttr},
            {"ttfPrice", &ttfPrice},         {"btnConfirm", &btnConfirm},       {"btnCancel", &btnCancel},
            {"nodeCallTip", &nodeCallTip},   {"nodeNagativeTip", &nodeNagativeTip}, {"nodeMixTip", &nodeMixTip}};
}

// The five summoner buttons share onSummon, and their number 1 to 5 is also the index into the
// cost labels, the summoner table and the tags 101 to 105. The state tab switches directly because
// it needs no answer; the other three tabs send a request first or along with the switch.
std::vector<std::pair<const char*, BuildingPanel::Selector>> MagicStoneLayer::selectors() {
    return {{"onClose", [this] { onClose(); }},
            {"onState", [this] { switchPanel(kMagicPanelState); }},
            {"onOutput", [this] { onOutput(); }},
            {"onFusion", [this] { onFusion(); }},
            {"onPackage", [this] { onPackage(); }},
            {"onUpgrade", [this] { onUpgrade(); }},
            {"onMuSi", [this] { onSummon(1); }},
            {"onShenGuan", [this] { onSummon(2); }},
            {"onZhuJiao", [this] { onSummon(3); }},
            {"onJiaoHuang", [this] { onSummon(4); }},
            {"onTianShi", [this] { onSummon(5); }},
            {"onCall", [this] { onCall(); }},
            {"onSpecial", [this] { onSpecial(); }},
            {"onCallConfirm", [this] { onCallConfirm(); }},
            {"onCallCancel", [this] { onCallCancel(); }},
            {"onPickup", [this] { onPickup(); }},
            {"onSell", [this] { onSell(); }},
            {"onMix", [this] { onMix(); }},
            {"onMixAll", [this] { onMixAll(); }},
            {"onMixConfirm", [this] { onMixConfirm(); }},
            {"onMixCancel", [this] { onMixCancel(); }},
            {"onWear", [this] { onWear(); }},
            {"onPkSell", [this] { onPkSell(); }},
            {"onAddSeat", [this] { onAddSeat(); }},
            {"onConfirm", [this] { onConfirm(); }},
            {"onCancel", [this] { onCancel(); }},
            {"onNagative", [this] { onNagative(); }},
            {"onNotSell", [this] { onNotSell(); }}};
}

void MagicStoneLayer::setUp() {
    switchPanel(kMagicPanelState);
    updateStateInfo();
    updateInfoHeroSeats();
    showSilver();
    // Summoners 2 to 5 start disabled until the model says which are active; setPanelOutput and
    // the reveal of new stones turn them on.
    for (int k = 2; k <= 5; ++k) setSummonEnabled(k, false);
    resetExpBar();
    setTouchEnabled(true);
}

void MagicStoneLayer::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedHandler(this, 2, false);
}

// ---- lookups

engine::Node* MagicStoneLayer::outputCell(int cell) {
    // Output cells are found by tag, which equals the cell number, and not by child order. Out of
    // range numbers, such as an unset focus of -1, give nullptr.
    return cell >= 0 && cell < MagicStoneInfo::kOutputCells && nodeOutItem ? nodeOutItem->getChildByTag(cell) : nullptr;
}
// Summoner k carries tag 100 + k, so k = 3 is the child tagged 103. scheduleCall keeps the whole
// tag in litSummonerTag, so the two must use the same offset.
engine::Node* MagicStoneLayer::summoner(int k) { return nodeOutput && k >= 1 && k <= 5 ? nodeOutput->getChildByTag(100 + k) : nullptr; }
engine::Node* MagicStoneLayer::fusionSlot(int slot) {
    return slot >= 0 && slot < kFusionSlots && nodeMixItem ? nodeMixItem->getChildByTag(slot) : nullptr;
}
// Seats, unlike output cells and fusion slots, are found by their order among the children.
engine::Node* MagicStoneLayer::seat(int index) {
    return index >= 0 && index < MagicStoneInfo::kSeats ? nthChild(nodeEquipment, static_cast<size_t>(index)) : nullptr;
}
// The tag is the one loadSvPackage gives each cell. Numbers at or above the model's current
// capacity are refused even if a node with that tag exists.
engine::Node* MagicStoneLayer::gridCell(engine::Node* view, int cell) {
    engine::Node* c = containerOf(view);
    return c && cell >= 0 && cell < model()->capacity ? c->getChildByTag(cell) : nullptr;
}
engine::Node* MagicStoneLayer::currentGrid() { return currentPanel == kMagicPanelFusion ? svFusion : svPackage; }

// ---- small helpers

void MagicStoneLayer::showSilver() {
    const int silver = Player::getInstance()->silver;
    setNumber(nthChild(nodeRes, 1), silver);
    setNumber(ttfExistRes, silver);
}

// In a summoner node child 1 is the light, child 2 the button and child 6 the lock cover.
void MagicStoneLayer::setSummonEnabled(int k, bool enabled) { setEnabled(nthChild(summoner(k), 2), enabled); }

// Draws a stone or, for id 0 or an unknown id, hides icon and frame. The icon's tag is set to the
// stone id, or -1 when empty; a caller that wants another value there, as setInfoFusionItem does,
// has to set it after this call.
void MagicStoneLayer::drawStone(engine::Node* icon, engine::Node* frame, int stoneId) {
    MStoneAttrItem* a = attrOf(stoneId);
    if (!a) {
        show(icon, false);
        show(frame, false);
        if (icon) icon->setTag(-1);
        return;
    }
    setFrame(icon, a->icon, a->plist);
    if (icon) icon->setTag(stoneId);
    show(icon, true);
    if (const char* f = qualityFrame(a->quality)) setFrame(frame, f, "current02.plist");
    show(frame, true);
}

// A stone stores experience, not a level; the level follows from quality, attribute and
// experience. An unknown stone or missing table gives 0, which is below 2 and so hides the level
// label.
int MagicStoneLayer::levelOf(int stoneId, int exp) {
    MStoneAttrItem* a = attrOf(stoneId);
    ConfigMagicStrengthen* s = ConfigMagicStrengthen::getInstance();
    return a && s ? s->getCurrLv(a->quality, a->attr, exp) : 0;
}

bool MagicStoneLayer::atHighestLevel(int stoneId, int exp) {
    MStoneAttrItem* a = attrOf(stoneId);
    ConfigMagicStrengthen* s = ConfigMagicStrengthen::getInstance();
    if (!a || !s) return false;
    // A next threshold of 0 means there is no further level. With exp 120 and next 200 the test is
    // false; at the top, 120 >= 0 makes it true.
    return exp >= s->getNextExp(a->quality, a->attr, exp);
}

// A bag cell drawn from its stone: icon (tag := stone id), level label 2 or more, quality frame.
void MagicStoneLayer::drawGridCell(engine::Node* cell, const S_MagicStoneInfo* stone) {
    if (!cell) return;
    // In a bag cell child 3 is the level and child 4 the frame. Output cells, seats and fusion
    // slots have the frame at 3, and the level sits at 5 in a seat and at 4 in a fusion slot, so
    // this method can't be used for them.
    engine::Node* icon = nthChild(cell, 1);
    engine::Node* level = nthChild(cell, 3);
    engine::Node* frame = nthChild(cell, 4);
    // No stone, id 0 and an unknown id all clear the cell, including the tags, so nothing of an
    // earlier stone stays behind.
    if (!stone || !attrOf(stone->stoneId)) {
        drawStone(icon, frame, 0);
        show(level, false);
        if (level) level->setTag(-1);
        return;
    }
    drawStone(icon, frame, stone->stoneId);
    const int lv = levelOf(stone->stoneId, stone->exp);
    if (lv >= 2) {
        setText(level, panelText("Lv%d", lv));
        if (level) level->setTag(lv);
        show(level, true);
    } else {
        show(level, false);
        if (level) level->setTag(-1);
    }
}

void MagicStoneLayer::setPanelTouch(bool on) { switchTouches(this, on); }

// On opening, the whole panel is silenced first and the tip switched on after it; the other way
// round the tip, being part of the panel, would be silenced too. On closing, the panel gets its
// touches back last.
void MagicStoneLayer::showTip(engine::Node* tip, bool on) {
    if (!tip) return;
    if (on) setPanelTouch(false);
    tip->setVisible(on);
    switchTouches(tip, on);
    if (!on) setPanelTouch(true);
}

void MagicStoneLayer::unblock() {
    // busy is cleared before the indicator is hidden, because onLoadingTimeout reads it to decide
    // whether to complain about the network.
    busy = false;
    hideLoading(0);
}

// Touches come back whatever ended the wait. The network tip needs both elapsed time and busy
// still set, so an answer that went through unblock stays silent.
void MagicStoneLayer::onLoadingTimeout(float elapsed) {
    setPanelTouch(true);
    // Every hidden indicator ends the wait: an answer, a server refusal or the time-out.
    if (elapsed > 0 && busy) FloatingTip::flyTip(this, "请检查网络，稍后再试", kRed, 20);
    busy = false;
}

// ---- panels

void MagicStoneLayer::switchPanel(int panel) {
    // Tabs are numbered from 1, so index 0 is a null filler in both arrays.
    engine::Node* tabs[] = {nullptr, btnState, btnOutput, btnFusion, btnPackage};
    engine::Node* nodes[] = {nullptr, nodeState, nodeOutput, nodeFusion, nodePackage};
    // The old tab is closed before the new one opens. Its button is enabled again because the
    // button of the open tab is kept disabled. Leaving fusion also resets the bar, so its stored
    // level is not compared with a later stone.
    if (currentPanel >= 1 && currentPanel <= 4) {
        setEnabled(tabs[currentPanel], true);
        show(nodes[currentPanel], false);
        if (currentPanel == kMagicPanelFusion) resetExpBar();
    }
    if (panel < 1 || panel > 4) return;
    currentPanel = panel;
    setEnabled(tabs[panel], false);
    show(nodes[panel], true);
    // Entering the package tab drops the old choice, so onPkSell asks for a stone instead of
    // selling one picked on an earlier visit.
    if (panel == kMagicPanelPackage) focusBag = -1;
}

void MagicStoneLayer::updateStateInfo() {
    MagicStoneInfo* m = model();
    setText(ttfCurrLevel, panelText("%d", m->level));
    setNumber(ttfNeedRes, m->upgradeCost);
    setText(ttfUpCDTime, ctimeString(m->upgradeTime, true));
    showSilver();
}

void MagicStoneLayer::updateLevelInfo() {
    updateStateInfo();
    Building::updateScaleAction(ttfCurrLevel);
}

// Redraws the whole output tab. Pickup and sell start disabled, and one stone in a cell is enough
// to enable them.
void MagicStoneLayer::setPanelOutput() {
    MagicStoneInfo* m = model();
    setEnabled(btnPickup, false);
    setEnabled(btnOneSell, false);
    // Counts as full only if the map has at least 16 entries and the loop finds no empty one. With
    // 12 entries it starts false; with 16 entries and one id of 0 it starts true and is cleared
    // below.
    outputFull = m->outputCells.size() > 15;
    for (const auto& [cell, stone] : m->outputCells) {
        engine::Node* c = outputCell(cell);
        if (stone.stoneId != 0) {
            setEnabled(btnPickup, true);
            setEnabled(btnOneSell, true);
            drawStone(nthChild(c, 1), nthChild(c, 3), stone.stoneId);
        } else {
            outputFull = false;
            drawStone(nthChild(c, 1), nthChild(c, 3), 0);
        }
    }
    setEnabled(btnOneCall, !outputFull);
    setEnabled(btnSpecial, !outputFull);
    engine::Node* costs[] = {nullptr, ttfCallCost01, ttfCallCost02, ttfCallCost03, ttfCallCost04, ttfCallCost05};
    for (const auto& [id, s] : m->summoners) {
        // The cost array has usable entries 1 to 5 only, so an id outside that range must not
        // reach it.
        if (id < 1 || id > 5) continue;
        setNumber(costs[id], s.cost);
        // An active summoner is still disabled while there is no free cell to receive a stone.
        setSummonEnabled(id, s.active != 0 && !outputFull);
    }
    ConfigMagicSummoner* table = ConfigMagicSummoner::getInstance();
    for (int k = 1; k <= 5; ++k) {
        // A summoner is locked below its show level; without the table nothing is locked.
        const bool locked = table && m->level < table->getShowLevel(k);
        show(nthChild(summoner(k), 6), locked);
        // The special call depends on summoner 4 and overrides the value set above. If the
        // building is at level 5 and summoner 4 needs 8, the button is off even with free cells.
        if (k == 4) setEnabled(btnSpecial, !locked && !outputFull);
    }
    Player::getInstance()->checkForTutorial(this, {560});
}

// Takes in the result of a call. A single new stone is shown at once, while several are queued and
// shown one by one by scheduleCall.
void MagicStoneLayer::updateInfoCall() {
    MagicStoneInfo* m = model();
    showSilver();
    if (m->lastResult == 0) {
        setEnabled(btnPickup, true);
        setEnabled(btnOneSell, true);
    }
    if (!m->summonResults.empty()) {
        for (const auto& [pos, stone] : m->summonResults) {
            engine::Node* c = outputCell(stone.cell);
            if (attrOf(stone.stoneId) && c) {
                // Drawn now and hidden straight away, so that revealing the stone later only has
                // to make the nodes visible.
                drawStone(nthChild(c, 1), nthChild(c, 3), stone.stoneId);
                show(nthChild(c, 1), false);
                show(nthChild(c, 3), false);
                // The key is the position in the result, so the map's order is the order of the
                // reveal, whatever cells the stones land in.
                revealQueue[pos] = stone;
            }
            // The model gets the stone immediately although its picture waits; otherwise
            // outputFull just below would count the cell as free.
            if (stone.cell >= 0 && stone.cell < MagicStoneInfo::kOutputCells) m->outputCells[stone.cell] = stone;
        }
        outputFull = m->outputFull();
        setEnabled(btnOneCall, !outputFull);
        setEnabled(btnSpecial, !outputFull);
        // While the timer runs, further results simply join the queue. Pickup and sell stay off
        // during the reveal and are restored by its last step.
        if (revealQueue.size() > 1 && !isScheduled(&MagicStoneLayer::scheduleCall)) {
            setEnabled(btnPickup, false);
            setEnabled(btnOneSell, false);
            revealStep = 0;
            schedule(&MagicStoneLayer::scheduleCall, kRevealSeconds);
        } else if (revealQueue.size() == 1 && !isScheduled(&MagicStoneLayer::scheduleCall)) {
            // Copied, not referenced, because the queue holding it is cleared on the next line.
            const S_MagicStoneInfo stone = revealQueue.begin()->second;
            revealQueue.clear();
            engine::Node* c = outputCell(stone.cell);
            show(nthChild(c, 1), true);
            show(nthChild(c, 3), true);
            // Of summoners 2 to 5 only the one named in the stone stays available. If it names 3
            // and a cell is free, 3 is enabled and 2, 4 and 5 are off; if the output is full, 3 is
            // off too.
            for (int k = 2; k <= 5; ++k) setSummonEnabled(k, false);
            if (stone.summoner >= 1 && stone.summoner <= 5) setSummonEnabled(stone.summoner, !outputFull);
        }
    }
    if (visible(nodeCallTip)) showTip(nodeCallTip, false);
}

void MagicStoneLayer::scheduleCall(float) {
    // Each tick reveals one stone, with revealStep as the index into the queue. The minimum keeps
    // the iterator from running past the end. A queue of three shows stones at steps 0, 1 and 2,
    // and the tick at step 3 reaches the end and cleans up.
    auto it = revealQueue.begin();
    std::advance(it, std::min<size_t>(static_cast<size_t>(revealStep), revealQueue.size()));
    if (it == revealQueue.end()) {
        revealStep = 0;
        revealQueue.clear();
        setEnabled(btnPickup, true);
        setEnabled(btnOneSell, true);
        // The last light is put out here, since each step only puts out the light of the step
        // before it.
        if (nodeOutput) show(nthChild(nodeOutput->getChildByTag(litSummonerTag), 1), false);
        if (outputFull) setSummonEnabled(1, false);
        unschedule(&MagicStoneLayer::scheduleCall);
        return;
    }
    const S_MagicStoneInfo& stone = it->second;
    engine::Node* c = outputCell(stone.cell);
    show(nthChild(c, 1), true);
    show(nthChild(c, 3), true);
    // The previous summoner goes dark before the next is lit. Tag 101 is left out of the button
    // switching, so summoner 1 stays usable during the reveal.
    if (engine::Node* lit = nodeOutput ? nodeOutput->getChildByTag(litSummonerTag) : nullptr) {
        show(nthChild(lit, 1), false);
        if (litSummonerTag > 101) setEnabled(nthChild(lit, 2), false);
    }
    if (stone.summoner >= 1 && stone.summoner <= 5) {
        litSummonerTag = 100 + stone.summoner;
        engine::Node* lit = summoner(stone.summoner);
        show(nthChild(lit, 1), true);
        if (litSummonerTag > 101) setEnabled(nthChild(lit, 2), !outputFull);
    }
    ++revealStep;
}

void MagicStoneLayer::updateInfoPickup() {
    MagicStoneInfo* m = model();
    // Only the cells listed in the answer are emptied. The model entry is kept with id 0 and its
    // cell number, which the rest of the panel reads as a free cell.
    for (int32_t cell : m->pickedCells) {
        engine::Node* c = outputCell(cell);
        show(nthChild(c, 1), false);
        show(nthChild(c, 3), false);
        if (S_MagicStoneInfo* s = m->outputStone(cell)) *s = S_MagicStoneInfo{0, 0, cell, 0};
    }
    // One freed cell is enough to make room, so calling is allowed again. An empty list means
    // nothing was picked up.
    if (!m->pickedCells.empty()) {
        FloatingTip::flyTip(this, "已拾取！", kGreen, 20);
        outputFull = false;
        setEnabled(btnOneCall, true);
        setEnabled(btnSpecial, true);
        setSummonEnabled(1, true);
    } else {
        FloatingTip::flyTip(this, "无法拾取！", kRed, 20);
    }
    closeStoneTip();
}

void MagicStoneLayer::updateInfoSell() {
    MagicStoneInfo* m = model();
    showSilver();
    // The answer lists cells without saying which container they belong to; source, set when the
    // sale was sent, decides whether they are output or bag cells.
    if (m->source == kMStoneOutput) {
        long long sum = 0;
        for (const auto& [cell, silver] : m->soldCells) {
            engine::Node* c = outputCell(cell);
            show(nthChild(c, 1), false);
            show(nthChild(c, 3), false);
            if (S_MagicStoneInfo* s = m->outputStone(cell)) *s = S_MagicStoneInfo{0, 0, cell, 0};
            sum += silver;
        }
        // Both the list and the total must be non-zero for a success tip: cells sold for 100 and
        // 50 report 150.
        if (!m->soldCells.empty() && sum != 0) {
            FloatingTip::flyTip(this, panelText("卖出成功!\n获得银币%lld", sum), kGreen, 20);
            outputFull = false;
            setEnabled(btnOneCall, true);
            setEnabled(btnSpecial, true);
            setSummonEnabled(1, true);
        } else {
            FloatingTip::flyTip(this, "没有可以卖的!", kRed, 20);
        }
    } else if (m->source == kMStoneBag) {
        long long sum = 0;
        for (const auto& [cell, silver] : m->soldCells) {
            // The focused stone is gone, so the buttons acting on the focus are disabled until
            // another stone is tapped.
            if (currentPanel == kMagicPanelPackage && cell == focusBag) {
                setEnabled(btnWear, false);
                setEnabled(btnPkSell, false);
            }
            if (currentPanel == kMagicPanelFusion && cell == focusGrid) setEnabled(btnMix, false);
            // The same sale can come from the fusion or the package tab, so the cell is looked up
            // in the grid now in view.
            if (engine::Node* c = gridCell(currentGrid(), cell)) {
                show(nthChild(c, 1), false);
                show(nthChild(c, 3), false);
                show(nthChild(c, 4), false);
                if (engine::Node* l = nthChild(c, 3)) l->setTag(-1);
            }
            // Emptied in place; id 0 leaves the cell in the map but makes it free for
            // firstEmptyBagCell.
            if (S_MagicStoneInfo* s = m->bagStone(cell)) s->stoneId = s->exp = 0;
            sum += silver;
            FloatingTip::flyTip(this, panelText("获得银币%lld", sum), kGreen, 20);
        }
    }
    closeStoneTip();
    if (visible(nodeNagativeTip)) showTip(nodeNagativeTip, false);
}

// ---- bag grids

void MagicStoneLayer::switchUpdateInfo() {
    // The grid is chosen by the open tab, so the tab has to be switched before the bag answer is
    // drawn. On the state and output tabs nothing happens.
    if (currentPanel == kMagicPanelFusion) loadSvPackage(svFusion);
    else if (currentPanel == kMagicPanelPackage) loadSvPackage(svPackage);
}

void MagicStoneLayer::loadSvPackage(engine::Node* view) {
    auto* sv = dynamic_cast<engine::ScrollView*>(view);
    if (!sv) return;
    const int capacity = std::max(0, model()->capacity);
    // A grid of the same capacity is kept and only emptied: reading a row per cell is the costly part.
    engine::Node* container = sv->getContainer();
    // A grid cut short by a failed row read has fewer children than capacity, so it is rebuilt on
    // the next load instead of being reused.
    const bool reuse = container && static_cast<int>(container->getChildren().size()) == capacity && capacity > 0;
    if (!reuse) {
        // Rounds up to full rows of four: a capacity of 10 gives (10 + 3) / 4 = 3 rows.
        const int rows = (capacity + 3) / 4;
        // One cell is read early to measure it and then serves as cell 0, so the read is not
        // wasted. If it fails, 80 by 80 stands in for the size.
        engine::Node* probe = engine::LayoutReader::read("option-item.ccbi", this);
        const engine::Size cellSize = probe ? probe->getContentSize() : engine::Size{80, 80};
        const engine::Size viewSize = sv->getViewSize();
        const bool package = view == svPackage;
        // Four columns leave three gaps. A view 380 wide with cells of 80 gives (380 - 320) / 3 =
        // 20.
        const float gapX = (viewSize.width - 4 * cellSize.width) / 3;
        const float gapY = (viewSize.height - 4 * (package ? cellSize.height : cellSize.width)) / 3;
        // At least as high as the view, so a short bag still starts at the top. Five rows of 80
        // with gaps of 20 need 5 * 80 + 4 * 20 = 480.
        const float height = std::max(viewSize.height, rows * cellSize.height + std::max(0, rows - 1) * gapY);
        container = engine::Node::create();
        container->setContentSize({viewSize.width, height});
        for (int k = 0; k < capacity; ++k) {
            engine::Node* cell = k == 0 && probe ? probe : engine::LayoutReader::read("option-item.ccbi", this);
            if (!cell) break;
            const int row = k / 4, column = k % 4;
            // y grows upward, so rows are placed down from the top edge. With height 480, cells of
            // 80 and gaps of 20, row 0 sits at 400 and row 1 at 300.
            cell->setPosition(column * (cellSize.width + gapX), height - (row + 1) * cellSize.height - row * gapY);
            // The tag is the bag cell number; gridCell and the touch code depend on it.
            container->addChild(cell, 0, k);
        }
        sv->setContainer(container);
        sv->setContainerSize(container->getContentSize());
    }
    // Everything except child 0 is hidden, which also removes focus and "in a slot" marks. Needed
    // because showPackageItem skips empty cells and would leave old stones in a reused grid.
    for (engine::Node* cell : container->getChildren()) {
        for (size_t i = 1; i < cell->getChildren().size(); ++i) show(nthChild(cell, i), false);
        show(nthChild(cell, 0), true);
        if (engine::Node* icon = nthChild(cell, 1)) icon->setTag(-1);
        if (engine::Node* level = nthChild(cell, 3)) level->setTag(-1);
    }
    // Scrolls to the top: a view of 300 over content of 480 needs an offset of -180.
    sv->setContentOffset({0, sv->getViewSize().height - container->getContentSize().height});
    // showPackageItem takes a source above 2 as a hero, so the bag is set for this one call and
    // the earlier value put back afterwards.
    const int savedSource = model()->source;
    model()->source = kMStoneBag;
    showPackageItem(view, model()->bag);
    model()->source = savedSource;
    // Has to follow the restore: loadSvHeros focuses a hero, which sets source to that hero's id,
    // and restoring later would overwrite it.
    if (view == svPackage) loadSvHeros();
}

void MagicStoneLayer::showPackageItem(engine::Node* view, const std::map<int32_t, S_MagicStoneInfo>& stones) {
    MagicStoneInfo* m = model();
    // Containers and hero ids share one number range; above 2 the number is a hero id and the map
    // keys are seats instead of bag cells.
    const bool hero = m->source > 2;
    for (const auto& [cell, stone] : stones) {
        engine::Node* c = hero ? seat(cell) : gridCell(view, cell);
        // Empty entries are skipped, not cleared, so callers must blank the grid or the seats
        // beforehand.
        if (!c || !attrOf(stone.stoneId)) continue;
        if (hero) {
            drawStone(nthChild(c, 1), nthChild(c, 3), stone.stoneId);
            engine::Node* level = nthChild(c, 5);
            const int lv = levelOf(stone.stoneId, stone.exp);
            show(level, lv >= 2);
            if (lv >= 2) setText(level, panelText("Lv%d", lv));
        } else {
            drawGridCell(c, &stone);
        }
    }
    // For a hero, capacity is read as the number of open seats. With 4, seats 0 to 3 are open and
    // those from index 4 on show the lock.
    if (hero)
        for (int i = 0; i < MagicStoneInfo::kSeats; ++i) show(nthChild(seat(i), 4), i >= m->capacity);
    // The grid was just redrawn without its slot marks, so the slots are emptied to match.
    if (currentPanel == kMagicPanelFusion && view == svFusion)
        for (int s = 0; s < kFusionSlots; ++s) clearSlot(s);
}

void MagicStoneLayer::loadSvHeros() {
    auto* sv = dynamic_cast<engine::ScrollView*>(svHero);
    Player* p = Player::getInstance();
    ConfigHeros* heros = ConfigHeros::getInstance();
    engine::Node* container = engine::Node::create();
    int count = 0;
    // The warriors are read by index until the first gap; the list length is not known beforehand.
    for (int i = 0;; ++i) {
        Warrior* w = p->getCurrWarriorWithIndex(i);
        if (!w) break;
        engine::Node* row = engine::LayoutReader::read("charater.ccbi", this);
        if (!row) break;
        if (const HerosItem* h = heros ? heros->getItem(w->data.heroId) : nullptr) setFrame(nthChild(row, 2), h->head_small, h->plist);
        show(nthChild(row, 1), false);
        row->setPosition(100.f * i, 0);
        // The tag carries the hero id, from which setHerosItemFocus finds the warrior.
        container->addChild(row, 1, w->data.heroId);
        ++count;
    }
    if (sv) {
        // Rows are 100 apart and the container is at least as wide as the view: with a view of
        // 450, three heroes give 450 and six give 600.
        container->setContentSize({std::max(sv->getViewSize().width, 100.f * count), sv->getViewSize().height});
        sv->setContainer(container);
        sv->setContainerSize(container->getContentSize());
    }
    // Selects the same position as before the rebuild, and so also requests that hero's stones.
    setHerosItemFocus(heroIndex);
}

void MagicStoneLayer::setHerosItemFocus(int index) {
    engine::Node* container = containerOf(svHero);
    if (!container) return;
    // The maximum only keeps a negative index from turning into a huge unsigned one; the next line
    // rejects it. A bad index leaves the present choice untouched.
    engine::Node* item = nthChild(container, static_cast<size_t>(std::max(0, index)));
    if (!item || index < 0) return;
    for (engine::Node* row : container->getChildren()) show(nthChild(row, 1), false);
    show(nthChild(item, 1), true);
    heroIndex = index;
    Warrior* w = Player::getInstance()->getCurrWarriorWithID(item->getTag());
    if (!w) return;
    // onWear and takeOffSeat send this id, and heroPower is the base from which updateInfoEquip
    // works out the change in power.
    shownHeroId = w->data.heroId;
    heroPower = w->data.power;
    ConfigHeros* heros = ConfigHeros::getInstance();
    setText(ttfHeroName, heros ? heros->getHeroName(w->data.heroId) : w->data.name);
    if (ttfHeroName && heros) ttfHeroName->setColor(heros->getHeroColor(w->data.heroId));
    const HerosItem* h = heros ? heros->getItem(w->data.heroId) : nullptr;
    ConfigSkillBooks* books = ConfigSkillBooks::getInstance();
    // The career from the hero table picks the job icon; the warrior's own profession is the
    // fallback if the hero has no row.
    if (const BooksItem* b = books ? books->getItem(h ? h->career : w->data.profession) : nullptr) setFrame(sprJob, b->pro, b->plistPro);
    JActor::addHeroStand(this, dynamic_cast<engine::Sprite*>(sprHero), w->data.heroId, 0, -1);
    // The seats are blanked before the answer arrives, because showPackageItem draws filled seats
    // only and the previous hero's stones would stay visible.
    for (int i = 0; i < MagicStoneInfo::kSeats; ++i) {
        engine::Node* s = seat(i);
        drawStone(nthChild(s, 1), nthChild(s, 3), 0);
        show(nthChild(s, 5), false);
    }
    // Must be set before the answer is handled, so that its stones are drawn into the seats and
    // not into the bag grid.
    model()->source = w->data.heroId;
    UpgradesRequests::get()->sendMagicStonePackage(w->data.heroId);
}

// ---- stone tip

void MagicStoneLayer::showStoneTip(int kind, int stoneId, int exp) {
    // Fills and opens the tip for one stone. An empty cell, an unknown stone or a missing level or
    // quality row ends it early, before any label has changed.
    MStoneAttrItem* a = attrOf(stoneId);
    ConfigMagicStrengthen* strengthen = ConfigMagicStrengthen::getInstance();
    MStoneSItem* levelRow = a && strengthen ? strengthen->getItem(a->quality, a->attr, exp) : nullptr;
    if (!levelRow) return;
    const int lv = strengthen->getCurrLv(a->quality, a->attr, exp);
    ConfigMagicQuality* qualities = ConfigMagicQuality::getInstance();
    MSQualityItem* q = qualities ? qualities->getItem(lv, a->quality) : nullptr;
    if (!q) return;
    tipKind = kind;
    setText(ttfStoneLv, panelText("%s Lv%d", a->name.c_str(), lv));
    int next = strengthen->getNextExp(a->quality, a->attr, exp);
    // At the top level there is no next threshold, so the level's own value is the cap: exp 950
    // with a row value of 900 reads "900/900". Below the top, 120 of 200 reads "120/200".
    if (next == 0) next = levelRow->exp;
    setText(ttfStoneExp, panelText("%d/%d", std::min(exp, next), next));
    // Level 5 and up, or quality above 3, makes onCancel ask again before selling.
    valuable = lv > 4 || q->quality > 3;
    // The total is the stone's base value plus the level's addition: 20 and 15 show as +35.
    setText(ttfAttr, a->des + "  +" + std::to_string(a->attrValue + levelRow->add));
    setNumber(ttfPrice, q->price);
    // Both are enabled first because the tip is shared, and an earlier stone may have left one of
    // them disabled.
    setEnabled(btnConfirm, true);
    setEnabled(btnCancel, true);
    if (currentPanel == kMagicPanelOutput) {
        // onConfirm reads this title back to choose its action, so the words here and there have
        // to be changed together.
        setTitle(btnConfirm, "拾取");
        // A stone of quality 1 can't be picked up from the tip, but it can be sold.
        setEnabled(btnConfirm, a->quality > 1);
        setTitle(btnCancel, "卖出");
    } else if (currentPanel == kMagicPanelFusion) {
        setTitle(btnConfirm, kind == kMStoneTipFusionSlot ? "卸下" : "选中");
        setTitle(btnCancel, "卖出");
        // A stone lying in a fusion slot can be taken out but not sold from here; the same holds
        // below for one worn in a seat.
        if (kind == kMStoneTipFusionSlot) setEnabled(btnCancel, false);
    } else if (currentPanel == kMagicPanelPackage) {
        setTitle(btnConfirm, kind == kMStoneTipSeat ? "脱掉" : "装备");
        setTitle(btnCancel, "卖出");
        if (kind == kMStoneTipSeat) setEnabled(btnCancel, false);
    }
    showTip(nodeStoneTip, true);
}

void MagicStoneLayer::closeStoneTip() {
    // The check matters: hiding a tip also turns the panel's touches back on, which must not
    // happen when this tip was not the one holding them.
    if (visible(nodeStoneTip)) showTip(nodeStoneTip, false);
}

// ---- selectors

void MagicStoneLayer::onClose() {
    engine::Director::getInstance()->getTouchDispatcher()->removeHandler(this);
    closePanel();
}

void MagicStoneLayer::onOutput() {
    // The tab is not switched here, unlike in onFusion and onPackage, which open theirs before the
    // answer comes.
    busy = true;
    displayLoading(kLoadingSeconds, true, engine::Point());
    UpgradesRequests::get()->sendMagicStoneOutput();
}

void MagicStoneLayer::onFusion() {
    busy = true;
    displayLoading(kLoadingSeconds, true, engine::Point());
    // Switched before the request, since switchUpdateInfo picks the grid to fill from the open
    // tab.
    switchPanel(kMagicPanelFusion);
    model()->source = kMStoneBag;
    UpgradesRequests::get()->sendMagicStonePackage(kMStoneBag);
}

void MagicStoneLayer::onPackage() {
    busy = true;
    displayLoading(kLoadingSeconds, true, engine::Point());
    switchPanel(kMagicPanelPackage);
    model()->source = kMStoneBag;
    UpgradesRequests::get()->sendMagicStonePackage(kMStoneBag);
}

void MagicStoneLayer::onUpgrade() {
    HometownRequests::get()->sendBuildOrUp(Player::getInstance()->playerId, 12, kBuildingTypeQuarry);
}

void MagicStoneLayer::onSummon(int k) {
    UpgradesRequests::get()->sendMagicStoneCall(k);
}

void MagicStoneLayer::onCall() {
    // onSummon sends a summoner number from 1 to 5; this button sends -1 instead, and the special
    // call sends -2.
    busy = true;
    displayLoading(kLoadingSeconds, true, engine::Point());
    UpgradesRequests::get()->sendMagicStoneCall(-1);
}

void MagicStoneLayer::onSpecial() { showTip(nodeCallTip, true); }

void MagicStoneLayer::onCallConfirm() {
    // With too little gold the dialog stays open and nothing is sent. After a sent call,
    // updateInfoCall closes it.
    if (Player::getInstance()->gold < kSpecialCallGold) {
        FloatingTip::flyTip(this, "您的金币余额不够，请及时充值！", kRed, 20);
        return;
    }
    UpgradesRequests::get()->sendMagicStoneCall(-2);
}

void MagicStoneLayer::onCallCancel() { showTip(nodeCallTip, false); }

void MagicStoneLayer::onPickup() {
    busy = true;
    displayLoading(kLoadingSeconds, true, engine::Point());
    model()->source = kMStoneOutput;
    // -1 asks for all cells; picking up from the tip sends the single cell in focus.
    UpgradesRequests::get()->sendMagicStonePickup(-1);
}

void MagicStoneLayer::onSell() {
    busy = true;
    displayLoading(kLoadingSeconds, true, engine::Point());
    model()->source = kMStoneOutput;
    UpgradesRequests::get()->sendMagicStoneSell(-1, 0);
}

void MagicStoneLayer::onMix() {
    MagicStoneInfo* m = model();
    // Slot 0 holds the main stone that gains the experience, and the other slots hold the stones
    // fed to it. An empty main slot gives nullptr and is caught by the second check.
    const S_MagicStoneInfo* main = fusionSlots[0] >= 0 ? m->bagStone(fusionSlots[0]) : nullptr;
    if (main && main->stoneId && atHighestLevel(main->stoneId, main->exp)) {
        FloatingTip::flyTip(this, "已达最高级，不能合成！", kRed, 20);
        return;
    }
    if (!main || !main->stoneId) {
        FloatingTip::flyTip(this, "主位置要有魔晶才能合成！", kRed, 20);
        return;
    }
    // Room for six fed stones, so kFusionSlots may not grow beyond 7 without enlarging this array.
    int cells[6];
    int n = 0;
    // Slots can have holes, so the filled ones are packed: side slots -1, 8, -1, 2 become cells 8,
    // 2 with n = 2.
    for (int s = 1; s < kFusionSlots; ++s)
        if (fusionSlots[static_cast<size_t>(s)] >= 0) cells[n++] = fusionSlots[static_cast<size_t>(s)];
    if (n == 0) {
        FloatingTip::flyTip(this, "魔晶数量至少需要两个！", kRed, 20);
        return;
    }
    UpgradesRequests::get()->sendMagicStoneFusion(n, fusionSlots[0], cells);
}

void MagicStoneLayer::onMixAll() {
    MagicStoneInfo* m = model();
    const S_MagicStoneInfo* main = fusionSlots[0] >= 0 ? m->bagStone(fusionSlots[0]) : nullptr;
    if (main && main->stoneId && atHighestLevel(main->stoneId, main->exp)) {
        FloatingTip::flyTip(this, "已达最高级，不能合成！", kRed, 20);
        return;
    }
    int stones = 0;
    bool precious = false;
    // Looks at the whole bag, because every stone may be used up. The main stone counts towards
    // the two needed, but is left out of the quality check since it is kept.
    for (const auto& [cell, s] : m->bag) {
        if (!s.stoneId) continue;
        ++stones;
        if (cell != fusionSlots[0])
            if (MStoneAttrItem* a = attrOf(s.stoneId); a && a->quality > 3) precious = true;
    }
    if (stones < 2) {
        FloatingTip::flyTip(this, "魔晶数量至少需要两个！", kRed, 20);
        return;
    }
    if (!main || !main->stoneId) {
        FloatingTip::flyTip(this, "主位置要有魔晶才能合成！", kRed, 20);
        return;
    }
    // A fed stone of quality above 3 needs the player's consent, so nothing is sent until
    // onMixConfirm.
    if (precious) {
        showTip(nodeMixTip, true);
        return;
    }
    // A count of -1 with no list stands for the whole bag.
    UpgradesRequests::get()->sendMagicStoneFusion(-1, fusionSlots[0], nullptr);
}

void MagicStoneLayer::onMixConfirm() {
    // The checks are not repeated: onMixAll made them before opening the dialog, and the panel's
    // touches have been off since.
    UpgradesRequests::get()->sendMagicStoneFusion(-1, fusionSlots[0], nullptr);
    showTip(nodeMixTip, false);
}

void MagicStoneLayer::onMixCancel() { showTip(nodeMixTip, false); }

void MagicStoneLayer::onWear() {
    // The shown hero must still be among the player's warriors when the stone is sent to him.
    if (!Player::getInstance()->getCurrWarriorWithID(shownHeroId) || shownHeroId == 0) return;
    // The seat is given as -1, so no particular seat is asked for.
    UpgradesRequests::get()->sendMagicStoneEquip(kMStoneBag, focusBag, shownHeroId, -1);
}

void MagicStoneLayer::onPkSell() {
    if (focusBag < 0) {
        FloatingTip::flyTip(this, "请选择要卖的魔晶！", kRed, 20);
        return;
    }
    model()->source = kMStoneBag;
    UpgradesRequests::get()->sendMagicStoneSell(focusBag, kMStoneBag);
}

void MagicStoneLayer::onAddSeat() {
    Player* p = Player::getInstance();
    ConfigRank* ranks = ConfigRank::getInstance();
    // Seats beyond what the rank grants. With 8 seats and 6 from the rank, n is 2 and the price of
    // the third extra seat, row 3, is looked up; a negative n falls back to row 1.
    const int n = p->heroSeats - (ranks ? ranks->getHeroSeat(p->militaryRank) : 0);
    ConfigVipPrice* prices = ConfigVipPrice::getInstance();
    const VipPriceItem* price = prices ? prices->getItem(kHeroSeatFunction, n < 0 ? 1 : n + 1) : nullptr;
    ConfigVip* vip = ConfigVip::getInstance();
    // A positive value is the VIP level still needed, and it stops the purchase before a dialog
    // opens.
    const int need = vip ? vip->getAddSeatLv(p->vip[0], n) : 0;
    if (need > 0) {
        FloatingTip::flyTip(this, panelText("需要%d级VIP才能使用该功能！", need), kRed, 20);
        return;
    }
    if (getChildByTag(kTagConfirmDialog) || !price) return;
    TipsSmall* tip = TipsSmall::layer();
    if (!tip) return;
    tip->setTipType(kTipSmallBuyHeroSeat, price->price, 0);
    // Done before the dialog is added, so that the dialog itself is not silenced with the panel.
    setPanelTouch(false);
    addChild(tip, 1, kTagConfirmDialog);
}

void MagicStoneLayer::updateInfoHeroSeats() {
    Player* p = Player::getInstance();
    setText(ttfHeroNum, panelText("%d/%d", p->heroCount, p->heroSeats));
    ConfigRank* ranks = ConfigRank::getInstance();
    const int n = p->heroSeats - (ranks ? ranks->getHeroSeat(p->militaryRank) : 0);
    ConfigVipPrice* prices = ConfigVipPrice::getInstance();
    // No price row for the next seat means no more can be bought, so the button disappears.
    if (btnAddSeat && !(prices && prices->getItem(kHeroSeatFunction, n < 0 ? 1 : n + 1))) btnAddSeat->setVisible(false);
}

void MagicStoneLayer::sellFromTip() {
    // The cell to sell is the focus of the open tab, and source is set first so that
    // updateInfoSell empties the right container.
    MagicStoneInfo* m = model();
    if (currentPanel == kMagicPanelOutput) {
        m->source = kMStoneOutput;
        UpgradesRequests::get()->sendMagicStoneSell(focusOutput, 0);
    } else if (currentPanel == kMagicPanelFusion) {
        m->source = kMStoneBag;
        UpgradesRequests::get()->sendMagicStoneSell(focusGrid, 1);
    } else if (currentPanel == kMagicPanelPackage) {
        m->source = kMStoneBag;
        UpgradesRequests::get()->sendMagicStoneSell(focusBag, 1);
    }
}

// The dialog is not closed here; updateInfoSell closes it when the sale is answered.
void MagicStoneLayer::onNagative() { sellFromTip(); }

void MagicStoneLayer::onNotSell() { showTip(nodeNagativeTip, false); }

void MagicStoneLayer::onConfirm() {
    MagicStoneInfo* m = model();
    auto* confirm = dynamic_cast<engine::Button*>(btnConfirm);
    // The tab alone can't tell a bag stone from one in a slot or seat, so the title given by
    // showStoneTip decides.
    const std::string title = confirm ? confirm->titleForState(engine::kControlStateNormal) : std::string();
    if (currentPanel == kMagicPanelOutput) {
        m->source = kMStoneOutput;
        if (title == "拾取")
            UpgradesRequests::get()->sendMagicStonePickup(focusOutput);
    } else if (currentPanel == kMagicPanelFusion) {
        m->source = kMStoneBag;
        if (title == "选中") putIntoFreeSlot(focusGrid);
        else if (title == "卸下") emptySlotAt(focusSlot, false);
    } else if (currentPanel == kMagicPanelPackage) {
        m->source = kMStoneBag;
        if (title == "装备") onWear();
        else if (title == "脱掉") takeOffSeat(focusSeat);
    }
    showTip(nodeStoneTip, false);
}

void MagicStoneLayer::onCancel() {
    if (valuable) {
        // Hidden by hand instead of with showTip, which would hand the touches back to the panel
        // just before the second dialog takes them away.
        if (nodeStoneTip) {
            nodeStoneTip->setVisible(false);
            switchTouches(nodeStoneTip, false);
        }
        showTip(nodeNagativeTip, true);
        return;
    }
    sellFromTip();
    showTip(nodeStoneTip, false);
}

// ---- fusion

void MagicStoneLayer::resetExpBar() {
    // The label's tag remembers the last level shown; -1 means none, so the next stone fills the
    // bar without a level-up animation.
    if (sprMixItemExp) sprMixItemExp->setScaleX(0);
    setText(ttfMixItemExp, "0/0");
    if (ttfMixItemExp) ttfMixItemExp->setTag(-1);
}

// Frees the slot by setting it to -1. The mark on the bag cell is not touched, so a caller that
// returns a stone has to hide it, as emptySlotAt does.
void MagicStoneLayer::clearSlot(int slot) {
    engine::Node* s = fusionSlot(slot);
    show(nthChild(s, 1), false);
    show(nthChild(s, 3), false);
    show(nthChild(s, 4), false);
    if (engine::Node* icon = nthChild(s, 1)) icon->setTag(-1);
    if (slot >= 0 && slot < kFusionSlots) fusionSlots[static_cast<size_t>(slot)] = -1;
}

void MagicStoneLayer::setInfoFusionItem(int stoneId, int cell) {
    // The first free slot is taken, so a stone lands in the main slot whenever that is empty.
    for (int slot = 0; slot < kFusionSlots; ++slot) {
        if (fusionSlots[static_cast<size_t>(slot)] >= 0) continue;
        engine::Node* s = fusionSlot(slot);
        fusionSlots[static_cast<size_t>(slot)] = cell;
        drawStone(nthChild(s, 1), nthChild(s, 3), stoneId);
        // Replaces the stone id that drawStone has just put in the tag; in a fusion slot the tag
        // is the bag cell.
        if (engine::Node* icon = nthChild(s, 1)) icon->setTag(cell);
        const S_MagicStoneInfo* stone = model()->bagStone(cell);
        const int lv = stone ? levelOf(stone->stoneId, stone->exp) : 0;
        show(nthChild(s, 4), lv >= 2);
        if (lv >= 2) setText(nthChild(s, 4), panelText("Lv%d", lv));
        // The bar describes the main stone, so filling the other slots leaves it alone.
        if (slot == 0) setInfoStones();
        return;
    }
}

void MagicStoneLayer::putIntoFreeSlot(int cell) {
    S_MagicStoneInfo* stone = model()->bagStone(cell);
    if (!stone || !stone->stoneId) return;
    // Checked before the mark is shown, or a bag cell would be marked as used with no slot holding
    // it. The stone itself stays in the bag.
    if (std::find(fusionSlots.begin(), fusionSlots.end(), -1) == fusionSlots.end()) return;
    show(nthChild(gridCell(svFusion, cell), 6), true);
    setInfoFusionItem(stone->stoneId, cell);
}

void MagicStoneLayer::emptySlotAt(int slot, bool moveBack) {
    if (slot < 0 || slot >= kFusionSlots) return;
    const int cell = fusionSlots[static_cast<size_t>(slot)];
    engine::Node* gc = gridCell(svFusion, cell);
    // A visible mark shows that the stone still lies in its bag cell, so hiding the mark is
    // enough. Otherwise, when moveBack is set, the server is asked to move it to the first empty
    // cell, and with a full bag no request goes out.
    if (visible(nthChild(gc, 6))) {
        show(nthChild(gc, 6), false);
    } else if (moveBack && cell >= 0) {
        const int empty = firstEmptyBagCell(-1);
        if (empty >= 0)
            UpgradesRequests::get()->sendMagicStoneEquip(kMStoneBag, cell, kMStoneBag, empty);
    }
    clearSlot(slot);
    if (slot == 0) resetExpBar();
}

int MagicStoneLayer::firstEmptyBagCell(int except) {
    // A cell without a model entry counts as empty, but one held by a fusion slot does not. With
    // capacity 4, stones in 0 and 1 and a slot holding 2, the result is 3; with none left it is
    // -1.
    MagicStoneInfo* m = model();
    for (int c = 0; c < m->capacity; ++c) {
        if (c == except) continue;
        const S_MagicStoneInfo* s = m->bagStone(c);
        const bool held = std::find(fusionSlots.begin(), fusionSlots.end(), c) != fusionSlots.end();
        if ((!s || s->stoneId == 0) && !held) return c;
    }
    return -1;
}

void MagicStoneLayer::setInfoStones() {
    S_MagicStoneInfo* main = fusionSlots[0] >= 0 ? model()->bagStone(fusionSlots[0]) : nullptr;
    MStoneAttrItem* a = main ? attrOf(main->stoneId) : nullptr;
    ConfigMagicStrengthen* strengthen = ConfigMagicStrengthen::getInstance();
    if (!a || !strengthen) {
        resetExpBar();
        return;
    }
    int next = strengthen->getNextExp(a->quality, a->attr, main->exp);
    if (next == 0)
        if (MStoneSItem* row = strengthen->getItem(a->quality, a->attr, main->exp)) next = row->exp;
    // The cap is written into the model, not just the label, so the level and ratio below use it:
    // exp 950 with a cap of 900 becomes 900.
    if (main->exp > next) main->exp = next;
    setText(ttfMixItemExp, panelText("%d/%d", main->exp, next));
    // A cap of 0 or below gives an empty bar.
    const float ratio = next > 0 && main->exp > 0 ? std::min(main->exp, next) / static_cast<float>(next) : 0.f;
    const int lv = strengthen->getCurrLv(a->quality, a->attr, main->exp);
    const int shown = ttfMixItemExp ? ttfMixItemExp->getTag() : -1;
    if (sprMixItemExp) {
        // A fill still running would otherwise go on scaling the bar together with the new one.
        sprMixItemExp->stopAllActions();
        // A level-up needs an earlier level to compare with, so a fresh bar with tag -1 fills
        // directly. Going from 3 to 4 with exp 50 of 200, the bar runs full, drops to 0 and then
        // grows to 0.25.
        if (shown > 0 && lv > shown) {
            sprMixItemExp->runAction(engine::Sequence::create(
                {engine::ScaleTo::create(0.5f, 1.f, sprMixItemExp->getScaleY()),
                 engine::CallFunc::create([](engine::Node* n) { n->setScaleX(0); }),
                 engine::ScaleTo::create(0.5f, ratio, sprMixItemExp->getScaleY())}));
            FloatingTip::flyTip(ttfMixItemExp, "升级啦！", kGreen, 20);
        } else {
            sprMixItemExp->runAction(engine::ScaleTo::create(0.5f, ratio, sprMixItemExp->getScaleY()));
        }
    }
    if (ttfMixItemExp) ttfMixItemExp->setTag(lv);
}

void MagicStoneLayer::updateInfoMixStone() {
    MagicStoneInfo* m = model();
    // Starts at 1 because the fed stones are used up while the main stone stays in slot 0.
    for (int s = 1; s < kFusionSlots; ++s) clearSlot(s);
    for (const auto& [cell, stone] : m->bag) {
        // Used up stones are recognised by id 0 in the model, so the bag must already hold the
        // result of the fusion.
        if (stone.stoneId != 0) continue;
        engine::Node* c = gridCell(svFusion, cell);
        drawGridCell(c, nullptr);
        show(nthChild(c, 6), false);
    }
    const int mainCell = fusionSlots[0];
    const S_MagicStoneInfo* main = mainCell >= 0 ? m->bagStone(mainCell) : nullptr;
    if (main) {
        engine::Node* level = nthChild(fusionSlot(0), 4);
        const int lv = levelOf(main->stoneId, main->exp);
        show(level, lv > 1);
        if (lv > 1) setText(level, panelText("Lv%d", lv));
    }
    setInfoStones();
    if (mainCell < 0) return;
    // Moves the main stone to the first empty cell before its own. From cell 5 with 0 and 1 filled
    // and 2 empty, the target is 2; with no gap the target stays 5. When the move is answered,
    // setInfoEquip points slot 0 at the new cell.
    int target = mainCell;
    for (int c = 0; c < m->capacity && c < mainCell; ++c) {
        const S_MagicStoneInfo* s = m->bagStone(c);
        if (!s || s->stoneId == 0) {
            target = c;
            break;
        }
    }
    UpgradesRequests::get()->sendMagicStoneEquip(kMStoneBag, mainCell, kMStoneBag, target);
}

// ---- moves

void MagicStoneLayer::setInfoEquip(int container, int cell, int stoneId, int exp) {
    // Applies one end of a move to model and view; a move has an end that is emptied, with id 0,
    // and one that is filled. A negative cell is no real place and is ignored.
    if (cell < 0) return;
    MagicStoneInfo* m = model();
    const S_MagicStoneInfo stone{stoneId, exp, cell, 0};
    if (container == kMStoneBag) {
        m->bag[cell] = stone;
        if (currentPanel == kMagicPanelFusion) {
            engine::Node* c = gridCell(svFusion, cell);
            drawGridCell(c, stoneId ? &stone : nullptr);
            // In the fusion tab a stone arriving in another cell is taken as the main stone having
            // moved, so slot 0, its tag and the mark follow it.
            if (stoneId && cell != fusionSlots[0] && fusionSlots[0] >= 0) {
                show(nthChild(c, 6), true);
                fusionSlots[0] = cell;
                if (engine::Node* icon = nthChild(fusionSlot(0), 1)) icon->setTag(cell);
            }
        } else {
            // The chosen stone has left its cell, so wearing and selling wait for a new choice.
            if (!stoneId && cell == focusBag) {
                setEnabled(btnWear, false);
                setEnabled(btnPkSell, false);
            }
            drawGridCell(gridCell(svPackage, cell), stoneId ? &stone : nullptr);
        }
    } else if (container > 2) {
        // Returns before the write, so the model gets no seat that the panel can't show.
        if (cell >= MagicStoneInfo::kSeats) return;
        m->heroSeats[cell] = stoneId ? stone : S_MagicStoneInfo{0, 0, cell, 0};
        engine::Node* s = seat(cell);
        drawStone(nthChild(s, 1), nthChild(s, 3), stoneId);
        const int lv = stoneId ? levelOf(stoneId, exp) : 0;
        show(nthChild(s, 5), lv >= 2);
        if (lv >= 2) setText(nthChild(s, 5), panelText("Lv%d", lv));
    }
}

void MagicStoneLayer::updateInfoEquip() {
    MagicStoneInfo* m = model();
    for (const S_StoneSlot& slot : m->lastMove) setInfoEquip(slot.place, slot.cell, slot.stoneId, slot.exp);
    // Moves in the fusion tab stay within the bag, so there is no hero power to compare.
    if (currentPanel == kMagicPanelFusion) return;
    // The difference is against the last shown power: 1200.5 after 1180 shows +20.5. The new value
    // is then stored, so the next move is measured from it.
    const float change = m->power - heroPower;
    if (change > 0) FloatingTip::flyTip(this, panelText("战斗力 +%2.1f", static_cast<double>(change)), kGreen, 20);
    else if (change < 0) FloatingTip::flyTip(this, panelText("战斗力 -%2.1f", static_cast<double>(-change)), kGreen, 20);
    heroPower = m->power;
}

void MagicStoneLayer::takeOffSeat(int seatIndex) {
    if (seatIndex < 0 || shownHeroId == 0) return;
    // The target cell is -1, so no particular bag cell is asked for.
    UpgradesRequests::get()->sendMagicStoneEquip(shownHeroId, seatIndex, kMStoneBag, -1);
}

// ---- touches

void MagicStoneLayer::startWindow(int kind, int cell) {
    tipKind = kind;
    windowCell = cell;
    doubleTapPending = true;
    // An older timer is dropped first, or it could end the new window early and open the tip for
    // the wrong moment.
    unschedule(&MagicStoneLayer::windowEnded);
    scheduleOnce(&MagicStoneLayer::windowEnded, kDoubleTapSeconds);
}

void MagicStoneLayer::windowEnded(float) {
    // No second tap came, so the tap meant "show the stone". The stone is looked up now and not at
    // the tap, so a change in between is respected; if the cell has become empty, no tip opens.
    doubleTapPending = false;
    MagicStoneInfo* m = model();
    const S_MagicStoneInfo* s = nullptr;
    switch (tipKind) {
        case kMStoneTipFusionGrid:
        case kMStoneTipBag: s = m->bagStone(windowCell); break;
        case kMStoneTipFusionSlot:
            // For a slot, windowCell is the slot number, which fusionSlots turns into the bag
            // cell.
            s = windowCell >= 0 && windowCell < kFusionSlots ? m->bagStone(fusionSlots[static_cast<size_t>(windowCell)]) : nullptr;
            break;
        case kMStoneTipSeat: s = m->seatStone(windowCell); break;
        default: break;
    }
    if (s) showStoneTip(tipKind, s->stoneId, s->exp);
}

bool MagicStoneLayer::onTouchBegan(engine::Touch*) { return NodeHelpers::isVisible(this, true); }

void MagicStoneLayer::onTouchEnded(engine::Touch* touch) {
    if (!TapRule::isTouchUpEnable(touch)) return;
    // An open dialog has the touches to itself, so nothing beneath it may react.
    if (visible(nodeNagativeTip) || visible(nodeCallTip) || visible(nodeMixTip)) return;
    // A tap outside the tip's frame closes it, and either way the tap ends here and does not also
    // choose a stone.
    if (visible(nodeStoneTip)) {
        if (!NodeHelpers::isTouchInside(nthChild(nodeStoneTip, 1), touch, true)) showTip(nodeStoneTip, false);
        return;
    }
    if (!isAcceptTouch()) return;
    // Copied before cancelWindow and startWindow overwrite the fields; the double tap checks below
    // need the state left by the previous tap.
    const bool pending = doubleTapPending;
    const int pendingKind = tipKind;
    const int pendingCell = windowCell;
    // Called on every accepted stone tap, so the timer of the earlier tap can't open a tip after a
    // double tap has acted or another stone was chosen.
    auto cancelWindow = [this] {
        doubleTapPending = false;
        unschedule(&MagicStoneLayer::windowEnded);
    };
    MagicStoneInfo* m = model();
    if (currentPanel == kMagicPanelOutput) {
        ConfigMagicSummoner* table = ConfigMagicSummoner::getInstance();
        for (int k = 1; k <= 5; ++k) {
            // Lock covers are tested before the cells and end the tap, even when there is no table
            // to name the level.
            if (!touched(nthChild(summoner(k), 6), touch)) continue;
            const int lv = table ? table->getShowLevel(k) : -1;
            if (lv >= 0) FloatingTip::flyTip(this, panelText("魔晶工坊等级提升到Lv%d 可解锁！", lv), kRed, 20);
            return;
        }
        for (int cell = 0; cell < MagicStoneInfo::kOutputCells; ++cell) {
            engine::Node* c = outputCell(cell);
            if (!touched(nthChild(c, 1), touch)) continue;
            // The output tab has no double tap, so the tip opens at once.
            cancelWindow();
            show(nthChild(outputCell(focusOutput), 2), false);
            focusOutput = cell;
            show(nthChild(c, 2), true);
            if (const S_MagicStoneInfo* s = m->outputStone(cell)) showStoneTip(kMStoneTipOutput, s->stoneId, s->exp);
            return;
        }
    } else if (currentPanel == kMagicPanelFusion) {
        for (int slot = 0; slot < kFusionSlots; ++slot) {
            engine::Node* s = fusionSlot(slot);
            if (!touched(nthChild(s, 1), touch)) continue;
            cancelWindow();
            show(nthChild(fusionSlot(focusSlot), 2), false);
            focusSlot = slot;
            show(nthChild(s, 2), true);
            if (pending && pendingKind == kMStoneTipFusionSlot) {
                emptySlotAt(slot, true);
                return;
            }
            startWindow(kMStoneTipFusionSlot, slot);
            return;
        }
        engine::Node* container = containerOf(svFusion);
        if (container && touched(svFusion, touch)) {
            const auto& cells = container->getChildren();
            // Runs from the last child to the first, so where two cells overlap the one added
            // later gets the tap.
            for (auto it = cells.rbegin(); it != cells.rend(); ++it) {
                engine::Node* c = *it;
                if (!touched(nthChild(c, 1), touch)) continue;
                cancelWindow();
                const int cell = c->getTag();
                show(nthChild(gridCell(svFusion, focusGrid), 2), false);
                focusGrid = cell;
                show(nthChild(c, 2), true);
                setEnabled(btnMix, true);
                // The stone is already in a slot: it takes the focus, but can't be put in twice.
                if (visible(nthChild(c, 6))) return;
                if (pending && pendingKind == kMStoneTipFusionGrid && pendingCell == cell) {
                    putIntoFreeSlot(cell);
                    return;
                }
                startWindow(kMStoneTipFusionGrid, cell);
                return;
            }
        }
    } else if (currentPanel == kMagicPanelPackage) {
        engine::Node* container = containerOf(svPackage);
        if (container && touched(svPackage, touch)) {
            const auto& cells = container->getChildren();
            for (auto it = cells.rbegin(); it != cells.rend(); ++it) {
                engine::Node* c = *it;
                if (!touched(nthChild(c, 1), touch)) continue;
                cancelWindow();
                const int cell = c->getTag();
                // The focus is compared as well because switchPanel resets it, so a tap made
                // before leaving the tab can't count as the first half of a double tap.
                if (pending && pendingKind == kMStoneTipBag && pendingCell == cell && focusBag == cell) {
                    onWear();
                    return;
                }
                show(nthChild(gridCell(svPackage, focusBag), 2), false);
                focusBag = cell;
                show(nthChild(c, 2), true);
                setEnabled(btnWear, true);
                setEnabled(btnPkSell, true);
                startWindow(kMStoneTipBag, cell);
                return;
            }
        }
        engine::Node* heroes = containerOf(svHero);
        if (heroes && touched(svHero, touch)) {
            for (size_t i = 0; i < heroes->getChildren().size(); ++i) {
                engine::Node* row = heroes->getChildren()[i];
                if (!NodeHelpers::isTouchInside(nthChild(row, 0) ? nthChild(row, 0) : row, touch, false)) continue;
                // Tapping the hero already shown does nothing, which avoids another request and
                // blanked seats.
                if (static_cast<int>(i) != heroIndex) setHerosItemFocus(static_cast<int>(i));
                return;
            }
        }
        for (int i = 0; i < MagicStoneInfo::kSeats; ++i) {
            engine::Node* s = seat(i);
            // The lock is tested before the stone icon, so a closed seat answers with the hint and
            // starts no window.
            if (touched(nthChild(s, 4), touch)) {
                FloatingTip::flyTip(this, "提升魔晶工坊等级可携带更多魔晶！", kGreen, 20);
                return;
            }
            if (!touched(nthChild(s, 1), touch)) continue;
            cancelWindow();
            if (pending && pendingKind == kMStoneTipSeat) {
                takeOffSeat(i);
                return;
            }
            show(nthChild(seat(focusSeat), 2), false);
            focusSeat = i;
            show(nthChild(s, 2), true);
            startWindow(kMStoneTipSeat, i);
            return;
        }
    }
}
