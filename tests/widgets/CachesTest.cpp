// Texture, sprite-frame and animation caches, the director's purge and notifications.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>

#include "support/WidgetFixtures.h"
#include "support/ZipBuilder.h"
#include "engine/AnimationCache.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/NotificationCenter.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture.h"

using namespace engine;

namespace {

// Signature and IHDR only, with any size: enough for the header check.
std::string pngHeader(uint32_t w, uint32_t h) {
    std::string s("\x89PNG\r\n\x1a\n", 8);
    // Appends a value high byte first, as PNG stores its numbers: 16385 becomes 00 00 40 01.
    auto be32 = [](std::string& o, uint32_t v) {
        for (int i = 3; i >= 0; --i) o.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    // The type opens the chunk string because the checksum covers type and data, but not the
    // length, which goes straight into the output.
    std::string chunk = "IHDR";
    be32(chunk, w);
    be32(chunk, h);
    // The length is passed because the zero bytes would otherwise end the literal early. With the
    // two sizes these five bytes make up the 13 written as the chunk's length.
    chunk += std::string("\x08\x06\x00\x00\x00", 5);
    be32(s, 13);
    s += chunk;
    be32(s, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(chunk.data()), static_cast<uInt>(chunk.size()))));
    return s;
}

}  // namespace

TEST(TextureCache, LoadsPngsByLocation) {
    support::WidgetEnv env;
    // Both places hold an a.png, of 100x50 and 7x7, so the size of the loaded texture tells which
    // file was read.
    env.writePng("a.png", 100, 50);
    env.dir.write("res/b.png", support::pngBytes(3, 4));
    env.dir.write("res/a.png", support::pngBytes(7, 7));
    FileUtils::getInstance()->addSearchPath(env.dir.path() + "res/");
    TextureCache* cache = TextureCache::getInstance();

    EXPECT_EQ(cache->textureForKey("a.png"), nullptr);  // not loaded by the query
    Texture* a = cache->addImage("a.png");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getContentSize(), Size(100, 50));  // the writable directory wins
    // The same pointer shows that a repeated request is served from the cache and not decoded into
    // a second texture.
    EXPECT_EQ(cache->addImage("a.png"), a);
    EXPECT_EQ(cache->textureForKey("a.png"), a);
    Texture* b = cache->addImage("b.png");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getContentSize(), Size(3, 4));
    const auto& px = b->pixels();
    // Four bytes a pixel, so 3x4 gives 48.
    ASSERT_EQ(px.size(), 3u * 4u * 4u);
    EXPECT_EQ(px[0], 0x80);
    EXPECT_EQ(cache->addImage("missing.png"), nullptr);
    // The search path sits in the shared FileUtils and would otherwise still be there after the
    // test.
    FileUtils::getInstance()->clearSearchPaths();
}

TEST(TextureCache, ReadsPicturesFromTheApplicationPackage) {
    support::WidgetEnv env;
    ASSERT_TRUE(support::ZipBuilder().add("assets/packed.png", support::pngBytes(5, 6)).write(env.dir.packagePath()));
    Texture* t = TextureCache::getInstance()->addImage("packed.png");
    ASSERT_NE(t, nullptr);
    // The location is the path inside the package, with the assets/ prefix that the request did
    // not carry.
    EXPECT_EQ(t->location(), "assets/packed.png");
    EXPECT_EQ(t->getContentSize(), Size(5, 6));
    EXPECT_EQ(t->pixels().size(), 5u * 6u * 4u);
}

TEST(TextureCache, RefusesWhatIsNotAUsablePng) {
    support::WidgetEnv env;
    env.writeFile("hero.pvr.ccz", "CCZ!garbage");
    env.writeFile("zero.png", pngHeader(0, 10));
    // This and the next picture straddle the size limit: a side of 16385 is refused and one of
    // 16384 loads. Both are complete pictures, so the size alone decides.
    env.writeFile("huge.png", support::pngBytes(16385, 1));
    env.writeFile("edge.png", support::pngBytes(16384, 1));
    std::string whole = support::pngBytes(8, 8);
    // The closing chunk of a PNG takes 12 bytes, so dropping 20 also cuts 8 bytes from the end of
    // the chunk before it.
    env.writeFile("truncated.png", whole.substr(0, whole.size() - 20));
    env.writeFile("cut.png", std::string("\x89PNG\r\n\x1a\n", 8));
    for (const char* name : {"hero.pvr.ccz", "zero.png", "huge.png", "cut.png", "truncated.png"}) {
        // Cleared for each name, so that the count below belongs to this file alone: a refusal
        // logs exactly one line.
        LogRecorder::clear();
        EXPECT_EQ(TextureCache::getInstance()->addImage(name), nullptr) << name;
        EXPECT_EQ(LogRecorder::logLines().size(), 1u) << name;
    }
    Texture* edge = TextureCache::getInstance()->addImage("edge.png");
    ASSERT_NE(edge, nullptr);
    EXPECT_EQ(edge->pixelsWide(), 16384);
    EXPECT_EQ(edge->pixels().size(), 16384u * 4u);
}

