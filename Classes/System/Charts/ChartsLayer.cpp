/*
 * Shows four ranking boards in one scroll view, a page at a time. switchPanel picks the board,
 * empties the list and requests page 0; the matching show method or setStrengthItem then builds
 * the rows, records the page and takes the loading indicator away. Dragging the list past either
 * end requests the neighbouring page, and a tap on a warrior row opens that player's hero. The
 * current board, page and row count link these steps, and the board number also serves as the tag
 * of its tab button. One reward button is shared by the boards, so its caption and state are set
 * again from the answers.
 */
#include "System/Charts/ChartsLayer.h"

#include <algorithm>

#include "Common/CommonDefine.h"
#include "Config/CampaignTables.h"
#include "Config/HeroTables.h"
#include "Config/LeagueTables.h"
#include "Network/AppServerArena.h"
#include "Network/AppServerHud.h"
#include "Platform/FloatingTip.h"
#include "Platform/LabelEffects.h"
#include "Platform/NodeHelpers.h"
#include "Platform/PlatformServices.h"
#include "Platform/SpriteFrameHelpers.h"
#include "Platform/TapRule.h"
#include "Platform/TouchSwitch.h"
#include "System/Charts/PlayerWarriorInfoLayer.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/ScrollView.h"

namespace {

constexpr float kLoadingSeconds = 10.f;
constexpr engine::Color3B kRed{255, 0, 0};
constexpr engine::Color3B kGreen{0, 255, 0};
constexpr int kTouchPriority = -2147483646;

engine::Node* nth(engine::Node* node, size_t i) { return node && i < node->childrenCount() ? node->childAt(i) : nullptr; }
engine::Node* tagged(engine::Node* node, int tag) { return node ? node->getChildByTag(tag) : nullptr; }
void show(engine::Node* node, bool visible) {
    if (node) node->setVisible(visible);
}
void picture(engine::Node* sprite, const std::string& name, const std::string& sheet, bool ownSize) {
    if (auto* s = dynamic_cast<SpriteFrameHelpers*>(sprite)) s->setDisplayFrame(name.c_str(), sheet.c_str(), ownSize);
}
// A hero id missing from the table leaves the icon as the layout drew it.
void heroIcon(engine::Node* sprite, int32_t heroId) {
    ConfigHeros* heroes = ConfigHeros::getInstance();
    if (const HerosItem* h = heroes ? heroes->getItem(heroId) : nullptr) picture(sprite, h->head_small, h->plist, false);
}
engine::Color3B heroColour(int32_t heroId) {
    ConfigHeros* heroes = ConfigHeros::getInstance();
    return heroes ? heroes->getHeroColor(heroId) : engine::Color3B{255, 255, 255};
}
void outline(engine::Node* label) {
    if (auto* l = dynamic_cast<LabelEffects*>(label)) l->setBorder(true);
}
// An empty key leaves the title of that state untouched, so a caller can change one caption and
// keep the other.
void titles(engine::Node* button, const std::string& normal, const std::string& disabled) {
    auto* b = dynamic_cast<engine::Button*>(button);
    if (!b) return;
    if (!normal.empty()) b->setTitleForState(PlatformServices::localizedString(normal), engine::kControlStateNormal);
    if (!disabled.empty()) b->setTitleForState(PlatformServices::localizedString(disabled), engine::kControlStateDisabled);
}

// The medal of places 1 to 3 (children 0 to 2 by position) or the place number (child 3).
template <class Pick>
void placeMark(engine::Node* content, int place, Pick pick) {
    // Place 2 shows the second medal and hides the number; place 7 hides the medals and writes
    // "7". A place below 1 shows neither.
    for (int m = 1; m <= 3; ++m) show(pick(content, m), place == m);
    engine::Node* number = pick(content, 4);
    show(number, place > 3);
    if (place > 3)
        if (auto* l = dynamic_cast<engine::TextLabel*>(number)) l->setString(std::to_string(place));
}
// Converts the 1-based mark number into a child index, so mark 4, the place number, is child 3.
// byTag uses the same number directly as a tag.
engine::Node* byPosition(engine::Node* content, int which) { return nth(content, static_cast<size_t>(which - 1)); }
engine::Node* byTag(engine::Node* content, int which) { return tagged(content, which); }

}  // namespace

