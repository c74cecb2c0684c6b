/*
 * Checks how ConfigActor loads actor property lists on demand, expands resource lists, deletes
 * cached downloads and holds its dictionaries. Each actor has its own file, named 35Actor_ plus
 * the actor's name, which is read at the first request and then kept; resource and package lists
 * come from AcRes.plist and AcResInPack.plist. Nothing is read when the instance is created, so a
 * test may write its files before or after getInstance(), as long as they exist before the call
 * that needs them.
 */
#include "Config/ConfigActor.h"
#include "ConfigTestSupport.h"

namespace {

std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + body + "</plist>\n";
}
std::string key(const std::string& k) { return "<key>" + k + "</key>"; }
std::string str(const std::string& s) { return "<string>" + s + "</string>"; }
std::string array(const std::vector<std::string>& items) {
    std::string a = "<array>";
    for (const auto& i : items) a += str(i);
    return a + "</array>";
}
// The dictionary key and the id are separate arguments so that a test can make them differ. The
// attack action has its own anchor and idle has none, which gives both cases for actionAnchor().
std::string actorEntry(const std::string& name, const std::string& id, const std::string& anchor) {
    return key(name) + "<dict>" + key("id") + str(id) + key("anchor") + str(anchor) + key("animate_attribute") +
           "<dict>" + key("attack") + "<dict>" + key("anchor") + str("{0.25,0.75}") + "</dict>" + key("idle") +
           "<dict></dict></dict></dict>";
}

class ConfigActorTest : public ConfigTest {
protected:
    // The base set-up runs first, then the file of actor 10001 is written so that each test starts
    // with one loadable actor.
    void SetUp() override {
        ConfigTest::SetUp();
        writeFile("35Actor_10001.plist", plist("<dict>" + actorEntry("10001", "10001", "{0.5,0.1}") + "</dict>"));
    }
    // The tables are destroyed before the pool is drained, so whatever they leave in the pool is
    // released too; the base class is torn down last.
    void TearDown() override {
        configregistry::destroyAll();
        engine::AutoreleasePool::drainAll();
        ConfigTest::TearDown();
    }
    // Null and an empty array both give an empty list, so a test that cares about the difference
    // compares the pointer itself. The cast is unchecked: the array must hold only engine::String
    // objects.
    static std::vector<std::string> names(engine::Array* a) {
        std::vector<std::string> out;
        if (a)
            for (engine::Object* o : *a) out.push_back(static_cast<engine::String*>(o)->getString());
        return out;
    }
};

TEST_F(ConfigActorTest, CreatedWithoutReadingAnything) {
    // With the file gone, any attempt to read it during creation would be noticed in the log check
    // below.
    removeFile("35Actor_10001.plist");
    ConfigActor* t = ConfigActor::getInstance();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getActorDict(), nullptr);
    EXPECT_EQ(t->getActorResDict(), nullptr);
    EXPECT_EQ(t->getActorResInPack(), nullptr);
    EXPECT_EQ(logLinesWith("PropertyList"), 0);
}

TEST_F(ConfigActorTest, ActorEntriesIdsAndAnchors) {
    writeFile("35Actor_10002.plist", plist("<dict>" + actorEntry("10002", "42", "{0.5,0.05}") + "</dict>"));
    // The file has the right name for actor 10003, but its only entry is under another key.
    writeFile("35Actor_10003.plist", plist("<dict>" + actorEntry("other", "7", "{1,1}") + "</dict>"));
    ConfigActor* t = ConfigActor::getInstance();
    ASSERT_NE(t, nullptr);
    ASSERT_NE(t->actorData(), nullptr);
    // Only actor 10001 is loaded at first; asking for 10002 below adds its entry and raises the
    // count to 2.
    EXPECT_EQ(t->actorData()->count(), 1u);
    EXPECT_EQ(t->actorId("10001"), 10001);
    // The id comes from the entry's id field, not from the actor's name.
    EXPECT_EQ(t->actorId("10002"), 42);  // read from its own file and kept
    EXPECT_EQ(t->actorData()->count(), 2u);
    removeFile("35Actor_10002.plist");
    EXPECT_EQ(t->actorId("10002"), 42);

    // The part from the underscore on is ignored, so 10002_stand finds the entry of 10002.
    EXPECT_EQ(t->actorAnchor("10002_stand"), engine::Point(0.5f, 0.05f));
    EXPECT_EQ(t->actorAnchor("10001"), engine::Point(0.5f, 0.1f));
    // An actor that cannot be loaded gets the default anchor, the middle of the lower edge at
    // (0.5, 0).
    EXPECT_EQ(t->actorAnchor("99999"), engine::Point(0.5f, 0.0f));
    EXPECT_EQ(t->actionAnchor("10001_stand", "attack"), engine::Point(0.25f, 0.75f));
    EXPECT_EQ(t->actionAnchor("10001", "absent"), engine::Point(0.5f, 0.0f));
    // The action exists but has no anchor of its own. It gets the default too, not the actor's
    // anchor of (0.5, 0.1).
    EXPECT_EQ(t->actionAnchor("10001", "idle"), engine::Point(0.5f, 0.0f));
    EXPECT_NE(t->animateData("10001", "attack"), nullptr);
    EXPECT_EQ(t->animateData("10001", "absent"), nullptr);
    EXPECT_EQ(t->animateData("99999", "attack"), nullptr);

    // A file that lacks the actor's own key gives nothing, adds nothing, and is tried again.
    EXPECT_EQ(t->actorData("10003"), nullptr);
    EXPECT_EQ(t->actorId("10003"), -1);
    // A failed load is not remembered, so once the file is corrected the same name works without
    // rebuilding the table.
    writeFile("35Actor_10003.plist", plist("<dict>" + actorEntry("10003", "3", "{0,0}") + "</dict>"));
    EXPECT_EQ(t->actorId("10003"), 3);
    EXPECT_EQ(t->actorData(""), nullptr);
}