namespace {
// Offset of the first chunk of that type in a PNG stream (npos if none).
size_t chunkOffset(const std::string& png, const char* type) {
    // Chunks start after the 8-byte signature.
    size_t at = 8;
    // Eight bytes must remain for the length and the type; a length that leads past the end stops
    // the loop and gives npos.
    while (at + 8 <= png.size()) {
        uint32_t len = 0;
        // The cast keeps bytes of 0x80 and above from being sign-extended where char is signed,
        // which would spoil the length.
        for (int i = 0; i < 4; ++i) len = (len << 8) | static_cast<uint8_t>(png[at + i]);
        if (png.compare(at + 4, 4, type) == 0) return at;
        // The length counts the data only; length field, type and checksum add 12. From offset 8,
        // a header chunk of 13 data bytes leads to 8 + 12 + 13 = 33.
        at += 12 + len;
    }
    return std::string::npos;
}
}  // namespace

// A picture whose download was cut or damaged counts as missing: null and one log line, and the
// cache keeps nothing for it.
TEST(TextureCache, ADamagedPictureIsMissing) {
    support::WidgetEnv env;
    const std::string whole = support::pngBytes(40, 30);
    const size_t idat = chunkOffset(whole, "IDAT");
    ASSERT_NE(idat, std::string::npos);
    uint32_t idatLen = 0;
    for (int i = 0; i < 4; ++i) idatLen = (idatLen << 8) | static_cast<uint8_t>(whole[idat + i]);
    // The edits below write to the first two data bytes and flip the middle one, so the data must
    // be long enough to hold them apart from the checksum.
    ASSERT_GT(idatLen, 4u);

    std::string badCrc = whole;  // one compressed byte flipped, the checksum left as it was
    // The data begins 8 bytes into the chunk, after length and type, so this is its middle byte.
    badCrc[idat + 8 + idatLen / 2] ^= 0x5A;
    std::string badData = whole;  // the compressed stream broken, with a checksum that matches
    badData[idat + 8] = 0x00;     // not a zlib header any more
    badData[idat + 9] = 0x00;
    // Recomputed over type and data, 4 + idatLen bytes from the type on. With a matching checksum
    // the damage shows only when the rows are decompressed, which tests a different refusal from
    // bad-crc.png.
    uint32_t crc = static_cast<uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(badData.data() + idat + 4), static_cast<uInt>(4 + idatLen)));
    // The checksum follows the data directly, high byte first.
    for (int i = 0; i < 4; ++i) badData[idat + 8 + idatLen + i] = static_cast<char>((crc >> (8 * (3 - i))) & 0xFF);

    struct Case {
        const char* name;
        std::string bytes;
        bool loads;
    };
    // The whole picture is the control: it shows that the bytes load before they are damaged. The
    // two cuts end just before the compressed data and halfway through it.
    const Case cases[] = {
        {"whole.png", whole, true},
        {"after-header.png", whole.substr(0, idat), false},
        {"mid-rows.png", whole.substr(0, idat + 8 + idatLen / 2), false},
        {"bad-crc.png", badCrc, false},
        {"bad-rows.png", badData, false},
    };
    TextureCache* cache = TextureCache::getInstance();
    for (const Case& c : cases) {
        env.writeFile(c.name, c.bytes);
        LogRecorder::clear();
        Texture* t = cache->addImage(c.name);
        if (c.loads) {
            ASSERT_NE(t, nullptr) << c.name;
            EXPECT_EQ(t->getContentSize(), Size(40, 30));
            ASSERT_EQ(t->pixels().size(), 40u * 30u * 4u);
            EXPECT_EQ(t->pixels()[0], 0x80);
            EXPECT_TRUE(LogRecorder::logLines().empty()) << c.name;
        } else {
            EXPECT_EQ(t, nullptr) << c.name;
            // The failed request must not leave an entry behind, or a later query would find a
            // texture for a broken file.
            EXPECT_EQ(cache->textureForKey(c.name), nullptr) << c.name;
            ASSERT_EQ(LogRecorder::logLines().size(), 1u) << c.name;
            // The log line has to name the picture, so that a damaged download can be found.
            EXPECT_NE(LogRecorder::logLines()[0].find(c.name), std::string::npos) << LogRecorder::logLines()[0];
        }
    }
}

