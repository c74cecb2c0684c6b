// Animation descriptions: loading, fallbacks, the memory filter, freeing, actions and the deletion
// rule for damaged textures.
#include <gtest/gtest.h>

#include "support/WidgetFixtures.h"
#include "engine/AnimationCache.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SpriteFrame.h"
#include "Config/ConfigTable.h"
#include "Extension/AnimatePacker/AnimatePacker.h"
#include "Platform/PlatformServices.h"
#include "Platform/SpriteFrameHelpers.h"

using namespace engine;

namespace {

// The packer is one shared instance, so it is reset before and after each test. SetUp writes the
// sheets and descriptions through env, which as a member already exists by then.
class AnimatePackerTest : public ::testing::Test {
protected:
    support::WidgetEnv env;
    AnimatePacker* packer = nullptr;

    // Writes a sheet as a 256 x 256 picture and its plist. The frames are 20 x 30 and stand side
    // by side from x = 0, so the second starts at 20; up to 12 fit into the width (12 * 20 = 240).
    void sheet(const std::string& base, const std::vector<std::string>& frames) {
        env.writePng(base + ".png", 256, 256);
        std::vector<support::FrameSpec> specs;
        float x = 0;
        for (const auto& f : frames) {
            specs.push_back({f, Rect(x, 0, 20, 30), false, {}, {}, {}});
            x += 20;
        }
        env.writeFile(base + ".plist", support::frameListXml(base + ".png", specs));
    }

    void SetUp() override {
        packer = AnimatePacker::getInstance();
        ASSERT_NE(packer, nullptr);
        packer->reset();
        // Plays the hero table: ids 10007 and 10008 get a preview picture and sheet name, any
        // other id returns false and leaves both outputs untouched.
        packer->setHeroPreviewSource([](int id, std::string& picture, std::string& sheetName) {
            if (id != 10007 && id != 10008) return false;
            picture = "pre_" + std::to_string(id) + ".png";
            sheetName = "pre_" + std::to_string(id) + ".plist";
            return true;
        });
        sheet("10002_stand", {"10002_stand_0000.png", "10002_stand_0001.png"});
        sheet("pre_10002", {"pre_10002.png"});
        // Hero 10008 is known to the preview source, but no sheet is written for it; the missing
        // frame test relies on that gap.
        sheet("pre_10007", {"pre_10007.png"});
        // The last fallback picture. Its 2 x 2 size is what the missing frame test compares the
        // rect with.
        env.writePng("nil.png", 2, 2);
        // The default hero's description, which is loaded in place of a description file that does
        // not exist.
        env.writeFile("10002.xml", support::descriptionXml({"10002_stand.plist"},
                                                           {{"10002_stand", 0.1f, "", "", {"10002_stand_0000.png", "10002_stand_0001.png"}}}));
        sheet("10005_stand", {"10005_stand_0000.png", "10005_stand_0001.png"});
        sheet("10005_skill", {"10005_skill_0000.png"});
        // The two strings after the delay are the flips in x and y. The stand leaves both empty,
        // the skill flips x only. Each animation draws on its own sheet, so the memory filter can
        // drop one and keep the other.
        env.writeFile("10005.xml",
                      support::descriptionXml({"10005_stand.plist", "10005_skill.plist"},
                                              {{"10005_stand", 0.12f, "", "", {"10005_stand_0000.png", "10005_stand_0001.png"}},
                                               {"10005_skill", 0.05f, "true", "false", {"10005_skill_0000.png"}}}));
    }
    void TearDown() override {
        packer->reset();
        // The device type is not part of the packer, so its reset would not undo what the memory
        // filter test sets.
        PlatformServices::setDeviceType(0);
    }

    // Null when the animation is not cached or the frame is not a SpriteFrame. Most callers use
    // the result at once, so a missing animation shows up there as a crash and not as a failed
    // check.
    SpriteFrame* frameOf(const std::string& animation, size_t i) {
        Animation* a = AnimationCache::getInstance()->animationByName(animation);
        return a ? dynamic_cast<SpriteFrame*>(a->frameAt(i)) : nullptr;
    }
};

}  // namespace

