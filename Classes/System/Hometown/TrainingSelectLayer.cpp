/*
 * Builds the chooser's two scrolling lists, one of normal and one of special training modes, and
 * turns taps on their rows into a choice. setUp copies the stored modes from TrainingInfo; taps
 * change only those copies, and close writes one of them back on confirm or neither on cancel,
 * then refreshes the parent TrainingLayer. Rows are tagged with their mode number, which is how
 * the touch code finds them again. Opening a locked mode takes two steps: setListOpenBtn notes the
 * mode and sends the request, and OpenSuccessed sets that mode's flag and drops its button.
 */
#include "System/Hometown/TrainingSelectLayer.h"

#include <algorithm>
#include <cmath>

#include "Config/CityTables.h"
#include "Config/RewardTables.h"
#include "Config/SkillTables.h"
#include "Network/AppServerCollege.h"
#include "Platform/FloatingTip.h"
#include "Platform/MemberTable.h"
#include "Platform/NodeHelpers.h"
#include "Platform/PlatformServices.h"
#include "Platform/SpriteFrameHelpers.h"
#include "Platform/TapRule.h"
#include "System/Hometown/HometownModels.h"
#include "System/Hometown/TrainingLayer.h"
#include "System/Player/Player.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "engine/TextLabel.h"

namespace {
constexpr engine::Color3B kRed{255, 0, 0};
constexpr engine::Color3B kGreen{0, 255, 0};
const char* const kNormalNames[] = {"普通训练", "高级训练", "特级训练", "白金训练", "至尊训练"};

// The lookup gets the finished text, such as "8 小时" with its number already in it, not the
// pattern. A node that is null or not a TextLabel is skipped.
void setLabel(engine::Node* node, const std::string& text) {
    if (auto* l = dynamic_cast<engine::TextLabel*>(node)) l->setString(PlatformServices::localizedString(text));
}

// Retina resources use halved distances, so 296 becomes 148. The gap in setNormolSv and the fixed
// width in setSpecialSv are halved in the same way and must stay in step with this.
float rowPitch() {
    return configrules::resourceRetina() ? TrainingSelectLayer::kPitch / 2 : TrainingSelectLayer::kPitch;
}

int vipLevel() { return Player::getInstance()->vip[0]; }

// A mode row stands with its centre at the point: a layer is placed by its corner unless told to
// heed its anchor, and a row placed by its corner would stand half above its list.
void placeByCentre(engine::Node* row, float x, float y) {
    row->ignoreAnchorPointForPosition(false);
    row->setAnchorPoint({0.5f, 0.5f});
    row->setPosition(x, y);
}

// Gives null under any other kind of parent; close then skips the panel's refresh but still
// removes the chooser.
TrainingLayer* trainingPanel(engine::Node* self) { return dynamic_cast<TrainingLayer*>(self ? self->getParent() : nullptr); }
}  // namespace

// ---- one row

TrainModeLayer* TrainModeLayer::create() { return engine::createAutoreleased<TrainModeLayer>(); }

namespace {

const S_Member<TrainModeLayer> kMembers[] = {
    OPTIONAL_MEMBERS(TrainModeLayer, ttfMode, ttfTime, ttfcost, ttfexp, btnOpen, sprSelected, sprCost)
};

}  // namespace

bool TrainModeLayer::bindMember(const std::string& name, engine::Node* node) {
    return memberFrom(this, kMembers, name, node);
}

void TrainModeLayer::setLabelValue(const std::string& name, int hours, int cost, int exp, const std::string& openText) {
    setLabel(ttfMode, name);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%d 小时", hours);
    setLabel(ttfTime, buffer);
    setLabel(ttfcost, std::to_string(cost));
    setLabel(ttfexp, std::to_string(exp));
    if (auto* b = dynamic_cast<engine::Button*>(btnOpen))
        b->setTitleForState(PlatformServices::localizedString(openText), engine::kControlStateNormal);
}