// A picture asked for again after a download landed, or after its file went: the cache gives the
// picture at the name's location now, never the texture of the earlier one.
TEST(TextureCache, RepeatedRequestsFollowTheFiles) {
    support::WidgetEnv env;
    env.dir.write("res/p.png", support::pngBytes(3, 3));
    env.dir.write("res/gone.png", support::pngBytes(4, 4));
    FileUtils::getInstance()->addSearchPath(env.dir.path() + "res/");
    TextureCache* cache = TextureCache::getInstance();
    Texture* bundled = cache->addImage("p.png");
    ASSERT_NE(bundled, nullptr);
    // Nothing changed on disk between the two requests, so the texture must be the same object.
    ASSERT_EQ(cache->addImage("p.png"), bundled);
    ASSERT_NE(cache->addImage("gone.png"), nullptr);

    // The writable directory is looked up before the search path, so this file now hides the 3x3
    // one without replacing it.
    env.writePng("p.png", 5, 6);  // an update in the writable directory
    Texture* updated = cache->addImage("p.png");
    ASSERT_NE(updated, nullptr);
    EXPECT_EQ(updated->getContentSize(), Size(5, 6));
    EXPECT_EQ(updated->location(), env.dir.writable() + "p.png");
    std::remove((env.dir.writable() + "p.png").c_str());
    // With the update gone the name leads to res/p.png again. The pointer equals the first one, so
    // that texture has to stay cached while the update is in use.
    EXPECT_EQ(cache->addImage("p.png"), bundled);

    // Unlike p.png, this name has no other file to fall back on, so the loaded texture must not be
    // handed out any more, neither by a request nor by a query.
    std::remove((env.dir.path() + "res/gone.png").c_str());
    EXPECT_EQ(cache->addImage("gone.png"), nullptr);
    EXPECT_EQ(cache->textureForKey("gone.png"), nullptr);
    FileUtils::getInstance()->clearSearchPaths();
}

TEST(TextureCache, RemovesOnlyUnusedTextures) {
    support::WidgetEnv env;
    env.writePng("kept.png", 2, 2);
    env.writePng("dropped.png", 2, 2);
    TextureCache* cache = TextureCache::getInstance();
    // This reference is what marks kept.png as used; dropped.png gets none beyond the cache's.
    Ref<Texture> held(cache->addImage("kept.png"));
    cache->addImage("dropped.png");
    // References still waiting in the autorelease pool would make dropped.png look used, so the
    // pool is emptied before the sweep.
    AutoreleasePool::drainAll();
    cache->removeUnusedTextures();
    EXPECT_EQ(cache->textureForKey("kept.png"), held.get());
    EXPECT_EQ(cache->textureForKey("dropped.png"), nullptr);
    // Removal by key takes the entry out even though the texture is in use. The holder keeps a
    // valid object, and the count of 1 shows that the cache gave up its reference.
    cache->removeTextureForKey("kept.png");
    EXPECT_EQ(cache->textureForKey("kept.png"), nullptr);
    EXPECT_EQ(held->refCount(), 1);
}