TEST_F(AnimatePackerTest, LoadsSheetsAndAnimations) {
    packer->loadAnimations("10005.xml");
    Animation* stand = AnimationCache::getInstance()->animationByName("10005_stand");
    ASSERT_NE(stand, nullptr);
    EXPECT_EQ(stand->frameCount(), 2u);
    EXPECT_FLOAT_EQ(stand->getDelayPerUnit(), 0.12f);
    EXPECT_EQ(frameOf("10005_stand", 1)->getName(), "10005_stand_0001.png");
    EXPECT_EQ(packer->sheetsOf("10005.xml"), (std::vector<std::string>{"10005_stand.plist", "10005_skill.plist"}));
    EXPECT_EQ(packer->animationsOf("10005.xml"), (std::set<std::string>{"10005_stand", "10005_skill"}));
    // The global ::Animate is the packer's record of an animation, engine::Animate below is the
    // action that plays it. With the using directive above, the bare name would be ambiguous, so
    // both are qualified.
    const ::Animate* skill = packer->animateByName("10005_skill");
    ASSERT_NE(skill, nullptr);
    EXPECT_TRUE(skill->flipX);
    EXPECT_FALSE(skill->flipY);

    auto* seq = dynamic_cast<Sequence*>(packer->getSequence("10005_stand"));
    ASSERT_NE(seq, nullptr);
    EXPECT_EQ(seq->memberCount(), 3u);  // no flip, no flip, the animation
    EXPECT_NE(dynamic_cast<engine::Animate*>(packer->getAnimate("10005_stand")), nullptr);
    EXPECT_EQ(packer->getSequence("nobody"), nullptr);
    EXPECT_EQ(packer->getAnimate("nobody"), nullptr);

    Sprite* actor = Sprite::createWithSpriteFrameName("10005_stand_0000.png");
    env.runScene(actor);
    actor->runAction(packer->getSequence("10005_skill"));
    // The skill's one frame lasts 0.05 s, so the sequence is long over; the flip and the last
    // frame must remain on the sprite.
    env.advance(0.2);
    EXPECT_TRUE(actor->isFlipX());
    EXPECT_FALSE(actor->isFlipY());
    EXPECT_EQ(actor->displayedFrameName(), "10005_skill_0000.png");
}

TEST_F(AnimatePackerTest, LoadingTwiceReplacesAndFreeingRemovesEverything) {
    packer->loadAnimations("10005.xml");
    packer->loadAnimations("10005.xml");
    // Two sheets and not four: the second load replaces the first one's lists instead of adding to
    // them.
    EXPECT_EQ(packer->sheetsOf("10005.xml").size(), 2u);
    packer->freeAnimations("10005.xml");
    EXPECT_EQ(AnimationCache::getInstance()->animationByName("10005_stand"), nullptr);
    EXPECT_EQ(AnimationCache::getInstance()->animationByName("10005_skill"), nullptr);
    EXPECT_EQ(SpriteFrameCache::getInstance()->spriteFrameByName("10005_stand_0000.png"), nullptr);
    EXPECT_EQ(SpriteFrameCache::getInstance()->spriteFrameByName("10005_skill_0000.png"), nullptr);
    EXPECT_EQ(packer->animateByName("10005_stand"), nullptr);
    EXPECT_FALSE(packer->isFileLoaded("10005.xml"));
    packer->freeAnimations("never.xml");  // nothing happens
    // After freeing, the file can be loaded again and its animations come back, so nothing of the
    // old load blocks the new one.
    packer->loadAnimations("10005.xml");
    EXPECT_NE(AnimationCache::getInstance()->animationByName("10005_stand"), nullptr);
}

TEST_F(AnimatePackerTest, DescriptionFallbacks) {
    packer->loadAnimations("99999.xml");  // missing: the default hero instead
    EXPECT_TRUE(packer->isFileLoaded("10002.xml"));
    // The load is recorded under the name of the file that was really used, not the one asked for.
    EXPECT_FALSE(packer->isFileLoaded("99999.xml"));
    EXPECT_NE(AnimationCache::getInstance()->animationByName("10002_stand"), nullptr);

    // The XML breaks off before its closing tags. The file still counts as loaded, but nothing is
    // taken from it, not even the sheet that is named before the break.
    env.writeFile("broken.xml", "<animations><plist>10005_stand.plist</plist><animation><name>x</name>");
    packer->loadAnimations("broken.xml");
    EXPECT_TRUE(packer->isFileLoaded("broken.xml"));
    EXPECT_TRUE(packer->sheetsOf("broken.xml").empty());
    EXPECT_TRUE(packer->animationsOf("broken.xml").empty());
    EXPECT_EQ(AnimationCache::getInstance()->animationByName("x"), nullptr);
    EXPECT_EQ(SpriteFrameCache::getInstance()->spriteFrameByName("10005_stand_0000.png"), nullptr);
}

