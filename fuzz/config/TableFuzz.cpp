// Feeds an arbitrary file to a table's loader: the first byte picks the table, the next four give
// a probe value for the lookups, the rest is the content of the table's file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Config/Config.h"
#include "FuzzScratch.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Object.h"

namespace {

// One table file and the code that loads and queries it. run is a plain function pointer, so the
// lambdas below cannot capture anything; the probe is their only input besides the files on disk.
struct Target {
    const char* file;
    void (*run)(int32_t probe);
};

// Drops the existing table instances before asking for T, so that a run reads the file just
// written and not a table left from an earlier input. The rows test the result for null and then
// skip their lookups.
template <class T>
T* fresh() {
    configregistry::destroyAll();
    return T::getInstance();
}

// The first input byte modulo the row count picks the row. With the present 77 rows, bytes 0, 77,
// 154 and 231 all select hero_c.xml; the first 25 rows get four byte values each, the others
// three. Adding, removing or moving a row therefore changes what saved inputs exercise, and rows
// after the 256th could not be reached by one byte.
const Target kTargets[] = {
    {"hero_c.xml", [](int32_t p) { if (auto* t = fresh<ConfigHeros>()) { t->getHeroColor(p); t->isRemote(p); } }},
    {"default_hero_c.xml", [](int32_t p) { if (auto* t = fresh<ConfigHeroDefault>()) t->getHeroDefault(p); }},
    {"heromaxattr_c.xml", [](int32_t p) { if (auto* t = fresh<ConfigMaxAttr>()) t->getItem(p, p); }},
    {"heroexp_c.xml", [](int32_t p) { if (auto* t = fresh<ConfigHeroExp>()) t->getItem(0, p); }},
    {"bestiarumheroinfo_c.xml", [](int32_t p) { if (auto* t = fresh<ConfigBtrHeroInfo>()) t->getBtrHeroInfo(p, 1); }},
    {"bestiarumcolumn_c.xml", [](int32_t) { if (auto* t = fresh<ConfigBtrColumn>()) t->getMapBtrColumn(); }},
    {"skill_c.xml", [](int32_t p) { if (auto* t = fresh<ConfigSkills>()) t->getItemWithIndex(p); }},
    {"skillbooks_c.xml", [](int32_t p) { if (auto* t = fresh<ConfigSkillBooks>()) t->getProName(p); }},
    {"skilllevelupinfo_c.xml", [](int32_t p) { if (auto* t = fresh<ConfigSkillUpgrade>()) t->getUpdateRate(p); }},
    {"buff_c.xml", [](int32_t p) { if (auto* t = fresh<ConfigBuff>()) t->getBuffIcon(p); }},
    {"formation_c.xml", [](int32_t p) { if (auto* t = fresh<ConfigEmbattle>()) t->getEmbattle(p, p); }},
    {"herotrain_c.xml", [](int32_t p) { if (auto* t = fresh<ConfigHeroTrain>()) t->getItem(p); }},
    {"heroprctmode_c.xml", [](int32_t) { if (auto* t = fresh<ConfigPrctMode>()) t->getModeAmount(); }},
    {"prop_c.xml", [](int32_t p) { if (auto* t = fresh<ConfigItem>()) t->getActionName(p); }},
    {"equiment_c.xml", [](int32_t p) {
         // ConfigItem has a row for each of its two files, prop_c.xml and equiment_c.xml.
         // Attributes are read only when the probe matches an item, so the null test is needed for
         // nearly every probe.
         if (auto* t = fresh<ConfigItem>())
             if (const CItem* i = t->getItem(p)) i->getAttribute(true);
     }},
    {"qualityrelationship_c.xml", [](int32_t p) { if (auto* t = fresh<ConfigEqStrengthen>()) t->getItem(p, p, p); }},
    {"gem_c.xml", [](int32_t p) { if (fresh<ConfigGem>()) GemItem::create(p, 1); }},
    {"gemattr_c.xml", [](int32_t p) { if (auto* t = fresh<ConfigGemAttr>()) t->getGemAttrValue(p, p); }},
    {"producegood_c.xml", [](int32_t p) { if (auto* t = fresh<ConfigSmelt>()) t->getGoodsId(p); }},
    {"combinematerial_c.xml", [](int32_t p) { if (auto* t = fresh<ConfigSmelt>()) t->getGoodsId(p); }},
    {"cryshalattr_c.xml", [](int32_t p) {
         // The lookup goes through a static function of ConfigAll, with no instance to ask fresh
         // for, so the old instances are dropped by hand.
         configregistry::destroyAll();
         ConfigAll::getItemInfo(p);
     }},
    {"cryshalquality_c.xml", [](int32_t p) { if (auto* t = fresh<ConfigMagicQuality>()) t->getItem(p, 1); }},
    {"cryshalstrengthen_c.xml", [](int32_t p) {
         // Quality and attribute come from the loaded rows, because one probe would seldom match a
         // full key. The probe serves only as the free third argument of getCurrLv.
         if (auto* t = fresh<ConfigMagicStrengthen>())
             for (const auto& [key, group] : t->getItemMap())
                 for (const auto& [level, row] : group) {
                     t->getCurrLv(row.quality, row.attr, p);
                     // Passing the row's own exp asks about a value the table itself holds, which
                     // is where a comparison against thresholds turns.
                     t->getNextExp(row.quality, row.attr, row.exp);
                     t->getItem(row.quality, row.attr, row.exp);
                 }
     }},
    {"cryshalcall_c.xml", [](int32_t p) { if (auto* t = fresh<ConfigMagicSummoner>()) t->getShowLevel(p); }},
    {"maincity_c.xml", [](int32_t p) { if (auto* t = fresh<ConfigMainCity>()) t->getItem(p); }},
    {"market_c.xml", [](int32_t p) { if (auto* t = fresh<ConfigMarket>()) t->getItem(p); }},
    {"residential_c.xml", [](int32_t p) { if (auto* t = fresh<ConfigHouse>()) t->getOutput(p); }},
    {"reiki_c.xml", [](int32_t p) { if (auto* t = fresh<ConfigQuarry>()) t->getOutput(p); }},
    {"silver_c.xml", [](int32_t p) { if (auto* t = fresh<ConfigBank>()) t->getItem(p); }},
    {"alchemy_c.xml", [](int32_t p) { if (auto* t = fresh<ConfigAlchemy>()) t->getItem(p); }},
    {"college_c.xml", [](int32_t) { if (auto* t = fresh<ConfigCollege>()) t->getLastItme(); }},
    {"forging_c.xml", [](int32_t p) { if (auto* t = fresh<ConfigForge>()) t->getItemWithIndex(p); }},
    {"training_c.xml", [](int32_t p) { if (auto* t = fresh<ConfigTraining>()) t->getItem(p); }},
    {"architecture_c.xml", [](int32_t p) { if (auto* t = fresh<ConfigArchitecture>()) t->getshowUpItem(p); }},
    {"technology_c.xml", [](int32_t p) { if (auto* t = fresh<ConfigTechnology>()) t->getItem(1, p); }},
    {"array_c.xml", [](int32_t p) { if (auto* t = fresh<ConfigArray>()) t->getDescription(p); }},
    {"eventtask_c.xml", [](int32_t p) { if (auto* t = fresh<ConfigCityEvent>()) t->getItem(p); }},
    {"battle_c.xml", [](int32_t p) { if (auto* t = fresh<ConfigCamp>()) t->getCampName(p); }},
    {"scenario_c.xml", [](int32_t p) { if (auto* t = fresh<ConfigLevels>()) t->levelsAmount(p); }},
    {"abilityinstance_c.xml", [](int32_t p) { if (auto* t = fresh<ConfigSFB>()) t->getCampName(p); }},
    {"aiscenario_c.xml", [](int32_t p) { if (auto* t = fresh<ConfigSFB>()) t->levelsAmount(p); }},
    {"multiplayerinstance_c.xml", [](int32_t p) { if (auto* t = fresh<ConfigMFB>()) t->getLevelName(p); }},
    {"pvpbattle_c.xml", [](int32_t p) { if (auto* t = fresh<ConfigPVPBattle>()) t->getItem(p); }},
    {"battle_story_1_c.xml", [](int32_t p) {
         if (auto* t = fresh<ConfigBStory>()) {
             // The 1 matches the number in battle_story_1_c.xml, the file this row writes. The
             // story is loaded before a dialog is looked up.
             t->loadStory(1);
             t->getDialogAtIndex(p);
         }
     }},
    {"map_c.xml", [](int32_t p) { if (auto* t = fresh<ConfigMap>()) t->getDesInfo(p); }},
    {"country_c.xml", [](int32_t p) { if (auto* t = fresh<ConfigCountry>()) t->getName(p); }},
    {"rankinfo_c.xml", [](int32_t p) {
         // Each rank in the file is paired with the probe, so a table without rows makes no
         // lookup.
         if (auto* t = fresh<ConfigRank>())
             for (const auto& [rank, row] : t->getItemMap()) t->getNextRank(p, rank);
     }},
    {"hatred_c.xml", [](int32_t p) { if (auto* t = fresh<ConfigHatred>()) t->getNameColor(p); }},
    {"explore_c.xml", [](int32_t p) { if (auto* t = fresh<ConfigExplore>()) t->getItemList(p); }},
    {"unionscience_c.xml", [](int32_t p) { if (auto* t = fresh<ConfigLeagueTech>()) t->getItem(p, 1); }},
    {"unionbadge_c.xml", [](int32_t p) { if (auto* t = fresh<ConfigLeagueLevel>()) t->getMemberMax(p); }},
    {"unionfightareaenter_c.xml", [](int32_t p) { if (auto* t = fresh<ConfigLWRoad>()) t->canBeMoved(p, p); }},
    {"leaguewarrule_c.xml", [](int32_t) { if (auto* t = fresh<ConfigLWRule>()) t->getRuleText(); }},
    {"unionbosslayerinfo_c.xml", [](int32_t p) { if (auto* t = fresh<ConfigBossLevelInfo>()) t->getBossLevelInfoWithId(p); }},
    {"unionbosslayerreward_c.xml", [](int32_t p) { if (auto* t = fresh<ConfigBossReward>()) t->getBossRewardWithLevel(p); }},
    {"unionbosstopreward_c.xml", [](int32_t p) { if (auto* t = fresh<ConfigBossRankReward>()) t->getRankRewardListWithNumber(p); }},
    {"unionbossinfo_c.xml", [](int32_t) { fresh<ConfigBossWorldInfo>(); }},
    {"charts_c.xml", [](int32_t p) { if (auto* t = fresh<ConfigCharts>()) t->getChartDes(p); }},
    {"vip_c.xml", [](int32_t p) {
         // The levels come from the file and the probe is the second argument, so lookups start
         // from levels that exist. The last two calls take no argument but still sit inside the
         // loop, so they too are skipped when the table has no rows.
         if (auto* t = fresh<ConfigVip>())
             for (const auto& [level, row] : t->getItemMap()) {
                 t->getTrainSeatLv(level, p);
                 t->getAddSeatLv(level, p);
                 t->getCanTrainVipLv(level, p);
                 t->getCanSpecialTrainVipLv(level, p);
                 t->getCanSpeedLv();
                 t->getCompelAttackLv();
             }
     }},
    {"vipfuntionprice_c.xml", [](int32_t p) { if (auto* t = fresh<ConfigVipPrice>()) t->getItem(3, p); }},
    {"gift_c.xml", [](int32_t p) { if (auto* t = fresh<ConfigGiftState>()) t->getItemCount(p); }},
    {"giftreward_c.xml", [](int32_t p) { if (auto* t = fresh<ConfigGiftType>()) t->getItem(p); }},
    {"codereward_c.xml", [](int32_t p) { if (auto* t = fresh<ConfigCodeReward>()) t->getItem(p); }},
    {"task_c.xml", [](int32_t p) { if (auto* t = fresh<ConfigMission>()) t->taskIsOpen(p); }},
    {"taskreward_c.xml", [](int32_t p) { if (auto* t = fresh<ConfigTaskReward>()) t->getItem(p); }},
    {"taskday_c.xml", [](int32_t p) { if (auto* t = fresh<ConfigDaylyMission>()) t->getTaskName(p); }},
    {"taskdayreward_c.xml", [](int32_t p) {
         // The ids come from the rows and the probe fills the other argument.
         if (auto* t = fresh<ConfigDaylyReward>())
             for (const auto& [id, item] : t->getItemMap()) t->getDayRewardGroup(p, id);
     }},
    {"shopopen_c.xml", [](int32_t p) { if (auto* t = fresh<ConfigShopOpen>()) t->isItemOpen(p); }},
    {"activitytime_c.xml", [](int32_t p) { if (auto* t = fresh<ConfigActivity>()) t->getOpenState(p); }},
    {"powerup_c.xml", [](int32_t) { if (auto* t = fresh<ConfigPowerUp>()) t->getIndexMap(); }},
    {"errordes.xml", [](int32_t p) { if (auto* t = fresh<ConfigError>()) t->getErrorMessage(p); }},
    {"littletips_c.xml", [](int32_t) { if (auto* t = fresh<ConfigTips>()) t->getMinId(); }},
    {"tutorial_c.xml", [](int32_t p) { if (auto* t = fresh<ConfigTutorial>()) t->containItem(p); }},
    {"buttonopen_c.xml", [](int32_t p) { if (auto* t = fresh<ConfigFuncOpen>()) t->getItem(p); }},
    {"biz_c.xml", [](int32_t p) { if (auto* t = fresh<ConfigBIZ>()) t->getAppId(p); }},
    {"richman_c.xml", [](int32_t p) { if (auto* t = fresh<ConfigUgCity>()) t->getItem(p); }},
    {"gemequip_c.xml", [](int32_t p) {
         // This table is a local object, built and destroyed within the run, so there is no shared
         // instance to drop first. It is queried only if init succeeds.
         ConfigEquipGemCount t;
         if (t.init()) t.getEquipGemCount(p);
     }},
};
constexpr size_t kTargetCount = sizeof(kTargets) / sizeof(kTargets[0]);

// Empty until LLVMFuzzerInitialize fills it. It ends in "/", so file names are appended directly.
std::string& writableDir() {
    static std::string dir;
    return dir;
}

// The companion files of the two-file tables, so that either file can be the fuzzed one.
const char* const kCompanions[][2] = {
    {"equiment_c.xml", "<c><equiment><item><id>1</id></item></equiment></c>"},
    {"prop_c.xml", "<c><prop><item><id>1</id></item></prop></c>"},
    {"combinematerial_c.xml", "<c><combinematerial><item><id>1</id></item></combinematerial></c>"},
    {"producegood_c.xml", "<c><producegood><item><id>1</id></item></producegood></c>"},
    {"aiscenario_c.xml", "<c><aiscenario><item><battleId>1</battleId></item></aiscenario></c>"},
    {"abilityinstance_c.xml", "<c><abilityinstance><item><id>1</id></item></abilityinstance></c>"},
};

}  // namespace