ChartsLayer* ChartsLayer::create() { return engine::createAutoreleased<ChartsLayer>(); }

ChartsLayer* ChartsLayer::layer() { return readPanel<ChartsLayer>("ChartsLayer", "Charts.ccbi"); }

// onClose removes the handler too; this covers a panel that is torn down without it, which would
// leave the dispatcher holding a dead pointer.
ChartsLayer::~ChartsLayer() { engine::Director::getInstance()->getTouchDispatcher()->removeHandler(this); }

std::vector<BuildingPanel::Member> ChartsLayer::members() {
    return {{"ttfDes", &ttfDes},
            {"ttfMyPlace", &ttfMyPlace},
            {"ttfLastWeekPlace", &ttfLastWeekPlace},
            {"nodeWarriorTitle", &nodeWarriorTitle},
            {"nodeBattleTitle", &nodeBattleTitle},
            {"nodeStrength", &nodeStrength},
            {"nodeLeagueWar", &nodeLeagueWar},
            {"svList", &svList},
            {"btnReward", &btnReward}};
}

std::vector<std::pair<const char*, BuildingPanel::Selector>> ChartsLayer::selectors() {
    return {{"onWarriorRanking", [this] { switchPanel(kChartsWarrior); }},
            {"onBattleRanking", [this] { switchPanel(kChartsBattle); }},
            {"onStrength", [this] { switchPanel(kChartsStrength); }},
            {"onLeagueWarRank", [this] { switchPanel(kChartsLeagueWar); }},
            {"onGetReward", [this] { onGetReward(); }},
            {"onClose", [this] { onClose(); }}};
}

void ChartsLayer::setUp() {
    // No board is chosen yet, so every title starts hidden and switchPanel shows the one it needs.
    for (int board = kChartsWarrior; board <= kChartsLeagueWar; ++board) show(titleOf(board), false);
    setTouchEnabled(true);
}

engine::Node* ChartsLayer::titleOf(int board) {
    switch (board) {
        case kChartsWarrior: return nodeWarriorTitle;
        case kChartsBattle: return nodeBattleTitle;
        case kChartsStrength: return nodeStrength;
        case kChartsLeagueWar: return nodeLeagueWar;
        default: return nullptr;
    }
}

void ChartsLayer::switchPanel(int board) {
    // Pressing the current tab again, or an id outside the four boards, must not clear the rows or
    // send a request.
    if (board == currentBoard || board < kChartsWarrior || board > kChartsLeagueWar) return;
    page = 0;
    // With no rows counted, onTouchMoved does not arm a page pull until the new board's answer has
    // arrived.
    lastRows = 0;
    if (auto* sv = dynamic_cast<engine::ScrollView*>(svList))
        if (engine::Node* c = sv->getContainer()) c->removeAllChildren();
    displayLoading(kLoadingSeconds, true, engine::Point());
    // The reward belongs to the board being left, so it cannot be claimed until an answer for the
    // new board enables the button.
    setEnabled(btnReward, false);
    // Zero means that no board has been shown yet, so there is no tab to release. Otherwise the
    // old tab becomes pressable again, while the new one is disabled to mark it as current.
    if (currentBoard) {
        setEnabled(getChildByTag(currentBoard), true);
        show(titleOf(currentBoard), false);
    }
    currentBoard = board;
    setEnabled(getChildByTag(board), false);
    show(titleOf(board), true);
    ConfigCharts* charts = ConfigCharts::getInstance();
    setText(ttfDes, charts ? charts->getChartDes(board) : std::string());
    requestPage();
}

void ChartsLayer::requestPage() {
    // The league-war board has its own request without a board id; the other three share one that
    // takes it. Both use the zero-based page.
    if (currentBoard == kChartsLeagueWar) HudRequests::get()->sendLeagueWarWinCountRank(page, kPageSize);
    else ArenaRequests::get()->sendRankingInfo(currentBoard, page, kPageSize);
}

