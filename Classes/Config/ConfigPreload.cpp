/*
 * Creates the game-data singletons one after another on a detached worker thread and then
 * publishes completion through an atomic counter. Each getInstance() call constructs its object
 * and runs init(), which is where a table reads its file. The singleton slots are plain pointers
 * without a lock, so other threads should leave these tables alone until the counter shows 100.
 */
#include "Config/ConfigPreload.h"

#include <system_error>
#include <thread>

#include "Config/Config.h"

std::atomic<int32_t> gConfigLoadProgress{0};

// Return values are ignored, so one failed table does not stop the rest. A failed singleton stays
// null and is tried again by the next getInstance() call, on the thread that makes it.
void preloadConfig() {
    ConfigError::getInstance();
    ConfigActor::getInstance();
    ConfigBIZ::getInstance();
    ConfigBStory::getInstance();
    ConfigCamp::getInstance();
    ConfigLevels::getInstance();
    ConfigItem::getInstance();
    ConfigBuff::getInstance();
    ConfigMap::getInstance();
    ConfigHeros::getInstance();
    ConfigHouse::getInstance();
    ConfigQuarry::getInstance();
    ConfigBank::getInstance();
    ConfigAlchemy::getInstance();
    ConfigMainCity::getInstance();
    ConfigCollege::getInstance();
    ConfigSkillBooks::getInstance();
    ConfigSkillUpgrade::getInstance();
    ConfigArray::getInstance();
    ConfigHeroDefault::getInstance();
    ConfigMaxAttr::getInstance();
    ConfigSkills::getInstance();
    ConfigForge::getInstance();
    ConfigArchitecture::getInstance();
    ConfigMarket::getInstance();
    ConfigTechnology::getInstance();
    ConfigTraining::getInstance();
    ConfigHeroTrain::getInstance();
    ConfigHeroExp::getInstance();
    ConfigEqStrengthen::getInstance();
    ConfigEmbattle::getInstance();
    ConfigCityEvent::getInstance();
    ConfigRank::getInstance();
    ConfigVip::getInstance();
    ConfigGiftState::getInstance();
    ConfigGiftType::getInstance();
    // Already requested above: this returns the existing object, or tries again if the first
    // attempt failed.
    ConfigArchitecture::getInstance();
    ConfigMission::getInstance();
    ConfigTaskReward::getInstance();
    ConfigTutorial::getInstance();
    ConfigCountry::getInstance();
    ConfigVipPrice::getInstance();
    ConfigTips::getInstance();
    ConfigLeagueTech::getInstance();
    ConfigLeagueLevel::getInstance();
    ConfigExplore::getInstance();
    ConfigHatred::getInstance();
    ConfigMagicStrengthen::getInstance();
    ConfigMagicAttr::getInstance();
    ConfigMagicQuality::getInstance();
    ConfigMFB::getInstance();
    ConfigSFB::getInstance();
    ConfigFuncOpen::getInstance();
    ConfigPVPBattle::getInstance();
    ConfigShopOpen::getInstance();
    ConfigPowerUp::getInstance();
    ConfigSmelt::getInstance();
    ConfigLWRoad::getInstance();
    ConfigActivity::getInstance();
    ConfigDaylyMission::getInstance();
    ConfigDaylyReward::getInstance();
    ConfigGem::getInstance();
    ConfigGemAttr::getInstance();
    ConfigCharts::getInstance();
    ConfigBossRankReward::getInstance();
    ConfigBossReward::getInstance();
    ConfigBossLevelInfo::getInstance();
    ConfigPrctMode::getInstance();
    ConfigBossWorldInfo::getInstance();
    ConfigBtrColumn::getInstance();
    ConfigBtrHeroInfo::getInstance();
    ConfigUgCity::getInstance();
    ConfigCodeReward::getInstance();
}

void configLoadingThread() {
    preloadConfig();
    // Must come last. The release store lets a thread that reads 100 with acquire ordering also
    // see everything the tables wrote before it.
    gConfigLoadProgress.store(100, std::memory_order_release);
}

bool startConfigLoadingThread() {
    try {
        // Detached because destroying a std::thread that is still joinable ends the process.
        std::thread(configLoadingThread).detach();
        return true;
    } catch (const std::system_error&) {
        // No worker exists in this case, so this attempt will never move the counter to 100.
        return false;
    }
}
