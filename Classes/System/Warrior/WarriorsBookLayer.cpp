/*
 * Shows a two-level catalogue: a scrolling list of columns, the heroes of the chosen column, and
 * the details of the chosen hero. Once the layout has loaded, layoutDidLoad writes the counts,
 * builds the column rows and opens column 1, which in turn builds the hero rows and selects the
 * first hero. Later taps enter the same chain at the column or the hero step. Rows are found again
 * by tag, the column number or the hero id, and m_column, m_hero and m_skillId remember the
 * current choice.
 */
#include "System/Warrior/WarriorsBookLayer.h"

#include <algorithm>
#include <cstdio>

#include "Common/CommonDefine.h"
#include "Config/HeroTables.h"
#include "Config/SkillTables.h"
#include "Platform/LabelEffects.h"
#include "Platform/MemberTable.h"
#include "Platform/NodeHelpers.h"
#include "Platform/PlatformServices.h"
#include "Platform/SelectorTable.h"
#include "Platform/SpriteFrameHelpers.h"
#include "Platform/TapRule.h"
#include "Platform/TouchSwitch.h"
#include "System/Hometown/HometownModels.h"
#include "System/Player/Player.h"
#include "System/Warrior/InfoTips.h"
#include "engine/Director.h"
#include "engine/ScrollView.h"
#include "engine/TextLabel.h"