void ChartsLayer::setMyPlace(int place) { setText(ttfMyPlace, place < 1 ? "未上榜" : std::to_string(place)); }

// Gives an empty container sized for n rows. Page 0 gets a fresh one, while later pages empty and
// reuse the one in the view. The result is null without a scroll view, and addRow and
// placeContainer accept that.
engine::Node* ChartsLayer::pageContainer(int n, int newPage, bool atLeastView) {
    auto* sv = dynamic_cast<engine::ScrollView*>(svList);
    if (!sv) return nullptr;
    const float step = PlatformServices::resourceRetina() ? kRowHeight / 2 : kRowHeight;
    float height = step * static_cast<float>(n);
    // Keeps a short list from resting above the bottom of the view: rows 200 high in a view of 500
    // get a height of 500, so the container sits at y = 0 with its rows at the top.
    if (atLeastView) height = std::max(height, sv->getViewSize().height);
    engine::Node* container = newPage == 0 ? nullptr : sv->getContainer();
    if (container) {
        container->removeAllChildren();
    } else {
        container = engine::Node::create();
        sv->setContainer(container);
    }
    container->setContentSize(engine::Size(sv->getViewSize().width, height));
    return container;
}

void ChartsLayer::placeContainer(engine::Node* container, bool stop) {
    auto* sv = dynamic_cast<engine::ScrollView*>(svList);
    if (!sv || !container) return;
    sv->setContainer(container);
    // Puts the first row at the top of the view: content 800 high in a view of 500 goes to y =
    // -300. canPullDown measures from this same resting position.
    container->setPosition(0, sv->getViewSize().height - container->getContentSize().height);
    sv->updateInset();
    // On a reused container the scroll view's offset is set to the same position without
    // animation, so the new page starts at its top.
    if (stop) sv->setContentOffset(container->getPosition(), false);
}

// One row layout serves the four boards. Its first two children are shown for odd and even places
// in turn, and of the contents tagged 1 to 4 just the one for this board stays visible.
engine::Node* ChartsLayer::newRow(int place, int contentTag) {
    engine::Node* row = engine::LayoutReader::read("option-charts.ccbi");
    if (!row) return nullptr;
    show(nth(row, 0), place % 2 == 1);
    show(nth(row, 1), place % 2 == 0);
    for (int tag = 1; tag <= 4; ++tag) show(tagged(row, tag), tag == contentTag);
    return row;
}

// Rows from the top in ascending place, one step apart (a row without a container is dropped).
void ChartsLayer::addRow(engine::Node* container, int index, engine::Node* row) {
    if (!container) return;
    const float step = PlatformServices::resourceRetina() ? kRowHeight / 2 : kRowHeight;
    // The y axis points up, so positions count down from the container's height: at height 300 and
    // step 100, index 0 goes to y = 200 and index 2 to y = 0.
    row->setPosition(0, container->getContentSize().height - step * static_cast<float>(index + 1));
    container->addChild(row);
}

void ChartsLayer::showWarriorChartsData(const std::map<int32_t, S_WarriorRanking>& entries, int newPage) {
    lastRows = static_cast<int>(entries.size());
    if (!entries.empty()) {
        engine::Node* container = pageContainer(lastRows, newPage, false);
        int i = 0;
        // The map is ordered by its key, the place, so the rows come out in ranking order without
        // sorting.
        for (const auto& [place, e] : entries) {
            engine::Node* row = newRow(place, 1);
            // The index is not advanced for a row that failed to load, so the next one closes the
            // gap.
            if (!row) continue;
            engine::Node* content = tagged(row, 1);
            placeMark(content, place, byPosition);
            heroIcon(nth(content, 4), e.heroId);
            engine::Node* heroName = nth(content, 5);
            setText(heroName, e.heroName);
            if (heroName) heroName->setColor(heroColour(e.heroId));
            outline(heroName);
            setNumber(nth(content, 6), e.figure1);
            setNumber(nth(content, 7), e.figure2);
            setText(nth(content, 8), e.playerName);
            // Replaces the tag that the content was found by, so from here on it can be reached
            // only by position, as openHero does. The row's own tag keeps the player id, and
            // together they identify the hero to request.
            if (content) content->setTag(e.heroId);
            row->setTag(e.playerId);
            show(nth(row, 3), false);
            addRow(container, i, row);
            ++i;
        }
        placeContainer(container, newPage != 0);
        // Recorded only when rows arrived, since canPullUp and canPullDown work out the
        // neighbouring pages from it.
        page = newPage;
    }
    // An empty page answers the request all the same: the indicator goes, page and rows stay.
    hideLoading(0);
}