TEST_F(ConfigActorTest, ActorNamesNeverLeaveTheWritableDirectory) {
    // A file the name would reach through "35Actor_" + name + ".plist".
    writeFile("sub/35Actor_x.plist", plist("<dict>" + actorEntry("../sub/35Actor_x", "5", "{0,0}") + "</dict>"));
    // The entry's key equals the requested name, so if the path were followed the lookup would
    // succeed; null therefore shows that the name itself was refused.
    writeFile("35Actor_a/../35Actor_b.plist", plist("<dict>" + actorEntry("a/../35Actor_b", "6", "{0,0}") + "</dict>"));
    ConfigActor* t = ConfigActor::getInstance();
    // The length 7 keeps the zero byte inside the last name. Cut there it would read 10001, whose
    // file exists from SetUp().
    for (const std::string& name : {std::string("../sub/35Actor_x"), std::string("a/../35Actor_b"), std::string("a\\b"), std::string("10001\0x", 7)})
        EXPECT_EQ(t->actorData(name), nullptr) << name;
    EXPECT_EQ(t->actorId("../sub/35Actor_x"), -1);
}

// An entry that is itself a key stands for a group. The actor's own files come first and the
// group's members follow, so a.png, grp, b.png becomes a.png, b.png, c.png, d.png, inner. The last
// is a group too but stays a plain name, as only one level is expanded.
TEST_F(ConfigActorTest, ResourceListsExpandGroupsOneLevel) {
    writeFile("AcRes.plist",
              plist("<dict>" + key("hero") + array({"a.png", "grp", "b.png"}) + key("grp") +
                    array({"c.png", "d.png", "inner"}) + key("inner") + array({"e.png"}) + key("lonely") +
                    array({"missing_group"}) + "</dict>"));
    ConfigActor* t = ConfigActor::getInstance();
    EXPECT_EQ(names(t->actorResource("hero")), (std::vector<std::string>{"a.png", "b.png", "c.png", "d.png", "inner"}));
    // An entry that matches no group and is no file name is left out.
    EXPECT_TRUE(names(t->actorResource("lonely")).empty());
    // An actor without a list gives null, not an empty array.
    EXPECT_EQ(t->actorResource("nobody"), nullptr);
    // The stored list is left as it was.
    EXPECT_EQ(names(dynamic_cast<engine::Array*>(t->getActorResDict()->objectForKey("hero"))),
              (std::vector<std::string>{"a.png", "grp", "b.png"}));
}

TEST_F(ConfigActorTest, ClearCacheDeletesDownloadedFilesOfActorsNotInThePackage) {
    writeFile("AcRes.plist",
              plist("<dict>" + key("10001") + array({"keep_1.png", "shared"}) + key("10002") +
                    array({"gone_1.png", "gone_2.plist", "shared", "../outside.png", ".hidden.png", "sub/x.png"}) +
                    key("shared") + array({"shared.png"}) + "</dict>"));
    // Actor 10001 and the group shared are in the package, so their files must stay, even though
    // 10002, which is not, also lists the group.
    writeFile("AcResInPack.plist", plist("<array>" + str("10001") + str("shared") + "</array>"));
    // Every file exists before the call, so one missing afterwards was deleted by clearCache().
    for (const char* f : {"keep_1.png", "gone_1.png", "gone_2.plist", "shared.png", ".hidden.png", "sub/x.png",
                          "../outside.png", "shared"})
        writeFile(f, "x");
    ConfigActor::getInstance()->clearCache();
    auto exists = [&](const std::string& f) { return std::filesystem::exists(writable() + f); };
    EXPECT_TRUE(exists("keep_1.png"));
    EXPECT_TRUE(exists("shared.png"));
    EXPECT_TRUE(exists("shared"));  // a group name is not a file name
    // Only the plain file names of actor 10002 are deleted.
    EXPECT_FALSE(exists("gone_1.png"));
    EXPECT_FALSE(exists("gone_2.plist"));
    // Names that are not plain file names are never deleted.
    EXPECT_TRUE(exists("../outside.png"));
    EXPECT_TRUE(exists(".hidden.png"));
    EXPECT_TRUE(exists("sub/x.png"));
}

TEST_F(ConfigActorTest, SettersKeepOneCountedReference) {
    ConfigActor* t = ConfigActor::getInstance();
    engine::Ref<engine::Dictionary> d = engine::Dictionary::create();
    // create() leaves a reference in the pool; draining it makes the local Ref the only owner, so
    // the counts below start from 1.
    engine::AutoreleasePool::drainAll();
    EXPECT_EQ(d->refCount(), 1);
    t->setActorDict(d);
    EXPECT_EQ(d->refCount(), 2);
    t->setActorDict(d);  // the same object again changes nothing
    EXPECT_EQ(d->refCount(), 2);
    // Setting null gives up the table's reference, and the object lives on through the local one.
    t->setActorDict(nullptr);
    EXPECT_EQ(d->refCount(), 1);
}

// Runs the same lookups on the sample files instead of on text written by the test. The order of
// the resource names is part of the check.
TEST_F(ConfigActorTest, SampleSetActors) {
    copyFixtures();
    ConfigActor* t = ConfigActor::getInstance();
    EXPECT_EQ(t->actorId("10002"), 10002);
    EXPECT_EQ(names(t->actorResource("10002")),
              (std::vector<std::string>{"10002_stand.plist", "10002_stand_0000.png", "sound_h_10001.wav",
                                        "effects.plist", "effects.png"}));
}

}  // namespace