// libFuzzer calls this once, before the first input. The scratch directory becomes the writable
// path of FileUtils, and the fuzzed files are later written into that same directory.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    writableDir() = fuzzscratch::directory("table-fuzz");
    engine::FileUtils::getInstance()->setWritablePath(writableDir());
    engine::LogRecorder::setEcho(false);
    // All six companions are in place before the first run, so an input for prop_c.xml finds a
    // one-item equiment_c.xml beside it, and the other way round.
    for (const auto& c : kCompanions) engine::FileUtils::getInstance()->writeFile(writableDir() + c[0], c[1]);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One byte for the table and four for the probe. An input of exactly five bytes still runs,
    // with an empty file.
    if (size < 5) return 0;
    const Target& target = kTargets[data[0] % kTargetCount];
    int32_t probe;
    // The probe starts at an odd offset, so it is copied and not read through a cast pointer. It
    // takes the machine's byte order: 01 00 00 00 is 1 on a little-endian one. Negative values and
    // both int32 limits can occur.
    std::memcpy(&probe, data + 1, sizeof probe);
    const std::string path = writableDir() + target.file;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // The length is passed along, so zero bytes in the input reach the file and do not cut it
    // short.
    files->writeFile(path, std::string(reinterpret_cast<const char*>(data + 5), size - 5));
    target.run(probe);
    // The tables go before their file does, so that nothing loaded from this input is left for the
    // next one.
    configregistry::destroyAll();
    files->removeFile(path);
    // If the fuzzed file was itself a companion, its fixed content is put back. Without this, a
    // prop_c.xml input would leave later equiment_c.xml runs without their second file, and
    // results would depend on the order of inputs.
    for (const auto& c : kCompanions)
        if (path == writableDir() + c[0]) files->writeFile(path, c[1]);
    // No main loop runs here to empty the pool, so objects autoreleased during the run are let go
    // by hand; otherwise they would pile up from input to input.
    engine::AutoreleasePool::drainAll();
    engine::LogRecorder::clear();
    return 0;
}