void ChartsLayer::showBattleChartsData(const std::map<int32_t, S_BattleRanking>& entries, int newPage) {
    // Zero for an empty answer, which also stops onTouchMoved from arming another pull.
    lastRows = static_cast<int>(entries.size());
    if (!entries.empty()) {
        engine::Node* container = pageContainer(lastRows, newPage, false);
        ConfigCamp* camps = ConfigCamp::getInstance();
        ConfigLevels* levels = ConfigLevels::getInstance();
        int i = 0;
        for (const auto& [place, e] : entries) {
            engine::Node* row = newRow(place, 2);
            if (!row) continue;
            engine::Node* content = tagged(row, 2);
            placeMark(content, place, byPosition);
            setText(nth(content, 4), e.playerName);
            // The names come from the local tables; without a table the text is set empty, so
            // nothing from the layout remains.
            setText(nth(content, 5), camps ? camps->getCampName(e.campaignId) : std::string());
            setText(nth(content, 6), levels ? levels->getLevelName(e.stageId) : std::string());
            row->setTag(e.playerId);
            addRow(container, i, row);
            ++i;
        }
        placeContainer(container, newPage != 0);
        page = newPage;
    }
    hideLoading(0);
}

void ChartsLayer::showLeagueWarChartsdata(const std::map<int32_t, S_LeagueWinCountRanking>& entries, int newPage) {
    lastRows = static_cast<int>(entries.size());
    if (!entries.empty()) {
        // The only board that asks for a container at least as high as the view.
        engine::Node* container = pageContainer(lastRows, newPage, true);
        int i = 0;
        for (const auto& [place, e] : entries) {
            engine::Node* row = newRow(place, 4);
            if (!row) continue;
            engine::Node* content = tagged(row, 4);
            // The marks are taken by position although the cells below are taken by tag; in this
            // content the two numberings are used side by side.
            placeMark(content, place, byPosition);
            heroIcon(tagged(content, 5), e.heroId);
            engine::Node* name = tagged(content, 6);
            setText(name, e.name);
            if (name) name->setColor(heroColour(e.key));
            outline(name);
            setNumber(tagged(content, 7), e.wins);
            setNumber(tagged(content, 8), e.figure);
            setText(tagged(content, 9), e.secondText);
            if (content) content->setTag(e.key);
            row->setTag(e.key);
            addRow(container, i, row);
            ++i;
        }
        placeContainer(container, newPage != 0);
        page = newPage;
    }
    hideLoading(0);
}

void ChartsLayer::setStrengthItem(const std::map<int32_t, S_StrengthRanking>& entries, int newPage) {
    lastRows = static_cast<int>(entries.size());
    // Unlike the other boards, an empty answer is reported as an error to the player; the rows and
    // the page are left alone.
    if (entries.empty()) {
        hideLoading(0);
        if (engine::Node* s = sceneLayer()) FloatingTip::flyTip(s, "数据错误", kRed, 20.f);
        return;
    }
    // Passing page 0 whatever page arrived gives this board a new container each time, which is
    // why placeContainer need not reset the offset.
    engine::Node* container = pageContainer(lastRows, 0, false);
    int i = 0;
    for (const auto& [place, e] : entries) {
        engine::Node* row = newRow(place, 3);
        if (!row) continue;
        engine::Node* content = tagged(row, 3);
        placeMark(content, place, byTag);
        heroIcon(tagged(content, 5), e.heroId);
        setText(tagged(content, 6), e.name);
        // The two figures go into the cells in the opposite order to the warrior board: cell 7
        // takes figure2 and cell 8 figure1.
        setNumber(tagged(content, 7), e.figure2);
        setNumber(tagged(content, 8), e.figure1);
        setText(tagged(content, 9), e.secondText);
        addRow(container, i, row);
        ++i;
    }
    placeContainer(container, false);
    page = newPage;
    hideLoading(0);
}

