// The info pop-ups on fixture nodes: the skill pop-up's range cells and damage kind, the hero card
// with and without a record, the item tooltip's placement beside its icon, and the two equipment
// tooltips with their hidden pairs and socket rows.
#include "Common/CommonDefine.h"
#include "EconomyFixture.h"
#include "Protocol/Warrior/WarriorData.h"
#include "System/Player/Item.h"
#include "System/Warrior/InfoTips.h"
#include "Platform/SpriteFrameHelpers.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture.h"
#include "support/PlayerView.h"

namespace economytest {
namespace {

// A filled range cell takes one of the first two colours. kOld is neither of them, so a cell the
// fill never wrote can be told from one it wrote.
constexpr engine::Color3B kLit{255, 255, 255};
constexpr engine::Color3B kUnlit{67, 24, 13};
constexpr engine::Color3B kOld{1, 2, 3};

// Wraps a value in one XML element. The text goes in unescaped, so it must hold no markup
// characters of its own.
std::string el(const char* name, const std::string& v) { return "<" + std::string(name) + ">" + v + "</" + name + ">"; }
// A literal 0 lands here too: int to long is a standard conversion and beats making a string from
// a null pointer.
std::string el(const char* name, long v) { return el(name, std::to_string(v)); }

// The default text "old" works as a marker: a label that still reads "old" after a call was not
// written by it.
engine::Node* label(engine::Node* parent, int tag, const std::string& text = "old") {
    auto* l = engine::TextLabel::create(text, "Helvetica", 12);
    parent->addChild(l, 0, tag);
    return l;
}

// Writes its own skill and equipment tables and builds bare node trees by tag and child position,
// so the tests can read back what InfoTips wrote without loading a real screen.
class InfoTipsTest : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        // Lets a bare picture name, such as the nil.png of the icon test, be looked up in the
        // game's picture directory.
        engine::FileUtils::getInstance()->addSearchPath(GAME_PICTURES_DIR);
        std::vector<std::string> skills;
        // Skill 3000 + scope at level 1, career 1 + scope % 5 (1, 2, 3, 4, 0, ...).
        for (int scope = 0; scope <= 13; ++scope)
            skills.push_back(el("skillId", 3000 + scope) + el("level", 1) + el("des", "范围" + std::to_string(scope)) +
                             el("name", "技" + std::to_string(scope)) + el("career", scope % 5) + el("skillBook", 1) +
                             el("anger", 50 + scope) + el("icon", "skill_1001.png") + el("scope", scope) +
                             el("plist", "skill_icon"));
        // Skill 1001 has two rows, level 1 here and level 3 below, which differ in description,
        // career, anger and scope. A lookup that ignored the level would therefore show the wrong
        // text.
        skills.push_back(el("skillId", 1001) + el("level", 1) + el("des", "对前排造成伤害") + el("name", "横扫") +
                         el("career", 1) + el("skillBook", 1) + el("anger", 100) + el("icon", "skill_1001.png") +
                         el("scope", 2) + el("plist", "skill_icon"));
        skills.push_back(el("skillId", 1001) + el("level", 3) + el("des", "三级") + el("name", "横扫") + el("career", 3) +
                         el("skillBook", 1) + el("anger", 120) + el("icon", "skill_1001.png") + el("scope", 9) +
                         el("plist", "skill_icon"));
        temp().write("writable/skill_c.xml", tableXml("skill", skills));
        // Varies just what the equipment tests depend on: the two attribute kinds, the hole count,
        // and the attack and crit values. In these tests kind 2 shows as attack and kind 6 as
        // crit.
        auto piece = [](int id, int strengAttr, int aux, int holes, int attack, int crit) {
            return el("id", id) + el("name", "装" + std::to_string(id)) + el("career", 0) + el("level", 10) +
                   el("price", 1000) + el("des", "d") + el("plist", "equip") + el("icon", "equip_1.png") +
                   el("quality", 4) + el("position", 1) + el("strengAttr", strengAttr) + el("auxiliaryAttr", aux) +
                   el("holeCount", holes) + el("health", 0) + el("attack", attack) + el("defense", 0) + el("magic", 0) +
                   el("ductility", 0) + el("crit", crit) + el("hit", 0) + el("dodge", 0) + el("speed", 0) + el("color", 4);
        };
        // One row for each way a pair can be hidden: 200001 shows both, 200002 has attack 0,
        // 200003 has crit 0, and 200004 has crit 15 but an auxiliary kind of 0.
        temp().write("writable/equiment_c.xml",
                     tableXml("equiment", {piece(200001, 2, 6, 3, 120, 15), piece(200002, 2, 6, 1, 0, 15),
                                           piece(200003, 2, 6, 0, 120, 0), piece(200004, 2, 0, 0, 120, 15)}));
    }

