/*
 * Builds a small, known set of game data in the writable directory for each test and puts the
 * shared singletons back to a starting state before and after it. SetUp writes the tables; a test
 * then adds battle files, a story or a package as it needs them. Table rows are composed with
 * el(), wrapped by writeTable and stored by writeWritable. setUpBattle fills the Battle singleton
 * with heroes and a stage that those files describe, and has to come after SetUp, which
 * initialises that record.
 */
#include "BattleFlowFixture.h"

#include "Config/ConfigActor.h"
#include "Config/ConfigTable.h"
#include "Extension/AnimatePacker/AnimatePacker.h"
#include "Platform/HttpDownload.h"
#include "Platform/PlatformLayer.h"
#include "Platform/WidgetKinds.h"
#include "System/Battle/Battle.h"
#include "System/Player/Player.h"
#include "engine/FileUtils.h"
#include "support/JavaControl.h"
#include "support/WidgetFixtures.h"
#include "support/ZipBuilder.h"

namespace bftest {

// The value goes in unescaped. That lets a caller pass ready elements, but plain text with an
// ampersand or an opening angle bracket would break the XML.
std::string el(const std::string& name, const std::string& value) { return "<" + name + ">" + value + "</" + name + ">"; }
std::string el(const std::string& name, int value) { return el(name, std::to_string(value)); }

namespace {
// Every picture name follows from the id: 10002 gives head_10002, small_10002 and pre_10002, while
// the plist is heads for each hero.
std::string heroRow(int id, const std::string& name) {
    const std::string res = std::to_string(id);
    return el("id", id) + el("name", name) + el("resource", res) + el("head_big", "head_" + res) +
           el("head_small", "small_" + res) + el("preview", "pre_" + res) + el("plist", "heads");
}
support::FrameSpec standFrame(const std::string& stand) {
    support::FrameSpec frame;
    frame.name = stand + "_0000.png";
    frame.rect = engine::Rect(0, 0, 20, 30);
    return frame;
}
// The actor data of one hero: standing and walking, each on its own animation of the description.
std::string actorData(const std::string& res) {
    std::string actions;
    for (const char* action : {"stand", "move"})
        actions += std::string("<key>") + action + "</key><dict><key>animate_name</key><string>" + action +
                   "</string><key>damage</key><integer>0</integer><key>next_animate</key><string></string></dict>";
    // The actions name their animations stand and move, without the hero prefix the description
    // uses in writeBattleFiles (10002_stand, 10002_move).
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>" + res +
           "</key><dict><key>id</key><integer>" + res + "</integer><key>anchor</key><string>{0.5,0}</string>"
           "<key>animate_attribute</key><dict>" + actions + "</dict></dict></dict></plist>";
}
}  // namespace

void BattleFlowTest::SetUp() {
    harness::EngineTest::SetUp();
    support::JavaControl::reset();
    support::JavaControl::clearCalls();
    support::resetWidgetState();  // frame and animation caches from earlier tests
    installWidgetKindFactories();
    installPlatformLayerKindFactory();
    engine::FileUtils::getInstance()->addSearchPath(GAME_RESOURCES_DIR);
    engine::FileUtils::getInstance()->addSearchPath(GAME_PICTURES_DIR);
    // Drops tables loaded from an earlier test's files before this test's own are written below.
    configregistry::destroyAll();
    HttpDownload::getInstance()->reset();
    AnimatePacker::getInstance()->reset();
    Battle* battle = Battle::getInstance();
    battle->init();
    // Written directly, because changeState to leave would start the way home and open a
    // transition scene.
    battle->state = kBattleStateLeave;
    BattleLBInfo::getInstance()->reset();
    Player* player = Player::getInstance();
    player->headHeroId = 0;
    player->playerId = 0;
    player->gameState = kGameStateNone;
    player->tutorialsOn = 0;

    writeTable("hero_c.xml", "hero",
               {heroRow(10002, "张角"), heroRow(10007, "黄忠"), heroRow(10017, "赵云"), heroRow(10030, "典韦")});
    // Stage 2 differs from stage 1 on purpose: it has no scene picture, its battle sound has no
    // file extension and its story sound is 0. writeBattleFiles supplies sounds for stage 1 only.
    writeTable("scenario_c.xml", "scenario",
               {el("battleId", 1) + el("scenarioId", 1) + el("name", "演示") + el("plistBg", "bg_demo") +
                    el("scene", "bg_demo.png") + el("battle_sound", "sound_10008.mp3") +
                    el("story_sound", "story_1.mp3") + el("story", "0"),
                el("battleId", 1) + el("scenarioId", 2) + el("name", "无音") + el("plistBg", "bg_demo") +
                    el("battle_sound", "bgm") + el("story_sound", "0")});
    writeTable("littletips_c.xml", "littletips",
               {el("tipsId", 1) + el("tipsDes", "第一条"), el("tipsId", 2) + el("tipsDes", "第二条")});
    // An entry without an extension is the key of another list: 10002 names effects, which leads
    // on to effects.plist. The only entry of 10030 points above its directory with "../".
    writeWritable("AcRes.plist",
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                  "<key>10002</key><array><string>10002_stand.plist</string><string>10002_stand.png</string>"
                  "<string>effects</string></array>"
                  "<key>10007</key><array><string>10007_stand.plist</string><string>10007_stand.png</string>"
                  "</array>"
                  "<key>10017</key><array><string>10017_stand.plist</string><string>10017_stand.png</string></array>"
                  "<key>10030</key><array><string>../escape.png</string></array>"
                  "<key>effects</key><array><string>effects.plist</string></array>"
                  "</dict></plist>");
}

void BattleFlowTest::TearDown() {
    // The link is static and would otherwise still point at this test's scene when the next test
    // runs.
    Player::links().hometownScene = nullptr;
    HttpDownload::getInstance()->reset();
    AnimatePacker::getInstance()->reset();
    configregistry::destroyAll();
    Battle::getInstance()->init();
    Battle::getInstance()->state = kBattleStateLeave;
    engine::FileUtils::getInstance()->clearSearchPaths();
    support::JavaControl::reset();
    harness::EngineTest::TearDown();
}

void BattleFlowTest::writeWritable(const std::string& name, const std::string& data) {
    temp().write("writable/" + name, data);
}
bool BattleFlowTest::writableHas(const std::string& name) { return temp().exists("writable/" + name); }

// Nests config, the group and one item per row. Rows are inserted as they are, so they must
// already be well-formed elements; no rows give an empty group.
void BattleFlowTest::writeTable(const std::string& file, const std::string& group, const std::vector<std::string>& rows) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config>\n  <" + group + ">\n";
    for (const std::string& row : rows) xml += "    <item>" + row + "</item>\n";
    writeWritable(file, xml + "  </" + group + ">\n</config>\n");
}

