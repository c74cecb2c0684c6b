/*
 * Drives the loading screen with a timer whose counter moves in steps of 5 and triggers one piece
 * of work at each stage value. The counter may not pass g_stageCap, so each phase holds the next
 * one back until it raises the cap: prepare fills Battle's requiredFiles, collectMissing checks
 * that set and starts a download if needed, and the download reports release the fighter and story
 * stages. Battle's loadedDescriptions keeps a description from being loaded twice. Success and
 * failure alike set m_ended and stop the timers, after which later ticks and download reports are
 * ignored.
 */
#include "System/Battle/BattleLoading.h"

#include <algorithm>

#include "Config/CampaignTables.h"
#include "Config/ConfigActor.h"
#include "Config/HeroTables.h"
#include "Config/TextTables.h"
#include "Extension/AnimatePacker/AnimatePacker.h"
#include "Network/AppConnect.h"
#include "Platform/LabelEffects.h"
#include "Platform/MemberTable.h"
#include "Platform/PlatformServices.h"
#include "Platform/SpriteFrameHelpers.h"
#include "Platform/ZipArchive.h"
#include "System/Battle/Battle.h"
#include "System/Battle/JActor.h"
#include "System/Player/Player.h"
#include "engine/AudioPlayer.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/TextLabel.h"
#include "engine/Value.h"

namespace {
constexpr const char* kLayoutFile = "LOADING.ccbi";
constexpr const char* kLoaderName = "BattleLoading";
constexpr const char* kLoadingText = "正在加载资源";
constexpr int kStageRow = 5;
constexpr int kStageMissing = 10;
constexpr int kStageLoaded = 25;
// Nine stages a side, one for each fighter index 0 to 8: 30, 35 ... 70 for the own side and 75, 80
// ... 115 for the enemy.
constexpr int kOwnFirst = 30, kOwnLast = 70;
constexpr int kEnemyFirst = 75, kEnemyLast = 115;
constexpr int kStageStory = 120;
constexpr int kBarFull = 130;

// Shared by the whole process and not by one layer, so layoutDidLoad must put it back to 5;
// otherwise a second loading would start with the 135 left by the first and run through the stages
// without waiting.
int g_stageCap = 5;

bool hasDot(const std::string& name) { return name.find('.') != std::string::npos; }

// A story counts only with a file name and at least one start index of 0 or more; -1 in all three
// means no story even when the file is named.
bool hasStory(const Battle* battle) {
    return !battle->storyFile.empty() &&
           (battle->storyBefore >= 0 || battle->storyDuring >= 0 || battle->storyAfter >= 0);
}

// Stands in for a spawn line whose warrior id is 0. A player without a head hero gets hero 10002.
int headHero() {
    Player* player = Player::getInstance();
    return player->headHeroId != 0 ? player->headHeroId : 10002;
}

// Gives an empty string when the hero table is not there; the callers take an empty resource as
// nothing to load.
std::string resourceOf(int heroId) {
    ConfigHeros* heroes = ConfigHeros::getInstance();
    return heroes ? heroes->getResource(heroId) : std::string();
}

// Copies the packaged archive into the writable directory, unpacks it there and drops the copy.
void unpackPackaged(const std::string& zipName) {
    PlatformServices::copyFile(zipName.c_str(), nullptr);
    const std::string copy = PlatformServices::getWriteablePath() + zipName;
    // A failed unpacking is only logged and the loading goes on; the copy is removed in either
    // case. Files that were listed as required and are still absent are then found by
    // collectMissing.
    if (!ZipArchive::unzipFile(copy, PlatformServices::getWriteablePath(), true))
        engine::log("battle loading: %s could not be unpacked", zipName.c_str());
    PlatformServices::removeFile(copy, false);
}
}  // namespace

int BattleLoading::stageCap() { return g_stageCap; }

BattleLoading* BattleLoading::create() { return engine::createAutoreleased<BattleLoading>(); }

BattleLoading* BattleLoading::layer() {
    engine::LoaderLibrary::shared()->registerLoader<BattleLoading>(kLoaderName);
    return dynamic_cast<BattleLoading*>(engine::LayoutReader::read(kLayoutFile));
}

