// The building panels' replies: what they leave in the building models, and the panels they open
// or refresh.
#include "Common/CommonDefine.h"
#include "Network/AppClientBuildings.h"
#include "Network/AppServerHomeRequests.h"
#include "Network/AppServerHometown.h"
#include "Network/ClientSession.h"
#include "Network/ResponseHelpers.h"
#include "Network/ResponseTable.h"
#include "Platform/FloatingTip.h"
#include "Protocol/Building/BuildingMessages.h"
#include "System/Hometown/AlchemyLayer.h"
#include "System/Hometown/BuildingPanel.h"
#include "System/Hometown/CityLayer.h"
#include "System/Hometown/CollegeLayer.h"
#include "System/Hometown/ForgeLayer.h"
#include "System/Hometown/HometownLayer.h"
#include "System/Hometown/HometownModels.h"
#include "System/Hometown/HometownScene.h"
#include "System/Hometown/HouseLayer.h"
#include "System/Hometown/LabLayer.h"
#include "System/Hometown/MagicStoneLayer.h"
#include "System/Hometown/MarketLayer.h"
#include "System/Hometown/PubLayer.h"
#include "System/Hometown/SmeltLayer.h"
#include "System/Hometown/TrainingLayer.h"
#include "System/Player/Player.h"

// The market and the lab take two replies to open. The building check 40102 fills the model and
// sends a second request; the reply to that, 40109 for the market or 40111 for the lab, opens the
// panel and finishes the tap.
void registerBuildingsResponses(ResponseTable& t) {
    t.add<PacketBuildingCheck, 40102, &BuildingsResponses::onBuidingCheckResponse>();
    t.add<PacketBCityLevy, 40103, &BuildingsResponses::onBToCityLevyResponse>();
    t.add<PacketBuildGetLevy, 40104, &BuildingsResponses::onBGetLevyResponse>();
    t.add<PacketBLevyEvent, 40105, &BuildingsResponses::onBLevyEventResponse>();
    t.add<PacketBAvoidWar, 40106, &BuildingsResponses::onBAvoidWarResponse>();
    t.add<PacketBuildOrUp, 40107, &BuildingsResponses::onBuildOrUpResponse>();
    t.add<PacketBAlchemy, 40108, &BuildingsResponses::onBAlchemyResponse>();
    t.add<PacketBMarketCheck, 40109, &BuildingsResponses::onBMarketCheckResponse>();
    t.add<PacketBMBusiness, 40110, &BuildingsResponses::onBMarketBusyResponse>();
    t.add<PacketBTechnology, 40111, &BuildingsResponses::onBTechnologyResponse>();
    t.add<PacketBTechStudy, 40112, &BuildingsResponses::onBTechStudyResponse>();
}

namespace {

constexpr engine::Color3B kGreen{0, 255, 0};
constexpr engine::Color3B kBlue{0, 0, 255};

// The tap that sent the building check has its answer: the busy mark cleared, the spinner hidden.
void finishTap() {
    // Private to this file: the function of the same name in AppClientArena.cpp is a separate
    // copy, and a change here does not reach it.
    if (auto* scene = response::running<HometownScene>()) scene->awaitingReply = false;
    response::hideLoading(response::runningLayer(), 0);
}

// Adds a new panel to the scene layer at z 10 under its tag and slides it in.
template <class T>
bool openPanel(T* panel, int tag) {
    engine::Node* layer = response::runningLayer();
    // Without a panel or a running layer nothing is added and the result is false. The callers
    // here ignore the result, so a finishTap that follows still clears the spinner.
    if (!panel || !layer) return false;
    layer->addChild(panel, 10, tag);
    panel->display(true);
    return true;
}

// Works for the check reply and the build reply alike, since both carry these four field names.
// ownerId is left out, so after an upgrade these models keep the owner they got from the check.
// The model type must have all four fields; the city and the pub are filled by hand instead.
template <class M, class Reply>
void takeUpgrade(M* model, const Reply* m) {
    model->buildId = m->buildId;
    model->level = m->level;
    model->upgradeCost = m->upgradeCost;
    model->upgradeTime = m->upgradeTime;
}

// The check reply also brings the owner, which later requests may need: the market check sends it
// straight back.
template <class M>
void takeFigures(M* model, const PacketBuildingCheck* m) {
    model->ownerId = m->ownerId;
    takeUpgrade(model, m);
}

void upgradeTip(engine::Node* panel) { FloatingTip::flyTip(panel, "升级成功", kGreen, 20); }

// The map knows its buildings by tag, so the id is translated first. With no map found, the new
// level stays in the building model alone.
void mapLevel(int buildId, int level) {
    if (HometownLayer* map = response::searched<HometownLayer>(HometownLayer::kTag))
        map->updateLevel(buildId, HometownLayer::getBuildingTag(buildId), level);
}

// An upgraded building's open panel: its refresh before the upgrade tip (refreshFirst) or after it,
// then the building's new level on the city map. Nothing when the panel is not open.
template <class Panel, class Refresh>
void showUpgrade(Panel* panel, bool refreshFirst, Refresh refresh, int buildId, int level) {
    if (!panel) return;
    // The refresh callbacks get no figures from the reply, so the model must be updated before
    // this function is called. Building 12 passes true and gets updateLevelInfo, tip, map level;
    // building 18 passes false and gets tip, updateStateData(0), map level.
    if (refreshFirst) refresh(panel);
    upgradeTip(panel);
    if (!refreshFirst) refresh(panel);
    mapLevel(buildId, level);
}

}  // namespace

