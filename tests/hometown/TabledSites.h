#pragma once
// The building panels as a player opens them (AnsweredSites.h) with the building models reset and
// the level tables of EconomyFixture.h in the writable directory: a building check is answered with
// level 1, cost 100 and time 60 unless the test says otherwise.
#include "AnsweredSites.h"
#include "EconomyFixture.h"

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
};

}  // namespace economytest
