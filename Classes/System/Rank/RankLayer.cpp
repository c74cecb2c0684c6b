/*
 * Builds one card for each row of the rank table, side by side in a scroll view, and runs the
 * reward claim on the card of the player's current rank. Once its layout is read, the layer builds
 * the cards and then asks for the rank state; `getRankState` picks the claim card from that
 * answer, and `coolDownTick` and `GetReward` work on that card afterwards. Tags carry the data
 * between the steps: a card holds its rank level, a hero sprite its hero id, and the claim button
 * the seconds left. `display(false)` stops the countdown, moves the layer out and hands touches
 * back to the screen beneath.
 */
#include "System/Rank/RankLayer.h"

#include <algorithm>

#include "Common/CommonDefine.h"
#include "Common/UnlockInfo.h"
#include "Config/HeroTables.h"
#include "Config/WorldTables.h"
#include "Network/AppServerMines.h"
#include "Network/ResponseHelpers.h"
#include "Platform/FloatingTip.h"
#include "Platform/LabelEffects.h"
#include "Platform/MemberTable.h"
#include "Platform/NodeHelpers.h"
#include "Platform/PlatformServices.h"
#include "Platform/SelectorTable.h"
#include "Platform/SpriteFrameHelpers.h"
#include "Platform/TouchSwitch.h"
#include "System/Hometown/HomeUINewLayer.h"
#include "System/Player/Player.h"
#include "System/Warrior/InfoTips.h"
#include "engine/Action.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/ScrollView.h"
#include "engine/TextLabel.h"

namespace {
constexpr const char* kClaimed = "已领取";
constexpr const char* kClaim = "领取";
constexpr engine::Color3B kOpen{0, 255, 0};
constexpr engine::Color3B kShut{166, 166, 166};

void setText(engine::TextLabel* label, const std::string& text) {
    if (label) label->setString(text);
}
void show(engine::Node* node, bool shown) {
    if (node) node->setVisible(shown);
}
}  // namespace

// ---------------------------------------------------------------- RankNode

RankNode* RankNode::create() { return engine::createAutoreleased<RankNode>(); }

// The loader is registered before the read so that the layout's root can be made as a `RankNode`.
// The result is null when the read fails or the root is of another class, and callers have to test
// for it.
RankNode* RankNode::node() {
    engine::LoaderLibrary::shared()->registerLoader<RankNode>(kLoaderName);
    return dynamic_cast<RankNode*>(engine::LayoutReader::read(kLayoutFile));
}

namespace {

// Both the binding and the report of missing members go through this table, so a new layout member
// needs an entry here as well as a field in the class.
const S_Member<RankNode> kRankNodeMembers[] = {
    MEMBERS(RankNode, ttfRankName, ttfMeritorious, ttfSpiritCount, ttfReward, ttfWarriorCount, ttfWarriorName, ttfTip,
        ttfOff, sprOff, sprHero, btnOn)
};

}  // namespace

bool RankNode::bindMember(const std::string& name, engine::Node* node) {
    return memberFrom(this, kRankNodeMembers, name, node);
}

engine::ControlHandler RankNode::resolveSelector(const std::string& name) {
    return selectorFrom(this, name, {SELECTORS(RankNode, onReceive)});
}

void RankNode::layoutDidLoad(engine::Node*, engine::LayoutReader*) {
    if (m_didLoad) return;
    m_didLoad = true;
    reportMissingMembers(this, kRankNodeMembers, "RankNode");
}

// Blocks are ranges of child positions, both ends included, under the card's second child.
// Reordering the layout therefore changes what is switched. A short holder is cut off at its end:
// with 20 children, the hero block 15 to 24 switches only 15 to 19.
void RankNode::showBlock(int first, int last, bool shown) {
    engine::Node* holder = getChildren().size() > 1 ? childAt(1) : nullptr;
    if (!holder) return;
    for (int i = first; i <= last && static_cast<size_t>(i) < holder->getChildren().size(); ++i)
        holder->childAt(static_cast<size_t>(i))->setVisible(shown);
}

void RankNode::showHeroBlock(bool shown) { showBlock(kHeroBlockFirst, kHeroBlockLast, shown); }

void RankNode::showTipBlock(bool shown) { showBlock(kTipBlockFirst, kTipBlockLast, shown); }