    // A node with a child at each of the positions 0 .. n - 1.
    static engine::Node* diagram(engine::Node* parent, int tag) {
        engine::Node* d = engine::Node::create();
        // Ten children, since position 0 is the backdrop and positions 1 to 9 are the range cells.
        // They carry no tags, so the order of adding is what identifies them.
        for (int i = 0; i < 10; ++i) {
            engine::Sprite* cell = engine::Sprite::create();
            cell->setColor(kOld);
            d->addChild(cell);
        }
        parent->addChild(d, 0, tag);
        return d;
    }
    // A hero card on the running screen (the layer, or `parent` on it), hidden until a fill shows it.
    engine::Node* heroCard(engine::Node* parent = nullptr) {
        engine::Node* card = engine::Node::create();
        (parent ? parent : m_layer)->addChild(card);
        card->addChild(engine::Sprite::create(), 0, 0);
        // Tags 1 to 19 are text except 14, the skill icon, which has to be a sprite.
        for (int tag = 1; tag <= 19; ++tag) {
            if (tag == 14) card->addChild(engine::Sprite::create(), 0, 14);
            else label(card, tag);
        }
        diagram(card, 20);
        card->setVisible(false);
        return card;
    }
    static std::string at(engine::Node* n, int tag) { return text(n->getChildByTag(tag)); }
    // The numbers in `lit` are child positions. With {4}, child 4 must be kLit and the other eight
    // kUnlit, while child 0 must still be kOld.
    static void expectCells(engine::Node* d, std::initializer_list<int> lit, const std::string& what) {
        for (size_t cell = 1; cell <= 9; ++cell) {
            const bool on = std::find(lit.begin(), lit.end(), static_cast<int>(cell)) != lit.end();
            EXPECT_EQ(d->getChildren()[cell]->getColor(), on ? kLit : kUnlit) << what << " cell " << cell;
        }
        EXPECT_EQ(d->getChildren()[0]->getColor(), kOld) << what << ": the backdrop keeps its colour";
    }
};

TEST_F(InfoTipsTest, ScopesLightTheirCellsAndOthersKeepTheOldColours) {
    struct Case {
        int scope;
        std::initializer_list<int> lit;
    } cases[] = {{1, {4}},          {2, {4, 5, 6}},       {3, {4, 5}},          {4, {1, 4, 7}},
                 {5, {2, 5, 8}},    {6, {3, 6, 9}},       {7, {2, 4, 5, 8}},    {8, {2, 4, 5, 6, 8}},
                 {9, {1, 2, 3, 4, 5, 6, 7, 8, 9}}, {10, {1, 3, 5, 7, 9}}, {11, {2, 4, 6, 8}}, {12, {1, 4, 5, 7}}};
    for (const Case& c : cases) {
        // A fresh card for each scope starts with its cells in kOld, so the check also proves that
        // the unlit cells were painted and not just left alone.
        engine::Node* card = heroCard();
        InfoTips::showSkillInfo(card, 3000 + c.scope, 1);
        expectCells(card->getChildByTag(20), c.lit, "scope " + std::to_string(c.scope));
        EXPECT_FALSE(player::shown(card)) << "the skill form leaves the visibility";
    }
    // Scopes 0 and 13 keep the colours of the skill shown before.
    engine::Node* card = heroCard();
    // Lights cells 4, 5 and 6 on the card that the loop below reuses. The name check there proves
    // that the fill did run, so the unchanged cells are not the result of an early return.
    InfoTips::showSkillInfo(card, 3002, 1);
    for (int scope : {0, 13}) {
        InfoTips::showSkillInfo(card, 3000 + scope, 1);
        EXPECT_EQ(at(card, 15), "技" + std::to_string(scope));
        expectCells(card->getChildByTag(20), {4, 5, 6}, "scope " + std::to_string(scope));
    }
}

