// The college's, the forge's and the training ground's replies: what they leave in the building
// models and the heroes, and the panels they refresh or open.
#include <algorithm>
#include <cstdint>

#include "Common/CommonDefine.h"
#include "Config/SkillTables.h"
#include "Network/AppClientCollege.h"
#include "Network/ResponseHelpers.h"
#include "Network/ResponseTable.h"
#include "Platform/FloatingTip.h"
#include "Protocol/Tavern/TavernMessages.h"
#include "Protocol/Warrior/WarriorMessages.h"
#include "System/Hometown/BuildingPanel.h"
#include "System/Hometown/CollegeLayer.h"
#include "System/Hometown/ForgeLayer.h"
#include "System/Hometown/HometownModels.h"
#include "System/Hometown/HometownScene.h"
#include "System/Hometown/TrainingLayer.h"
#include "System/Hometown/TrainingSelectLayer.h"
#include "System/Player/Player.h"
#include "System/Player/Warrior.h"

// 41202 and 41209 share one message type and handler. The two strengthening replies, 40701 and
// 40702, have separate handlers but end in the same ForgeLayer method.
void registerCollegeResponses(ResponseTable& t) {
    t.add<PacketInventSkills, 41201, &CollegeResponses::onInventSkillsResponse>();
    t.add<PacketLearnSkills, 41202, &CollegeResponses::onLearnSkillsResponse>();
    t.add<PacketLearnSkillCount, 41203, &CollegeResponses::onLearnSkillCountResponse>();
    t.add<PacketInventSkillInfo, 41204, &CollegeResponses::onInventSkillInfoResponse>();
    t.add<PacketPreDebrisSize, 41205, &CollegeResponses::onPreDebrisSizeResponse>();
    t.add<PacketBuyDebrisSize, 41206, &CollegeResponses::onBuyDebrisSizeResponse>();
    t.add<PacketDeleteDebris, 41207, &CollegeResponses::onDeleteDebrisResponse>();
    t.add<PacketResUseSkillDebris, 41208, &CollegeResponses::onResUseSkillBookResponse>();
    t.add<PacketLearnSkills, 41209, &CollegeResponses::onLearnSkillsResponse>();
    t.add<PacketStrengthenFromB, 40701, &CollegeResponses::onStrengthenFromBResponse>();
    t.add<PacketStrengthenFromW, 40702, &CollegeResponses::onStrengthenFromWResponse>();
    t.add<PacketStrengthenRate, 40703, &CollegeResponses::onStrengthenRateResponse>();
    t.add<PacketViewWariorList, 40208, &CollegeResponses::onViewWariorListResponse>();
    t.add<PacketTaniningWarrior, 40209, &CollegeResponses::onBTrainingResponse>();
    t.add<PacketWarriorExp, 40210, &CollegeResponses::onWarriorExpResponse>();
    t.add<PacketBBuySeat, 40211, &CollegeResponses::onBBuySeatResponse>();
}

namespace {
constexpr engine::Color3B kGreen{0, 255, 0};
constexpr engine::Color3B kBlue{0, 0, 255};

// These lookups give null when the panel isn't open. Handlers therefore write what belongs in a
// model first and treat the panel as optional.
CollegeLayer* collegePanel() { return response::searched<CollegeLayer>(kTagCollegeLayer); }
ForgeLayer* forgePanel() { return response::searched<ForgeLayer>(kTagForgeLayer); }
TrainingLayer* trainingPanel() { return response::direct<TrainingLayer>(kTagTrainingLayer); }

// Turns seconds left into a point in time that fits 32 bits. The limit is applied before the cast,
// so a value such as 2200000000 becomes 2147483647 and doesn't wrap to a negative time.
int32_t endTime(int32_t seconds) { return static_cast<int32_t>(std::min<long>(afterTime(seconds), INT32_MAX)); }
}  // namespace

// ---- college

void CollegeResponses::onLearnSkillsResponse(PacketLearnSkills* m) {
    CollegeInfo* college = CollegeInfo::getInstance();
    college->learnKept = m->kept;
    // The new level is kept in the model; the old one is passed to the panel and not stored.
    college->newSkillLevel = m->newLevel;
    if (CollegeLayer* panel = collegePanel()) panel->updateLearnData(m->newLevel, m->oldLevel);
}

