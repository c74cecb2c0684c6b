// What the generator writes, read back through the engine's own texture and frame caches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PictureList.h"
#include "PictureWriter.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture.h"
#include "support/WidgetFixtures.h"

using picturegen::PictureList;
using picturegen::PictureWriter;

namespace {

// The generator writes into the engine's writable directory, where lookups find it first.
struct Written {
    // Declared first, so it is set up before the list and the writer and torn down after them.
    support::WidgetEnv env;
    PictureList list;
    PictureWriter writer;

    // Runs the generator's steps in order: parse the table, finish the list, write the files.
    // False means either a rejected table, in which case nothing is written, or a failed write, so
    // the tests assert on it before they look anything up.
    bool generate(const std::string& table) {
        if (!list.addTableText(table, "table")) return false;
        list.finish();
        return writer.write(list, env.dir.writable());
    }
};

// Pixels are four bytes each, row after row from the top, with alpha last: (4, 32) in a picture 64
// wide is byte (32 * 64 + 4) * 4 + 3 = 8211. The coordinates must lie inside the picture, since
// nothing here checks them.
uint8_t alphaAt(engine::Texture* t, int x, int y) {
    return t->pixels()[(static_cast<size_t>(y) * static_cast<size_t>(t->pixelsWide()) + static_cast<size_t>(x)) * 4 + 3];
}

}  // namespace

TEST(PictureWriter, PicturesLoadAtTheirSizesWithTheLookTheirNameAsks) {
    Written w;
    ASSERT_TRUE(w.generate("picture nil.png 4 4\npicture bg-alpha.png 960 64\npicture pic-shadow.png 30 10\n"
                           "picture loading.png 64 64\npicture ready.png 960 640\npicture ui/b.png 3 5\n"));
    struct Case {
        const char* name;
        int w, h;
        int centreAlpha;  // at the centre
        int cornerAlpha;  // at (0, 0)
    } cases[] = {
        {"nil.png", 4, 4, 0, 0},           {"bg-alpha.png", 960, 64, 128, 128}, {"pic-shadow.png", 30, 10, 128, 128},
        {"loading.png", 64, 64, 0, 0},     {"ready.png", 960, 640, 255, 255},   {"ui/b.png", 3, 5, 255, 255},
    };
    for (const Case& c : cases) {
        engine::Texture* t = engine::TextureCache::getInstance()->addImage(c.name);
        ASSERT_NE(t, nullptr) << c.name;
        EXPECT_EQ(t->pixelsWide(), c.w) << c.name;
        EXPECT_EQ(t->pixelsHigh(), c.h) << c.name;
        // Stops the test on a short buffer, because alphaAt would index past its end.
        ASSERT_EQ(t->pixels().size(), static_cast<size_t>(c.w) * static_cast<size_t>(c.h) * 4) << c.name;
        EXPECT_EQ(alphaAt(t, c.w / 2, c.h / 2), c.centreAlpha) << c.name;
        EXPECT_EQ(alphaAt(t, 0, 0), c.cornerAlpha) << c.name;
    }
    // The spinner is a ring: opaque on it, open in one quarter so that its turning shows.
    engine::Texture* spinner = engine::TextureCache::getInstance()->addImage("loading.png");
    EXPECT_EQ(alphaAt(spinner, 4, 32), 255);   // left
    EXPECT_EQ(alphaAt(spinner, 32, 60), 255);  // bottom
    EXPECT_EQ(alphaAt(spinner, 56, 8), 0);     // the open quarter
    // Flat pictures have a darker edge than their middle, and two names get two colours.
    engine::Texture* ready = engine::TextureCache::getInstance()->addImage("ready.png");
    // Compares the first byte of the corner pixel with that of the centre, (480, 320) in a picture
    // 960 wide.
    EXPECT_LT(ready->pixels()[0], ready->pixels()[(320 * 960 + 480) * 4]);
    EXPECT_EQ(picturegen::lookFor("ready.png"), picturegen::kLookFlat);
    // Byte 72 starts pixel 18, which is (2, 2) in a picture 8 wide, so it lies off the outermost
    // rows and columns.
    EXPECT_NE(picturegen::pixelsFor("a.png", {8, 8})[9 * 4 * 2], picturegen::pixelsFor("b.png", {8, 8})[9 * 4 * 2]);
    EXPECT_TRUE(w.writer.errors().empty());
}