// Only sends the request. The button is left as it is until `GetReward` or `getRankState` changes
// it.
void RankNode::onReceive(engine::Object*, unsigned) {
    MinesRequests::get()->sendGetReward();
}

// ---------------------------------------------------------------- RankLayer

RankLayer* RankLayer::create() { return engine::createAutoreleased<RankLayer>(); }

RankLayer* RankLayer::layer() {
    engine::LoaderLibrary* library = engine::LoaderLibrary::shared();
    library->registerLoader<RankLayer>(kLoaderName);
    library->registerLoader<RankNode>(RankNode::kLoaderName);
    return dynamic_cast<RankLayer*>(engine::LayoutReader::read(kLayoutFile));
}

namespace {

const S_Member<RankLayer> kRankLayerMembers[] = {
    MEMBERS(RankLayer, svRankList, nodeRes, nodeWarriorInfo)
};

}  // namespace

bool RankLayer::bindMember(const std::string& name, engine::Node* node) {
    return memberFrom(this, kRankLayerMembers, name, node);
}

engine::ControlHandler RankLayer::resolveSelector(const std::string& name) {
    return selectorFrom(this, name, {SELECTORS(RankLayer, onClose)});
}

// The members are bound by now, which the card building relies on. The flag keeps a repeated call
// from building the cards and sending the request a second time.
void RankLayer::layoutDidLoad(engine::Node*, engine::LayoutReader*) {
    if (m_didLoad) return;
    m_didLoad = true;
    reportMissingMembers(this, kRankLayerMembers, "RankLayer");
    setTouchEnabled(true);
    show(nodeWarriorInfo, false);
    loadNewRankData();
}

void RankLayer::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedHandler(this, kTouchPriority, false);
}

void RankLayer::loadNewRankData() {
    Player* p = Player::getInstance();
    if (nodeRes && nodeRes->getChildren().size() > 1)
        setText(dynamic_cast<engine::TextLabel*>(nodeRes->childAt(1)), std::to_string(p->legion));
    // The old cards and the claim target are forgotten before any early return, so neither
    // outlives the container being replaced. A countdown tick that comes while the target is null
    // ends the countdown.
    m_cards.clear();
    m_claim = nullptr;
    if (!svRankList) return;
    ConfigRank* ranks = ConfigRank::getInstance();
    ConfigHeros* heroes = ConfigHeros::getInstance();
    const auto* rows = ranks ? &ranks->getItemMap() : nullptr;
    const size_t n = rows ? rows->size() : 0;
    const engine::Size view = svRankList->getViewSize();
    const float step = PlatformServices::resourceRetina() ? kCardWidthRetina : kCardWidth;
    engine::Node* container = engine::Node::create();
    // The container is never narrower than the view: two cards of 330 need 660, but a view 960
    // wide still gets 960.
    container->setContentSize({std::max(view.width, step * static_cast<float>(n)), view.height});
    float offset = 0;
    int i = 0;
    if (rows)
        for (const auto& [level, row] : *rows) {
            RankNode* card = RankNode::node();
            if (!card) break;
            setText(card->ttfRankName, row.rankName);
            setText(card->ttfMeritorious, std::to_string(row.legionNeed));
            setText(card->ttfSpiritCount, std::to_string(row.reikiOreNum));
            setText(card->ttfReward, std::to_string(row.silverReward));
            setText(card->ttfWarriorCount, std::to_string(row.heroNum));
            card->showTipBlock(false);
            // The first row can't be the claim card, even when its level equals the player's rank;
            // it falls to the next branch and shows as opened. For a current rank in the fourth
            // row (i = 3) and a step of 330, the offset is -990, which brings that card to the
            // view's left edge.
            if (i > 0 && row.rankLevel == p->militaryRank) {
                offset = -step * static_cast<float>(i);
                show(card->btnOn, true);
                show(card->sprOff, false);
                show(card->ttfOff, false);
                // The tip block was hidden above for every card; it returns only on the current
                // rank, and only if that row has a positive `rankReduceDay`.
                if (row.rankReduceDay > 0) {
                    card->showTipBlock(true);
                    setText(card->ttfTip, PlatformServices::localizedString("非活跃用户会扣除功勋值"));
                }
            } else if (i == 0 || row.rankLevel < p->militaryRank) {
                show(card->btnOn, false);
                show(card->sprOff, false);
                setText(card->ttfOff, PlatformServices::localizedString("已开启"));
                if (card->ttfOff) card->ttfOff->setColor(kOpen);
            } else {
                show(card->btnOn, false);
                show(card->sprOff, true);
                setText(card->ttfOff, PlatformServices::localizedString("未开启"));
                if (card->ttfOff) card->ttfOff->setColor(kShut);
            }
            // Two cases end with a null hero. An id below 1 means the rank has none, so the hero
            // block is hidden; an id without a table row still gets its picture set, but the name
            // label keeps the text it had.
            const HerosItem* hero = row.unlockHero_1 >= 1 && heroes ? heroes->getItem(row.unlockHero_1) : nullptr;
            if (row.unlockHero_1 < 1) {
                setText(card->ttfWarriorName, PlatformServices::localizedString("无"));
                card->showHeroBlock(false);
            } else {
                if (card->sprHero) {
                    // `onTouchEnded` reads this tag back as the hero id to show.
                    card->sprHero->setTag(row.unlockHero_1);
                    if (auto* head = dynamic_cast<SpriteFrameHelpers*>(card->sprHero); head && heroes)
                        head->setDisplayFrame(heroes->getHeroSmall(row.unlockHero_1).c_str(), "", false);
                }
                if (hero && card->ttfWarriorName) {
                    setText(card->ttfWarriorName, hero->name);
                    // A colour outside 0 .. `kQualityCount` - 1 falls back to 0, which keeps the
                    // index inside the colour table.
                    const int color = hero->color >= 0 && hero->color < kQualityCount ? hero->color : 0;
                    card->ttfWarriorName->setColor(kQualityColors[color]);
                    if (auto* effects = dynamic_cast<LabelEffects*>(card->ttfWarriorName)) effects->setShadow(true);
                }
            }
            // `getRankState` finds the current rank's card by this tag.
            card->setTag(row.rankLevel);
            card->setPosition(step * static_cast<float>(i), 0);
            container->addChild(card);
            m_cards.push_back(card);
            ++i;
        }
    svRankList->setContainer(container);
    svRankList->setContentOffset(engine::Point(0, 0), false);
    svRankList->setContentOffset(engine::Point(offset, 0), false);
    // Sent last because the answer is matched against `m_cards`, which has to be filled by then.
    MinesRequests::get()->sendRankState();
}