void TrainModeLayer::setSpecialValue(const std::string& name, int cost, int exp) {
    setLabel(ttfMode, name);
    setLabel(ttfTime, "0");
    setLabel(ttfcost, std::to_string(cost));
    setLabel(ttfexp, std::to_string(exp));
}

// The pointer is cleared with the node, so a second call does nothing and setListOpenBtn, which
// checks it, never tests a touch against a removed button.
void TrainModeLayer::changeState() {
    if (btnOpen) {
        btnOpen->removeFromParent();
        btnOpen = nullptr;
    }
}

void TrainModeLayer::setSprTexture(bool selected) {
    auto* s = dynamic_cast<engine::Sprite*>(sprSelected);
    if (!s) return;
    if (engine::SpriteFrame* f =
            SpriteFrameHelpers::spriteFrameByName(selected ? "bt-selectone2.png" : "bt-selectone1.png", "current03.plist")) {
        // The frame swap can change the sprite's content size, so the size from the layout is kept
        // and put back.
        const engine::Size size = s->getContentSize();
        s->setDisplayFrame(f);
        s->setContentSize(size);
    }
}

void TrainModeLayer::setCostIcon() {
    if (auto* s = dynamic_cast<engine::Sprite*>(sprCost))
        if (engine::SpriteFrame* f = SpriteFrameHelpers::spriteFrameByName("icon-renown.png", "current-icon.plist"))
            s->setDisplayFrame(f);
}

// ---- the chooser

TrainingSelectLayer* TrainingSelectLayer::create() { return engine::createAutoreleased<TrainingSelectLayer>(); }

TrainingSelectLayer* TrainingSelectLayer::layer() {
    return readPanel<TrainingSelectLayer>("TrainSelectLayer", "Select-Training.ccbi");
}

TrainingSelectLayer::TrainingSelectLayer() {
    // Rows are read from their layout and cast to TrainModeLayer, so the loader has to be known
    // before the first row is read; otherwise the cast has no such object to find.
    engine::LoaderLibrary::shared()->registerLoader<TrainModeLayer>("TrainModeLayer");
}

TrainingSelectLayer::~TrainingSelectLayer() { engine::Director::getInstance()->getTouchDispatcher()->removeHandler(this); }

std::vector<BuildingPanel::Member> TrainingSelectLayer::members() { return {{"svNormal", &svNormal}, {"svSpecial", &svSpecial}}; }

std::vector<std::pair<const char*, BuildingPanel::Selector>> TrainingSelectLayer::selectors() {
    return {{"onConfirm", [this] { onConfirm(); }},
            {"onConfirm2", [this] { onConfirm2(); }},
            {"onCancel", [this] { onCancel(); }},
            {"onCancel2", [this] { onCancel2(); }}};
}

void TrainingSelectLayer::setUp() {
    model = TrainingInfo::getInstance();
    // These are working copies. Until a confirm, the model keeps the old modes, so a cancel has
    // nothing to undo.
    chosenNormal = model->normalMode;
    chosenSpecial = model->specialMode;
    setTouchEnabled(true);
}

void TrainingSelectLayer::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedHandler(this, 2, false);
}

// With a pitch of 296 and a width of 640, two rows give 320 - 148 = 172, so the centres are 172
// and 468, even about 320. Five rows give 320 - 592 = -272; with rows 280 wide the shift is 272 +
// 140, and the first centre lands at 140, its left edge at 0. An even count that overflows starts
// at exactly 0, and rowWidth plays no part in it.
float TrainingSelectLayer::firstCentre(int rows, float pitch, float width, float rowWidth) {
    float first = width / 2 - (rows - 1) * pitch / 2;
    if (first < 0) {
        float shift = -first;
        if (rows % 2 == 1) shift += rowWidth / 2;
        first += shift;
    }
    return first;
}