// Copies the whole outcome into CollegeInfo before the refresh, because updateInventData is passed
// nothing.
void CollegeResponses::onInventSkillsResponse(PacketInventSkills* m) {
    CollegeInfo* college = CollegeInfo::getInstance();
    college->inventRate = m->successRate;
    college->inventSuccess = m->success;
    college->resultKind = m->resultKind;
    college->amount = m->amount;
    college->combined = m->combined;
    // Kept as an end time, not as seconds left, so it stays right however long after the reply it
    // is read.
    college->inventCoolEnd = endTime(m->coolDown);
    college->inventKept = m->keptEighth;
    if (CollegeLayer* panel = collegePanel()) panel->updateInventData();
}

void CollegeResponses::onLearnSkillCountResponse(PacketLearnSkillCount* m) {
    CollegeInfo::getInstance()->skillBookCount = m->count;
    if (CollegeLayer* panel = collegePanel()) panel->getSkillBooksCount();
}

// Fills the rate and the counts for an invention, and leaves the result fields written by
// onInventSkillsResponse alone.
void CollegeResponses::onInventSkillInfoResponse(PacketInventSkillInfo* m) {
    CollegeInfo* college = CollegeInfo::getInstance();
    college->inventRate = m->successRate;
    college->needed = m->needed;
    college->countA = m->countA;
    college->countB = m->countB;
    college->countC = m->countC;
    if (CollegeLayer* panel = collegePanel()) panel->getInventInfo();
}

// Answers a query, so capacity, amount held and cool-down are all renewed. The false tells the
// panel that no purchase was made; onBuyDebrisSizeResponse passes true.
void CollegeResponses::onPreDebrisSizeResponse(PacketPreDebrisSize* m) {
    CollegeInfo* college = CollegeInfo::getInstance();
    college->capacity = m->capacity;
    college->held = m->held;
    college->inventCoolEnd = endTime(m->coolDown);
    if (CollegeLayer* panel = collegePanel()) panel->setDebrisSize(false);
}

// A purchase changes the capacity alone; the amount held and the cool-down keep their last values.
void CollegeResponses::onBuyDebrisSizeResponse(PacketBuyDebrisSize* m) {
    CollegeInfo::getInstance()->capacity = m->capacity;
    if (CollegeLayer* panel = collegePanel()) panel->setDebrisSize(true);
}

// Passes the card kind and what is left straight to the panel; CollegeInfo isn't touched.
void CollegeResponses::onDeleteDebrisResponse(PacketDeleteDebris* m) {
    if (CollegeLayer* panel = collegePanel()) panel->deleteDebris(m->cardKind, m->left);
}

void CollegeResponses::onResUseSkillBookResponse(PacketResUseSkillDebris* m) {
    engine::Node* top = response::topLayer(false);
    if (!top) return;
    ConfigSkillBooks* books = ConfigSkillBooks::getInstance();
    // Without the book table the name stays empty, and the tips are still shown.
    const std::string name = books ? books->getProName(m->bookKind) : "";
    static const char* const kFormats[] = {"获得 %s技能残卷卡A x%d", "获得 %s技能残卷卡B x%d", "获得 %s技能残卷卡C x%d"};
    // Card kinds run from 1 to 3 and the formats from 0, so kind 2 picks the text for card B. The
    // test keeps other kinds from reading past the array; they just get no card tip.
    if (m->cardKind >= 1 && m->cardKind <= 3)
        FloatingTip::flyTip(top, panelText(kFormats[m->cardKind - 1], name.c_str(), m->amount), kGreen, 18);
    // Separate from the card tip, so one reply can show both: the cards gained, and the book they
    // were combined into.
    if (m->combined > 0)
        FloatingTip::flyTip(top, panelText("%s 残卷足够，自动合成技能书，%s 技能书+1", name.c_str(), name.c_str()), kGreen, 20);
}

// ---- forge

void CollegeResponses::onStrengthenRateResponse(PacketStrengthenRate* m) {
    // The forge handlers keep nothing in a model. If the panel is closed, the rate and the
    // cool-down are dropped.
    if (ForgeLayer* panel = forgePanel()) {
        panel->getSuccessRate(m->rate);
        panel->getStrengthenCD(m->coolDown);
    }
}

// For a piece worn by a hero: the hero's id and the body part say which one was strengthened.
void CollegeResponses::onStrengthenFromWResponse(PacketStrengthenFromW* m) {
    if (ForgeLayer* panel = forgePanel())
        panel->updateStrengthenEquipment(m->heroId, m->part, m->itemId, m->newLevel, m->coolDown, m->kept, m->power);
}

