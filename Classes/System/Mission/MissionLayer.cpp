/*
 * Runs the task panel with its main, daily and still closed third tab. m_tab decides which records
 * the list, the detail area and the action button refer to, so a tab handler switches it before
 * loading anything. Records come from MissionInfo and texts, targets and rewards from the
 * configuration tables; each tab with a list remembers its own selected id. A tap leads to
 * upDateInfo, and the action button either claims through MissionRequests or travels to where the
 * task is done. The reply methods redraw from MissionInfo, so the model has to be up to date
 * before they are called.
 */
#include "System/Mission/MissionLayer.h"

#include <algorithm>
#include <map>
#include <utility>

#include "Config/ItemTables.h"
#include "Config/RewardTables.h"
#include "Network/AppServerCampaign.h"
#include "Network/AppServerMission.h"
#include "Network/ResponseHelpers.h"
#include "Platform/FloatingTip.h"
#include "Platform/LabelEffects.h"
#include "Platform/NodeHelpers.h"
#include "Platform/PlatformServices.h"
#include "Platform/TapRule.h"
#include "Platform/TouchSwitch.h"
#include "System/Campaign/Campaign.h"
#include "System/Campaign/CampaignScene.h"
#include "System/Campaign/LevelChoose.h"
#include "System/Hometown/HometownLayer.h"
#include "System/Hometown/HometownScene.h"
#include "System/Mission/MissionInfo.h"
#include "System/Player/Player.h"
#include "engine/AudioPlayer.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/ScrollView.h"
#include "engine/Touch.h"