// The building id picks the model to fill and the panel to open. Most branches finish the tap at
// once; the market, training and lab branches send another request and leave the tap pending.
void BuildingsResponses::onBuidingCheckResponse(PacketBuildingCheck* m) {
    // A reply to an earlier tap while a later one waits is dropped.
    int32_t& lastCheckedBuilding = sessionOf(*this).lastCheckedBuilding;
    // With 15 stored, a reply for 12 is dropped and the 15 stays; the reply for 15 then passes and
    // resets the mark to 0. With 0 stored, a reply for any building passes.
    if (lastCheckedBuilding > 0 && lastCheckedBuilding != m->buildId) return;
    lastCheckedBuilding = 0;
    const int id = m->buildId;
    if (id == 1) {
        CityInfo* city = CityInfo::getInstance();
        city->ownerId = m->ownerId;
        city->level = m->level;
        city->upgradeCost = m->upgradeCost;
        city->upgradeTime = m->upgradeTime;
        openPanel(CityLayer::layer(), kTagCityLayer);
        finishTap();
    } else if (id >= 2 && id <= 11) {
        // Ids 2 to 11 share one HouseInfo, so it holds the figures of the house checked last.
        takeFigures(HouseInfo::getInstance(), m);
        openPanel(HouseLayer::layer(), kTagHouseLayer);
        finishTap();
    } else if (id == 12) {
        takeFigures(MagicStoneInfo::getInstance(), m);
        openPanel(MagicStoneLayer::layer(), kTagMagicStoneLayer);
        finishTap();
    } else if (id == 14) {
        takeFigures(AlchemyInfo::getInstance(), m);
        openPanel(SmeltLayer::layer(), kTagSmeltLayer);
        finishTap();
    } else if (id == 15) {
        takeFigures(MarketInfo::getInstance(), m);
        // The panel waits for the prices: onBMarketCheckResponse opens it and finishes the tap.
        HometownRequests::get()->sendBMarketCheck(MarketInfo::getInstance()->ownerId);
    } else if (id == 17) {
        takeFigures(TrainingInfo::getInstance(), m);
        // The tap is not finished here, so the busy mark and the spinner outlast this reply.
        HomeRequests::get()->sendViewWariorList();
    } else if (id == 18) {
        takeFigures(ForgeInfo::getInstance(), m);
        openPanel(ForgeLayer::layer(), kTagForgeLayer);
        finishTap();
    } else if (id == 19) {
        takeFigures(CollegeInfo::getInstance(), m);
        openPanel(CollegeLayer::layer(), kTagCollegeLayer);
        finishTap();
    } else if (id == 20) {
        takeFigures(LabInfo::getInstance(), m);
        // onBTechnologyResponse opens the lab once the technology list has arrived, and finishes
        // the tap there.
        HometownRequests::get()->sendBTechnology();
    }
}

void BuildingsResponses::onBToCityLevyResponse(PacketBCityLevy* m) {
    // Has to come first, as upDateLevyData receives no figures from the message.
    CityInfo::getInstance()->takeLevy(m->figures);
    if (CityLayer* panel = response::direct<CityLayer>(kTagCityLayer)) {
        panel->upDateLevyData(0);
        // Swaps two parts of the panel, hiding the child with tag 0 and showing the one with tag
        // 1. Each is tested on its own, so a missing child does not stop the other.
        if (engine::Node* state = panel->getChildByTag(0)) state->setVisible(false);
        if (engine::Node* levy = panel->getChildByTag(1)) levy->setVisible(true);
    }
}

