/*
 * Logs a client in to the scripted game server, gives the shared player fixed figures and writes
 * small XML tables into the writable path, so a test can work out what a screen has to show. SetUp
 * lets the login finish first, then installs the widget factories and fills in the player and the
 * tables. A test then asks for the running layer through home() and opens its screens there.
 * TearDown drops the loaded tables before the base class takes down the rest.
 */
#pragma once
// The shop, VIP and recharge screens over a real connection to the scripted game server, on their
// shipped layouts, with small tables of their own and the engine stepped by the test.
#include <fstream>
#include <string>
#include <vector>

#include "LoginFixture.h"
#include "Config/ConfigTable.h"
#include "Platform/PlatformLayer.h"
#include "Platform/WidgetKinds.h"
#include "System/Player/Player.h"
#include "engine/FileUtils.h"

namespace logintest {


class ShopFixture : public LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        connectToGame();
        // The application's own widgets, as the layouts are read in the game.
        installPlatformLayerKindFactory();
        installWidgetKindFactories();
        Player* p = Player::getInstance();
        p->playerId = 4711;
        p->name = "ann";
        p->gold = 500;
        p->silver = 700;
        p->honor = 30;
        p->level = 20;
        // No VIP level to begin with; a test that needs one sets it itself.
        p->vip[0] = 0;
        // Type 3 is the one entry that is closed, so a test has both an open and a closed case at
        // hand.
        writeTable("shopopen_c.xml", "shopopen",
                   {"<type>1</type><open>1</open>", "<type>2</type><open>1</open>", "<type>3</type><open>0</open>",
                    "<type>4</type><open>1</open>"});
        writeTable("activitytime_c.xml", "activitytime", {"<activityType>1</activityType><des>d</des><open>0</open>"});
        std::vector<std::string> vip;
        // The gold is a hundred times the level, with 600 added at level 4: level 3 has 300, level
        // 4 has 1000 and level 5 has 500. The figures therefore do not rise steadily, and a value
        // taken from the wrong row stands out.
        for (int l = 0; l <= 10; ++l)
            vip.push_back("<vipLevel>" + std::to_string(l) + "</vipLevel><gold>" + std::to_string(l * 100 + (l == 4 ? 600 : 0)) +
                          "</gold><des>VIP" + std::to_string(l) + "特权</des>");
        writeTable("vip_c.xml", "vip", vip);
        writeTable("prop_c.xml", "prop",
                   {"<id>3</id><name>银币</name><des>s</des><plist>p</plist><icon>i3.png</icon><type>1</type><quality>1</quality>",
                    "<id>4</id><name>金币</name><des>买东西用</des><plist>p</plist><icon>i4.png</icon><type>1</type><quality>1</quality>",
                    "<id>100007</id><name>将魂</name><des>d7</des><plist>p</plist><icon>i7.png</icon><level>3</level><type>7</type><quality>3</quality>",
                    "<id>100001</id><name>药水</name><des>d1</des><plist>p</plist><icon>i1.png</icon><level>1</level><type>1</type><quality>1</quality>"});
        // No rows: the file still exists and holds an empty group.
        writeTable("equiment_c.xml", "equiment", {});
        writeTable("gem_c.xml", "gem",
                   {"<id>500001</id><toid>0</toid><silver>0</silver><name>红宝石</name><lv>1级</lv><des>g</des><icon>g.png</icon><plist>gem</plist>"});
        writeTable("cryshalattr_c.xml", "cryshalattr",
                   {"<id>400001</id><name>魔石</name><quality>2</quality><useLevel>5</useLevel><icon>s.png</icon><plist>st</plist><des>s</des>"});
        writeTable("hero_c.xml", "hero", {"<id>10002</id><name>关羽</name><color>4</color><head_small>h</head_small><plist>hp</plist>"});
    }
    void TearDown() override {
        configregistry::destroyAll();
        LoginTest::TearDown();
    }

    // Each row is the inside of one item element and goes in as it stands, so markup characters in
    // a value must be escaped by the caller. A file of the same name is overwritten.
    static void writeTable(const std::string& file, const std::string& group, const std::vector<std::string>& rows) {
        std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config>\n  <" + group + ">\n";
        for (const auto& row : rows) xml += "    <item>" + row + "</item>\n";
        xml += "  </" + group + ">\n</config>\n";
        std::ofstream(engine::FileUtils::getInstance()->getWritablePath() + file) << xml;
    }

    // The scene layer, running.
    PlatformLayer* home() {
        // The layer is made on the first call and handed out again afterwards, so a test may call
        // this as often as it likes without replacing the running scene.
        if (!m_home) {
            m_home = PlatformLayer::create();
            harness::runScene(m_home);
            harness::step();
        }
        return m_home;
    }

    void clearSent() { (void)sent(); }

    PlatformLayer* m_home = nullptr;
};

}  // namespace logintest