TEST(PictureWriter, SheetFramesResolveWithTheirSizesWithoutOverlapping) {
    Written w;
    // Thirty frames of width 150 need 4500 pixels side by side, and at most 13 fit into a width of
    // 2048. Heights run from 20 to 49, so frames of differing height share a row.
    std::string table;
    // More than one row's worth, so the frames wrap.
    for (int i = 0; i < 30; ++i) table += "frame rank.plist font-rank" + std::to_string(100 + i) + ".png 150 " +
                                          std::to_string(20 + i) + "\n";
    table += "frame ui/s.plist a&b<c>.png 12 34\n";
    ASSERT_TRUE(w.generate(table));

    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile("rank.plist");
    std::vector<engine::Rect> rects;
    // Still holds the last frame's texture after the loop, for the checks on the size of the whole
    // sheet.
    engine::Texture* texture = nullptr;
    for (int i = 0; i < 30; ++i) {
        const std::string name = "font-rank" + std::to_string(100 + i) + ".png";
        engine::SpriteFrame* f = frames->spriteFrameByName(name);
        ASSERT_NE(f, nullptr) << name;
        EXPECT_EQ(f->getOriginalSize().width, 150) << name;
        EXPECT_EQ(f->getOriginalSize().height, 20 + i) << name;
        texture = f->getTexture();
        ASSERT_NE(texture, nullptr);
        const engine::Rect& r = f->getRect();
        EXPECT_LE(r.origin.x + r.size.width, texture->pixelsWide()) << name;
        EXPECT_LE(r.origin.y + r.size.height, texture->pixelsHigh()) << name;
        // Comparing with the earlier frames only still covers each pair once.
        for (const engine::Rect& other : rects) EXPECT_FALSE(r.intersectsRect(other)) << name;
        // The frame's own pixels are painted: opaque at its middle.
        EXPECT_EQ(alphaAt(texture, static_cast<int>(r.origin.x + r.size.width / 2),
                          static_cast<int>(r.origin.y + r.size.height / 2)),
                  255)
            << name;
        rects.push_back(r);
    }
    EXPECT_LE(texture->pixelsWide(), 2048);
    // The tallest frame is 20 + 29 = 49 high, so a single row would need no more than that.
    EXPECT_GT(texture->pixelsHigh(), 49);  // wrapped

    // A sheet in a sub-folder keeps its texture beside it; names with XML's own characters survive.
    frames->addSpriteFramesWithFile("ui/s.plist");
    engine::SpriteFrame* odd = frames->spriteFrameByName("a&b<c>.png");
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->getOriginalSize().height, 34);
    EXPECT_TRUE(w.env.dir.exists("writable/ui/s.png"));
    for (const std::string& line : engine::LogRecorder::logLines())
        EXPECT_EQ(line.find("not found"), std::string::npos) << line;
}

TEST(PictureWriter, ASheetTextureNeverReplacesAPictureOfTheSameName) {
    Written w;
    ASSERT_TRUE(w.generate("picture current02.png 10 10\nframe current02.plist bg-equip.png 90 90\n"));
    // The sheet's own name with .png would be current02.png, which the list already holds as a
    // picture, so the texture gets a suffix.
    EXPECT_EQ(picturegen::textureFileFor("current02.plist", w.list), "current02-sheet.png");
    engine::Texture* picture = engine::TextureCache::getInstance()->addImage("current02.png");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->pixelsWide(), 10);
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("current02.plist");
    engine::SpriteFrame* f = engine::SpriteFrameCache::getInstance()->spriteFrameByName("bg-equip.png");
    ASSERT_NE(f, nullptr);
    // The widths tell the two textures apart: 10 for the picture, 90 for the sheet, whose one
    // frame is 90 wide.
    EXPECT_EQ(f->getTexture()->pixelsWide(), 90);
    EXPECT_EQ(picturegen::textureFileFor("other.plist", w.list), "other.png");
}

TEST(PictureWriter, AFailedWriteIsReportedNotHidden) {
    support::WidgetEnv env;
    // A plain file at this path keeps a folder of the same name from being made, so the writes
    // under it fail.
    env.dir.write("blocked", "a file where the output folder should be");
    PictureList list;
    ASSERT_TRUE(list.addTableText("picture a.png 2 2\nframe s.plist f.png 2 2\n", "table"));
    PictureWriter writer;
    EXPECT_FALSE(writer.write(list, env.dir.path() + "blocked"));
    // Three errors from two table rows show that writing goes on after the first failure.
    EXPECT_EQ(writer.errors().size(), 3u);  // the picture, the sheet's texture and its frame list
    EXPECT_TRUE(writer.written().empty());
}
