// The battle archives: what goes into an actor's and the scene's zip, and that the application
// package carries them so that a fresh writable directory unpacks the demonstration.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "BattlePack.h"
#include "Platform/ZipArchive.h"
#include "support/TempDir.h"
#include "support/ZipBuilder.h"

namespace {

// The last entry has line breaks between its tags, so the reader has to cope with white space
// there.
constexpr const char* kList =
    "<plist><dict><key>10002</key><array><string>10002_stand.plist</string><string>effects</string>"
    "<string>sound_h_10001.wav</string></array><key>effects</key><array><string>effects.plist</string>"
    "<string>group</string></array><key>10009</key>\n<array>\n<string>a.png</string>\n</array></dict></plist>";

// The name "effects" is replaced in place by that list's files. Its inner entry "group" is neither
// expanded nor kept, so 10002 ends up with three files.
TEST(BattlePack, ResourceListsExpandGroupsOneLevel) {
    const auto lists = battlepack::readResourceList(kList);
    EXPECT_EQ(lists.at("10002"), (std::vector<std::string>{"10002_stand.plist", "effects.plist", "sound_h_10001.wav"}));
    EXPECT_EQ(lists.at("10009"), (std::vector<std::string>{"a.png"}));
}

TEST(BattlePack, PacksWhatTheFoldersHoldFirstFolderFirst) {
    support::TempDir dir;
    dir.write("a/10002.xml", "first");
    dir.write("b/10002.xml", "second");
    dir.write("b/10002_stand.plist", "sheet");
    battlepack::S_PackResult result;
    const std::string zip = dir.path() + "actor_10002.zip";
    // The names cover each outcome: in both folders, in the second only, in none, in none but
    // listed as quiet, and a repeat. The repeat is packed once, the quiet file is packed although
    // no folder holds it, and gone.png is reported as missing without making the call fail.
    ASSERT_TRUE(battlepack::packFiles(zip, {"10002.xml", "10002_stand.plist", "gone.png", "quiet.mp3", "10002.xml"},
                                      {dir.path() + "a", dir.path() + "b"}, {"quiet.mp3"}, result));
    EXPECT_EQ(result.packed, (std::vector<std::string>{"10002.xml", "10002_stand.plist", "quiet.mp3"}));
    EXPECT_EQ(result.missing, (std::vector<std::string>{"gone.png"}));
    ASSERT_TRUE(ZipArchive::unzipFile(zip, dir.path() + "out/", true));
    // Both folders hold 10002.xml, and the copy of the folder named first is the one packed.
    EXPECT_EQ(dir.read("out/10002.xml"), "first");
    EXPECT_EQ(dir.read("out/10002_stand.plist"), "sheet");
    EXPECT_TRUE(dir.exists("out/quiet.mp3"));
}

TEST(BattlePack, RefusesNamesThatLeaveTheFolder) {
    support::TempDir dir;
    battlepack::S_PackResult result;
    // A parent path, a subfolder, a leading dot and an empty name each make the whole call fail,
    // and no archive is left behind.
    for (const char* bad : {"../x.png", "a/b.png", ".hidden", ""}) {
        EXPECT_FALSE(battlepack::packFiles(dir.path() + "bad.zip", {bad}, {dir.path()}, {}, result)) << bad;
        EXPECT_FALSE(dir.exists("bad.zip")) << bad;
    }
}

TEST(BattlePack, ActorsPackedWithoutTheirDescriptionAreNamedInOneWarning) {
    support::TempDir dir;
    dir.write("in/10004.xml", "description");
    dir.write("in/10002_stand.plist", "sheet");
    std::filesystem::create_directories(dir.path() + "out");
    const auto lists = battlepack::readResourceList(kList);
    std::vector<std::string> undescribed;
    // 10004 has its description, 10002 only a sheet, and 10001 neither files nor a list entry. All
    // three still get an archive; the missing description is reported through the flag alone.
    for (const char* actor : {"10004", "10002", "10001"}) {
        battlepack::S_PackResult result;
        // Starts as true, so a false can only have been set by packActor.
        bool described = true;
        ASSERT_TRUE(battlepack::packActor(dir.path() + "out", actor, lists, {dir.path() + "in"}, {}, result, described))
            << actor;
        EXPECT_TRUE(dir.exists(std::string("out/actor_") + actor + ".zip")) << actor;
        if (!described) undescribed.push_back(actor);
    }
    EXPECT_EQ(undescribed, (std::vector<std::string>{"10002", "10001"}));
    const std::string warning = battlepack::undescribedWarning(undescribed);
    // Searching backwards from position 0 can only match at the start, so this checks the prefix.
    EXPECT_EQ(warning.rfind("battle-pack: warning: ", 0), 0u) << warning;
    // The spaces on both sides make sure the names are listed in order and apart from the text
    // around them.
    EXPECT_NE(warning.find(" 10002 10001 "), std::string::npos) << warning;
    EXPECT_EQ(battlepack::undescribedWarning({}), "");
}

TEST(BattlePack, TheApplicationPackageCarriesTheDemonstrationArchives) {
    support::TempDir dir;
    // Opens the built application package itself, so this fails when the packing step did not run
    // or its archives were left out of the assets.
    ASSERT_TRUE(ZipArchive::unzipFile(GAME_PACKAGE_PATH, dir.path() + "pkg/", true));
    for (const char* zip : {"scene.zip", "actor_10002.zip", "actor_10004.zip", "actor_10007.zip", "actor_10017.zip"})
        EXPECT_TRUE(dir.exists(std::string("pkg/assets/") + zip)) << zip;
    // The archives are opened as well, since an empty one would pass the check on names.
    ASSERT_TRUE(ZipArchive::unzipFile(dir.path() + "pkg/assets/scene.zip", dir.path() + "scene/", true));
    for (const char* f : {"bg_demo.plist", "bg_demo.png", "sound_10008.mp3"}) EXPECT_TRUE(dir.exists(std::string("scene/") + f)) << f;
    ASSERT_TRUE(ZipArchive::unzipFile(dir.path() + "pkg/assets/actor_10002.zip", dir.path() + "actor/", true));
    EXPECT_TRUE(dir.exists("actor/10002_stand.plist"));
}

}  // namespace
