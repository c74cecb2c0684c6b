#pragma once
// The home city with its HUD, menu bar and city map read from the shipped layouts, a scripted game
// server on 127.0.0.1, the robot stopped and its counters cleared. The robot's tick is driven by
// stepping the engine clock.
#include <memory>
#include <string>
#include <vector>

#include "Common/Robot.h"
#include "Common/RobotLogins.h"
#include "Config/ConfigTable.h"
#include "HudFixture.h"
#include "System/Player/Player.h"
#include "engine/Log.h"

namespace robottest {

using logintest::BodyBuilder;
using logintest::Bytes;
using logintest::ReceivedFrame;

class RobotTest : public logintest::HudTest {
protected:
    static constexpr int kTickFrames = 24;  // 1 s at the director's 0.042 s frames

    void SetUp() override {
        HudTest::SetUp();
        configregistry::destroyAll();
        Robot::getInstance()->stopTest();
        Robot::lossCount = 0;
        Robot::strengthenHeroIndex = -1;
        RobotLogins::getInstance()->reset();
        // The stock items' names come from the prop table.
        temp().write("writable/prop_c.xml",
                     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config><prop>"
                     "<item><id>300022</id><name>血瓶</name><plist>prop</plist><icon>p1.png</icon><type>1</type></item>"
                     "<item><id>300031</id><name>声望令</name><plist>prop</plist><icon>p2.png</icon><type>1</type></item>"
                     "<item><id>300129</id><name>金币袋</name><plist>prop</plist><icon>p3.png</icon><type>1</type></item>"
                     "<item><id>300012</id><name>银币袋</name><plist>prop</plist><icon>p4.png</icon><type>1</type></item>"
                     "<item><id>300043</id><name>体力丹</name><plist>prop</plist><icon>p5.png</icon><type>1</type></item>"
                     "</prop></config>\n");
        temp().write("writable/equiment_c.xml",
                     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config><equiment>"
                     "<item><id>200001</id><name>青釭剑</name><level>10</level><plist>equip</plist>"
                     "<icon>equip_1.png</icon><strengAttr>2</strengAttr><attack>120</attack><color>4</color></item>"
                     "</equiment></config>\n");
        // A passing check clears a notice an earlier test left up.
        Player::getInstance()->stamina = 0;
        Robot::getInstance()->checkPower(0);
        engine::LogRecorder::clear();
    }
    // Stamina, medicine and both battle stock items in the package: the start's reminder stays away.
    static void stockForBattles() {
        Player* p = Player::getInstance();
        p->stamina = 100;
        p->medicine = 20000;
        p->pushItem(std::make_unique<Item>(1, kRobotItemPower, 3, 0), 1);
        p->pushItem(std::make_unique<Item>(2, kRobotItemBlood, 3, 0), 2);
    }
    void TearDown() override {
        Robot::getInstance()->stopTest();
        RobotLogins::getInstance()->reset();
        configregistry::destroyAll();
        HudTest::TearDown();
    }

    void tick(int ticks = 1) { harness::step(kTickFrames * ticks); }

    // Boxes raised since the log was cleared, without the ones of a missing layout member.
    static std::vector<engine::MessageBoxRecord> boxes() {
        std::vector<engine::MessageBoxRecord> out;
        for (const auto& b : engine::LogRecorder::messageBoxes())
            if (b.title != "Assert error") out.push_back(b);
        return out;
    }
    static bool logged(const std::string& line) {
        for (const std::string& l : engine::LogRecorder::logLines())
            if (l == line) return true;
        return false;
    }
    // The ids of the frames sent since the last look, in order.
    std::vector<uint16_t> newIds() {
        std::vector<uint16_t> out;
        for (const ReceivedFrame& f : newFrames()) out.push_back(f.header.id);
        return out;
    }
};

}  // namespace robottest