engine::Scene* BattleLoading::scene() {
    engine::Director::getInstance()->getActionManager()->pauseAllRunningActions();
    BattleLoading* content = layer();
    if (!content) return nullptr;
    content->setKeypadEnabled(true);
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(content);
    return scene;
}

BattleLoading::~BattleLoading() {
    // The downloader holds a plain pointer to its delegate, so it must be cleared before this
    // layer goes. The comparison leaves another object's registration alone.
    if (HttpDownload::getInstance()->getDelegate() == this) HttpDownload::getInstance()->setDelegate(nullptr);
}

bool BattleLoading::init() {
    if (!PlatformLayer::init()) return false;
    sprProgress = ttfTip = ttfDataByte = ttfTips = nullptr;
    m_counter = 0;
    m_watchedIndex = m_watchedBytes = m_stall = 0;
    m_lastTip = 0;
    return true;
}

namespace {

const S_Member<BattleLoading> kMembers[] = {
    MEMBERS(BattleLoading, sprProgress, ttfTip, ttfDataByte, ttfTips)
};

}  // namespace

bool BattleLoading::bindMember(const std::string& name, engine::Node* node) {
    return memberFrom(this, kMembers, name, node);
}

void BattleLoading::layoutDidLoad(engine::Node*, engine::LayoutReader*) {
    // A second call would schedule the timers again and set the counter back to 0, so only the
    // first one does the work.
    if (m_didLoad) return;
    m_didLoad = true;
    reportMissingMembers(this, kMembers, "BattleLoading");
    Player::getInstance()->setGameState(kGameStateBattleLoading);
    m_counter = 0;
    g_stageCap = kStageRow;
    // The bar is clipped to zero width at the start; updateLoading widens it with the counter.
    if (auto* bar = dynamic_cast<SpriteFrameHelpers*>(sprProgress)) bar->setClipScale(1, 0.f, false);
    schedule(&BattleLoading::updateLoading, kTickInterval);
    engine::AudioPlayer* audio = engine::AudioPlayer::getInstance();
    audio->stopBackgroundMusic();
    audio->unloadEffect("main.mp3");
    showTips();
}

void BattleLoading::setText(engine::Node* label, const std::string& text) {
    if (auto* l = dynamic_cast<engine::TextLabel*>(label)) l->setString(PlatformServices::localizedString(text));
}

// ---- the staged step

void BattleLoading::updateLoading(float) {
    if (m_ended) return;
    if (m_counter < g_stageCap) m_counter = static_cast<uint16_t>(m_counter + 5);
    // The counter ends at 135, above the full value of 130, so it is limited before the division:
    // 65 gives 0.5, and 130 and 135 both give 1.
    if (auto* bar = dynamic_cast<SpriteFrameHelpers*>(sprProgress))
        bar->setClipScale(1, static_cast<float>(std::min<int>(m_counter, kBarFull)) / kBarFull, false);
    Battle* battle = Battle::getInstance();
    const int c = m_counter;
    if (c == kStageRow) {
        if (!prepare()) return;
    } else if (c == kStageMissing) {
        collectMissing();
        if (m_ended) return;
    } else if (c == kStageLoaded) {
        // From here nothing waits any more: the counter runs freely from 30 to 135, one stage a
        // tick, and passes each fighter stage exactly once.
        g_stageCap = 135;
    } else if (c >= kOwnFirst && c <= kOwnLast && c % 5 == 0) {
        // At counter 40 the index is (40 - 30) / 5 = 2, the third own warrior. Stages beyond the
        // side's count do nothing in loadFighter.
        loadFighter(battle->ownWarriors, battle->ownCount, (c - kOwnFirst) / 5);
    } else if (c >= kEnemyFirst && c <= kEnemyLast && c % 5 == 0) {
        loadFighter(battle->enemyWarriors, battle->enemyCount, (c - kEnemyFirst) / 5);
    } else if (c == kStageStory && hasStory(battle)) {
        ConfigBStory* story = ConfigBStory::getInstance();
        // storySpawnHeroes walks the story that is currently loaded, so the battle's file is
        // loaded before it is called.
        if (story) story->loadStory(battle->storyFile);
        for (int32_t hero : storySpawnHeroes()) {
            const std::string resource = resourceOf(hero);
            if (resource.empty()) continue;
            if (!isPlainFileName(resource)) {
                unsafeName(resource);
                return;
            }
            // A resource that already contains "xml" is taken as the file name itself; others get
            // the extension added.
            loadDescription(resource.find("xml") != std::string::npos ? resource : resource + ".xml");
        }
    }
    if (m_counter > kBarFull) {
        // Set before the state change, so that a tick or download report arriving during the
        // change finds the loading ended.
        m_ended = true;
        unscheduleAllSelectors();
        battle->changeState(kBattleStateScene, nullptr);
    }
}