namespace {

const engine::Color3B kWhite{255, 255, 255};
const engine::Color3B kDimmed{100, 100, 100};
const engine::Color3B kGreen{0, 255, 0};
const engine::Color3B kRed{255, 0, 0};

// A null node or one that is not a text label is ignored, so callers need not check nodes the
// layout may lack.
void setText(engine::Node* node, const std::string& text) {
    if (auto* label = dynamic_cast<engine::TextLabel*>(node)) label->setString(text);
}

// Null passes straight through, which lets callers nest this in setFrame or setText without a
// check. The index is a position among the children, not a tag, so reordering a row's layout
// changes what it finds.
engine::Node* at(engine::Node* node, int i) { return node ? node->childAt(static_cast<size_t>(i)) : nullptr; }

void setFrame(engine::Node* node, const std::string& frame, const std::string& sheet) {
    if (auto* sprite = dynamic_cast<SpriteFrameHelpers*>(node)) sprite->setDisplayFrame(frame.c_str(), sheet.c_str(), false);
}

bool listed(const std::vector<int32_t>& ids, int32_t id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// The fired heroes are kept as full records rather than ids, so listed() cannot search them.
bool fired(const std::vector<S_WarriorData>& heroes, int32_t id) {
    for (const S_WarriorData& h : heroes)
        if (h.heroId == id) return true;
    return false;
}

}  // namespace

WarriorsBookLayer* WarriorsBookLayer::layer() {
    // The loader has to be registered before the read, so that the reader can create this class
    // for the layout's root; a root of another type gives null.
    engine::LoaderLibrary::shared()->registerLoader<WarriorsBookLayer>(kLoaderName);
    return dynamic_cast<WarriorsBookLayer*>(engine::LayoutReader::read(kLayoutFile));
}

namespace {

// One table serves both bindMember and the report of missing members, so a new layout field has to
// be added here as well as in the header.
const S_Member<WarriorsBookLayer> kMembers[] = {
    MEMBERS(WarriorsBookLayer, svColumn, svList, ttfCurrWarriorCount, ttfAllWarriorCount, nodeMain, ttfQuality,
        sprWarriorSkill, nodeSkillInfo, ttfGetTips, sprRollUp, sprRollDown)
};

}  // namespace

bool WarriorsBookLayer::bindMember(const std::string& name, engine::Node* node) {
    return memberFrom(this, kMembers, name, node);
}

engine::ControlHandler WarriorsBookLayer::resolveSelector(const std::string& name) {
    return selectorFrom(this, name, {SELECTORS(WarriorsBookLayer, onClose)});
}

void WarriorsBookLayer::layoutDidLoad(engine::Node* node, engine::LayoutReader*) {
    // Only this layer's own load counts, and only once. The row layouts are read with this layer
    // as an argument too, and a call for one of them must not build the lists again.
    if (node != this || m_didLoad) return;
    m_didLoad = true;
    reportMissingMembers(this, kMembers, "WarriorsBookLayer");
    PubInfo* pub = PubInfo::getInstance();
    // The heroes met are the sum of three separate groups: 3 unlocked, 5 owned and 2 fired show as
    // 10.
    const int met = pub->unlockedCount + Player::getInstance()->getWarriorMapSize() + pub->firedCount;
    setText(ttfCurrWarriorCount, itoas(met));
    ConfigHeros* heroes = ConfigHeros::getInstance();
    setText(ttfAllWarriorCount, itoas(heroes ? heroes->getHeroAmount() : 0));
    // The column rows must exist first, because choosing a column returns early when it finds no
    // row with that tag.
    setColumn();
    setWarriorListWithColumnNum(1);
    setTouchEnabled(true);
}

// The check for negatives covers the starting value -1, which means no column yet and must not be
// searched for as a tag.
engine::Node* WarriorsBookLayer::columnRow(int column) const {
    return svColumn && column >= 0 ? svColumn->getContainer()->getChildByTag(column) : nullptr;
}

engine::Node* WarriorsBookLayer::heroRow(int heroId) const {
    return svList && heroId >= 0 ? svList->getContainer()->getChildByTag(heroId) : nullptr;
}

void WarriorsBookLayer::setColumn() {
    if (!svColumn) return;
    ConfigBtrColumn* table = ConfigBtrColumn::getInstance();
    const std::map<int32_t, std::string> columns = table ? table->getMapBtrColumn() : std::map<int32_t, std::string>();
    const bool retina = PlatformServices::resourceRetina();
    const float spacing = retina ? kColumnSpacing / 2 : kColumnSpacing;
    const float top = retina ? kColumnTop / 2 : kColumnTop;
    const engine::Size view = svColumn->getViewSize();
    // The container is never shorter than the view, so a short list still starts at the top. Six
    // columns at a spacing of 90 need 540; in a view 400 high that gives 540, in one 600 high it
    // gives 600.
    const float height = std::max(view.height, static_cast<float>(columns.size()) * spacing);
    engine::Node* container = svColumn->getContainer();
    container->removeAllChildren();
    int number = 1;
    for (auto it = columns.begin(); it != columns.end(); ++it, ++number) {
        engine::Node* row = engine::LayoutReader::read(kColumnRowFile, this);
        // A row that fails to load still uses up its number, so the rows after it keep their own
        // tags and places.
        if (!row) continue;
        row->setTag(number);
        // The name is looked up by the running number, not taken from the iterator, so the table's
        // keys are expected to run 1, 2, 3 and so on; a number without a key gets an empty label.
        const auto name = columns.find(number);
        if (auto* label = dynamic_cast<engine::TextLabel*>(at(row, kColumnName))) {
            label->setString(name != columns.end() ? name->second : std::string());
            label->setFontSize(retina ? kColumnFontSize / 2 : kColumnFontSize);
        }
        // Positions count up from the bottom, so rows are placed downwards from the top: with
        // height 540 and full-size spacing, row 1 sits at 480 and row 2 at 390.
        row->setPosition(engine::Point(0, height - top - static_cast<float>(number - 1) * spacing));
        container->addChild(row);
    }
    svColumn->setContainerSize(engine::Size(view.width, height));
    // Scrolls to the top of the list: a view of 400 over a container of 540 gives an offset of
    // -140.
    svColumn->setContentOffset(engine::Point(0, view.height - height));
    m_column = 1;
}

void WarriorsBookLayer::setWarriorListWithColumnNum(int column) {
    // The old hero rows are about to go, so no earlier choice may be carried into the new list.
    m_hero = -1;
    // The old button goes off before the new one comes on, so choosing the current column again
    // still leaves its button lit.
    if (engine::Node* old = columnRow(m_column)) setFrame(at(old, kColumnButton), kButtonOff, kButtonSheet);
    engine::Node* row = columnRow(column);
    if (row) setFrame(at(row, kColumnButton), kButtonOn, kButtonSheet);
    m_column = column;
    ConfigBtrHeroInfo* book = ConfigBtrHeroInfo::getInstance();
    bestiarum::BtrColumnHeros* heroes = book ? book->getBtrColumnHeros(column) : nullptr;
    if (!row || !heroes || !svList) return;

    const bool retina = PlatformServices::resourceRetina();
    const float spacing = retina ? kHeroSpacing / 2 : kHeroSpacing;
    const engine::Size view = svList->getViewSize();
    const float height = std::max(view.height, static_cast<float>(heroes->size()) * spacing);
    engine::Node* container = svList->getContainer();
    container->removeAllChildren();
    Player* player = Player::getInstance();
    PubInfo* pub = PubInfo::getInstance();
    ConfigHeros* table = ConfigHeros::getInstance();
    int index = 0;
    for (const auto& [heroId, info] : *heroes) {
        engine::Node* hero = engine::LayoutReader::read(kHeroRowFile, this);
        if (!hero) continue;
        // The hero id as tag is what heroRow and the tap handler use to get from a row to its
        // hero.
        hero->setTag(heroId);
        hero->setPosition(engine::Point(0, height - spacing - static_cast<float>(index) * spacing));
        // Counted only after a successful load, so a row that fails leaves no gap in the list.
        ++index;
        engine::Node* head = at(hero, kHeroHead);
        setFrame(head, info.headImage, info.plist);
        if (auto* name = dynamic_cast<engine::TextLabel*>(at(hero, kHeroName))) {
            name->setString(info.heroName);
            if (table) name->setColor(table->getHeroColor(heroId));
        }
        engine::Node* status = at(hero, kHeroStatus);
        if (auto* effects = dynamic_cast<LabelEffects*>(status)) effects->setBorder(true, 1.5f, engine::Color3B{0, 0, 0});
        if (player->getCurrWarriorWithID(heroId)) {
            setText(status, "已招募");
            if (status) status->setColor(kGreen);
            if (head) head->setColor(kWhite);
        } else {
            setText(status, "未解锁");
            if (status) status->setColor(kRed);
            if (head) head->setColor(kDimmed);
        }
        // Runs after the recruited test and overrides it: an unlocked or fired hero gets a bright
        // head and no status text, whichever branch ran above.
        if (listed(pub->unlockedHeroes, heroId) || fired(pub->firedHeroes, heroId)) {
            if (head) head->setColor(kWhite);
            if (status) status->setVisible(false);
        }
        if (engine::Node* highlight = at(hero, kHeroHighlight)) highlight->setVisible(false);
        container->addChild(hero);
    }
    svList->setContainerSize(engine::Size(view.width, height));
    svList->setContentOffset(engine::Point(0, view.height - height));
    // Has to follow the loop, since the highlight is set on a row found through the container.
    if (!heroes->empty()) setWarriorInfo(heroes->begin()->first, column);
}

void WarriorsBookLayer::setWarriorInfo(int heroId, int column) {
    // Switching the old highlight off first keeps the row lit when the same hero is chosen again.
    if (engine::Node* old = heroRow(m_hero)) {
        if (engine::Node* highlight = at(old, kHeroHighlight)) highlight->setVisible(false);
    }
    if (engine::Node* row = heroRow(heroId)) {
        if (engine::Node* highlight = at(row, kHeroHighlight)) highlight->setVisible(true);
    }
    m_hero = heroId;
    ConfigBtrHeroInfo* book = ConfigBtrHeroInfo::getInstance();
    const bestiarum::BtrHeroInfo* info = book ? book->getBtrHeroInfo(heroId, column) : nullptr;
    if (!info) return;
    // The order is fixed by the layout: entry i goes to the star row tagged 20 + i, so attack is
    // 20, magic 21 and hit 27. Moving an entry would show its stars on another row.
    const int coefficients[] = {info->attackCoe,       info->magicCoe,  info->defenseCoe, info->magicDefenseCoe,
                                info->healthCoe,       info->dodgeCoe,  info->critCoe,    info->hitCoe};
    for (int i = 0; i < 8; ++i) showStarMark(coefficients[i], kFirstStarRow + i);
    char quality[32];
    std::snprintf(quality, sizeof quality, "%0.2f", static_cast<double>(info->quality));
    setText(ttfQuality, quality);
    // Kept for a later tap on the skill icon, which opens the skill's text without looking up the
    // hero again.
    m_skillId = info->skillId;
    ConfigSkills* skills = ConfigSkills::getInstance();
    if (const SkillsItem* skill = skills ? skills->getItemWithID(info->skillId, 1) : nullptr) {
        setFrame(sprWarriorSkill, skill->icon, skill->plist);
        if (sprWarriorSkill) sprWarriorSkill->setVisible(true);
    }
    setText(ttfGetTips, info->des);
}

void WarriorsBookLayer::showStarMark(int stars, int rowTag) {
    engine::Node* row = nodeMain ? nodeMain->getChildByTag(rowTag) : nullptr;
    if (!row) return;
    // Stars are tagged 1 to 5. A rating of 3 shows 1 to 3 and hides the rest; zero or less hides
    // all five, and more than 5 shows all five.
    for (int i = 1; i <= kStars; ++i)
        if (engine::Node* star = row->getChildByTag(i)) star->setVisible(i <= stars);
}

void WarriorsBookLayer::showSkillInfoWithSkillId(int skillId) {
    ConfigSkills* skills = ConfigSkills::getInstance();
    // The catalogue describes a skill at level 1, the same row that supplied the icon in
    // setWarriorInfo.
    const SkillsItem* skill = skills ? skills->getItemWithID(skillId, 1) : nullptr;
    if (skill && nodeSkillInfo) InfoTips::showSkillInfo(nodeSkillInfo, skill);
}

void WarriorsBookLayer::onClose(engine::Object*, unsigned) {
    engine::Director::getInstance()->getTouchDispatcher()->removeHandler(this);
    // The parent must be reached before the layer leaves it, and removal comes last because it may
    // destroy this object.
    if (engine::Node* opener = getParent()) TouchSwitch::setAcceptTouch(opener, true, true);
    removeFromParent();
}

bool WarriorsBookLayer::onTouchBegan(engine::Touch*) { return NodeHelpers::isVisible(this, true) && isAcceptTouch(); }

// Handles one thing per tap, in a fixed order: the skill icon, then closing an open skill panel,
// then hero heads, then column buttons. The tap that closes the panel is used up, so it does not
// also pick a hero beneath it.
void WarriorsBookLayer::onTouchEnded(engine::Touch* touch) {
    if (!TapRule::isTouchUpEnable(touch)) return;
    const bool skillShown = nodeSkillInfo && nodeSkillInfo->isVisible();
    if (sprWarriorSkill && sprWarriorSkill->isVisible() && NodeHelpers::isTouchInside(sprWarriorSkill, touch, true)) {
        showSkillInfoWithSkillId(m_skillId);
        return;
    }
    if (skillShown) {
        nodeSkillInfo->setVisible(false);
        return;
    }
    // The list itself is tested first, because rows scrolled out of view remain in the container
    // and could otherwise be hit outside the visible area.
    if (svList && NodeHelpers::isTouchInside(svList, touch, true)) {
        for (engine::Node* row : svList->getContainer()->getChildren()) {
            engine::Node* head = at(row, kHeroHead);
            if (head && NodeHelpers::isTouchInside(head, touch, true)) {
                if (row->getTag() != m_hero) setWarriorInfo(row->getTag(), m_column);
                return;
            }
        }
    }
    if (svColumn && NodeHelpers::isTouchInside(svColumn, touch, true)) {
        for (engine::Node* row : svColumn->getContainer()->getChildren()) {
            engine::Node* button = at(row, kColumnButton);
            if (button && NodeHelpers::isTouchInside(button, touch, true)) {
                // Tapping the current column is ignored, which saves a rebuild and keeps the
                // scroll position and the chosen hero.
                if (row->getTag() != m_column) setWarriorListWithColumnNum(row->getTag());
                return;
            }
        }
    }
}