// Takes the claim state of the current rank. Without a positive rank, a matching card or its
// button, nothing changes and `m_claim` keeps its value. The seconds matter only when the reward
// is not claimable.
void RankLayer::getRankState(bool claimable, int seconds) {
    const int rank = Player::getInstance()->militaryRank;
    if (rank <= 0) return;
    RankNode* card = nullptr;
    for (RankNode* c : m_cards)
        if (c->getTag() == rank) card = c;
    if (!card || !card->btnOn) return;
    m_claim = card;
    engine::Button* button = card->btnOn;
    button->setEnabled(claimable);
    if (claimable) return;
    // The button's tag is the countdown itself. With 3 seconds, three ticks take it to 0 and the
    // fourth enables the button. With 0 or less no countdown starts and the button stays disabled.
    button->setTag(seconds);
    button->setTitleForState(PlatformServices::localizedString(kClaimed), engine::kControlStateDisabled);
    // If a countdown is already running, a new answer only rewrites the tag, and the same schedule
    // goes on from the new value.
    if (seconds > 0 && !m_coolingDown) {
        m_coolingDown = true;
        schedule(&RankLayer::coolDownTick, 1.0f);
    }
}

// Counts down while the button is disabled and has seconds left. A lost claim card, or a button
// enabled elsewhere in the meantime, ends the countdown early.
void RankLayer::coolDownTick(float) {
    engine::Button* button = m_claim ? m_claim->btnOn : nullptr;
    if (button && button->getTag() > 0 && !button->isEnabled()) {
        button->setTag(button->getTag() - 1);
        return;
    }
    if (button) {
        button->setEnabled(true);
        button->setTitleForState(PlatformServices::localizedString(kClaim), engine::kControlStateNormal);
    }
    // The flag is cleared together with the schedule; if it stayed set, `getRankState` could not
    // start another countdown.
    m_coolingDown = false;
    unschedule(&RankLayer::coolDownTick);
}