TEST_F(InfoTipsTest, DamageKindByCareerAndTheSkillTexts) {
    // Careers: skill 3000 + n has career n % 5; 0 and 4 keep the text shown before.
    struct Case {
        int skill;
        const char* kind;
    } cases[] = {{3001, "物理"}, {3002, "物理"}, {3003, "魔法"}, {3004, "魔法"},
                 {3005, "魔法"}, {3001, "物理"}, {3000, "物理"}};
    // One card serves all the cases, so their order matters: 3003 sets the magic text, 3004
    // (career 4) and 3005 (career 0) keep it, 3001 sets the physical text again and 3000 (career
    // 0) keeps that.
    engine::Node* card = heroCard();
    for (const Case& c : cases) {
        InfoTips::showSkillInfo(card, c.skill, 1);
        EXPECT_EQ(at(card, 18), c.kind) << c.skill;
    }
    InfoTips::showSkillInfo(card, 3002, 1);
    EXPECT_EQ(at(card, 15), "技2");
    EXPECT_EQ(at(card, 16), "1");
    EXPECT_EQ(at(card, 17), "范围2");
    // Anger is 50 + scope in the fixture's table, so skill 3002 gives 52.
    EXPECT_EQ(at(card, 19), "52");
    // No row, or an id or level of 0 or below: nothing changes.
    for (auto [id, level] : {std::pair{3002, 7}, std::pair{0, 1}, std::pair{3002, 0}, std::pair{-1, -1}}) {
        // Skill 3002 exists but has no level 7 row, so the id alone must not match. The name left
        // by the fill above shows whether a call wrote anything.
        InfoTips::showSkillInfo(card, id, level);
        EXPECT_EQ(at(card, 15), "技2");
    }
}

TEST_F(InfoTipsTest, TheSkillIconAtItsOwnSizeOrFittedIntoItsBox) {
    engine::Texture* texture = engine::TextureCache::getInstance()->addImage("nil.png");
    ASSERT_NE(texture, nullptr);
    // Registers a 4 by 4 frame under the name in the skill row's icon element, which gives the
    // icon a known natural size.
    engine::SpriteFrameCache::getInstance()->addSpriteFrame(engine::SpriteFrame::create(texture, {0, 0, 4, 4}),
                                                            "skill_1001.png");
    for (bool fit : {false, true}) {
        engine::Node* card = heroCard();
        SpriteFrameHelpers* icon = SpriteFrameHelpers::create();
        icon->setContentSize({40, 40});
        // The card already has a plain sprite under tag 14. It is removed first so that the tag
        // names a single child, the 40 by 40 box under test.
        card->removeChildByTag(14, true);
        card->addChild(icon, 0, 14);
        InfoTips::showSkillInfo(card, 1001, 1, fit);
        EXPECT_EQ(icon->displayedFrameName(), "skill_1001.png");
        // Width times scale is the size on screen, whichever of the two the fit changes. Fitted,
        // the 4-wide frame must fill the box's 40; otherwise it stays at 4.
        const float shown = icon->getContentSize().width * icon->getScaleX();
        EXPECT_FLOAT_EQ(shown, fit ? 40.f : 4.f) << fit;
    }
}

