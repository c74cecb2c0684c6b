#pragma once
// The building panels' tests: the shipped layouts, the shipped tables with the level tables the
// tests need written over them, fresh building models, and a scene layer to open the panels on.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Config/ConfigTable.h"
#include "LoginFixture.h"
#include "Platform/FloatingTip.h"
#include "Platform/LabelEffects.h"
#include "Platform/PlatformLayer.h"
#include "Platform/WidgetKinds.h"
#include "ScreenFixture.h"
#include "System/Hometown/HometownModels.h"
#include "System/Player/Player.h"
#include "engine/FileUtils.h"
#include "engine/TextLabel.h"
#include "support/EngineHarness.h"

namespace economytest {

struct Tip {
    std::string text;
    engine::Color3B color;
    float size;  // as asked (the tip draws sizes below 22 doubled)
};

inline std::vector<Tip> tipsUnder(engine::Node* node) {
    std::vector<Tip> out;
    for (engine::Node* n : harness::findAll(node, [](engine::Node* c) { return c->getTag() == kTagFlyTip; })) {
        auto* l = dynamic_cast<engine::TextLabel*>(n);
        if (!l) continue;
        const float drawn = l->getFontSize();
        out.push_back({l->getString(), l->getColor(), drawn < 44 && drawn / 2 < 22 ? drawn / 2 : drawn});
    }
    return out;
}

// Removes the tips shown so far, so that a count after the next reply holds only what that reply
// showed (an older tip may fade out while the reply is on its way).
inline void clearTips(engine::Node* node) {
    for (engine::Node* n : harness::findAll(node, [](engine::Node* c) { return c->getTag() == kTagFlyTip; }))
        n->removeFromParent();
}

inline bool hasTip(engine::Node* node, const std::string& text) {
    for (const Tip& t : tipsUnder(node))
        if (t.text == text) return true;
    return false;
}

inline std::string text(engine::Node* n) { return harness::textOf(n); }

// One hero's record as the hero list and the hero push carry it; the figures not named here are fixed.
struct Hero {
    int32_t id;
    int32_t level = 10;
    float power = 300;
    float hp = 800;
    float maxHp = 1000;
    int32_t exp = 50;
    int32_t nextExp = 200;
    int32_t skill = 1001;
    int32_t skillLevel = 1;
    float attack = 120;
};

inline void heroBlock(logintest::BodyBuilder& b, const Hero& h) {
    b.i32(h.id).str("英雄" + std::to_string(h.id)).i32(h.level).i32(0).i32(0).i32(h.exp).i32(h.nextExp).f32(1.25f);
    b.f32(h.hp).f32(h.maxHp).f32(h.attack);
    for (float v : {100.f, 40.f, 60.f, 5.f, 95.f, 5.f, 90.f}) b.f32(v);  // defense .. speed
    b.i32(1).f32(h.power).i32(h.skill).i32(h.skillLevel);
}

// A table file of one group of rows.
inline std::string tableXml(const std::string& group, const std::vector<std::string>& rows) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config>\n  <" + group + ">\n";
    for (const std::string& r : rows) xml += "    <item>" + r + "</item>\n";
    return xml + "  </" + group + ">\n</config>\n";
}

inline void resetBuildingModels() {
    CityInfo::destroyInstance();
    HouseInfo::destroyInstance();
    QuarryInfo::destroyInstance();
    AlchemyInfo::destroyInstance();
    MarketInfo::destroyInstance();
    LabInfo::destroyInstance();
    PubInfo::destroyInstance();
    BuildingListInfo::destroyInstance();
    MagicStoneInfo::destroyInstance();
    ForgeInfo::destroyInstance();
    CollegeInfo::destroyInstance();
    TrainingInfo::destroyInstance();
}

