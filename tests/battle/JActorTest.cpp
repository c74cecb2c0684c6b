// The battle actor on the demonstration heroes: walking, attacking, the texts and pictures a hit
// shows, dodging, falling, the anger loop, buffs, and the two picture helpers.
#include <cmath>
#include <set>

#include "BattleFixture.h"
#include "Platform/SpriteFrameHelpers.h"
#include "engine/SpriteFrame.h"
#include "engine/Value.h"
#include "support/WidgetFixtures.h"
#include "support/PlayerView.h"

namespace battletest {
namespace {

// Drives battle actors frame by frame and checks what a player would see: position, current
// animation, number labels, pictures, sounds and hit points. The combat tests share one path: the
// outcome of a hit is written onto the target beforehand, the attacker gets that target in slot 0,
// an animation is started, and time is stepped until the hit lands or the fire ends. The actor
// works out no damage in these tests; it only reveals the prepared values at the right moment. The
// buff tests instead append entries and call updateBuff, which fills the icon row and puts texts
// on the stage. The last two tests cover static helpers that need no actor.
class JActorTest : public BattleTest {};

TEST_F(JActorTest, RandomStaysInItsRange) {
    // Equal bounds give that bound back, although the upper bound is otherwise excluded: random(0,
    // 10) below yields 0 to 9.
    EXPECT_EQ(random(3, 3), 3);
    std::set<int> seen;
    // With 2000 draws the chance of missing one of the ten values is negligible, so the size check
    // is stable without a fixed seed.
    for (int i = 0; i < 2000; ++i) {
        const int v = random(0, 10);
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 9);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 10u);
}

TEST_F(JActorTest, UnknownHeroFailsTheCreation) {
    // An unknown id yields a null pointer instead of a half-built actor, so callers have to check
    // the result of create.
    EXPECT_EQ(JActor::create(&combat, "99999"), nullptr);
    EXPECT_NE(JActor::create(&combat, "10004"), nullptr);
}

TEST_F(JActorTest, MeleeWalksToEightyShortAttacksAndWalksBackBeforeTheFireEnds) {
    JActor* attacker = actor("10004", {200, 200});
    JActor* target = actor("10007", {700, 200}, true);
    ASSERT_NE(attacker, nullptr);
    ASSERT_NE(target, nullptr);
    attacker->runAnimation("stand");
    target->runAnimation("stand");
    attacker->setTargetCount(1);
    attacker->setTarget(0, target);
    // The result of the hit waits in pendingHp, while hp keeps its old value until the blow lands.
    // The label takes its text from shownDamage, so the two are set independently.
    target->pendingHp = 40;
    target->shownDamage = 60;
    // The attack is only queued here. The walk started by "move" has to reach the target before
    // the queued animation takes over.
    attacker->setQueuedAttack("attack_normal");
    attacker->runAnimation(0.f, "move");

    ASSERT_TRUE(stepUntil([&] { return attacker->getCurrentAnimation() == "attack_normal"; }));
    EXPECT_NEAR(attacker->getPositionX(), 620.f, 1.f);  // stops 80 short, on its own side
    EXPECT_EQ(combat.finishes, 0);
    ASSERT_TRUE(stepUntil([&] { return target->hp == 40; }));
    // One hit gives exactly one label, and its text is the prepared shownDamage of 60 in the red
    // font.
    const auto numbers = numbersOn(stage());
    ASSERT_EQ(numbers.size(), 1u);
    EXPECT_EQ(numbers[0], std::make_pair(std::string("60"), std::string("num_red.fnt")));

    // The move-back flag is raised while the attacker is still on its way, so it can't be used as
    // the sign that the fire is over; finishes is that sign.
    ASSERT_TRUE(stepUntil([&] { return attacker->getMoveBack(); }));
    EXPECT_EQ(combat.finishes, 0);  // not before it is home
    ASSERT_TRUE(stepUntil([&] { return combat.finishes > 0; }));
    EXPECT_EQ(combat.finishes, 1);
    EXPECT_NEAR(attacker->getPositionX(), 200.f, 1.f);
    EXPECT_EQ(attacker->getCurrentAnimation(), "stand");
    // The end of the fire also clears the target count, so targets have to be set again before
    // each attack.
    EXPECT_EQ(attacker->getTargetCount(), 0);
}

TEST_F(JActorTest, WalkTakesAFifthOfASecondEachWay) {
    JActor* attacker = actor("10004", {200, 200});
    JActor* target = actor("10007", {700, 200}, true);
    attacker->setTargetCount(1);
    attacker->setTarget(0, target);
    attacker->setQueuedAttack("attack_normal");
    attacker->runAnimation(0.f, "move");
    const int walkFrames = harness::framesFor(0.2);
    // One frame before the walk's 0.2 s are up the attacker must still be short of 620. The two
    // steps after that go one frame past the end, which leaves room for rounding.
    harness::step(walkFrames - 1);
    EXPECT_LT(attacker->getPositionX(), 619.f);
    harness::step(2);
    EXPECT_NEAR(attacker->getPositionX(), 620.f, 1.f);
}

TEST_F(JActorTest, RangedAttacksInPlaceAndEndsTheFireWithItsAnimation) {
    JActor* attacker = actor("10017", {200, 200});
    JActor* target = actor("10007", {700, 200}, true);
    attacker->setTargetCount(1);
    attacker->setTarget(0, target);
    target->pendingHp = 90;
    target->shownDamage = 10;
    // The ranged hero starts the attack animation directly, with no "move" before it, so its x
    // stays at 200 throughout.
    attacker->runAnimation(0.f, "attack_normal");
    ASSERT_TRUE(stepUntil([&] { return combat.finishes > 0; }));
    EXPECT_EQ(combat.finishes, 1);
    EXPECT_FLOAT_EQ(attacker->getPositionX(), 200.f);
    EXPECT_EQ(target->hp, 90);
    // A few more frames let the actor return to "stand" and would expose a second report of the
    // same fire.
    harness::step(3);
    EXPECT_EQ(attacker->getCurrentAnimation(), "stand");
    EXPECT_EQ(combat.finishes, 1);
}

// One row of the hit table: hitState and damage go in; the labels as text and font, the picture
// names and the effect on hp are expected out.
struct HitCase {
    const char* what;
    int hitState;
    int damage;
    std::vector<std::pair<std::string, std::string>> numbers;
    std::vector<std::string> pictures;
    // When false, pendingHp is left at 500 and hp must stay there. The lowest-healing row needs
    // this, because 500 - INT32_MIN would overflow an int.
    bool hpChanges;
};

TEST_F(JActorTest, WhatAHitShowsByItsKind) {
    // Negative damage means healing: -35 is shown as a green 35 and takes hp from 500 to 535.
    // INT32_MIN has no positive counterpart in an int, so the label stops at 2147483647.
    const HitCase cases[] = {
        {"plain", kHitPlain, 120, {{"120", "num_red.fnt"}}, {}, true},
        {"healing", kHitPlain, -35, {{"35", "num_green.fnt"}}, {}, true},
        {"marked", kHitMarked, 50, {{"50", "num_red.fnt"}}, {"font-21.png"}, true},
        {"critical", kHitCritical, 300, {{"300", "num_red.fnt"}}, {"font-baoji.png"}, true},
        {"dodged", kHitDodged, 0, {}, {"font-52.png"}, false},
        {"nothing", kHitPlain, 0, {}, {}, false},
        {"the lowest healing there is", kHitPlain, INT32_MIN, {{"2147483647", "num_green.fnt"}}, {}, false},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Labels and pictures of the previous row would otherwise be counted for this one.
        stage()->removeAllChildren();
        JActor* attacker = actor("10017", {200, 200});
        JActor* target = actor("10007", {700, 200}, true);
        target->hp = 500;
        target->pendingHp = c.hpChanges ? 500 - c.damage : 500;
        target->shownDamage = c.damage;
        target->hitState = c.hitState;
        attacker->setTargetCount(1);
        attacker->setTarget(0, target);
        attacker->runAnimation(0.f, "attack_normal");
        // The wait may end with nothing on the stage only in rows that expect no number, such as
        // "nothing", which shows neither label nor picture.
        ASSERT_TRUE(stepUntil([&] { return !numbersOn(stage()).empty() || !picturesOn(stage()).empty(); }, 12) ||
                    c.numbers.empty());
        EXPECT_EQ(numbersOn(stage()), c.numbers);
        EXPECT_EQ(picturesOn(stage()), c.pictures);
        EXPECT_EQ(target->hp, c.hpChanges ? 500 - c.damage : 500);
    }
}

TEST_F(JActorTest, CriticalPictureFloatsFortyAboveTheNumberThenHurtsAndFallsDown) {
    JActor* attacker = actor("10017", {200, 200});
    JActor* target = actor("10007", {700, 200}, true);
    target->runAnimation("stand");
    target->pendingHp = 20;
    target->shownDamage = 80;
    target->hitState = kHitCritical;
    attacker->setTargetCount(1);
    attacker->setTarget(0, target);
    attacker->runAnimation(0.f, "attack_normal");
    engine::Node* number = nullptr;
    engine::Node* word = nullptr;
    // The search stores what it finds in the outer pointers, so both nodes are still at hand for
    // the height comparison once the wait ends.
    ASSERT_TRUE(stepUntil([&] {
        for (engine::Node* n : stage()->getChildren()) {
            if (dynamic_cast<engine::BitmapLabel*>(n)) number = n;
            auto* s = dynamic_cast<engine::Sprite*>(n);
            if (s && s->displayedFrameName() == "font-baoji.png") word = n;
        }
        return number && word;
    }));
    // Both appear at once: the picture's drift is sideways only.
    EXPECT_NEAR(word->getPositionY() - number->getPositionY(), 40.f, 0.01f);
    // The two reactions come in this order. The target keeps 20 hp, so it ends in "fall_down" and
    // not in the "fall_dead" of a target at zero.
    ASSERT_TRUE(stepUntil([&] { return target->getCurrentAnimation() == "hurt_critical"; }));
    ASSERT_TRUE(stepUntil([&] { return target->getCurrentAnimation() == "fall_down"; }));
}

TEST_F(JActorTest, DodgeStepsFortyAsideAndBackKeepsHpAndPlaysTheMissSound) {
    JActor* attacker = actor("10017", {200, 200});
    JActor* target = actor("10007", {700, 200}, true);
    target->hp = target->pendingHp = 77;
    target->hitState = kHitDodged;
    attacker->setTargetCount(1);
    attacker->setTarget(0, target);
    attacker->runAnimation(0.f, "attack_normal");
    // Showing the dodge moves the state from kHitDodged to kHitDodgeShown, which marks this dodge
    // as already played.
    ASSERT_TRUE(stepUntil([&] { return target->hitState == kHitDodgeShown; }));
    EXPECT_EQ(effectsPlayed("sound_mis.wav"), 1);
    // 0.12 s out, 0.01 s, 0.12 s back; the attacker does not face left, so the target goes right.
    float furthest = 700.f;
    // The whole sidestep lasts 0.12 + 0.01 + 0.12 = 0.25 s, so 0.3 s covers both the way out and
    // the return.
    for (int i = 0; i < harness::framesFor(0.3); ++i) {
        harness::step();
        // The target is at its furthest point for only about 0.01 s, so the maximum is tracked
        // over all frames instead of being read at one chosen moment.
        furthest = std::max(furthest, target->getPositionX());
    }
    EXPECT_NEAR(furthest, 740.f, 0.5f);
    EXPECT_FLOAT_EQ(target->getPositionX(), 700.f);
    EXPECT_EQ(target->hp, 77);
    EXPECT_TRUE(numbersOn(stage()).empty());
}

TEST_F(JActorTest, HpZeroPlaysFallDeadThenFadesOut) {
    JActor* attacker = actor("10017", {200, 200});
    JActor* target = actor("10007", {700, 200}, true);
    target->runAnimation("stand");
    target->pendingHp = 0;
    target->shownDamage = 100;
    attacker->setTargetCount(1);
    attacker->setTarget(0, target);
    attacker->runAnimation(0.f, "attack_normal");
    ASSERT_TRUE(stepUntil([&] { return target->getCurrentAnimation() == "fall_dead"; }));
    // After "fall_dead" has run out the actor has no current animation at all; it does not go back
    // to "stand".
    ASSERT_TRUE(stepUntil([&] { return target->getCurrentAnimation().empty(); }));
    // The node returned by getNodeUI is already hidden when the fade begins, and the body then
    // reaches opacity 0 within 0.31 s.
    EXPECT_FALSE(player::shown(target->getNodeUI()));
    harness::advance(0.31);
    EXPECT_EQ(target->getOpacity(), 0);
}

TEST_F(JActorTest, FullAngerLoopsThePowerAnimationOnTag90) {
    AnimatePacker::getInstance()->loadAnimations("power.xml");
    JActor* a = actor("10004", {200, 200});
    a->runAnimation("stand");
    // The node with tag 90 exists before the anger is full. Later updates only show or hide it, so
    // it can be fetched once and checked three times.
    engine::Node* angry = a->getChildByTag(90);
    ASSERT_NE(angry, nullptr);
    a->anger = 50;
    a->updateUI(true);
    EXPECT_FALSE(player::shown(angry));
    a->anger = 100;
    a->updateUI(true);
    EXPECT_TRUE(player::shown(angry));
    EXPECT_GT(angry->numberOfRunningActions(), 0u);
    // Dropping from 100 to 20 must hide the loop again, so its visibility follows the current
    // anger and does not stick once reached.
    a->anger = 20;
    a->updateUI(true);
    EXPECT_FALSE(player::shown(angry));
}

TEST_F(JActorTest, RatiosOverAZeroMaximumAreZero) {
    JActor* a = actor("10004", {200, 200});
    // Dividing 10 by a maximum of 0 would give an infinite scale; the ratio has to be treated as
    // 0, which leaves the bar empty.
    a->maxHp = 0;
    a->hp = 10;
    a->updateUI(false);
    harness::advance(0.2);
    EXPECT_FLOAT_EQ(a->getSprUIHP()->getScaleX(), 0.f);
}

TEST_F(JActorTest, SixIconBuffsShowFiveSixteenApart) {
    JActor* a = actor("10004", {200, 200});
    // Six identical buffs are not merged into one. The row stops at five icons, at x = 0, 16, 32,
    // 48 and 64, and the sixth gets none.
    for (int i = 0; i < 6; ++i) a->appendBuff(11, 1, 3, 2, 10, true);
    a->updateBuff();
    engine::Node* row = a->getNodeBuff();
    ASSERT_EQ(row->childrenCount(), 5u);
    for (size_t i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(row->childAt(i)->getPositionX(), 16.f * static_cast<float>(i));
}

TEST_F(JActorTest, ABuffsEffectLoopsInTheRowAtItsOwnSize) {
    // The written entry is for skillId 13 and bufType 2, the same pair that appendBuff passes
    // below, and it names both an icon and an effect.
    temp().write("writable/buff_c.xml",
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config><buff><item><skillId>13</skillId>"
                 "<bufType>2</bufType><icon>buff_2</icon><effect>skill_hit</effect><des>中毒</des><plist>buff</plist>"
                 "</item></buff></config>\n");
    AnimatePacker::getInstance()->loadAnimations("d_skill_res.xml");
    JActor* a = actor("10004", {200, 200});
    a->appendBuff(13, 2, 3, 2, -10, true);
    a->updateBuff();
    engine::Node* row = a->getNodeBuff();
    ASSERT_EQ(row->childrenCount(), 2u);
    engine::Node* icon = row->childAt(0);
    // The loop is a sibling of the icon, not its child. As a child it would inherit the icon's
    // scale of 0.2 and be drawn at a fifth of its size.
    engine::Node* loop = row->childAt(1);
    EXPECT_FLOAT_EQ(icon->getScale(), 0.2f);
    EXPECT_EQ(icon->childrenCount(), 0u);
    EXPECT_FLOAT_EQ(loop->getScale(), 1.f);
    EXPECT_EQ(loop->getPosition(), engine::Point(40.f, 0.f));
    EXPECT_EQ(loop->numberOfRunningActions(), 1u);
}

TEST_F(JActorTest, HpBuffTextsFollowEachOtherFourTenthsApartUpToTwoSeconds) {
    JActor* a = actor("10004", {200, 200});
    a->runAnimation("stand");
    // The amounts run from -10 to -16, and each buff produces its own label even though all seven
    // act on the same actor.
    for (int i = 0; i < 7; ++i) a->appendBuff(11, 1, 2, 1, -(10 + i), false);
    a->updateBuff();
    std::vector<engine::Node*> texts;
    for (engine::Node* n : stage()->getChildren())
        if (dynamic_cast<engine::BitmapLabel*>(n)) texts.push_back(n);
    ASSERT_EQ(texts.size(), 7u);
    // Delays 0, 0.4, 0.8, 1.2, 1.6, then 2.0 for the sixth and the seventh.
    const double shows[] = {0.0, 0.4, 0.8, 1.2, 1.6, 2.0, 2.0};
    // -1 means not seen yet, so only the first frame on which a text is visible gets recorded.
    std::vector<double> shown(7, -1.0);
    double now = 0;
    for (int frame = 0; frame < 80; ++frame) {
        // Visibility is checked before the step, so a text without a delay is recorded at time 0.
        for (size_t i = 0; i < 7; ++i)
            if (shown[i] < 0 && player::shown(texts[i])) shown[i] = now;
        harness::step();
        now += harness::kFrame;
    }
    // A text can only appear on a frame boundary, hence the tolerance of one frame plus a little
    // for rounding.
    for (size_t i = 0; i < 7; ++i) EXPECT_NEAR(shown[i], shows[i], harness::kFrame + 1e-6) << i;
    EXPECT_FLOAT_EQ(a->getTextDelay(), 2.0f);
    // The delay is kept in the actor and stays at its cap of 2.0 after the seven texts. Clearing
    // the buffs sets it back to 0, so later texts don't inherit the wait.
    a->clearBuff(false);
    EXPECT_FLOAT_EQ(a->getTextDelay(), 0.f);
}

TEST_F(JActorTest, KindEightOnHpAtZeroRoundsIsRemovedAndShowsItsLastChange) {
    const struct {
        int amount;
        int shownDamage;
        const char* number;
        // A positive amount heals, so its sign is turned for shownDamage: 45 becomes -45 and a
        // green label. Negating INT32_MIN would overflow, so that row expects INT32_MAX and a red
        // label.
        const char* font;
    } cases[] = {{45, -45, "45", "num_green.fnt"}, {INT32_MIN, INT32_MAX, "2147483647", "num_red.fnt"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        stage()->removeAllChildren();
        JActor* a = actor("10004", {200, 200});
        a->runAnimation("stand");
        // The third argument is the number of rounds. With 0 left, updateBuff still shows the
        // change of this entry but takes it out of the list, while the kind 2 entry with 4 rounds
        // stays.
        a->appendBuff(11, 8, 0, 1, c.amount, true);
        a->appendBuff(11, 2, 4, 2, 5, true);
        a->updateBuff();
        ASSERT_EQ(a->currentBuffs().size(), 1u);
        EXPECT_EQ(a->currentBuffs()[0].kind, 2);
        EXPECT_EQ(a->shownDamage, c.shownDamage);
        const auto numbers = numbersOn(stage());
        ASSERT_EQ(numbers.size(), 1u);
        EXPECT_EQ(numbers[0], std::make_pair(std::string(c.number), std::string(c.font)));
    }
}

TEST_F(JActorTest, BuffListsHoldFiftyAndRoundsStopAtNinetyNine) {
    JActor* a = actor("10004", {200, 200});
    // The flag picks the list: true goes to the after-attack buffs, false to the current ones.
    // Sixty alternating calls therefore put 30 in each.
    for (int i = 0; i < 60; ++i) a->appendBuff(S_ServerBuff{11, 2, false, 200, 2, 1}, i % 2 == 0);
    EXPECT_EQ(a->currentBuffs().size(), 30u);
    EXPECT_EQ(a->afterAttackBuffs().size(), 30u);
    // Thirty more would make 60 current buffs; the list stops at 50 and the last ten are dropped.
    for (int i = 0; i < 30; ++i) a->appendBuff(S_ServerBuff{11, 2, false, 200, 2, 1}, false);
    EXPECT_EQ(a->currentBuffs().size(), 50u);
    a->updateBuff();
    // The entry came in with 200 rounds and reads 99 after the update.
    EXPECT_EQ(a->currentBuffs()[0].rounds, 99);
    // The waiting list replaces the current one: 30 remain, where appending would have kept the
    // list at its limit of 50. The waiting list is left empty.
    a->transBuffAfterAtt();
    EXPECT_EQ(a->currentBuffs().size(), 30u);
    EXPECT_TRUE(a->afterAttackBuffs().empty());
}

TEST_F(JActorTest, OnlyTheFirstSixteenEffectRecordsCount) {
    // Attack of 10004 with 17 effect records on frame 3: the first sixteen make no hit, the
    // seventeenth would make the target hurt on frame 4.
    std::string effects;
    for (int i = 0; i < 17; ++i) {
        effects += "<dict><key>start_frame</key><integer>3</integer><key>stop_frame</key><integer>0</integer>"
                   "<key>damage</key><string>";
        // Only the last record, index 16, carries {4,1}; the sixteen before it carry {0,0}. A hurt
        // target would therefore prove that the seventeenth was read.
        effects += i == 16 ? "{4,1}" : "{0,0}";
        effects += "</string><key>effect_name</key><string></string></dict>";
    }
    // The lambda is called on the spot and wraps the records into the "attack_normal" entry, which
    // is followed by "stand".
    const std::string motion = [](const char* name, const char* animate, int damage, const std::string& extra) {
        return std::string("<key>") + name + "</key><dict><key>animate_name</key><string>" + animate +
               "</string><key>damage</key><integer>" + std::to_string(damage) +
               "</integer><key>next_animate</key><string>stand</string>" + extra + "</dict>";
    }("attack_normal", "attack", 6, "<key>effect_enable</key><true/><key>effect_attribute</key><array>" + effects +
                                       "</array>");
    // The description is written before the attacker is created, because the test relies on actor
    // 10017 being built from it.
    temp().write("writable/35Actor_10017.plist",
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>10017</key><dict>"
                 "<key>animate_attribute</key><dict>" + motion +
                 "<key>stand</key><dict><key>animate_name</key><string>stand</string>"
                 "<key>next_animate</key><string>stand</string></dict></dict></dict></dict></plist>");
    JActor* attacker = actor("10017", {200, 200});
    JActor* target = actor("10007", {700, 200}, true);
    target->runAnimation("stand");
    attacker->setTargetCount(1);
    attacker->setTarget(0, target);
    attacker->runAnimation(0.f, "attack_normal");
    harness::step(8);
    EXPECT_EQ(target->getCurrentAnimation(), "stand");
}

TEST_F(JActorTest, HeroStandWithoutItsSheetShowsTheDefaultPicture) {
    engine::Node* parent = stage();
    // Passing a null sprite asks for a new one, which is added to the parent and given the tag.
    engine::Sprite* s = JActor::addHeroStand(parent, nullptr, 10004, 3, 7);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getParent(), parent);
    EXPECT_EQ(s->getTag(), 7);
    // The fallback picture is the same fixed frame whatever the hero, so it carries 10002 although
    // 10004 was asked for. The requested id survives only in the user object.
    EXPECT_EQ(s->displayedFrameName(), "pre_10002.png");
    EXPECT_EQ(s->getAnchorPoint(), engine::Point(0.5f, 0.2f));
    auto* id = dynamic_cast<engine::String*>(s->getUserObject());
    ASSERT_NE(id, nullptr);
    EXPECT_EQ(id->getString(), "10004");
    EXPECT_TRUE(player::shown(s));
    // An existing sprite is reused.
    EXPECT_EQ(JActor::addHeroStand(parent, s, 10007, 0, -1), s);
    // A tag of -1 leaves the old tag of 7 in place, while the id in the user object is replaced by
    // the new hero's.
    EXPECT_EQ(s->getTag(), 7);
    EXPECT_EQ(dynamic_cast<engine::String*>(s->getUserObject())->getString(), "10007");
}

TEST_F(JActorTest, FlyingIconRunsItsCallbackAndRemovesItself) {
    temp().write("writable/effects.xml",
                 support::descriptionXml({"battle.plist"}, {{"silver", 0.1f, "", "", {"power_0.png", "power_1.png"}}}));
    // The folder joins the search path so that the description just written can be found by its
    // file name.
    engine::FileUtils::getInstance()->addSearchPath(temp().path() + "writable/");
    engine::Node* parent = stage();
    int called = 0;
    JActor::flyUIAnimation(parent, kUIAnimationSilver, {10, 10}, {300, 400}, 0.5f, 0.2f, [&] { ++called; });
    ASSERT_EQ(parent->childrenCount(), 1u);
    engine::Node* icon = parent->childAt(0);
    EXPECT_EQ(icon->getZOrder(), 99);
    // The icon is added at once but stays hidden for the 0.2 s delay; at 0.25 s it is visible and
    // under way.
    EXPECT_FALSE(player::shown(icon));
    harness::advance(0.25);
    EXPECT_TRUE(player::shown(icon));
    // By now 0.85 s have passed, more than the 0.2 s delay plus the 0.5 s flight, so the callback
    // has run once and the icon has left its parent.
    harness::advance(0.6);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(parent->childrenCount(), 0u);
    // An unknown animation does nothing.
    JActor::flyUIAnimation(parent, "unknown", {0, 0}, {1, 1}, 0.1f, 0, [&] { ++called; });
    EXPECT_EQ(parent->childrenCount(), 0u);
}

}  // namespace
}  // namespace battletest