// For a piece in the package: hero id 0 marks that no hero wears it, the package index takes the
// place of the body part, and the power is passed as 0.
void CollegeResponses::onStrengthenFromBResponse(PacketStrengthenFromB* m) {
    if (ForgeLayer* panel = forgePanel())
        panel->updateStrengthenEquipment(0, m->packageIndex, m->itemId, m->newLevel, m->coolDown, m->kept, 0);
}

// ---- training ground

void CollegeResponses::onViewWariorListResponse(PacketViewWariorList* m) {
    TrainingInfo* t = TrainingInfo::getInstance();
    t->renownFactor = m->renownFactor;
    t->durationFactor = m->durationFactor;
    // The flags for modes 3 to 5 sit at indexes 0 to 2, so a mode's index is its number less 3.
    t->modeFlags[0] = m->mode3Open;
    t->modeFlags[1] = m->mode4Open;
    t->modeFlags[2] = m->mode5Open;
    t->seatCount = m->seatCount;
    // Emptied before the refill, so heroes missing from the new list don't go on counting as
    // training.
    t->groups.clear();
    for (const auto& [heroId, group] : m->groups)
        if (heroId != 0 && group.seconds > 0) t->groups[heroId] = group;
    // Counts the groups that passed the test above, not the entries received. Five entries, one
    // with hero id 0 and another with 0 seconds, leave 3 seats used.
    t->seatsUsed = static_cast<int32_t>(t->groups.size());
    engine::Node* layer = response::runningLayer();
    if (TrainingLayer* panel = TrainingLayer::layer(); panel && layer) {
        // Added under the tag that trainingPanel() looks for, which lets later replies find it.
        // display() runs once the panel has its parent.
        layer->addChild(panel, 10, kTagTrainingLayer);
        panel->display(true);
    }
    // Cleared whether or not the panel could be opened; otherwise the hometown scene would go on
    // waiting for a reply that has already come.
    if (auto* scene = response::running<HometownScene>()) scene->awaitingReply = false;
    response::hideLoading(layer, 0);
}

void CollegeResponses::onBTrainingResponse(PacketTaniningWarrior* m) {
    TrainingInfo* t = TrainingInfo::getInstance();
    t->renownFactor = m->renownFactor;
    t->durationFactor = m->durationFactor;
    t->lastQueueId = m->queueId;
    t->lastSeconds = m->seconds;
    // This reply brings no list to count, so the seat just taken is added by hand, and just while
    // listPageNormal is set. The next hero list replaces the figure with a fresh count.
    if (t->listPageNormal) t->seatsUsed += 1;
    // The model is up to date by now, so a closed panel costs no more than the refresh and the
    // tip.
    TrainingLayer* panel = trainingPanel();
    if (!panel) return;
    panel->setCoolTime();
    panel->updateModeInfo();
    FloatingTip::flyTip(panel, "训练成功！", kBlue, 18);
}

// Writes the levels and experience straight into the player's heroes, using the values after the
// gain.
void CollegeResponses::onWarriorExpResponse(PacketWarriorExp* m) {
    TrainingInfo::getInstance()->expHeroId = m->heroId;
    Player* p = Player::getInstance();
    // A hero the player no longer has is skipped; the later heroes still take their figures.
    for (const auto& [heroId, entry] : m->heroes) {
        Warrior* w = p->getCurrWarriorWithID(heroId);
        if (!w) continue;
        w->data.level = entry.levelAfter;
        w->data.exp = entry.expAfter;
        w->data.nextExp = entry.nextExpAfter;
    }
    // Refreshed once after the loop, so the panel sees all heroes with their new figures.
    if (TrainingLayer* panel = trainingPanel()) panel->updateWarriorInfo();
}

// Finds the seat chooser as a direct child of the training panel. If either is gone the reply has
// no effect, since TrainingInfo isn't changed here.
void CollegeResponses::onBBuySeatResponse(PacketBBuySeat*) {
    engine::Node* panel = response::findSearched(kTagTrainingLayer);
    engine::Node* chooser = panel ? panel->getChildByTag(kTagTrainingSelectLayer) : nullptr;
    if (auto* select = dynamic_cast<TrainingSelectLayer*>(chooser)) select->OpenSuccessed();
}