// Builds the row of one normal mode, or gives null when the VIP level, the mode or a nonzero
// building level has no table row. setNormolSv leaves such modes out.
TrainModeLayer* TrainingSelectLayer::getTrainItem(int mode) {
    ConfigVip* vip = ConfigVip::getInstance();
    ConfigHeroTrain* modes = ConfigHeroTrain::getInstance();
    if (!vip || !vip->getItem(vipLevel())) return nullptr;
    const HeroTrainItem* m = modes ? modes->getItem(mode) : nullptr;
    if (!m) return nullptr;
    const int level = model->level;
    int exp = 0, cost = 0;
    // Level 0 needs no table row: the mode is still listed, with 0 as both its experience and its
    // cost.
    if (level != 0) {
        ConfigTraining* levels = ConfigTraining::getInstance();
        const TrainingItem* row = levels ? levels->getExact(level) : nullptr;
        if (!row) return nullptr;
        exp = TrainingLayer::modeExp(row->heroExp, m->coefficient);
        cost = m->number;
    }
    auto* item = dynamic_cast<TrainModeLayer*>(engine::LayoutReader::read("Trainning-Node.ccbi", this));
    if (!item) return nullptr;
    // The bounds check matters because the list length comes from the config table, which may hold
    // more modes than there are names; a sixth would get an empty name.
    const char* name = mode >= 1 && mode <= 5 ? kNormalNames[mode - 1] : "";
    std::string openText;
    const bool open = model->isModeOpen(mode);
    if (!open) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "花费%d金币开启", m->openGold);
        openText = buffer;
    }
    item->setLabelValue(name, m->time, cost, exp, openText);
    // An open mode was given an empty button title just above; here the button itself goes.
    if (open) item->changeState();
    item->setSprTexture(mode == model->normalMode);
    return item;
}

// Kinds 6 and 7 stand for special modes 1 and 2. Unlike a normal row, this one has no exception
// for level 0, and both the city row and the training row must exist, even for kind 7, which reads
// nothing from the city.
TrainModeLayer* TrainingSelectLayer::setSpecialItem(int kind) {
    ConfigMainCity* cities = ConfigMainCity::getInstance();
    ConfigTraining* levels = ConfigTraining::getInstance();
    const MainCityItem* city = cities ? cities->getExact(BuildingListInfo::getInstance()->cityLevel()) : nullptr;
    const TrainingItem* row = levels ? levels->getExact(model->level) : nullptr;
    if (!city || !row) return nullptr;
    auto* item = dynamic_cast<TrainModeLayer*>(engine::LayoutReader::read("Trainning-Node.ccbi", this));
    if (!item) return nullptr;
    const int special = kind - 5;
    if (kind == 6) {
        item->setCostIcon();
        item->setSpecialValue("特殊训练", TrainingLayer::specialCost(city->heroTrainPrestige2, model->renownFactor),
                              row->heroExp2);
    } else {
        // The doubling is done in double because it can pass the int range: 1500000000 would
        // become 3000000000. saturatingInt then brings the result back to an int.
        item->setSpecialValue("黄金特训", 50, saturatingInt(static_cast<double>(row->heroExp2) * 2));
    }
    item->changeState();
    item->setSprTexture(special == model->specialMode);
    return item;
}

void TrainingSelectLayer::setNormolSv() {
    if (!model) model = TrainingInfo::getInstance();
    auto* view = dynamic_cast<engine::ScrollView*>(svNormal);
    ConfigHeroTrain* modes = ConfigHeroTrain::getInstance();
    const int count = modes ? static_cast<int>(modes->getItemMap().size()) : 0;
    // Each row keeps its mode number beside it, since skipped modes make the position in the list
    // differ from the mode.
    std::vector<std::pair<int, TrainModeLayer*>> rows;
    for (int k = 1; k <= count; ++k)
        if (TrainModeLayer* item = getTrainItem(k)) rows.push_back({k, item});
    const float pitch = rowPitch();
    // The rows are centred on the window's width, while the view's own size only sets the
    // container's smallest width and its height.
    const float width = engine::Director::getInstance()->getWinSize().width;
    const engine::Size viewSize = view ? view->getViewSize() : engine::Size{width, 0};
    const int n = static_cast<int>(rows.size());
    const float rowWidth = rows.empty() ? 0.f : rows.front().second->getContentSize().width;
    const float first = firstCentre(n, pitch, width, rowWidth);
    engine::Node* container = engine::Node::create();
    // The last row needs no space after it, so the gap is taken off once: five rows at 296 give
    // 1480 - 46 = 1434. The container is never narrower than the view.
    const float gap = configrules::resourceRetina() ? 23.f : 46.f;
    container->setContentSize({std::max(n * pitch - gap, viewSize.width), viewSize.height});
    for (int i = 0; i < n; ++i) {
        TrainModeLayer* item = rows[static_cast<size_t>(i)].second;
        placeByCentre(item, first + i * pitch, viewSize.height / 2);
        // The position follows the index and the tag follows the mode. If mode 2 were skipped,
        // mode 3 would stand second but still answer to tag 3.
        container->addChild(item, 1, rows[static_cast<size_t>(i)].first);
    }
    container->setPosition(0, 0);
    if (view) {
        view->setContainer(container);
        view->setContainerSize(container->getContentSize());
    }
}

