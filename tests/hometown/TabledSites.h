#pragma once
// The building panels as a player opens them (AnsweredSites.h) with the building models reset and
// the level tables of EconomyFixture.h in the writable directory: a building check is answered with
// level 1, cost 100 and time 60 unless the test says otherwise.
#include "AnsweredSites.h"
#include "EconomyFixture.h"
#include "System/Hometown/HometownLayer.h"
#include "System/Hometown/MarketLayer.h"

namespace economytest {

class TabledSitesTest : public logintest::AnsweredSitesTest {
protected:
    void SetUp() override {
        AnsweredSitesTest::SetUp();
        resetBuildingModels();
        writeTables(temp());
        configregistry::destroyAll();
        Player::getInstance()->tutorialsOn = 0;
        m_level = 1;
        m_cost = 100;
        m_time = 60;
    }
    void TearDown() override {
        configregistry::destroyAll();
        resetBuildingModels();
        AnsweredSitesTest::TearDown();
    }
    // The market's site touched, its price check answered with the body.
    MarketLayer* openMarket(const logintest::BodyBuilder& prices) {
        return dynamic_cast<MarketLayer*>(
            openSiteAnswered(HometownLayer::getBuildingTag(15), kTagMarketLayer, 20109, 40109, prices));
    }
};

}  // namespace economytest