TEST_F(InfoTipsTest, HeroCardFromTheTableOrFromARecord) {
    engine::Node* card = heroCard();
    // Without a record the card shows level 1, the table's attributes and the hero's skill at
    // level 1.
    InfoTips::displayWarriorInfo(card, 10001);
    EXPECT_TRUE(player::shown(card));
    EXPECT_EQ(at(card, 1), "赵云");
    EXPECT_EQ(card->getChildByTag(1)->getColor(), kQualityColors[4]);
    EXPECT_EQ(at(card, 2), "1");
    EXPECT_EQ(at(card, 3), "1200");
    EXPECT_EQ(at(card, 4), "300");
    EXPECT_EQ(at(card, 5), "1.5");
    const char* table[] = {"120", "100", "40", "60", "5", "95", "5", "90"};  // attack .. speed
    // Tags 6 to 13 follow the array: i = 0 expects 120 at tag 6, and i = 7 expects 90 at tag 13.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(at(card, 6 + i), table[i]) << 6 + i;
    EXPECT_EQ(at(card, 15), "横扫");
    EXPECT_EQ(at(card, 16), "1");

    // These values differ from the table's, so each label tells which source it was filled from.
    S_WarriorData d;
    d.heroId = 10001;
    d.name = "子龙";
    d.level = 33;
    d.health = 4321;
    // The fraction is cut off, not rounded: 987.9 must show as 987.
    d.power = 987.9f;
    d.potential = 9.9f;
    // Numbered in label order from attack to speed, so the label with tag 6 + i must read 11 + i.
    d.attack = 11, d.defense = 12, d.spell = 13, d.resistance = 14, d.crit = 15, d.hit = 16, d.dodge = 17, d.speed = 18;
    d.skillId = 1001;
    // Selects the level 3 row of skill 1001, whose description is checked below.
    d.skillLevel = 3;
    InfoTips::displayWarriorInfo(card, 10001, &d);
    EXPECT_EQ(at(card, 1), "子龙");
    EXPECT_EQ(at(card, 2), "33");
    EXPECT_EQ(at(card, 3), "4321");
    EXPECT_EQ(at(card, 4), "987");
    EXPECT_EQ(at(card, 5), "1.5") << "the potential stays the table's";
    for (int i = 0; i < 8; ++i) EXPECT_EQ(at(card, 6 + i), std::to_string(11 + i)) << 6 + i;
    EXPECT_EQ(at(card, 16), "3");
    EXPECT_EQ(at(card, 17), "三级");

    // A hero without a row changes nothing.
    engine::Node* other = heroCard();
    // The record is passed here too, which shows that a record cannot stand in for the missing
    // table row.
    InfoTips::displayWarriorInfo(other, 19999, &d);
    EXPECT_FALSE(player::shown(other));
    EXPECT_EQ(at(other, 1), "old");
}

// Puts the hero card, the item tooltip and the anchor under one panel, so the positions of tooltip
// and anchor are in the same coordinates and can be compared directly.
class Tooltip : public InfoTipsTest {
protected:
    void SetUp() override {
        InfoTipsTest::SetUp();
        panel = engine::Node::create();
        m_layer->addChild(panel);
        heroNode = heroCard(panel);
        item = engine::Node::create();
        engine::Node* back = engine::Node::create();
        // The width of 200 enters the expected position when the tooltip flips to the left of its
        // icon.
        back->setContentSize({200, 100});
        item->addChild(back);  // position 0: the backdrop
        label(item, 0);
        item->addChild(engine::Sprite::create(), 0, 1);
        for (int tag = 2; tag <= 4; ++tag) label(item, tag);
        item->setVisible(false);
        panel->addChild(item);
        anchor = engine::Node::create();
        panel->addChild(anchor);
    }
    engine::Node *panel = nullptr, *heroNode = nullptr, *item = nullptr, *anchor = nullptr;
};

TEST_F(Tooltip, PlacedBesideTheIconOrFlippedAtTheRightEdge) {
    struct Case {
        float anchorX;
        float tipX;
    } cases[] = {{900, 700}, {500, 576}};
    for (const Case& c : cases) {
        anchor->setPosition(c.anchorX, 300);
        // Clears the position left by the previous case, so each result comes from its own call.
        item->setPosition(0, 0);
        InfoTips::showThingsInfo(panel, heroNode, item, anchor, 100001);
        EXPECT_TRUE(player::shown(item));
        EXPECT_FLOAT_EQ(item->getPosition().x, c.tipX) << c.anchorX;
        EXPECT_FLOAT_EQ(item->getPosition().y, 300);
    }
    EXPECT_EQ(at(item, 0), "体力药水");
    EXPECT_EQ(item->getChildByTag(0)->getColor(), kQualityColors[3]) << "props are coloured by their quality";
    EXPECT_EQ(at(item, 2), "1");
    EXPECT_EQ(at(item, 3), "100");
    EXPECT_EQ(at(item, 4), "恢复体力");
    EXPECT_FALSE(player::shown(heroNode));
}