TEST_F(AnimatePackerTest, MissingFrameFallbacks) {
    // The texture belonging to a missing frame is named by the part before the frame's last "_":
    // 10007_attack_0003.png leads to 10007_attack.pvr.ccz.
    env.writeFile("10007_attack.pvr.ccz", "damaged");
    env.writeFile("ab_c.pvr.ccz", "damaged");
    env.writeFile("10008_hurt.pvr.ccz", "damaged");
    // No sheets are listed, so none of these frames can be found and each animation takes a
    // different way to its replacement.
    env.writeFile("fx.xml", support::descriptionXml({}, {{"plain", 0.1f, "", "", {"nounderscore.png"}},
                                                          {"hero", 0.1f, "", "", {"10007_attack_0003.png"}},
                                                          {"noSheet", 0.1f, "", "", {"10008_hurt_0001.png"}},
                                                          {"early", 0.1f, "", "", {"ab_c_1.png"}},
                                                          {"unknownHero", 0.1f, "", "", {"12345_x_1.png"}}}));
    packer->loadAnimations("fx.xml");
    // A name without "_" carries no hero id, so the default hero's first standing frame is used.
    EXPECT_EQ(frameOf("plain", 0)->getName(), "10002_stand_0000.png");
    EXPECT_EQ(frameOf("hero", 0)->getName(), "pre_10007.png");
    EXPECT_FALSE(env.dir.exists("writable/10007_attack.pvr.ccz"));  // fetched again by the downloader
    // Hero 10008's preview sheet is not in the writable directory: the default hero's preview.
    EXPECT_EQ(frameOf("noSheet", 0)->getName(), "pre_10002.png");
    EXPECT_FALSE(env.dir.exists("writable/10008_hurt.pvr.ccz"));
    // The first "_" too early, or a hero the table lacks: the whole empty picture.
    SpriteFrame* nil = frameOf("early", 0);
    ASSERT_NE(nil, nullptr);
    EXPECT_EQ(nil->getTexture()->name(), "nil.png");
    EXPECT_EQ(nil->getRect(), Rect(0, 0, 2, 2));
    // The damaged texture is deleted even when the picture itself falls back to the empty one.
    EXPECT_FALSE(env.dir.exists("writable/ab_c.pvr.ccz"));
    EXPECT_EQ(frameOf("unknownHero", 0)->getTexture()->name(), "nil.png");
}

TEST_F(AnimatePackerTest, DeletesOnlyPlainFileNamesInsideTheWritableDirectory) {
    env.dir.write("victim.pvr.ccz", "outside the writable directory");
    env.writeFile(".hidden.pvr.ccz", "hidden");
    env.dir.write("writable/sub/x.pvr.ccz", "nested");
    // Each frame name aims the deletion at one of the files written above: "../victim_1.png" at
    // victim.pvr.ccz outside the directory, ".hidden_1.png" at the hidden file, "sub/x_1.png" at
    // the nested one. The backslash name has no file and only has to get through the fallback.
    env.writeFile("evil.xml", support::descriptionXml({"../outside.plist"}, {{"evil", 0.1f, "", "",
                                                                             {"../victim_1.png", ".hidden_1.png",
                                                                              "sub/x_1.png", "a\\b_1.png"}}}));
    // This sheet exists and is well formed, so its absence from the cache below shows that the
    // path was refused and not that the file was missing.
    env.dir.write("outside.plist", support::frameListXml("nil.png", {{"outside-frame.png", Rect(0, 0, 1, 1), false, {}, {}, {}}}));
    LogRecorder::clear();
    packer->loadAnimations("evil.xml");
    EXPECT_TRUE(env.dir.exists("victim.pvr.ccz"));
    EXPECT_TRUE(env.dir.exists("writable/.hidden.pvr.ccz"));
    EXPECT_TRUE(env.dir.exists("writable/sub/x.pvr.ccz"));
    EXPECT_TRUE(packer->sheetsOf("evil.xml").empty());  // the sheet outside its directory is skipped
    EXPECT_EQ(SpriteFrameCache::getInstance()->spriteFrameByName("outside-frame.png"), nullptr);
    Animation* a = AnimationCache::getInstance()->animationByName("evil");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->frameCount(), 4u);  // every frame still falls back to a picture
    EXPECT_TRUE(isPlainFileName("10002_attack.pvr.ccz"));
    // Refused are the empty name, a leading dot, either kind of slash and ".." anywhere, even in
    // the middle as in "a..b".
    for (const char* bad : {"", ".x", "a/b", "a\\b", "a..b", "..", "/abs"}) EXPECT_FALSE(isPlainFileName(bad)) << bad;
    // The length has to be given: built from the bare literal, the string would end at the zero
    // byte and be the acceptable name "a".
    EXPECT_FALSE(isPlainFileName(std::string("a\0b", 3)));
}