// A failed assertion here ends only this helper, not the calling test, which goes on without a
// package unless it checks for the failure itself.
void BattleFlowTest::writePackage(const std::map<std::string, std::string>& assets) {
    support::ZipBuilder zip;
    for (const auto& [name, data] : assets) zip.add("assets/" + name, data);
    ASSERT_TRUE(zip.write(temp().packagePath()));
}

std::string BattleFlowTest::actorZip(const std::string& resource) {
    support::ZipBuilder zip;
    const std::string stand = resource + "_stand";
    // The archive describes the stand animation alone; the move animation exists only in the files
    // writeBattleFiles writes.
    zip.add(resource + ".xml",
            support::descriptionXml({stand + ".plist"}, {{stand, 0.1f, "", "", {stand + "_0000.png"}}}));
    zip.add(stand + ".plist", support::frameListXml(stand + ".png", {standFrame(stand)}));
    zip.add(stand + ".png", support::pngBytes(32, 32));
    return zip.bytes();
}

void BattleFlowTest::writeBattleFiles() {
    for (const char* res : {"10002", "10007", "10017"}) {
        // The files the actor archive holds, written directly.
        const std::string stand = std::string(res) + "_stand";
        // Both animations show the same single frame, so one sheet per hero is enough: 10002_move
        // also displays 10002_stand_0000.png.
        writeWritable(std::string(res) + ".xml",
                      support::descriptionXml({stand + ".plist"}, {{stand, 0.1f, "", "", {stand + "_0000.png"}},
                                                                   {std::string(res) + "_move", 0.1f, "", "",
                                                                    {stand + "_0000.png"}}}));
        writeWritable(std::string("35Actor_") + res + ".plist", actorData(res));
        writeWritable(stand + ".plist",
                      support::frameListXml(stand + ".png", {standFrame(stand)}));
        writeWritable(stand + ".png", support::pngBytes(32, 32));
    }
    writeWritable("effects.plist", support::frameListXml("effects.png", {}));
    writeWritable("never.png", support::pngBytes(2, 2));
    writeWritable("bg_demo.plist", support::frameListXml("bg_demo.png", {}));
    // Empty files: the stage 1 sounds exist by name but hold no audio.
    writeWritable("sound_10008.mp3", "");
    writeWritable("story_1.mp3", "");
}

void BattleFlowTest::writeStory(const std::string& file, const std::vector<StoryLine>& lines) {
    std::vector<std::string> rows;
    for (const StoryLine& l : lines) {
        // The two float fields are turned into text first. Passed bare they would pick the int
        // overload of el(), and a delay of 0.5 would be written as 0 instead of 0.500000.
        rows.push_back(el("Id", l.id) + el("warriorId", l.warrior) + el("actorTag", l.tag) + el("style", l.style) +
                       el("flip", l.flip) + el("name", l.name) + el("content", l.content) +
                       el("duration", std::to_string(l.duration)) + el("delay", std::to_string(l.delay)) +
                       el("nextId", l.next));
    }
    writeTable(file, "battle_story_", rows);
}

void BattleFlowTest::setUpBattle(bool sameHeroBothSides) {
    Battle* battle = Battle::getInstance();
    battle->stageId = 1;
    // The second number must match the enemies added below: one, or two when hero 10002 stands on
    // both sides.
    battle->initWarrior(3, sameHeroBothSides ? 2 : 1);
    battle->addWarrior(true, 10002, 5, 2000, 2000, 0, 0, 2);
    battle->addWarrior(false, 10007, 5, 2000, 2000, 0, 0, 5);
    if (sameHeroBothSides) battle->addWarrior(false, 10002, 5, 2000, 2000, 0, 0, 4);
    // No fires and no story: a test that wants either sets it after this call.
    battle->initFireData(0);
    battle->storyFile.clear();
    battle->storyBefore = battle->storyDuring = battle->storyAfter = -1;
}

// The prefix is matched at position 0 only, and the calls keep their recorded order. An empty
// prefix returns all of them.
std::vector<std::string> BattleFlowTest::javaCalls(const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& c : support::JavaControl::calls())
        if (c.rfind(prefix, 0) == 0) out.push_back(c);
    return out;
}

// Each tick is a separate 0.01 s frame, so tick(100) runs one second in a hundred steps.
void BattleFlowTest::tick(int n) { harness::stepDt(0.01, n); }

}  // namespace bftest