// Runs at counter 5 and returns false only after the loading has been ended, so the caller just
// stops. On success the cap rises to 10, which lets the next tick check the collected files.
bool BattleLoading::prepare() {
    engine::Director::getInstance()->purgeCachedData();
    Battle* battle = Battle::getInstance();
    ConfigLevels* levels = ConfigLevels::getInstance();
    const LevelItem* row = levels ? levels->getItem(battle->loadingStage()) : nullptr;
    if (!row) {
        setText(ttfTip, "关卡配置文件异常");
        m_ended = true;
        unscheduleAllSelectors();
        // The order matters: unscheduleAllSelectors would also cancel this delayed call if it came
        // second. The delay leaves the message on screen for a second before the battle closes.
        scheduleOnce(&BattleLoading::onReadyFailure, 1.0f);
        return false;
    }
    const LevelItem stage = *row;
    if (!stage.plistBg.empty()) {
        if (!isPlainFileName(stage.plistBg)) {
            unsafeName(stage.plistBg);
            return false;
        }
        // The background's plist stands for the whole scene archive: if it exists, nothing is
        // unpacked. Storage is checked first, because both the archive's copy and its contents
        // need room.
        if (!PlatformServices::fileExist(stage.plistBg.c_str(), true)) {
            if (!PlatformServices::checkForStorageSpace(5)) {
                storageFailure();
                return false;
            }
            unpackPackaged("scene.zip");
        }
    }
    if (!stage.battle_sound.empty()) battle->requiredFiles.insert(stage.battle_sound);
    if (!stage.story_sound.empty()) battle->requiredFiles.insert(stage.story_sound);

    // The count and the vector's size are both limits, so a count larger than the list does not
    // read past its end.
    for (int i = 0; i < battle->ownCount && i < static_cast<int>(battle->ownWarriors.size()); ++i)
        if (!prepareActor(resourceOf(battle->ownWarriors[static_cast<size_t>(i)].heroId))) return false;
    for (int i = 0; i < battle->enemyCount && i < static_cast<int>(battle->enemyWarriors.size()); ++i)
        if (!prepareActor(resourceOf(battle->enemyWarriors[static_cast<size_t>(i)].heroId))) return false;

    // Heroes that only appear through story lines are in neither warrior list, so their archives
    // and files are collected here, before collectMissing looks at the set.
    if (hasStory(battle)) {
        if (ConfigBStory* story = ConfigBStory::getInstance()) story->loadStory(battle->storyFile);
        for (int32_t hero : storySpawnHeroes())
            if (!prepareActor(resourceOf(hero))) return false;
    }
    g_stageCap = kStageMissing;
    return true;
}

bool BattleLoading::prepareActor(const std::string& resource) {
    if (resource.empty()) return true;  // a hero the table does not hold: its stages do nothing
    if (!isPlainFileName(resource)) {
        unsafeName(resource);
        return false;
    }
    if (!PlatformServices::fileExist((resource + ".xml").c_str(), true)) {
        if (!PlatformServices::checkForStorageSpace(3)) {
            storageFailure();
            return false;
        }
        unpackPackaged("actor_" + resource + ".zip");
    }
    engine::Array* files = ConfigActor::getInstance() ? ConfigActor::getInstance()->actorResource(resource) : nullptr;
    if (!files) return true;
    std::set<std::string>& required = Battle::getInstance()->requiredFiles;
    for (engine::Object* o : *files) {
        auto* text = dynamic_cast<engine::String*>(o);
        // The list is read up to the first entry that is empty or no string; whatever follows is
        // not collected.
        if (!text || text->getString().empty()) break;
        // Only names with a dot count as files to fetch; entries without one are passed over. The
        // set drops names shared by several actors.
        if (hasDot(text->getString())) required.insert(text->getString());
    }
    return true;
}