TEST(SpriteFrameCache, ReadsFrameLists) {
    support::WidgetEnv env;
    env.dir.write("writable/sheets/icons.png", support::pngBytes(128, 128));
    // No offset or original size is given here, so the original size falls back to that of the
    // rect, 48x48. The turned frame has its own, 24x36 against a rect of 20x30.
    support::FrameSpec gold{"icon-gold.png", Rect(0, 0, 48, 48), false, {}, {}, {"gold"}};
    support::FrameSpec turned{"turned.png", Rect(48, 0, 20, 30), true, Point(1, -2), Size(24, 36), {}};
    std::string xml = support::frameListXml("icons.png", {gold, turned});
    // Slips an entry without a rect in just before the closing tags, as the last of the frames.
    xml.insert(xml.find("</dict></dict></plist>"),
               "<key>norect.png</key><dict><key>offset</key><string>{0,0}</string></dict>");
    env.writeFile("sheets/icons.plist", xml);
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile("sheets/icons.plist"));
    EXPECT_EQ(cache->count(), 2u);  // the frame without a rect is skipped
    SpriteFrame* g = cache->spriteFrameByName("icon-gold.png");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->getRect(), Rect(0, 0, 48, 48));
    EXPECT_FALSE(g->isRotated());
    EXPECT_EQ(g->getOriginalSize(), Size(48, 48));
    EXPECT_EQ(g->getName(), "icon-gold.png");
    EXPECT_EQ(g->getTexture()->name(), "sheets/icons.png");  // relative to the list
    SpriteFrame* t = cache->spriteFrameByName("turned.png");
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->isRotated());
    EXPECT_EQ(t->getOffset(), Point(1, -2));
    EXPECT_EQ(t->getOriginalSize(), Size(24, 36));
    EXPECT_EQ(cache->spriteFrameByName("gold"), nullptr);  // names only
    EXPECT_EQ(cache->spriteFrameByAlias("gold"), g);

    // Loading the same list again is skipped; existing names keep their frames.
    EXPECT_TRUE(cache->addSpriteFramesWithFile("sheets/icons.plist"));
    EXPECT_EQ(cache->spriteFrameByName("icon-gold.png"), g);
    env.writePng("other.png", 64, 64);
    // Repeats icon-gold.png with another rect beside a new name: the list loads, but the name
    // stays with the frame that came first.
    env.writeFile("other.plist", support::frameListXml("", {{"icon-gold.png", Rect(1, 1, 5, 5), false, {}, {}, {}},
                                                              {"other-only.png", Rect(0, 0, 8, 8), false, {}, {}, {}}}));
    ASSERT_TRUE(cache->addSpriteFramesWithFile("other.plist"));  // texture: the list's name with ".png"
    EXPECT_EQ(cache->spriteFrameByName("icon-gold.png"), g);
    EXPECT_EQ(cache->spriteFrameByName("other-only.png")->getTexture()->name(), "other.png");

    // The second list's icon-gold.png was not taken, so removing the first list leaves the name
    // empty instead of uncovering another frame. The alias goes with it, while other-only.png
    // belongs to the other list and stays.
    cache->removeSpriteFramesFromFile("sheets/icons.plist");
    EXPECT_EQ(cache->spriteFrameByName("icon-gold.png"), nullptr);
    EXPECT_EQ(cache->spriteFrameByAlias("gold"), nullptr);
    EXPECT_NE(cache->spriteFrameByName("other-only.png"), nullptr);
    EXPECT_FALSE(cache->isFileLoaded("sheets/icons.plist"));
    ASSERT_TRUE(cache->addSpriteFramesWithFile("sheets/icons.plist"));  // forgotten, so read again
    EXPECT_NE(cache->spriteFrameByName("icon-gold.png"), nullptr);
}

TEST(SpriteFrameCache, MissingTextureAddsNothing) {
    support::WidgetEnv env;
    env.writeFile("lonely.plist", support::frameListXml("nothere.png", {{"f.png", Rect(0, 0, 4, 4), false, {}, {}, {}}}));
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    LogRecorder::clear();
    // A failed load leaves no frames and does not mark the list as loaded; otherwise the retry
    // below would be skipped as already done.
    EXPECT_FALSE(cache->addSpriteFramesWithFile("lonely.plist"));
    EXPECT_EQ(cache->count(), 0u);
    EXPECT_FALSE(LogRecorder::logLines().empty());
    EXPECT_FALSE(cache->isFileLoaded("lonely.plist"));
    env.writePng("nothere.png", 4, 4);  // fetched later: the list loads now
    EXPECT_TRUE(cache->addSpriteFramesWithFile("lonely.plist"));
    EXPECT_NE(cache->spriteFrameByName("f.png"), nullptr);
    EXPECT_FALSE(cache->addSpriteFramesWithFile("absent.plist"));
}