// Has no effect until `getRankState` has chosen a claim card. The title is set for the disabled
// state, so it shows when `enabled` is false. No countdown starts here; that takes another
// `getRankState`.
void RankLayer::GetReward(bool enabled) {
    if (!m_claim || !m_claim->btnOn) return;
    m_claim->btnOn->setEnabled(enabled);
    m_claim->btnOn->setTitleForState(PlatformServices::localizedString(kClaimed), engine::kControlStateDisabled);
    if (engine::Node* screen = response::runningLayer())
        FloatingTip::flyTip(screen, PlatformServices::localizedString("领取成功"), kOpen, 18.f);
}

void RankLayer::showWarriorInfo(int heroId) {
    if (!nodeWarriorInfo) return;
    ConfigHeros* heroes = ConfigHeros::getInstance();
    if (!heroes || !heroes->getItem(heroId)) {
        // An unknown hero closes the card, so the figures of the hero shown before don't stay up.
        nodeWarriorInfo->setVisible(false);
        return;
    }
    // No record: the table's figures at level 1, with the hero's skill.
    InfoTips::displayWarriorInfo(nodeWarriorInfo, heroId);
    nodeWarriorInfo->setVisible(true);
}

void RankLayer::showSkillInfo(int skillId, int level) {
    if (nodeWarriorInfo) InfoTips::showSkillInfo(nodeWarriorInfo, skillId, level);
}

// Touches are refused once the leave motion has begun, so a tap can't open a hero card on a
// departing layer.
bool RankLayer::onTouchBegan(engine::Touch*) { return !m_leaving && NodeHelpers::isVisible(this, true) && isAcceptTouch(); }

// A drag of the list is no tap and leaves the hero card as it is. Cards are tested only for a
// touch inside the list, since those scrolled out of view still have a position. A tap that hits
// no hero closes the hero card.
void RankLayer::onTouchEnded(engine::Touch* touch) {
    if (!svRankList || !svRankList->getContainer() || svRankList->isTouchMoved()) return;
    const bool inside = NodeHelpers::isTouchInside(svRankList, touch, false);
    if (inside)
        for (RankNode* card : m_cards)
            if (card->sprHero && card->sprHero->isVisible() && NodeHelpers::isTouchInside(card->sprHero, touch, true)) {
                showWarriorInfo(card->sprHero->getTag());
                return;
            }
    show(nodeWarriorInfo, false);
}

// Only the first call with false acts; `m_leaving` stops a second close from starting the motion
// again.
void RankLayer::display(bool shown) {
    if (shown || m_leaving) return;
    m_leaving = true;
    unschedule(&RankLayer::coolDownTick);
    m_coolingDown = false;
    const float height = getContentSize().height;
    // Dips by 20, then rises by 1.1 times the height. For a height of 640 that is 704 up, a net
    // 684, enough to clear the layer's own height.
    runAction(engine::Sequence::create(
        {engine::MoveBy::create(0.1f, engine::Point(0, -20)), engine::MoveBy::create(0.2f, engine::Point(0, height * 1.1f)),
         engine::CallFunc::create([](engine::Node* n) {
             auto* self = dynamic_cast<RankLayer*>(n);
             // The parent, and the screen worked out from it, must be read before the layer is
             // taken off, because the link is gone afterwards. Neither `self` nor `n` is used
             // after the removal.
             engine::Node* parent = n->getParent();
             if (!self || !parent) return;
             // The screen beneath: the parent, its parent when the ladder runs as a scene, the
             // running layer under the home menu bar.
             engine::Node* below = dynamic_cast<engine::Scene*>(parent) ? parent->getParent() : parent;
             if (dynamic_cast<HomeUINewLayer*>(below)) below = response::runningLayer();
             engine::Director::getInstance()->getTouchDispatcher()->removeHandler(self);
             NodeHelpers::cleanFromParent(n);
             if (below) TouchSwitch::setAcceptTouch(below, true, true);
             if (UnlockInfo* unlock = UnlockInfo::getInstance()) unlock->checkForUnlock(0);
         })}));
}

void RankLayer::onClose(engine::Object*, unsigned) { display(false); }

// Gives the layer its touches back after a wait for the network, so the player can try again; a
// time of 0 or less is ignored.
void RankLayer::onLoadingTimeout(float elapsed) {
    if (elapsed <= 0) return;
    TouchSwitch::setAcceptTouch(this, true, true);
    FloatingTip::flyTip(this, PlatformServices::localizedString("请检查网络，稍后再试"), engine::Color3B{255, 0, 0}, 20.f);
}