namespace {

constexpr const char* kLayoutFile = "mission.ccbi";
constexpr const char* kRowFile = "bt-mission.ccbi";
constexpr const char* kLoaderName = "MissionLayer";
constexpr const char* kIconSheet = "current-icon.plist";
constexpr const char* kClaimTitle = "领取奖励";

const engine::Color3B kGreen{0, 255, 0};
const engine::Color3B kBlue{0, 0, 255};

// Children of a list row, by position.
enum E_MissionRowChild { kRowSelected = 0, kRowNormal = 1, kRowDone = 2 };
// Children of a reward slot, by position.
enum E_RewardSlotChild { kSlotIcon = 1, kSlotAmount = 3 };

// Sort keys of the main list: done tasks on top, then campaign tasks, then the rest.
constexpr int kDoneKey = 1000000;
// The three bands stay apart as long as task ids are below 500000: id 1203 sorts as 1001203 when
// done, 501203 as a campaign task and 1203 otherwise.
constexpr int kCampaignKey = 500000;

// Building numbers of the home-building tasks.
constexpr int kFirstBuilding = 1;
constexpr int kLastBuilding = 15;
// The home scene's pending action that checks the city hall once it is loaded.
constexpr int kJumpCityHall = 118;

void show(engine::Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

// The frame of a reward type's icon, or null for an item id.
const char* rewardFrame(int type) {
    switch (type) {
        case 2: return "icon-sprite.png";
        case 3: return "icon-gold.png";
        case 4: return "icon-silver.png";
        case 5: return "icon-renown.png";
        case 6: return "icon-blood.png";
        case 7:
        case 8: return "icon-exploit.png";
        default: return nullptr;
    }
}

bool atHome() { return Player::getInstance()->gameState == kGameStateHometown; }

// Null when the running layer has no home map under its tag, so callers check before they change
// anything.
HometownLayer* homeMap() {
    return dynamic_cast<HometownLayer*>(NodeHelpers::getChildByTag(response::runningLayer(), HometownLayer::kTag, true));
}

}  // namespace

MissionLayer* MissionLayer::create() { return engine::createAutoreleased<MissionLayer>(); }

MissionLayer* MissionLayer::layer() { return readPanel<MissionLayer>(kLoaderName, kLayoutFile); }

bool MissionLayer::init() {
    if (!BuildingPanel::init()) return false;
    setTouchEnabled(true);
    return true;
}

// Takes the panel out of the dispatcher, which would otherwise keep a pointer to a destroyed
// object.
MissionLayer::~MissionLayer() { engine::Director::getInstance()->getTouchDispatcher()->removeHandler(this); }

std::vector<BuildingPanel::Member> MissionLayer::members() {
    return {{"ttfTitle", &ttfTitle},       {"ttfDes", &ttfDes},           {"ttfPro", &ttfPro},
            {"nodeReward1", &nodeReward1}, {"nodeReward2", &nodeReward2}, {"nodeReward3", &nodeReward3},
            {"btnReward", &btnReward},     {"btnMain", &btnMain},         {"btnNormal", &btnNormal},
            {"btnMer", &btnMer},           {"svMission", &svMission},     {"btnDayly", &btnDayly},
            {"nodeTip", &nodeTip},         {"btnFinal", &btnFinal},       {"ttfDaylyCount", &ttfDaylyCount}};
}

std::vector<std::pair<const char*, BuildingPanel::Selector>> MissionLayer::selectors() {
    return {{"onClose", [this] { onClose(); }},           {"onMainMission", [this] { onMainMission(); }},
            {"onNorMission", [this] { onNorMission(); }}, {"onMerMission", [this] { onMerMission(); }},
            {"onReward", [this] { onReward(); }},         {"onDayly", [this] { onDayly(); }},
            {"onConfirm", [this] { onConfirm(); }},       {"onCancel", [this] { onCancel(); }},
            {"onDaylyFinal", [this] { onDaylyFinal(); }}};
}

void MissionLayer::setUp() {
    placeAbove();
    // The button's layout height is noted before any tab moves it, as setRewardY works from this
    // value. setTaskState then has to precede loadScrollView, which sorts and marks rows by state
    // 2.
    if (btnReward) m_rewardY = btnReward->getPositionY();
    MissionInfo::getInstance()->setTaskState();
    loadScrollView();
    switchPanel(kPanelMissionMain);
}

// ---- the list

engine::ScrollView* MissionLayer::list() const { return dynamic_cast<engine::ScrollView*>(svMission); }

// Row distances are halved in retina mode; every list position below is a multiple of this step.
float MissionLayer::rowStep() const { return PlatformServices::resourceRetina() ? kRowHeight / 2 : kRowHeight; }

// Rows come in the order of the container's children, which taskDoneInfo relies on to tell which
// rows stand above another.
std::vector<engine::Node*> MissionLayer::rows() const {
    std::vector<engine::Node*> out;
    if (engine::ScrollView* sv = list(); sv && sv->getContainer())
        for (engine::Node* n : sv->getContainer()->getChildren()) out.push_back(n);
    return out;
}

engine::Node* MissionLayer::rowOf(int id) const {
    engine::ScrollView* sv = list();
    // Rows are found by the tag makeRow gave them. Ids go through tagOf here as well, and
    // onTouchEnded turns the bonus tag back into its id.
    return sv && sv->getContainer() ? sv->getContainer()->getChildByTag(tagOf(id)) : nullptr;
}

// Both faces of the row get the name, because selecting a row only swaps which face is visible. A
// row starts unselected, and the result is null when its layout cannot be read.
engine::Node* MissionLayer::makeRow(int id, const std::string& name, bool done) {
    engine::Node* row = engine::LayoutReader::read(kRowFile, this);
    if (!row) return nullptr;
    row->setTag(tagOf(id));
    show(row->childAt(kRowSelected), false);
    show(row->childAt(kRowNormal), true);
    setTitle(row->childAt(kRowSelected), name);
    setTitle(row->childAt(kRowNormal), name);
    show(row->childAt(kRowDone), done);
    return row;
}

engine::Node* MissionLayer::newContainer(size_t n, float& height) {
    engine::ScrollView* sv = list();
    const engine::Size view = sv ? sv->getViewSize() : engine::Size();
    // Returns the height through the reference, as callers place rows from the top edge down. It
    // is never less than the view: three rows of 100 in a view of 400 give 400, not 300.
    height = std::max(rowStep() * static_cast<float>(n), view.height);
    engine::Node* container = engine::Node::create();
    container->setAnchorPoint(engine::Point(0, 0));
    container->setContentSize(engine::Size(view.width, height));
    return container;
}

void MissionLayer::setContainer(engine::Node* container, float height) {
    engine::ScrollView* sv = list();
    if (!sv) return;
    // Aligns the top of the content with the top of the view: a view of 400 and a height of 1000
    // give y -600. The position is set again after the hand-over so that it holds whatever
    // setContainer does to it.
    container->setPosition(0, sv->getViewSize().height - height);
    sv->setContainer(container);
    container->setPosition(0, sv->getViewSize().height - height);
    sv->updateInset();
}

void MissionLayer::clearRows() {
    if (engine::ScrollView* sv = list(); sv && sv->getContainer()) sv->getContainer()->removeAllChildren();
}

void MissionLayer::loadScrollView() {
    // Reply methods call this on any tab, so it leaves the list alone unless the main tab is open.
    if (m_tab != kPanelMissionMain || !list()) return;
    MissionInfo* model = MissionInfo::getInstance();
    ConfigMission* config = ConfigMission::getInstance();
    // The map does the sorting. An unfinished task that the table lacks gets no key and therefore
    // no row.
    std::map<int, int> keys;  // sort key -> task id
    for (const auto& [id, task] : model->mainTasks) {
        const MissionItem* row = config ? config->getItem(id) : nullptr;
        if (task.state == 2)
            keys.emplace(id + kDoneKey, id);
        else if (row)
            keys.emplace(row->type == 1 ? id + kCampaignKey : id, id);
    }
    const size_t n = model->mainTasks.size();
    float height = 0;
    engine::Node* container = newContainer(n, height);
    const float step = rowStep();
    size_t k = 0;
    int last = -1;
    bool any = false;
    for (const auto& entry : keys) {
        const int id = entry.second;
        const MissionItem* item = config ? config->getItem(id) : nullptr;
        if (item) {
            if (engine::Node* row = makeRow(id, item->name, model->mainTasks[id].state == 2)) {
                // Ascending keys fill the list from the bottom up, so the highest key ends on top.
                // With four rows of 100 in a height of 400, k = 0 stands at y 0 and k = 3 at 300.
                row->setPosition(0, height - step * static_cast<float>(n - k));
                container->addChild(row, 1);
                last = id;
                any = true;
            }
        }
        // A row that could not be built still uses up its slot, so the others keep their places.
        ++k;
    }
    setContainer(container, height);
    // last is the row with the highest key, the one on top, so a finished task is selected first
    // when there is one. Without rows the detail area is left as it is.
    if (any) {
        m_selectedMain = last;
        upDateInfo(last);
    }
    engine::Director::getInstance()->purgeCachedData();
    hideLoading(0);
}

// ---- the detail of one task

void MissionLayer::upDateInfo(int id) {
    // Fills the detail area for one task of the current tab and moves the highlight to its row. An
    // id the model does not hold changes nothing; one that only the table lacks is shown with
    // empty texts.
    MissionInfo* model = MissionInfo::getInstance();
    int progress = 0;
    int target = 0;
    int state = 0;
    int type = 0;
    std::string name;
    std::string des;
    if (m_tab == kPanelMissionMain) {
        const S_TaskInfo* task = model->mainTask(id);
        if (!task) return;
        progress = task->progress;
        state = task->state;
        ConfigMission* config = ConfigMission::getInstance();
        if (const MissionItem* row = config ? config->getItem(id) : nullptr) {
            target = row->number;
            type = row->type;
            name = row->name;
            des = row->des;
        }
    } else if (m_tab == kPanelMissionDayly) {
        const S_DaylyMission* daily = model->dailyTask(id);
        if (!daily) return;
        progress = daily->progress;
        target = daily->target;
        ConfigDaylyMission* config = ConfigDaylyMission::getInstance();
        if (const DaylyItem* row = config ? config->getItem(id) : nullptr) {
            type = row->type;
            name = row->name;
            des = row->des;
        }
        // The bonus entry has a single button of its own, which replaces both the action button
        // and the daily one.
        const bool bonus = id == kBonusId;
        show(btnReward, !bonus);
        show(btnDayly, !bonus);
        show(btnFinal, bonus);
    }
    setRewardIcons(id);

    int percent = 0;
    // On the main tab states 1 and 2 outweigh the numbers: state 1 is 0 percent whatever the
    // progress, state 2 is 100. Otherwise the share counts, cut to a whole number, so 3 of 8 gives
    // 37. A target of 0 avoids the division and is full with any progress above 0.
    if (m_tab == kPanelMissionMain && state == 1) {
        percent = 0;
    } else if (m_tab == kPanelMissionMain && state == 2) {
        percent = 100;
    } else if (target == 0) {
        percent = progress > 0 ? 100 : 0;
    } else {
        const float share = static_cast<float>(progress) / static_cast<float>(target) * 100.f;
        percent = share >= 100.f ? 100 : (share <= 0.f ? 0 : static_cast<int>(share));
    }

    if (percent >= 100) {
        setEnabled(btnReward, true);
        setTitle(btnReward, kClaimTitle);
    } else {
        // An unfinished task offers the way to its place instead of a claim. These types have to
        // match the cases in navigate, or the button would promise a trip that does not happen.
        // Other types show the claim title on a disabled button.
        const char* go = nullptr;
        if (type == 1) go = "前往关卡";
        if (type == 2 || type == 3) go = "前往征收";
        if (type == 9) go = "前往升级";
        if (go) {
            setEnabled(btnReward, true);
            setTitle(btnReward, go);
        } else {
            setEnabled(btnReward, false);
            if (auto* b = dynamic_cast<engine::Button*>(btnReward))
                b->setTitleForState(PlatformServices::localizedString(kClaimTitle), engine::kControlStateDisabled);
        }
    }

    // Progress is cut at the target, so 12 of 10 reads "10/10"; the bonus entry has no count.
    setText(ttfPro, id == kBonusId ? std::string("-") : panelText("%d/%d", std::min(progress, target), target));
    setText(ttfTitle, name);
    setText(ttfDes, des);

    int* selected = m_tab == kPanelMissionMain ? &m_selectedMain : (m_tab == kPanelMissionDayly ? &m_selectedDayly : nullptr);
    if (!selected) return;
    // The old row is reset before the new one is highlighted, so choosing the same id twice still
    // ends with the row highlighted. After a reload the old id may have no row, which is why both
    // lookups are checked.
    if (engine::Node* old = rowOf(*selected)) {
        show(old->childAt(kRowSelected), false);
        show(old->childAt(kRowNormal), true);
    }
    *selected = id;
    if (engine::Node* now = rowOf(id)) {
        show(now->childAt(kRowSelected), true);
        show(now->childAt(kRowNormal), false);
    }
}

void MissionLayer::hideRewards() {
    for (engine::Node* slot : {nodeReward1, nodeReward2, nodeReward3}) show(slot, false);
}

void MissionLayer::setRewardIcons(int id) {
    // Slots are hidden first, so an early return below leaves no icons of the previous task
    // behind.
    hideRewards();
    std::map<int32_t, int32_t> rewards;  // reward type -> amount
    if (m_tab == kPanelMissionMain) {
        ConfigTaskReward* config = ConfigTaskReward::getInstance();
        const TaskRewardItem* item = config ? config->getItem(id) : nullptr;
        if (!item) {
            engine::messageBox("TaskRewardItem XML Error!", "Information:");
            return;
        }
        rewards = item->rewards;
    } else if (m_tab == kPanelMissionDayly) {
        ConfigDaylyReward* config = ConfigDaylyReward::getInstance();
        if (!config) return;
        // Daily rewards depend on the player's level as well as the task. For a type that occurs
        // twice, the later amount replaces the earlier one.
        for (const DaylyRewardInfo& r : config->getDayRewardGroup(Player::getInstance()->level, id)) rewards[r.type] = r.number;
    } else {
        return;
    }
    size_t index = 0;
    // The map runs in ascending type order, so type 3 takes a slot before type 4.
    for (const auto& [type, amount] : rewards) {
        engine::Node* slot = index == 0 ? nodeReward1 : (index == 1 ? nodeReward2 : nodeReward3);
        ++index;
        if (!slot) continue;
        slot->setVisible(true);
        engine::Node* label = slot->childAt(kSlotAmount);
        setText(label, panelText("%i", amount));
        if (auto* effects = dynamic_cast<LabelEffects*>(label)) effects->setBorder(true);
        engine::Node* icon = slot->childAt(kSlotIcon);
        // A type with a fixed frame comes from the shared icon sheet. Any other number is looked
        // up as an item id, and an unknown item leaves the slot's icon unchanged.
        if (const char* frame = rewardFrame(type)) {
            setFrame(icon, frame, kIconSheet);
        } else {
            const S_ItemInfo info = ConfigAll::getItemInfo(type);
            if (info.valid) setFrame(icon, info.icon, info.plist);
        }
    }
}

// ---- tabs

engine::Node* MissionLayer::tabButton(int tab) const {
    switch (tab) {
        case kPanelMissionMain: return btnMain;
        case kPanelMissionDayly: return btnNormal;
        case kPanelMissionMer: return btnMer;
        default: return nullptr;
    }
}

void MissionLayer::switchPanel(int tab) {
    // The tab being left is enabled before the new one is disabled, so calling this with the
    // current tab, as setUp may, still ends with that button disabled. Only buttons, the daily
    // counter and m_tab change here; the caller loads the content.
    setEnabled(tabButton(m_tab), true);
    if (m_tab == kPanelMissionDayly) show(ttfDaylyCount, false);
    setEnabled(tabButton(tab), false);
    if (tab == kPanelMissionDayly) show(ttfDaylyCount, true);
    m_tab = tab;
}

// The action button stands kRewardShift lower on the daily tab than on the main tab.
void MissionLayer::setRewardY(bool dailyTab) {
    // Both heights are worked out from the stored layout position, so repeated switching does not
    // add up shifts.
    if (btnReward) btnReward->setPositionY(dailyTab ? m_rewardY - kRewardShift : m_rewardY);
}

void MissionLayer::onMainMission() {
    if (m_tab == kPanelMissionMain) return;
    // This has to come before loadScrollView, which does nothing while m_tab is another tab.
    switchPanel(kPanelMissionMain);
    show(btnReward, true);
    show(btnDayly, false);
    show(btnFinal, false);
    setRewardY(false);
    loadScrollView();
}

void MissionLayer::onNorMission() {
    if (m_tab == kPanelMissionDayly) return;
    switchPanel(kPanelMissionDayly);
    clearRows();
    // All three buttons stay hidden until setDaylyTaskList and upDateInfo know which of them fit
    // the selected task.
    show(btnReward, false);
    show(btnDayly, false);
    show(btnFinal, false);
    setRewardY(true);
    // The daily list is requested on the first visit only; later visits draw from what MissionInfo
    // holds. The flag is set when the request is sent, not when the reply comes.
    if (m_daylyFetched) {
        setDaylyTaskList();
        return;
    }
    m_daylyFetched = true;
    displayLoading(kLoadingSeconds, true, engine::Point(0, 0));
    MissionRequests::get()->sendDaylyMission();
}

void MissionLayer::onMerMission() {
    if (m_tab == kPanelMissionMer) return;
    switchPanel(kPanelMissionMer);
    FloatingTip::flyTip(this, "暂未开通，敬请期待!", kBlue, 18.f);
    // This tab has no list of its own, so the previous tab's rows go and leave nothing to tap.
    clearRows();
    setText(ttfDes, "-");
    setText(ttfPro, "-");
    setText(ttfTitle, "-");
    show(btnReward, false);
    // The daily buttons would claim a daily task from a tab that shows none.
    show(btnDayly, false);
    show(btnFinal, false);
}

// ---- the daily tab

void MissionLayer::setDaylyTaskList() {
    MissionInfo* model = MissionInfo::getInstance();
    // The cap is written back to the model and not just to the label: 13 completions become 10 for
    // later readers as well.
    model->dailyCount = std::min(model->dailyCount, 10);
    setText(ttfDaylyCount, panelText("任务完成次数: %d/10", model->dailyCount));
    // A daily list that arrives after the player left the tab is kept for the next visit.
    if (m_tab != kPanelMissionDayly || !list()) return;
    if (model->dailyTasks.empty()) {
        // The old container is only hidden. The next filled list brings a new container, so
        // nothing has to make this one visible again.
        if (engine::Node* container = list()->getContainer()) container->setVisible(false);
        setText(ttfPro, "-");
        setText(ttfTitle, "-");
        setText(ttfDes, "每日任务已做完，明天将继续刷新！");
        hideRewards();
        show(btnReward, false);
        return;
    }
    show(btnReward, true);
    show(btnDayly, true);
    ConfigDaylyMission* config = ConfigDaylyMission::getInstance();
    float height = 0;
    engine::Node* container = newContainer(model->dailyTasks.size(), height);
    const float step = rowStep();
    size_t k = 0;
    for (const auto& [id, daily] : model->dailyTasks) {
        const DaylyItem* item = config ? config->getItem(id) : nullptr;
        if (engine::Node* row = makeRow(id, item ? item->name : std::string(), daily.progress >= daily.target)) {
            // Unlike the main list, this one fills from the top down: with a step of 100 and a
            // height of 400, the first row stands at y 300 and the second at 200.
            row->setPosition(0, height - step * static_cast<float>(k + 1));
            container->addChild(row, 1);
        }
        ++k;
        // A selection of 0 means that none has been made, so the first id is taken; an earlier
        // choice is kept. The bonus entry overrides both and ends the list, so no rows are built
        // after it.
        if (m_selectedDayly == 0) m_selectedDayly = id;
        if (id == kBonusId) {
            m_selectedDayly = kBonusId;
            break;
        }
    }
    setContainer(container, height);
    upDateInfo(m_selectedDayly);
}

void MissionLayer::onDayly() {
    if (!nodeTip) return;
    if (!nodeTip->isVisible()) nodeTip->setVisible(true);
    // The tip is a node of this panel, so its touches are switched on after the panel's are
    // switched off. This leaves just the confirm and cancel choice open until onConfirm or
    // onCancel restores the panel.
    switchTouches(this, false);
    switchTouches(nodeTip, true);
}

void MissionLayer::onCancel() {
    show(nodeTip, false);
    switchTouches(this, true);
}

void MissionLayer::onConfirm() {
    // Mode 1 matches the 1 sent with the request; the other claims use 0 for both. Progress is not
    // checked here, unlike in onReward. If the task has left the model, the tip closes without a
    // request.
    m_claimMode = 1;
    if (MissionInfo::getInstance()->dailyTask(m_selectedDayly))
        MissionRequests::get()->sendDaylyFinished(m_selectedDayly, 1);
    show(nodeTip, false);
    switchTouches(this, true);
}

void MissionLayer::onDaylyFinal() {
    if (m_selectedDayly == kBonusId) {
        m_claimMode = 0;
        MissionRequests::get()->sendDaylyFinished(kBonusId, 0);
    }
    // Hidden whether or not a request went out, so a second tap cannot repeat the claim before
    // upDateInfo shows the button again.
    show(btnFinal, false);
}

// ---- the action button

void MissionLayer::onReward() {
    // One button serves two purposes: it claims a finished task and otherwise travels to its
    // place. A daily task counts as finished by its numbers, a main task by state 2 alone.
    MissionInfo* model = MissionInfo::getInstance();
    if (m_tab == kPanelMissionDayly) {
        const S_DaylyMission* daily = model->dailyTask(m_selectedDayly);
        if (!daily) return;
        if (daily->progress >= daily->target) {
            m_claimMode = 0;
            MissionRequests::get()->sendDaylyFinished(daily->id, 0);
            return;
        }
        ConfigDaylyMission* config = ConfigDaylyMission::getInstance();
        if (const DaylyItem* row = config ? config->getItem(m_selectedDayly) : nullptr)
            navigate(row->type, row->campId, row->mark);
        return;
    }
    if (m_tab != kPanelMissionMain) return;
    const S_TaskInfo* task = model->mainTask(m_selectedMain);
    if (!task) return;
    if (task->state == 2) {
        displayLoading(kLoadingSeconds, true, engine::Point(-300, -300));
        MissionRequests::get()->sendGetTaskReward(task->id);
        return;
    }
    // Reached only by an unfinished task. Without a table row there is no destination, and the
    // panel stays open.
    ConfigMission* config = ConfigMission::getInstance();
    if (const MissionItem* row = config ? config->getItem(m_selectedMain) : nullptr)
        navigate(row->type, row->campId, row->mark);
}

void MissionLayer::navigate(int type, int campId, int mark) {
    switch (type) {
        case 1: toCampaignStage(campId, mark); break;
        case 2:
        case 3: toLevy(); break;
        case 9: toBuilding(mark); break;
        default: break;
    }
}

void MissionLayer::removeNow() {
    // Touch goes back to the host first, while the panel is still attached; after the removal the
    // panel may no longer exist.
    switchTouches(host(), true);
    removeFromParent();
}

void MissionLayer::toCampaignStage(int campId, int mark) {
    // Takes one of three ways: an open stage list is only pointed at the level, a running campaign
    // scene opens the stored stage, and from elsewhere the campaign scene is entered.
    Campaign* campaign = Campaign::getInstance();
    if (Player::getInstance()->gameState == kGameStateCampaign) {
        engine::Node* screen = response::runningLayer();
        auto* stages = dynamic_cast<LevelChoose*>(screen ? screen->getChildByTag(kTagLevelChoose) : nullptr);
        // A stage list that is hidden or moved away from the origin does not count as open, and
        // the stage is then opened through the scene.
        if (stages && stages->isVisible() && stages->getPosition() == engine::Point(0, 0)) {
            stages->highlightLevel(mark);
            removeNow();
            return;
        }
        // After the panel is closed, only locals and arguments are used, as the panel may already
        // be gone.
        closePanel();
        campaign->storeCampLevel(campId, mark, false, false);
        if (auto* scene = response::running<CampaignScene>()) scene->checkOpenCampaingn(0);
        return;
    }
    // The stage is stored before the scene changes or the list is requested, because the campaign
    // scene picks it up from there.
    campaign->storeCampLevel(campId, mark, false, false);
    if (campaign->campaigns.empty()) {
        // The campaign scene opens with the list's reply and reopens the stored stage.
        CampaignRequests::get()->sendCampAll();
        return;
    }
    if (atHome())
        if (auto* home = response::running<HometownScene>()) home->removeTouchTarget();
    response::replaceScene(CampaignScene::scene());
}

void MissionLayer::toLevy() {
    Player* p = Player::getInstance();
    if (atHome()) {
        // The map is checked before the flag is set or the panel closed, so a failed lookup leaves
        // everything as it was.
        HometownLayer* map = homeMap();
        if (!map) return;
        p->levyTabFlag = 1;
        closePanel();
        map->onCity();
        return;
    }
    // From outside the home scene the wish is left in Player, which outlives the scene change, and
    // the new home scene acts on it.
    p->levyTabFlag = 1;
    p->jumpTarget = kJumpCityHall;
    engine::AudioPlayer::getInstance()->stopBackgroundMusic();
    PlatformServices::ignorInteractionEvents(true, 0, false);
    response::replaceScene(HometownScene::scene());
}

void MissionLayer::toBuilding(int mark) {
    // Buildings 1 to 15 are accepted; for 0 or 16 nothing happens and the panel stays open.
    if (mark < kFirstBuilding || mark > kLastBuilding) return;
    Player* p = Player::getInstance();
    if (atHome()) {
        HometownLayer* map = homeMap();
        auto* home = response::running<HometownScene>();
        // Both lookups must succeed before the panel closes. The building number is then set ahead
        // of goToBuilding, which receives just a 0 and has to find the target in Player.
        if (!map || !home) return;
        closePanel();
        // The home scene's own building table: the same one it performs after a scene change.
        p->jumpBuildingType = mark;
        home->goToBuilding(0);
        return;
    }
    p->jumpBuildingType = mark;
    response::replaceScene(HometownScene::scene());
}

// ---- replies

void MissionLayer::taskDoneInfo(int taskId) {
    // Raises the stored progress to the table's target, then marks the row and moves it to the
    // top. Only the progress is changed here; the task's state is left as it is. On another tab
    // the model is still updated, but nothing is drawn.
    MissionInfo* model = MissionInfo::getInstance();
    ConfigMission* config = ConfigMission::getInstance();
    S_TaskInfo* task = model->mainTask(taskId);
    const MissionItem* item = config ? config->getItem(taskId) : nullptr;
    if (task && item) task->progress = item->number;
    // The rows on screen are the main tasks' only on the main tab.
    if (m_tab != kPanelMissionMain) return;
    engine::Node* row = rowOf(taskId);
    if (row) show(row->childAt(kRowDone), true);
    const std::vector<engine::Node*> shown = rows();
    size_t passed = 0;
    size_t found = shown.size();
    // Rows were added from the bottom up, so those after this one in the vector stand above it.
    // Searching from the end counts them in passed.
    for (size_t i = shown.size(); i-- > 0;) {
        if (row && shown[i] == row) {
            found = i;
            break;
        }
        ++passed;
    }
    // Without a row for the task there is nothing to move, and only the detail area is refreshed.
    if (found == shown.size()) {
        upDateInfo(taskId);
        return;
    }
    // With five rows and the finished one at index 1, passed is 3: it rises three steps to the
    // top, and rows 2 to 4 each drop one step to close the gap. A row that is already on top stays
    // where it is.
    if (passed > 0) {
        const float step = rowStep();
        row->setPositionY(row->getPositionY() + step * static_cast<float>(passed));
        for (size_t i = found + 1; i < shown.size(); ++i) shown[i]->setPositionY(shown[i]->getPositionY() - step);
    }
    upDateInfo(taskId);
}

void MissionLayer::updateGetReward(int) {
    // The list is rebuilt from MissionInfo, so the claimed task must have left the model by now.
    // The id passed in is not used.
    loadScrollView();
    FloatingTip::flyTip(this, "领取成功!", kGreen, 20.f);
}

void MissionLayer::acceptedTask(const std::vector<int>&) { loadScrollView(); }

void MissionLayer::toHideLoading() { hideLoading(0); }

void MissionLayer::updateDaylyTask() {
    // The claimed task may be missing from the next list, so the selection is cleared and
    // setDaylyTaskList picks a new one. The rows on screen stay until that reply arrives.
    m_selectedDayly = 0;
    FloatingTip::flyTip(this, "领取奖励成功！", kGreen, 20.f);
    displayLoading(kLoadingSeconds, true, engine::Point(-300, -300));
    MissionRequests::get()->sendDaylyMission();
}

void MissionLayer::onClose() { closePanel(); }

// ---- touches

void MissionLayer::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedHandler(this, kTouchPriority, false);
}

bool MissionLayer::onTouchBegan(engine::Touch*) { return NodeHelpers::isVisible(this, true) && isAcceptTouch(); }

void MissionLayer::onTouchEnded(engine::Touch* touch) {
    if (!TapRule::isTouchUpEnable(touch)) return;
    // Rows scrolled out of sight still have positions, so a tap has to fall inside the list area
    // before any row is tested.
    if (!svMission || !NodeHelpers::isTouchInside(svMission, touch, false)) return;
    const int selected = m_tab == kPanelMissionMain ? m_selectedMain : m_selectedDayly;
    for (engine::Node* row : rows()) {
        const int id = row->getTag() == kBonusTag ? kBonusId : row->getTag();
        // A tap on the row already selected is ignored, which saves refilling the same details.
        if (id != selected && NodeHelpers::isTouchInside(row, touch, false)) upDateInfo(id);
    }
}