TEST(Director, PurgeDropsUnusedFramesThenTextures) {
    support::WidgetEnv env;
    env.writePng("s.png", 32, 32);
    env.writeFile("s.plist", support::frameListXml("s.png", {{"a.png", Rect(0, 0, 8, 8), false, {}, {}, {}},
                                                              {"b.png", Rect(8, 0, 8, 8), false, {}, {}, {}}}));
    env.writePng("lone.png", 4, 4);
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    ASSERT_TRUE(frames->addSpriteFramesWithFile("s.plist"));
    TextureCache::getInstance()->addImage("lone.png");
    // Only frame a is held from outside. Frame b and lone.png have no user but their caches, so
    // the purge may take them.
    Ref<SpriteFrame> held(frames->spriteFrameByName("a.png"));
    // Pending autoreleased references would count as users and keep frames or textures through the
    // purge.
    AutoreleasePool::drainAll();
    Director::getInstance()->purgeCachedData();
    EXPECT_EQ(frames->spriteFrameByName("a.png"), held.get());
    EXPECT_EQ(frames->spriteFrameByName("b.png"), nullptr);
    EXPECT_NE(TextureCache::getInstance()->textureForKey("s.png"), nullptr);  // held through frame a
    EXPECT_EQ(TextureCache::getInstance()->textureForKey("lone.png"), nullptr);
    // The list lost a frame: asked for again it is read again, the dropped frame comes back and the
    // kept one stays the same object, still the list's own.
    EXPECT_FALSE(frames->isFileLoaded("s.plist"));
    ASSERT_TRUE(frames->addSpriteFramesWithFile("s.plist"));
    EXPECT_EQ(frames->spriteFrameByName("a.png"), held.get());
    EXPECT_NE(frames->spriteFrameByName("b.png"), nullptr);
    // The second load may have left new autoreleased references, so the pool is emptied again
    // before the purge is repeated.
    AutoreleasePool::drainAll();
    Director::getInstance()->purgeCachedData();
    EXPECT_EQ(frames->spriteFrameByName("b.png"), nullptr);
    EXPECT_FALSE(frames->isFileLoaded("s.plist"));
    held = nullptr;
    // One purge must clear both caches. Frame a goes first and with it the last hold on s.png,
    // which the texture sweep then drops; in the opposite order s.png would still be in use when
    // textures were swept.
    Director::getInstance()->purgeCachedData();
    EXPECT_EQ(frames->count(), 0u);
    EXPECT_EQ(TextureCache::getInstance()->textureForKey("s.png"), nullptr);
}

TEST(AnimationCache, AddsReplacesRemoves) {
    support::WidgetEnv env;
    AnimationCache* cache = AnimationCache::getInstance();
    Animation* first = Animation::create();
    Animation* second = Animation::create();
    cache->addAnimation(first, "stand");
    EXPECT_EQ(cache->animationByName("stand"), first);
    // Adding under a name already taken replaces the animation, unlike sprite frames, where the
    // first one stays.
    cache->addAnimation(second, "stand");
    EXPECT_EQ(cache->animationByName("stand"), second);
    cache->removeAnimationByName("stand");
    EXPECT_EQ(cache->animationByName("stand"), nullptr);
    // An unknown name gives null, the same answer as a removed one.
    EXPECT_EQ(cache->animationByName("never"), nullptr);
}

TEST(NotificationCenter, PostsInOrderAndSurvivesRemovalDuringAPost) {
    support::WidgetEnv env;
    NotificationCenter* center = NotificationCenter::getInstance();
    // adopt takes over the reference from new, so the count starts at 1 and the checks below can
    // tell the center's reference from the test's.
    Ref<Object> a = Ref<Object>::adopt(new String("a"));
    Ref<Object> b = Ref<Object>::adopt(new String("b"));
    std::vector<std::string> calls;
    // The callback removes the observer that is due next and then itself, so the list changes
    // while the post is walking it. The cast relies on the payload being a String, as it is in the
    // post below.
    center->addObserver(a.get(), [&](Object* o) {
        calls.push_back("a:" + static_cast<String*>(o)->getString());
        center->removeObserver(b.get(), "img");  // b must not run in this post
        center->removeObserver(a.get(), "img");
    }, "img");
    center->addObserver(b.get(), [&](Object*) { calls.push_back("b"); }, "img");
    // A second registration of b under another name: removal goes by observer and name, so this
    // one outlives the removal from "img".
    center->addObserver(b.get(), [&](Object*) { calls.push_back("other"); }, "other");
    EXPECT_EQ(a->refCount(), 2);  // retained while registered
    Ref<String> payload = Ref<String>::adopt(new String("x.png"));
    center->postNotification("img", payload.get());
    // Just one call, although two observers were registered when the post began.
    EXPECT_EQ(calls, (std::vector<std::string>{"a:x.png"}));
    EXPECT_EQ(a->refCount(), 1);
    EXPECT_EQ(center->observerCount("img"), 0u);
    // Sent without a payload, which is fine here because this observer ignores its argument.
    center->postNotification("other");
    EXPECT_EQ(calls.back(), "other");
    // Drops what b still has registered, after which only the test's own reference is left.
    center->removeAllObservers(b.get());
    EXPECT_EQ(b->refCount(), 1);
}