void BuildingsResponses::onBGetLevyResponse(PacketBuildGetLevy* m) {
    CityInfo* city = CityInfo::getInstance();
    city->takeLevy(m->figures);
    if (CityLayer* panel = response::searched<CityLayer>(kTagCityLayer)) {
        FloatingTip::flyTip(panel, "征收成功", kGreen, 20);
        panel->upDateLevyData(0);
        // Read after takeLevy, so it reflects the levy just collected; an eventId of 0 means there
        // is no event to show.
        if (city->eventId != 0) panel->setEventView();
    }
}

// The reward is stored even with the panel closed; setRewardTip takes no arguments and so depends
// on these two fields being set.
void BuildingsResponses::onBLevyEventResponse(PacketBLevyEvent* m) {
    CityInfo* city = CityInfo::getInstance();
    city->rewardType = m->rewardType;
    city->rewardAmount = m->rewardAmount;
    if (CityLayer* panel = response::searched<CityLayer>(kTagCityLayer)) panel->setRewardTip();
}

void BuildingsResponses::onBAvoidWarResponse(PacketBAvoidWar* m) {
    CityInfo* city = CityInfo::getInstance();
    Player* p = Player::getInstance();
    // The remaining time is kept in both the city model and the player, and the two must change
    // together.
    city->avoidWarSeconds = m->remainingSeconds;
    p->avoidWarSeconds = m->remainingSeconds;
    p->avoidWarState = static_cast<int16_t>(m->state);
    CityLayer* panel = response::direct<CityLayer>(kTagCityLayer);
    if (!panel) return;
    panel->setAvoidState();
    // Time left gives a tip with the formatted duration; zero or less stops the panel's countdown
    // instead. For example, 3600 shows the tip, while 0 unschedules updateAvoidTime.
    if (city->avoidWarSeconds > 0)
        FloatingTip::flyTip(panel, panelText("免战剩余时间还有 %s", ctimeString(city->avoidWarSeconds, true).c_str()), kBlue, 18);
    else
        panel->unschedule(&CityLayer::updateAvoidTime);
}

// Models are updated whether or not their panel is open, while the tip, the refresh and the new
// level on the map need the open panel. The pub differs: its branch opens a panel rather than
// refreshing one.
void BuildingsResponses::onBuildOrUpResponse(PacketBuildOrUp* m) {
    const int id = m->buildId;
    if (id == 1) {
        CityInfo* city = CityInfo::getInstance();
        city->ownerId = m->ownerId;
        city->level = m->level;
        city->upgradeCost = m->upgradeCost;
        city->upgradeTime = m->upgradeTime;
        showUpgrade(response::direct<CityLayer>(kTagCityLayer), false, [](CityLayer* p) { p->upDateRankData(); }, id,
                    m->level);
    } else if (id >= 2 && id <= 11) {
        takeUpgrade(HouseInfo::getInstance(), m);
        if (HouseLayer* panel = response::direct<HouseLayer>(kTagHouseLayer)) {
            // Houses bypass showUpgrade because the map level is set before the panel refresh
            // here, an order that helper does not offer.
            upgradeTip(panel);
            mapLevel(id, m->level);
            panel->upDateInfo(0);
        }
    } else if (id == 12) {
        takeUpgrade(MagicStoneInfo::getInstance(), m);
        showUpgrade(response::direct<MagicStoneLayer>(kTagMagicStoneLayer), true,
                    [](MagicStoneLayer* p) { p->updateLevelInfo(); }, id, m->level);
    } else if (id == 14) {
        takeUpgrade(AlchemyInfo::getInstance(), m);
        showUpgrade(response::direct<AlchemyLayer>(kTagAlchemyLayer), false,
                    [](AlchemyLayer* p) { p->upDateInfo(0); }, id, m->level);
    } else if (id == 15) {
        takeUpgrade(MarketInfo::getInstance(), m);
        showUpgrade(response::direct<MarketLayer>(kTagMarketLayer), true,
                    [](MarketLayer* p) { p->updateLevelInfo(); }, id, m->level);
    } else if (id == 16) {
        // Only owner, id and level are taken over; this branch copies neither cost nor time.
        PubInfo* pub = PubInfo::getInstance();
        pub->ownerId = m->ownerId;
        pub->buildId = m->buildId;
        pub->level = m->level;
        openPanel(PubLayer::layer(), kTagPubLayer);
    } else if (id == 17) {
        takeUpgrade(TrainingInfo::getInstance(), m);
        showUpgrade(response::searched<TrainingLayer>(kTagTrainingLayer), true,
                    [](TrainingLayer* p) { p->updateLevelInfo(); }, id, m->level);
    } else if (id == 18) {
        takeUpgrade(ForgeInfo::getInstance(), m);
        showUpgrade(response::direct<ForgeLayer>(kTagForgeLayer), false,
                    [](ForgeLayer* p) { p->updateStateData(0); }, id, m->level);
    } else if (id == 19) {
        takeUpgrade(CollegeInfo::getInstance(), m);
        showUpgrade(response::direct<CollegeLayer>(kTagCollegeLayer), false,
                    [](CollegeLayer* p) { p->updateStateData(0); }, id, m->level);
    } else if (id == 20) {
        takeUpgrade(LabInfo::getInstance(), m);
        showUpgrade(response::direct<LabLayer>(kTagLabLayer), true,
                    [](LabLayer* p) { p->updateLevelInfo(); }, id, m->level);
    }
}