std::vector<int32_t> BattleLoading::storySpawnHeroes() {
    std::vector<int32_t> heroes;
    Battle* battle = Battle::getInstance();
    ConfigBStory* story = ConfigBStory::getInstance();
    if (!story) return heroes;
    for (int start : {battle->storyBefore, battle->storyDuring, battle->storyAfter}) {
        // A chain that comes back to a line it has met ends there, as one that names no line does.
        std::set<int32_t> seen;
        for (int32_t id = start; id >= 0 && seen.insert(id).second;) {
            const BStoryItem* line = story->getDialogAtIndex(id);
            if (!line) break;
            if (line->style == 1) heroes.push_back(line->warriorId != 0 ? line->warriorId : headHero());
            id = line->nextId;
        }
    }
    return heroes;
}

// Each name is checked before it is used as a path or sent to the downloader; one that is refused
// ends the loading with nothing downloaded. With no file lacking, the cap goes straight to 25 and
// the download stage is skipped.
void BattleLoading::collectMissing() {
    std::vector<std::string> missing;
    for (const std::string& name : Battle::getInstance()->requiredFiles) {
        if (!hasDot(name)) continue;
        if (!isPlainFileName(name)) {
            unsafeName(name);
            return;
        }
        if (!PlatformServices::fileExist(name.c_str(), true)) missing.push_back(name);
    }
    if (!missing.empty()) {
        downloadResource(HttpDownload::getInstance()->getBaseAddress(), missing);
        g_stageCap = 20;
    } else {
        setText(ttfTip, kLoadingText);
        g_stageCap = kStageLoaded;
    }
}

void BattleLoading::loadFighter(const std::vector<S_BattleWarrior>& side, int count, int index) {
    if (index >= count || index >= static_cast<int>(side.size())) return;
    const std::string resource = resourceOf(side[static_cast<size_t>(index)].heroId);
    if (resource.empty()) return;
    if (!isPlainFileName(resource)) {
        unsafeName(resource);
        return;
    }
    // The effect loader gets the same set that loadDescription uses, so both keep their record of
    // loaded files in one place.
    JActor::loadEffectFile(resource, &Battle::getInstance()->loadedDescriptions);
    loadDescription(resource + ".xml");
}

void BattleLoading::loadDescription(const std::string& file) {
    std::set<std::string>& loaded = Battle::getInstance()->loadedDescriptions;
    // Two fighters with the same hero share one description, so the second finds the name here and
    // costs nothing.
    if (loaded.count(file)) return;
    AnimatePacker::getInstance()->loadAnimations(file.c_str(), PlatformServices::memoryLevel() > 1);
    loaded.insert(file);
}

// ---- tips

void BattleLoading::showTip(int id) {
    // Recorded even when the table has no row for the id; the label then keeps its former text,
    // and updateTips still compares with this id.
    m_lastTip = id;
    ConfigTips* tips = ConfigTips::getInstance();
    const tipsItem* row = tips ? tips->getItem(id) : nullptr;
    if (row) setText(ttfTips, row->tipsDes);
}

void BattleLoading::showTips() {
    ConfigTips* tips = ConfigTips::getInstance();
    if (tips && !tips->getItemMap().empty()) {
        const int id = engine::Random::range(tips->getMinId(), std::max(tips->getMinId(), tips->getMaxId()));
        showTip(id);
        if (tips->getItem(id) && ttfTips) {
            if (auto* label = dynamic_cast<LabelEffects*>(ttfTips)) {
                label->setBorder(true);
                label->setBorderWidth(2.0f);
            }
            // The label is moved down by 5 only here, for the first tip; doing it in showTip would
            // lower it with every change.
            ttfTips->setPositionY(ttfTips->getPosition().y - 5.f);
        }
    }
    schedule(&BattleLoading::updateTips, kTipInterval);
}

void BattleLoading::updateTips(float) {
    ConfigTips* tips = ConfigTips::getInstance();
    if (!tips || tips->getItemMap().empty()) return;
    const int low = tips->getMinId();
    const int high = std::max(low, tips->getMaxId());
    int id = engine::Random::range(low, high);
    // Avoids showing the same tip twice running. With ids 1 to 5 and 5 shown last, a drawn 5
    // becomes 1, and a drawn 3 after 3 becomes 4. With a single id it has to repeat.
    if (id == m_lastTip) id = id >= high ? low : id + 1;
    showTip(id);
}