void ChartsLayer::setLastWeekMyPlace(int, int place, int state, int, int amount) {
    setText(ttfLastWeekPlace, place < 1 ? "未上榜" : std::to_string(place));
    // The three captions differ in the kind of reward named, and the choice follows the board on
    // show when the answer arrives, not a board id from the answer.
    const char* pattern = currentBoard == kChartsStrength    ? "声望奖励:%d"
                          : currentBoard == kChartsLeagueWar ? "荣誉奖励:%d"
                                                             : "功勋奖励:%d";
    const std::string text = panelText(pattern, amount);
    // State 1 lets the reward be claimed; 2 and 0 disable the button and differ in the fallback
    // caption. With state 2 an amount of 50 still shows the reward text with 50, while 0 shows
    // that it was already claimed. Other states leave the button as it is.
    switch (state) {
        case 1:
            setEnabled(btnReward, true);
            titles(btnReward, text, "");
            break;
        case 2:
            setEnabled(btnReward, false);
            titles(btnReward, "", amount > 0 ? text : "奖励已领取");
            break;
        case 0:
            setEnabled(btnReward, false);
            titles(btnReward, "", amount > 0 ? text : "未上榜继续努力");
            break;
        default: break;
    }
}

void ChartsLayer::updateGiftState(int board, int, int amount) {
    const char* pattern = nullptr;
    switch (board) {
        case kChartsWarrior: pattern = "恭喜您获得勇者排行的榜奖励 %d功勋"; break;
        case kChartsBattle: pattern = "恭喜您获得关卡排行的榜奖励 %d功勋"; break;
        case kChartsStrength: pattern = "恭喜您获得战斗力排行的榜奖励 %d声望"; break;
        case kChartsLeagueWar: pattern = "恭喜您获得联盟战排行的榜奖励 %d荣誉"; break;
        default: break;
    }
    // A board outside the four gives no tip, but the button is still marked as claimed.
    if (pattern)
        if (engine::Node* s = sceneLayer()) FloatingTip::flyTip(s, panelText(pattern, amount), kGreen);
    rewardClaimed();
}

// Sets the same reward button from the honour amount alone: above zero it can be claimed, and zero
// or less disables it with its own caption.
void ChartsLayer::setWarReward(int honour) {
    if (honour > 0) {
        titles(btnReward, panelText("荣誉奖励:%d", honour), "");
        setEnabled(btnReward, true);
    } else {
        titles(btnReward, "", "无奖励可领取");
        setEnabled(btnReward, false);
    }
}

void ChartsLayer::rewardClaimed() {
    setEnabled(btnReward, false);
    titles(btnReward, "", "奖励已领取");
}

void ChartsLayer::onGetReward() {
    // The league-war reward has a separate request; the others are claimed by board id.
    if (currentBoard == kChartsLeagueWar) ArenaRequests::get()->sendLeaguewarWCRewardGet();
    else ArenaRequests::get()->sendGetRankingGift(currentBoard);
}

void ChartsLayer::onClose() {
    engine::Director::getInstance()->getTouchDispatcher()->removeHandler(this);
    switchTouches(host(), true);
    // Comes last, because leaving the parent may drop the final reference and destroy the panel;
    // the host is looked up and given its touches before that.
    removeFromParent();
}

void ChartsLayer::onLoadingTimeout(float elapsed) {
    // Answers hide the indicator with 0; only the time-out itself warns.
    if (elapsed <= 0) return;
    // The answer did not come, so the panel takes touches again and the player can retry or close
    // it.
    TouchSwitch::setAcceptTouch(this, true, true);
    if (engine::Node* s = sceneLayer()) FloatingTip::flyTip(s, "请检查网络，稍后再试", kRed, 20.f);
}

void ChartsLayer::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedHandler(this, kTouchPriority, false);
}

