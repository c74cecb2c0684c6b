/*
 * Runs the institute panel, which has two pages: page 0 for the building and its upgrade, page 1
 * for the list of technologies. onLab() asks for the technologies and builds the list from
 * LabInfo, a tap in the list goes through onTouchEnded() to setTechPanel(), and onResearch() sends
 * the selected technology. The row index ties these together: it is the item's tag, selectedRow
 * and the index into LabInfo's technologies. A one-second timer counts the research time down in
 * LabInfo itself.
 */
#include "System/Hometown/LabLayer.h"

#include <algorithm>
#include <cmath>

#include "Common/CommonDefine.h"
#include "Config/CityTables.h"
#include "Network/AppServerHometown.h"
#include "Platform/NodeHelpers.h"
#include "Platform/PlatformServices.h"
#include "Platform/SpriteFrameHelpers.h"
#include "Platform/TapRule.h"
#include "System/Hometown/HometownModels.h"
#include "System/Player/Player.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/ScrollView.h"

namespace {
LabInfo* lab() { return LabInfo::getInstance(); }
// Null when the table is missing as well as when it has no such row, so callers need one check
// only.
TechItem* techRow(int id, int level) {
    ConfigTechnology* t = ConfigTechnology::getInstance();
    return t ? t->getItem(id, level) : nullptr;
}
}  // namespace

LabLayer* LabLayer::create() { return engine::createAutoreleased<LabLayer>(); }

LabLayer* LabLayer::layer() { return readPanel<LabLayer>("LabLayer", "Build-lab.ccbi"); }

engine::Scene* LabLayer::scene() {
    engine::Scene* s = engine::Scene::create();
    if (LabLayer* l = layer()) {
        // Must follow layer(), since setUp() resets the mark.
        l->isScene = true;
        l->setKeypadEnabled(true);
        s->addChild(l);
    }
    return s;
}

// Covers a panel that is destroyed without onClose(), which also takes the handler out.
LabLayer::~LabLayer() { engine::Director::getInstance()->getTouchDispatcher()->removeHandler(this); }

std::vector<BuildingPanel::Member> LabLayer::members() {
    return {{"ttfTechName", &ttfTechName}, {"ttfLevel", &ttfLevel},         {"ttfcostSilver", &ttfcostSilver},
            {"ttfTime", &ttfTime},         {"ttfSilver", &ttfSilver},       {"sprTech", &sprTech},
            {"ttfneedLv", &ttfneedLv},     {"ttfneedPres", &ttfneedPres},   {"ttfneedTime", &ttfneedTime},
            {"ttfDescript", &ttfDescript}, {"ttftotalTime", &ttftotalTime}, {"svSience", &svSience},
            {"sprSience", &sprSience},     {"ttfTechLv", &ttfTechLv},       {"nodeRes", &nodeRes}};
}

std::vector<std::pair<const char*, BuildingPanel::Selector>> LabLayer::selectors() {
    return {{"onClose", [this] { onClose(); }}, {"onUpgrade", [this] { onUpgrade(); }},
            {"onLab", [this] { onLab(); }},     {"onState", [this] { onState(); }},
            {"onResearch", [this] { onResearch(); }}};
}

void LabLayer::setUp() {
    isScene = false;
    switchTouches(sceneLayer(), false);
    placeAbove();
    upDateInfo(0);
    schedule(&LabLayer::countDownTime, 1.0f);
    Player* p = Player::getInstance();
    p->checkForTutorial(this, {540});
    setTouchEnabled(true);
    if (p->jumpFlag) {
        // Cleared before the page opens, so the wish to go straight to the technologies is used
        // once.
        p->jumpFlag = 0;
        onLab();
    }
}

void LabLayer::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedHandler(this, 2, false);
}

// The study time to show. Below factor 1 the stored seconds are used; otherwise each point of the
// factor adds a tenth of the table's time. With 600 s and factor 3 that is 600 + 180 = 780 s. The
// sum is made in double and cut to whole seconds, so it can't overflow an int on the way.
int LabLayer::studyTime(int storedSeconds, int coolingTime, int factor) {
    if (factor < 1) return storedSeconds;
    const double t = coolingTime;
    return saturatingInt(std::trunc(t + t * 0.1 * factor));
}