// ---- downloads

void BattleLoading::downloadResource(const std::string& base, const std::vector<std::string>& names) {
    setText(ttfTip, "准备资源 (0/" + std::to_string(names.size()) + ")");
    if (ttfDataByte) ttfDataByte->setVisible(true);
    HttpDownload* downloader = HttpDownload::getInstance();
    downloader->setDelegate(this);
    // The watched values start at 0 for each download, so reports of index 0 and 0 bytes count as
    // a stall from the first one on.
    m_stall = m_watchedIndex = m_watchedBytes = 0;
    downloader->downloadResource(nullptr, base, names);
}

void BattleLoading::updateDownloadProgress(int index, int count, int bytes) {
    if (m_ended) return;
    // Both watched values follow every report, so that a stall on any file (not only before the
    // first file's first byte) is noticed.
    if (index == m_watchedIndex && bytes == m_watchedBytes) {
        // The stall is counted in reports, not in seconds: the 121st unchanged report in a row
        // ends the loading, and any change of index or bytes sets the count back to 0.
        if (++m_stall > kStallReports) {
            setText(ttfTip, "资源下载失败");
            m_ended = true;
            HttpDownload::getInstance()->reset();
            unscheduleAllSelectors();
            scheduleOnce(&BattleLoading::returnToHometown, 2.0f);
            return;
        }
    } else {
        m_stall = 0;
    }
    m_watchedIndex = index;
    m_watchedBytes = bytes;
    setText(ttfTip, "准备资源 (" + std::to_string(index) + "/" + std::to_string(count) + ")");
    // A negative byte count leaves the label as it was.
    if (bytes >= 0) setText(ttfDataByte, std::to_string(bytes) + "B");
    if (index >= count) onHttpDownloadSuccess();
}

void BattleLoading::onHttpDownloadSuccess() {
    if (m_ended) return;
    if (ttfDataByte) ttfDataByte->setVisible(false);
    setText(ttfTip, kLoadingText);
    // The cap is only ever raised here. A second success report after stage 25 would otherwise
    // pull it from 135 back to 25 and stop the counter.
    if (g_stageCap < kStageLoaded) g_stageCap = kStageLoaded;
}

void BattleLoading::onHttpDownloadFailure(const char* name, bool fatal) {
    if (m_ended) return;
    engine::log("battle loading: %s could not be downloaded", name ? name : "");
    setText(ttfTip, std::string("资源下载失败 [") + (name ? name : "") + "]");
    // A failure that is not fatal changes only the text; the download and its stall count go on.
    if (!fatal) return;
    if (ttfDataByte) ttfDataByte->setVisible(false);
    m_ended = true;
    unscheduleAllSelectors();
    scheduleOnce(&BattleLoading::onReadyFailure, 2.0f);
}

void BattleLoading::unsafeName(const std::string& name) {
    engine::log("battle loading: refused the name %s", name.c_str());
    onHttpDownloadFailure(name.c_str(), true);
}

// ---- the ends

void BattleLoading::storageFailure() {
    m_ended = true;
    unscheduleAllSelectors();
    engine::messageBox("存储空间不足！", "提示");
    // The game state is put back to battle before the close state is asked for, as in
    // onReadyFailure; the layer had set it to battle loading.
    Player::getInstance()->setGameState(kGameStateBattle);
    Battle::getInstance()->changeState(kBattleStateClose, nullptr);
}

void BattleLoading::onReadyFailure(float) {
    unscheduleAllSelectors();
    // The downloader is detached before the battle closes, so that later reports do not reach this
    // layer.
    if (HttpDownload::getInstance()->getDelegate() == this) HttpDownload::getInstance()->setDelegate(nullptr);
    Player::getInstance()->setGameState(kGameStateBattle);
    Battle::getInstance()->changeState(kBattleStateClose, nullptr);
}

void BattleLoading::returnToHometown(float) {
    Battle::getInstance()->reset();
    PlatformServices::ignorInteractionEvents(true, 0, false);
    // Message processing is halted around the scene change and resumed afterwards, also when there
    // is no hometown scene to go to.
    AppConnect::stopProcess();
    if (Player::links().hometownScene)
        if (engine::Scene* home = Player::links().hometownScene()) engine::Director::getInstance()->replaceScene(home);
    AppConnect::resumeProcess();
}