void BuildingsResponses::onBAlchemyResponse(PacketBAlchemy* m) {
    AlchemyInfo* alchemy = AlchemyInfo::getInstance();
    alchemy->keptFirst = m->keptFirst;
    alchemy->keptSecond = m->keptSecond;
    alchemy->freeLeft = m->freeUses;
    // Assigned, not added: the reply carries the resulting total, so handling it twice does no
    // harm.
    Player::getInstance()->medicine = m->medicine;
    if (AlchemyLayer* panel = response::searched<AlchemyLayer>(kTagAlchemyLayer)) panel->updateFreeInfo();
}

// Serves both the first opening, requested by the building check, and later price updates. The
// model is written before either path, because the panel is created and refreshed without
// arguments.
void BuildingsResponses::onBMarketCheckResponse(PacketBMarketCheck* m) {
    MarketInfo* market = MarketInfo::getInstance();
    market->ownerId = m->ownerId;
    market->unitPrice = m->unitPrice;
    market->tradedVolume = m->tradedVolume;
    market->secondsToNextPrice = m->secondsToNextPrice;
    if (MarketLayer* panel = response::searched<MarketLayer>(kTagMarketLayer)) {
        // An open market only takes over the new time and returns, so no second panel is added;
        // busy mark and spinner are left as they are.
        panel->setLossTime();
        return;
    }
    openPanel(MarketLayer::layer(), kTagMarketLayer);
    finishTap();
}

void BuildingsResponses::onBMarketBusyResponse(PacketBMBusiness* m) {
    MarketInfo* market = MarketInfo::getInstance();
    market->ownerId = m->ownerId;
    market->tradedVolume = m->amount;
    // Silver and reiki are stored twice, here and in the player. Both copies are overwritten with
    // the reply's figures, and a change to one must be made to the other.
    market->silverFigure = m->silver;
    market->fourthFigure = m->reiki;
    Player* p = Player::getInstance();
    p->silver = m->silver;
    p->reikiStock = m->reiki;
    if (MarketLayer* panel = response::direct<MarketLayer>(kTagMarketLayer)) {
        FloatingTip::flyTip(panel, "交易成功", kGreen, 20);
        panel->upDateInfo(0);
    }
}

void BuildingsResponses::onBTechnologyResponse(PacketBTechnology* m) {
    LabInfo* lab = LabInfo::getInstance();
    lab->researchSeconds = m->coolSeconds;
    // Count and list come from the same reply and have to be replaced together, or they would
    // disagree.
    lab->technologyCount = m->count;
    lab->technologies = m->technologies;
    if (LabLayer* panel = response::direct<LabLayer>(kTagLabLayer)) {
        // An open lab only rebuilds its list; the return keeps a second panel from being added.
        panel->setScrollView(lab);
        return;
    }
    openPanel(LabLayer::layer(), kTagLabLayer);
    finishTap();
}

// Records the result of a study in the lab model, then brings the matching entry of the technology
// list up to date, so the list need not be requested again.
void BuildingsResponses::onBTechStudyResponse(PacketBTechStudy* m) {
    LabInfo* lab = LabInfo::getInstance();
    lab->studiedId = m->technologyId;
    lab->studiedLevel = m->level;
    lab->studyKept = m->kept;
    lab->researchSeconds = m->coolSeconds;
    lab->studySeconds = m->studySeconds;
    lab->factor = m->factor;
    for (S_Technology& t : lab->technologies) {
        // Ids are taken to be unique, so the search ends at the first match. With entries 3, 5 and
        // 8, a reply for 5 at level 4 changes the second entry and does not look at the third; an
        // id not in the list changes none.
        if (t.technologyId == m->technologyId) {
            t.level = m->level;
            t.studySeconds = m->studySeconds;
            break;
        }
    }
    if (LabLayer* panel = response::direct<LabLayer>(kTagLabLayer)) {
        // Runs after the list has been corrected, so a panel that reads the model finds the new
        // level.
        panel->setResInfo();
        FloatingTip::flyTip(panel, "升级成功!", kGreen, 20);
    }
}