bool ChartsLayer::onTouchBegan(engine::Touch*) { return NodeHelpers::isVisible(this, true) && isAcceptTouch(); }

bool ChartsLayer::canPullUp(engine::Node* container) const {
    // True when the content has been dragged up beyond the margin and entries remain after this
    // page. With 10 rows a page and a total of 25, pages 0 and 1 pass (10 and 20 are below 25) and
    // page 2 does not (30).
    return container->getPositionY() > kPullMargin && page * kPageSize + kPageSize < total;
}

bool ChartsLayer::canPullDown(engine::Node* container) const {
    auto* sv = dynamic_cast<engine::ScrollView*>(svList);
    // The resting y is the view height less the content height, and the drag must go below it by
    // the margin: view 500, content 800 and margin 50 need y below -350. The first page has
    // nothing before it.
    return sv && container->getPositionY() < sv->getViewSize().height - (container->getContentSize().height + kPullMargin) &&
           page > 0;
}

void ChartsLayer::onTouchMoved(engine::Touch*) {
    auto* sv = dynamic_cast<engine::ScrollView*>(svList);
    engine::Node* container = sv ? sv->getContainer() : nullptr;
    if (!container || !lastRows) return;
    // Worked out anew on each move, so dragging the list back before letting go cancels the page
    // change.
    pullMark = canPullUp(container) || canPullDown(container);
}

void ChartsLayer::onTouchEnded(engine::Touch* touch) {
    auto* sv = dynamic_cast<engine::ScrollView*>(svList);
    engine::Node* container = sv ? sv->getContainer() : nullptr;
    if (pullMark && container) {
        // The direction is tested again at release, since the mark records only that a pull was
        // armed. If neither test holds any longer, the page number stays and the current page is
        // requested again.
        if (canPullUp(container)) ++page;
        else if (canPullDown(container)) --page;
        pullMark = false;
        displayLoading(kLoadingSeconds, true, engine::Point());
        requestPage();
        // A release that turns the page is never treated as a tap as well.
        return;
    }
    pullMark = false;
    // Only warrior rows open something: that board stores the player and hero ids in its tags in
    // the form openHero reads.
    if (!TapRule::isTouchUpEnable(touch) || currentBoard != kChartsWarrior || !container) return;
    // Rows scrolled out of the view still exist in the container, so the touch must first fall
    // inside the visible window.
    if (!NodeHelpers::isTouchInside(sv, touch, true)) return;
    // A row's bounding box is given in its parent's coordinates, so the touch is converted to the
    // container's space before the comparison.
    const engine::Point at = container->convertToNodeSpace(touch->getLocation());
    const engine::Size size = container->getContentSize();
    if (at.x < 0 || at.y < 0 || at.x > size.width || at.y > size.height) return;
    for (engine::Node* row : container->getChildren()) {
        if (row->boundingBox().containsPoint(at)) {
            openHero(row);
            return;
        }
    }
}

void ChartsLayer::openHero(engine::Node* row) {
    // One hero panel at a time; a second tap while it is open sends nothing.
    if (getChildByTag(kTagPlayerWarriorInfoLayer)) return;
    PlayerWarriorInfoLayer* pop = PlayerWarriorInfoLayer::layer();
    if (!pop) return;
    // The hero board's content is the row's third child; its tag carries the hero id.
    engine::Node* content = nth(row, 2);
    const int playerId = row->getTag();
    // Stays 0 when the row has no such child, and the requests are then sent with that value.
    const int heroId = content ? content->getTag() : 0;
    // The ranking stops taking touches while the hero panel is in front, so rows under it do not
    // react.
    TouchSwitch::setAcceptTouch(this, false, true);
    addChild(pop, 0, kTagPlayerWarriorInfoLayer);
    pop->displayLoading(kLoadingSeconds, true, engine::Point());
    // Two requests fill the panel, one for the hero and one for the equipment; both carry the same
    // player and hero ids.
    ArenaRequests::get()->sendPlayerWarriorInfo(playerId, heroId);
    ArenaRequests::get()->sendPlayerWarriorEqui(playerId, heroId);
}