// Fills the building page and the prestige figure from LabInfo and Player; until LabInfo is ready
// the labels keep what they show.
void LabLayer::upDateInfo(float) {
    LabInfo* m = lab();
    if (!m->ready()) return;
    const Player* p = Player::getInstance();
    if (nodeRes)
        if (engine::Node* prestige = nodeRes->getChildByTag(1)) setNumber(prestige, p->prestige);
    setNumber(ttfLevel, m->level);
    setNumber(ttfcostSilver, m->upgradeCost);
    setText(ttfTime, ctimeString(m->upgradeTime, true));
    setNumber(ttfSilver, p->silver);
}

void LabLayer::updateLevelInfo() {
    upDateInfo(0);
    Building::updateScaleAction(ttfLevel);
}

void LabLayer::updateSilverCoin() { upDateInfo(0); }

// Null when svSience is unset or is not a scroll view.
engine::Node* LabLayer::listContainer() {
    auto* view = dynamic_cast<engine::ScrollView*>(svSience);
    return view ? view->getContainer() : nullptr;
}

// Builds a new container with one item per technology and then selects the first row.
void LabLayer::setScrollView(LabInfo* model) {
    if (!model) return;
    auto* view = dynamic_cast<engine::ScrollView*>(svSience);
    const float pitch = configrules::resourceRetina() ? 50.f : 100.f;
    const int rows = model->technologyCount;
    engine::Node* container = engine::Node::create();
    if (view) {
        const engine::Size viewSize = view->getViewSize();
        // Never narrower than the view: with a pitch of 100 and a view of 600, 4 rows give 600 and
        // 12 give 1200.
        container->setContentSize({std::max(viewSize.width, rows * pitch), viewSize.height});
    }
    // The announced count and the entries actually held may differ; the smaller one keeps the
    // index within the vector.
    const int count = std::min<int>(rows, static_cast<int>(model->technologies.size()));
    for (int i = 0; i < count; ++i) {
        const S_Technology& t = model->technologies[static_cast<size_t>(i)];
        // A technology at level 0 borrows the picture of its level 1 row.
        const TechItem* row = techRow(t.technologyId, t.level == 0 ? 1 : t.level);
        if (!row) break;  // the list stops at a technology without a row
        engine::LoaderLibrary::shared()->registerLoader<LabLayer>("LabLayer");
        engine::Node* item = engine::LayoutReader::read("item2.ccbi", this);
        if (!item) break;
        if (engine::Node* picture = item->getChildByTag(1)) setFrame(picture, row->techPic, row->plist);
        if (engine::Node* mark = item->getChildByTag(2)) mark->setVisible(false);
        item->setPosition(100.f * i, 0);
        // The tag is the row index. setTechPanel() finds the item by it and onTouchEnded() hands
        // it back as the row.
        container->addChild(item, 1, i);
    }
    container->setPosition(0, 0);
    if (view) {
        view->setContainer(container);
        view->setContainerSize(container->getContentSize());
    }
    // Comes after setContainer(), because setTechPanel() looks for the items in the view's current
    // container.
    setTechPanel(0);
}

// Moves the selection mark to the row and shows that technology. The row is remembered even when
// no item or entry belongs to it, so the methods that read selectedRow check it again.
void LabLayer::setTechPanel(int row) {
    LabInfo* m = lab();
    if (!m->ready()) return;
    if (engine::Node* container = listContainer()) {
        // The old mark has to go while selectedRow still names the old item.
        if (engine::Node* previous = container->getChildByTag(selectedRow))
            if (engine::Node* mark = previous->getChildByTag(2)) mark->setVisible(false);
        selectedRow = row;
        if (engine::Node* current = container->getChildByTag(row))
            if (engine::Node* mark = current->getChildByTag(2)) mark->setVisible(true);
    } else {
        selectedRow = row;
    }
    if (row < 0 || row >= static_cast<int>(m->technologies.size()) || row >= m->technologyCount) return;
    const S_Technology& entry = m->technologies[static_cast<size_t>(row)];
    const TechItem* cur = techRow(entry.technologyId, entry.level);
    if (!cur) return;
    setFrame(sprTech, cur->techPic, cur->plist);
    // setResInfo() reads studiedId later to find its table rows.
    m->studiedId = entry.technologyId;
    m->studiedLevel = entry.level;
    setText(ttfTechName, cur->name);
    setText(ttfDescript, cur->des);
    // The requirements shown are those of the level to be reached: an entry at level 4 shows row
    // 5.
    const TechItem* next = techRow(entry.technologyId, entry.level + 1);
    if (!next) return;
    setNumber(ttfTechLv, entry.level);
    setNumber(ttfneedLv, next->needLevel);
    setNumber(ttfneedPres, next->needPrestige);
    setText(ttfneedTime, ctimeString(studyTime(entry.studySeconds, next->coolingTime, m->factor), true));
    setText(ttftotalTime, ctimeString(m->researchSeconds, true));
}