TEST_F(Tooltip, AHeroIdOpensTheHeroCardAndAnUnknownIdNothing) {
    InfoTips::showThingsInfo(panel, heroNode, item, anchor, 10001);
    EXPECT_TRUE(player::shown(heroNode));
    EXPECT_FALSE(player::shown(item));
    EXPECT_EQ(at(heroNode, 1), "赵云");
    EXPECT_EQ(at(heroNode, 2), "1");
    // Tag 16 is the skill level, which is 1 because no record is passed on this path.
    EXPECT_EQ(at(heroNode, 16), "1");

    // Hides the card that the first call opened; otherwise the check after the unknown id could
    // not tell whether it was shown again.
    heroNode->setVisible(false);
    InfoTips::showThingsInfo(panel, heroNode, item, anchor, 123);
    // The direct call is tried as well, as it must refuse an unknown id without help from
    // showThingsInfo.
    InfoTips::showItemInfo(item, 123);
    EXPECT_FALSE(player::shown(heroNode));
    EXPECT_FALSE(player::shown(item));
    EXPECT_EQ(at(item, 0), "old");
}

class EquipmentTip : public InfoTipsTest {
protected:
    // Tags 0 .. 7 labels, 8 the icon, socket rows 10 .. 15 of three labels.
    engine::Node* tipNode(bool withIcon, int missingTag = -1) {
        // The default missingTag of -1 matches no label, so all eight are made. Passing 0 to 7
        // leaves that one out.
        engine::Node* n = engine::Node::create();
        m_layer->addChild(n);
        for (int tag = 0; tag < 8; ++tag)
            if (tag != missingTag) label(n, tag);
        if (withIcon) n->addChild(engine::Sprite::create(), 0, 8);
        for (int tag = 10; tag <= 15; ++tag) {
            engine::Node* row = engine::Node::create();
            // The three labels of a row have no tags and are told apart by position: gem name, gem
            // level, effect.
            for (int i = 0; i < 3; ++i) row->addChild(engine::TextLabel::create("old", "Helvetica", 12));
            n->addChild(row, 0, tag);
        }
        n->setVisible(false);
        return n;
    }
    static std::vector<std::string> socketRow(engine::Node* n, int tag) {
        std::vector<std::string> out;
        for (engine::Node* l : n->getChildByTag(tag)->getChildren()) out.push_back(text(l));
        return out;
    }
    using Row = std::vector<std::string>;
    // What a row shows for a hole without a gem. The next constant is for a row beyond the piece's
    // hole count.
    const Row open{"OOOOO", "OOO", "OOOOO"};
    const Row unused{"------------", "------", "--------"};
};