void TrainingSelectLayer::setSpecialSv() {
    if (!model) model = TrainingInfo::getInstance();
    auto* view = dynamic_cast<engine::ScrollView*>(svSpecial);
    const float pitch = rowPitch();
    const float width = engine::Director::getInstance()->getWinSize().width;
    const engine::Size viewSize = view ? view->getViewSize() : engine::Size{width, 0};
    TrainModeLayer* items[2] = {setSpecialItem(6), setSpecialItem(7)};
    const float rowWidth = items[0] ? items[0]->getContentSize().width : 0.f;
    const float first = firstCentre(2, pitch, width, rowWidth);
    engine::Node* container = engine::Node::create();
    // This is setNormolSv's width for two rows: 2 x 296 - 46 = 546, or 2 x 148 - 23 = 273.
    container->setContentSize({std::max(configrules::resourceRetina() ? 273.f : 546.f, viewSize.width), viewSize.height});
    for (int tag = 1; tag <= 2; ++tag) {
        TrainModeLayer* item = items[tag - 1];
        // A missing row leaves its place empty: the count stays 2 for the layout, so the other row
        // keeps both its position and its tag.
        if (!item) continue;
        placeByCentre(item, first + (tag - 1) * pitch, viewSize.height / 2);
        container->addChild(item, 1, tag);
    }
    container->setPosition(0, 0);
    if (view) {
        view->setContainer(container);
        view->setContainerSize(container->getContentSize());
    }
}

// Gives null at any break in the chain: no scroll view, no container, no such tag or another node
// type. Callers rely on this for modes that got no row.
TrainModeLayer* TrainingSelectLayer::row(engine::Node* list, int tag) {
    auto* view = dynamic_cast<engine::ScrollView*>(list);
    engine::Node* container = view ? view->getContainer() : nullptr;
    return container ? dynamic_cast<TrainModeLayer*>(container->getChildByTag(tag)) : nullptr;
}

// Moves the selection to the tapped row. The reference makes the same code serve both lists, and
// the change stays in this layer until close stores it.
void TrainingSelectLayer::setListItemBtn(engine::Node* list, bool normal, engine::Touch* touch) {
    int& chosen = normal ? chosenNormal : chosenSpecial;
    const int last = normal ? 5 : 2;
    for (int tag = 1; tag <= last; ++tag) {
        TrainModeLayer* item = row(list, tag);
        // The row already chosen is passed over, so tapping it again brings neither a VIP check
        // nor a tip.
        if (!item || tag == chosen || !NodeHelpers::isTouchInside(item, touch, false)) continue;
        // A locked mode can't be selected. No tip is shown here, because onTouchEnded goes on to
        // setListOpenBtn, which handles the row's button.
        if (normal && !model->isModeOpen(tag)) return;
        ConfigVip* vip = ConfigVip::getInstance();
        const int needed = !vip ? 0 : normal ? vip->getCanTrainVipLv(vipLevel(), tag) : vip->getCanSpecialTrainVipLv(vipLevel(), tag);
        if (needed > 0) {
            char buffer[96];
            std::snprintf(buffer, sizeof buffer, "需要%d级VIP才能使用该功能！", needed);
            FloatingTip::flyTip(this, buffer, kRed, 20);
            return;
        }
        // The old mark is cleared while chosen still names the old row; after the assignment that
        // row could no longer be found this way.
        if (TrainModeLayer* old = row(list, chosen)) old->setSprTexture(false);
        item->setSprTexture(true);
        chosen = tag;
        return;
    }
}