// Copies the shipped tables into the writable directory and writes the level tables over them:
// houses 1..3 (output 100 x L, stored 5 x L of 100 x L), quarry 1..2 (reiki 10 x L), alchemy 1..2
// (maximum 1000 x L), market 0..40 (cap 1000), main city 1..3 (10 reiki per 100 HP), technology 1 at
// levels 1..3 (cooling 3600 s) and technology 2 at level 1 only.
inline void writeTables(const support::TempDir& dir) {
    namespace fs = std::filesystem;
    for (const auto& e : fs::directory_iterator(std::string(GAME_RESOURCES_DIR) + "/tables"))
        dir.write("writable/" + e.path().filename().string(),
                  [&] {
                      std::ifstream in(e.path(), std::ios::binary);
                      return std::string(std::istreambuf_iterator<char>(in), {});
                  }());
    auto el = [](const char* n, long v) { return "<" + std::string(n) + ">" + std::to_string(v) + "</" + n + ">"; };
    std::vector<std::string> rows;
    for (int l = 1; l <= 3; ++l)
        rows.push_back(el("level", l) + el("output", 100 * l) + el("time", 60 * l) + el("silver", 300 * l) +
                       el("autoOutput", 5 * l) + el("maxAutoOutput", 100 * l));
    dir.write("writable/residential_c.xml", tableXml("residential", rows));
    rows.clear();
    for (int l = 1; l <= 2; ++l) rows.push_back(el("level", l) + el("reiki", 10 * l) + el("time", 3725) + el("silver", 50));
    dir.write("writable/reiki_c.xml", tableXml("reiki", rows));
    rows.clear();
    for (int l = 1; l <= 2; ++l)
        rows.push_back(el("level", l) + el("maxHP", 1000 * l) + el("addHP", 100) + el("time", 60) + el("silver", 300 * l));
    dir.write("writable/alchemy_c.xml", tableXml("alchemy", rows));
    rows.clear();
    for (int l = 0; l <= 40; ++l) rows.push_back(el("level", l) + el("count", 1000) + el("time", 60) + el("silver", 10));
    dir.write("writable/market_c.xml", tableXml("market", rows));
    rows.clear();
    for (int l = 1; l <= 3; ++l) rows.push_back(el("level", l) + el("useReiki", 10) + el("time", 60) + el("silver", 100));
    dir.write("writable/maincity_c.xml", tableXml("maincity", rows));
    rows.clear();
    auto tech = [&](int id, int level) {
        return el("id", id) + "<name>术" + std::to_string(id) + "</name>" + el("type", 1) + el("propertyType", 1) +
               el("level", level) + el("gain", 1) + el("needLevel", level) + el("needPrestige", 100 * level) +
               "<techPic>tech_" + std::to_string(level) + ".png</techPic>" + el("coolingTime", 3600) +
               "<des>第" + std::to_string(level) + "级</des><plist>tech</plist>";
    };
    for (int l = 1; l <= 3; ++l) rows.push_back(tech(1, l));
    rows.push_back(tech(2, 1));
    dir.write("writable/technology_c.xml", tableXml("technology", rows));
}

// The engine with the shipped layouts, the tables and fresh models, and a running scene whose first
// child (the scene layer) the panels go on.
inline PlatformLayer* prepare(const support::TempDir& dir) {
    // Layout widgets as the application makes them.
    installWidgetKindFactories();
    engine::FileUtils::getInstance()->addSearchPath(GAME_RESOURCES_DIR);
    writeTables(dir);
    resetBuildingModels();
    Player* p = Player::getInstance();
    p->reset();
    p->init();
    p->tutorialsOn = 0;
    PlatformLayer* layer = PlatformLayer::create();
    harness::runScene(layer);
    return layer;
}

inline void finish() {
    configregistry::destroyAll();
    resetBuildingModels();
    engine::FileUtils::getInstance()->clearSearchPaths();
}

class PanelTest : public harness::EngineTest {
protected:
    void SetUp() override {
        harness::EngineTest::SetUp();
        m_layer = prepare(temp());
    }
    void TearDown() override {
        finish();
        harness::EngineTest::TearDown();
    }
    template <class T>
    T* open(T* panel, int tag) {
        EXPECT_NE(panel, nullptr);
        if (panel) m_layer->addChild(panel, 10, tag);
        return panel;
    }
    PlatformLayer* m_layer = nullptr;
};

}  // namespace economytest