TEST_F(EquipmentTip, FromTheTableRowWithHiddenPairs) {
    struct Case {
        int item;
        bool mainShown;
        bool auxShown;
        int openRows;
    } cases[] = {{200001, true, true, 3}, {200002, false, true, 1}, {200003, true, false, 0}, {200004, true, false, 0}};
    for (const Case& c : cases) {
        engine::Node* n = tipNode(true);
        InfoTips::showEquipmentInfo(n, c.item);
        EXPECT_TRUE(player::shown(n)) << c.item;
        EXPECT_EQ(at(n, 1), "0") << "strengthen level";
        EXPECT_EQ(at(n, 4), "10");
        EXPECT_EQ(at(n, 5), "1000");
        // Tags 2 and 3 are the name and value of the main attribute, 6 and 7 those of the
        // auxiliary one. Each pair must be shown or hidden together.
        EXPECT_EQ(player::shown(n->getChildByTag(2)), c.mainShown) << c.item;
        EXPECT_EQ(player::shown(n->getChildByTag(3)), c.mainShown) << c.item;
        EXPECT_EQ(player::shown(n->getChildByTag(6)), c.auxShown) << c.item;
        EXPECT_EQ(player::shown(n->getChildByTag(7)), c.auxShown) << c.item;
        // The texts are compared just for a visible pair; what a hidden one holds is left open.
        if (c.mainShown) {
            EXPECT_EQ(at(n, 2), "攻击");
            EXPECT_EQ(at(n, 3), "120");
        }
        if (c.auxShown) {
            EXPECT_EQ(at(n, 6), "暴击");
            EXPECT_EQ(at(n, 7), "15");
        }
        // Row 10 is the first hole. With one hole, as for 200002, row 10 is open and rows 11 to 15
        // are unused.
        for (int tag = 10; tag <= 15; ++tag)
            EXPECT_EQ(socketRow(n, tag), tag - 10 < c.openRows ? open : unused) << c.item << " row " << tag;
    }
    engine::Node* n = tipNode(true);
    InfoTips::showEquipmentInfo(n, 299999);
    EXPECT_FALSE(player::shown(n));
    EXPECT_EQ(at(n, 0), "old");
}

TEST_F(EquipmentTip, AnOwnedPieceWithGemsHolesAndItsStrengthenPrice) {
    Equipment piece(0, 200001, 1, 1, 1, {500001});
    piece.color = 4;
    // The socket checks below rely on three holes, so the test stops here if the table row did not
    // supply them.
    ASSERT_EQ(piece.holeCount, 3);
    // The node has no icon of its own, because showEquiInfo is given the icon and the hole label
    // as separate arguments.
    engine::Node* n = tipNode(false);
    engine::Sprite* icon = engine::Sprite::create();
    engine::Node* holes = engine::TextLabel::create("", "Helvetica", 12);
    InfoTips::showEquiInfo(n, &piece, icon, holes);
    EXPECT_TRUE(player::shown(n));
    EXPECT_EQ(at(n, 0), "装200001");
    EXPECT_EQ(n->getChildByTag(0)->getColor(), kQualityColors[4]);
    EXPECT_EQ(at(n, 1), "1");
    EXPECT_EQ(at(n, 2), "攻击");
    // The expected value is asked of the piece itself, so the tooltip must agree with the model
    // whatever the strengthen table adds.
    EXPECT_EQ(at(n, 3), std::to_string(piece.getAttribute(piece.mainKind, true, true)));
    // With a strengthen price of 0 the next check would pass even if the tooltip left that price
    // out.
    EXPECT_GT(piece.getPrice(), 0) << "the shipped strengthen table prices a level-1 quality-4 piece";
    // The row's own price of 1000 plus the price of the strengthening.
    EXPECT_EQ(at(n, 5), std::to_string(1000 + piece.getPrice()));
    EXPECT_EQ(text(holes), "3");
    // One gem in three holes: row 10 describes the gem, rows 11 and 12 stay open, and rows 13 to
    // 15 are unused.
    EXPECT_EQ(socketRow(n, 10), (Row{"红宝石", "1级", "攻击+10"}));
    EXPECT_EQ(socketRow(n, 11), open);
    EXPECT_EQ(socketRow(n, 12), open);
    for (int tag = 13; tag <= 15; ++tag) EXPECT_EQ(socketRow(n, tag), unused) << tag;

    // One of the eight main elements missing: nothing is filled.
    for (int missing : {0, 7}) {
        // Tags 0 and 7 are the two ends of the required range, so a check that stops one short at
        // either end fails here.
        engine::Node* broken = tipNode(false, missing);
        engine::Node* count = engine::TextLabel::create("x", "Helvetica", 12);
        InfoTips::showEquiInfo(broken, &piece, nullptr, count);
        EXPECT_FALSE(player::shown(broken)) << missing;
        // The hole label lies outside the broken node, yet it must stay untouched too: the
        // elements have to be checked before anything is written.
        EXPECT_EQ(text(count), "x") << missing;
        EXPECT_EQ(socketRow(broken, 10), (Row{"old", "old", "old"})) << missing;
    }
}

}  // namespace
}  // namespace economytest