TEST_F(AnimatePackerTest, MemoryFilterOnAWeakDevice) {
    // The level comes from the platform services: device type 8 is memory level 2.
    PlatformServices::setDeviceType(8);
    ASSERT_EQ(PlatformServices::memoryLevel(), 2);
    packer->loadAnimations("10005.xml", true);
    // The skill sheet is left out, yet the skill animation is still created: its frame
    // 10005_skill_0000.png is replaced by the same hero's first standing frame, while the stand
    // keeps its own frames.
    EXPECT_EQ(packer->sheetsOf("10005.xml"), std::vector<std::string>{"10005_stand.plist"});
    EXPECT_FALSE(SpriteFrameCache::getInstance()->isFileLoaded("10005_skill.plist"));
    EXPECT_EQ(frameOf("10005_skill", 0)->getName(), "10005_stand_0000.png");
    EXPECT_EQ(frameOf("10005_stand", 1)->getName(), "10005_stand_0001.png");
    packer->freeAnimations("10005.xml");
    // Level 1 (type 9), this platform's level 0, or no filter asked (level 3, type 24): everything loads.
    struct Case {
        int device;
        bool filter;
    } cases[] = {{9, true}, {0, true}, {24, false}};
    for (const Case& c : cases) {
        PlatformServices::setDeviceType(c.device);
        packer->loadAnimations("10005.xml", c.filter);
        EXPECT_EQ(frameOf("10005_skill", 0)->getName(), "10005_skill_0000.png") << c.device;
        EXPECT_EQ(packer->sheetsOf("10005.xml").size(), 2u) << c.device;
        // Without freeing, the skill frame could still be there from this pass and hide a failure
        // in the next.
        packer->freeAnimations("10005.xml");
    }
    // Level 3 with the filter: the weak-device road again.
    PlatformServices::setDeviceType(24);
    packer->loadAnimations("10005.xml", true);
    EXPECT_EQ(frameOf("10005_skill", 0)->getName(), "10005_stand_0000.png");
}

TEST_F(AnimatePackerTest, CreateSequenceNeedsTwoActions) {
    LogRecorder::clear();
    FiniteTimeAction* one = DelayTime::create(0.1f);
    // A single action is handed back as it is, not wrapped in a sequence, and an assert box
    // reports it.
    EXPECT_EQ(packer->createSequence(std::vector<FiniteTimeAction*>{one}), one);
    ASSERT_EQ(LogRecorder::messageBoxes().size(), 1u);
    EXPECT_EQ(LogRecorder::messageBoxes()[0].title, "Assert error");
    // Only the start of the text is compared, because the line number that follows changes with
    // the packer's source.
    EXPECT_EQ(LogRecorder::messageBoxes()[0].text.rfind("AnimatePacker function:createSequence line:", 0), 0u);
    // The trailing null is not counted as an action: the sequence has two members and the box
    // count stays at 1.
    auto* two = dynamic_cast<Sequence*>(packer->createSequence(DelayTime::create(0.1f), Show::create(),
                                                               static_cast<FiniteTimeAction*>(nullptr)));
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->memberCount(), 2u);
    EXPECT_EQ(LogRecorder::messageBoxes().size(), 1u);
}