// Refreshes the selected technology's figures. Unlike setTechPanel(), it takes the study time
// straight from LabInfo and leaves the selection, name and picture alone.
void LabLayer::setResInfo() {
    LabInfo* m = lab();
    if (selectedRow < 0 || selectedRow >= static_cast<int>(m->technologies.size())) return;
    const S_Technology& entry = m->technologies[static_cast<size_t>(selectedRow)];
    const TechItem* cur = techRow(m->studiedId, entry.level);
    if (!cur) return;
    setText(ttfDescript, cur->des);
    const TechItem* next = techRow(m->studiedId, entry.level + 1);
    if (!next) return;
    if (nodeRes)
        if (engine::Node* prestige = nodeRes->getChildByTag(1)) setNumber(prestige, Player::getInstance()->prestige);
    setNumber(ttfTechLv, entry.level);
    setNumber(ttfneedLv, next->needLevel);
    setNumber(ttfneedPres, next->needPrestige);
    setText(ttfneedTime, ctimeString(m->studySeconds, true));
    setText(ttftotalTime, ctimeString(m->researchSeconds, true));
    // The timer may have stopped itself at zero, so it is started again; removing it first keeps a
    // single one running.
    unschedule(&LabLayer::countDownTime);
    schedule(&LabLayer::countDownTime, 1.0f);
}

// Lowers the value in LabInfo, not a copy, so other readers see the remaining time. From 2 it
// shows 1, then 0, and the third tick stops the timer.
void LabLayer::countDownTime(float) {
    LabInfo* m = lab();
    if (m->researchSeconds > 0) {
        m->researchSeconds -= 1;
        setText(ttftotalTime, ctimeString(m->researchSeconds, true));
        return;
    }
    unschedule(&LabLayer::countDownTime);
}

void LabLayer::onState() {
    showPage(1, false);
    showPage(0, true);
    // The prestige display belongs to the technology page; onLab() shows it again.
    if (nodeRes) nodeRes->setVisible(false);
}

void LabLayer::onLab() {
    showPage(0, false);
    showPage(1, true);
    HometownRequests::get()->sendBTechnology();
    if (nodeRes) nodeRes->setVisible(true);
    // Drawn at once from what LabInfo holds now, without waiting for the answer to the request
    // above.
    setScrollView(lab());
}

void LabLayer::onClose() {
    engine::Director::getInstance()->getTouchDispatcher()->removeHandler(this);
    closePanel();
}

void LabLayer::onUpgrade() {
    HometownRequests::get()->sendBuildOrUp(Player::getInstance()->playerId, 20, kBuildingTypeInstitute);
}

void LabLayer::onResearch() {
    LabInfo* m = lab();
    // The list may be empty or shorter than when the row was chosen, so the index is checked
    // before use.
    if (selectedRow < 0 || selectedRow >= static_cast<int>(m->technologies.size())) return;
    HometownRequests::get()->sendBTechStudy(m->technologies[static_cast<size_t>(selectedRow)].technologyId);
}

// Takes a touch only while the panel is visible and accepts touches.
bool LabLayer::onTouchBegan(engine::Touch*) { return NodeHelpers::isVisible(this, true) && isAcceptTouch(); }

void LabLayer::onTouchEnded(engine::Touch* touch) {
    // The touch must also end inside the view, since items scrolled past its edge still have
    // positions that could be hit.
    if (!TapRule::isTouchUpEnable(touch) || !svSience || !NodeHelpers::isTouchInside(svSience, touch, false)) return;
    engine::Node* container = listContainer();
    if (!container) return;
    for (engine::Node* item : container->getChildren()) {
        engine::Node* area = item->getChildByTag(0);
        // A tap on the row already selected is ignored, so its panel isn't filled again.
        if (area && item->getTag() != selectedRow && NodeHelpers::isTouchInside(area, touch, false)) {
            setTechPanel(item->getTag());
            return;
        }
    }
}