void TrainingSelectLayer::setListOpenBtn(engine::Touch* touch) {
    for (int mode = 3; mode <= 5; ++mode) {
        // Flags 0 to 2 belong to modes 3 to 5, and nonzero means opened, so mode 4 is looked up at
        // index 1.
        if (model->modeFlags[mode - 3] != 0) continue;
        TrainModeLayer* item = row(svNormal, mode);
        if (!item || !item->btnOpen || !NodeHelpers::isTouchInside(item->btnOpen, touch, false)) continue;
        ConfigVip* vip = ConfigVip::getInstance();
        const int needed = vip ? vip->getCanTrainVipLv(vipLevel(), mode) : 0;
        if (needed >= 1) {
            char buffer[96];
            std::snprintf(buffer, sizeof buffer, "需要%d级VIP才能使用该功能！", needed);
            FloatingTip::flyTip(this, buffer, kRed, 20);
            return;
        }
        // The mode is noted before the request goes out, because OpenSuccessed takes no argument
        // and learns from this field which mode to unlock.
        pendingOpenMode = mode;
        CollegeRequests::get()->sendBBuySeat(mode);
        return;
    }
}

void TrainingSelectLayer::OpenSuccessed() {
    if (!model) model = TrainingInfo::getInstance();
    // Guards the index into modeFlags: with the starting value 0 it would be -3.
    if (pendingOpenMode < 3 || pendingOpenMode > 5) return;
    model->modeFlags[pendingOpenMode - 3] = 1;
    if (TrainModeLayer* item = row(svNormal, pendingOpenMode)) item->changeState();
    FloatingTip::flyTip(this, "开通成功!!!", kGreen, 18);
}

// The order counts: the modes are stored before updateModeInfo runs, and the parent is used before
// removeFromParent breaks the link. Nothing may follow the removal, as it can release the last
// reference to this layer.
void TrainingSelectLayer::close(bool storeNormal, bool storeSpecial) {
    if (storeNormal) model->normalMode = chosenNormal;
    if (storeSpecial) model->specialMode = chosenSpecial;
    if (TrainingLayer* panel = trainingPanel(this)) {
        switchTouches(panel, true);
        panel->updateModeInfo();
    }
    engine::Director::getInstance()->getTouchDispatcher()->removeHandler(this);
    removeFromParent();
}

void TrainingSelectLayer::onConfirm() { close(true, false); }
void TrainingSelectLayer::onConfirm2() { close(false, true); }
void TrainingSelectLayer::onCancel() { close(false, false); }
void TrainingSelectLayer::onCancel2() { close(false, false); }

bool TrainingSelectLayer::onTouchBegan(engine::Touch*) { return NodeHelpers::isVisible(this, true) && isAcceptTouch(); }

void TrainingSelectLayer::onTouchEnded(engine::Touch* touch) {
    if (!TapRule::isTouchUpEnable(touch)) return;
    if (!model) return;
    engine::Node* normalPage = getChildByTag(0);
    engine::Node* specialPage = getChildByTag(1);
    // The touch must fall inside the list itself, since rows scrolled out of view still have
    // positions that could match it. Only the visible page, child 0 or 1, reacts.
    if (normalPage && normalPage->isVisible() && svNormal && NodeHelpers::isTouchInside(svNormal, touch, false)) {
        setListItemBtn(svNormal, true, touch);
        setListOpenBtn(touch);
    } else if (specialPage && specialPage->isVisible() && svSpecial && NodeHelpers::isTouchInside(svSpecial, touch, false)) {
        setListItemBtn(svSpecial, false, touch);
    }
}
