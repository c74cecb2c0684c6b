/*
 * Supplies gift tests with a home screen whose tables, replies and sent messages are under their
 * control. SetUp starts from a fresh Reward and known player numbers and writes the config tables
 * as XML files into the writable path. Tests then build message bodies int by int, deliver them as
 * game server frames, and read the result from sent frames, buttons and floating tips. The ids,
 * counts and gold amounts in the tables are what the tests' expected values rest on, so a change
 * there has to be followed in the tests.
 */
#pragma once
// The home screen against the scripted game server with small gift, hero, skill and item tables of
// the test's own; the gift panels and welfare pages read from their shipped layouts.
#include <fstream>
#include <string>
#include <vector>

#include "Config/ConfigTable.h"
#include "HudFixture.h"
#include "Platform/FloatingTip.h"
#include "System/Reward/Reward.h"
#include "engine/Button.h"
#include "engine/FileUtils.h"
#include "engine/TextLabel.h"

namespace gifttest {

// A size-20 floating tip is drawn at twice its size on this platform.
inline constexpr float kTipDrawnSize = 40.f;

using logintest::BodyBuilder;
using logintest::Bytes;
using logintest::ReceivedFrame;

// A derived fixture calls this SetUp before it opens the home screen, so that tables and player
// numbers are in place when panels are built.
class GiftTest : public logintest::HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        // Reward is a singleton, so states left by an earlier test would otherwise show up in this
        // one.
        Reward::destroyInstance();
        Player* p = Player::getInstance();
        p->rechargedTotal = 0;
        // Below the cap, so the stamina gift can be claimed unless a test fills stamina up.
        p->stamina = 10;
        p->staminaCap = 100;
        writeTables();
        // Last, so that message boxes counted by a test start from zero.
        engine::LogRecorder::clear();
    }
    void TearDown() override {
        // Undoes SetUp in reverse: tables first, then the reward model, then the base class.
        configregistry::destroyAll();
        Reward::destroyInstance();
        HudTest::TearDown();
    }

    // Writes one table and replaces a file of the same name. Rows go in unescaped, so their text
    // must already be valid XML. With no rows the group element is still written, just empty.
    static void writeTable(const std::string& file, const std::string& group, const std::vector<std::string>& rows) {
        std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config>\n  <" + group + ">\n";
        for (const auto& row : rows) xml += "    <item>" + row + "</item>\n";
        xml += "  </" + group + ">\n</config>\n";
        std::ofstream(engine::FileUtils::getInstance()->getWritablePath() + file) << xml;
    }
    static std::string el(const std::string& name, const std::string& value) {
        return "<" + name + ">" + value + "</" + name + ">";
    }
    static std::string el(const std::string& name, int value) { return el(name, std::to_string(value)); }

    // Gift steps: first recharge 1 step (gift 100: hero 10002 and items 1, 2, 3), online 8 steps
    // (gift 200 + order; step 1 three items, step 2 the stamina item 11, the others one potion), cumulative recharge 5
    // tiers (gift 300 + order, needing 100, 200, 500, 800, 1000), login 7 days (gift 400 + day).
    void writeTables() {
        // Drops tables that are already loaded, so that the files written below are the ones read.
        configregistry::destroyAll();
        std::vector<std::string> steps;
        // Adds one gift step. The id links it to its rewards, kind and order are what the replies
        // name, and gold is 0 for all but the recharge tiers.
        auto step = [&](int id, int kind, int order, int gold) {
            steps.push_back(el("id", id) + el("giftType", kind) + el("order", order) + el("giftName", "g" + std::to_string(id)) +
                            el("chargeGold", gold) + el("describe", "d"));
        };
        step(100, 1, 1, 0);
        for (int o = 1; o <= 8; ++o) step(200 + o, 2, o, 0);
        const int gold[] = {100, 200, 500, 800, 1000};
        // Orders count from 1 and the array from 0: tier 4 is gift 304 and needs gold[3], which is
        // 800.
        for (int o = 1; o <= 5; ++o) step(300 + o, 3, o, gold[o - 1]);
        for (int d = 1; d <= 7; ++d) step(400 + d, 4, d, 0);
        writeTable("gift_c.xml", "gift", steps);
        std::vector<std::string> rewards;
        // Adds one reward row; a gift with several things has several rows, shown in the order
        // written here. With type 40 the thing is a hero id, with types 1 and 88 an id of the prop
        // table.
        auto reward = [&](int gift, int type, int num, int thing) {
            rewards.push_back(el("giftId", gift) + el("type", type) + el("num", num) + el("gainThing", thing));
        };
        reward(100, 40, 1, 10002);
        reward(100, 1, 5, 1);
        reward(100, 88, 1, 2);
        reward(100, 1, 1, 3);
        reward(201, 1, 2, 1);
        reward(201, 1, 1, 2);
        reward(201, 1, 1, 3);
        reward(202, 1, 50, 11);
        // The count equals the order, so a number shown in a cell tells which step it belongs to;
        // the tiers and login days below do the same.
        for (int o = 3; o <= 8; ++o) reward(200 + o, 1, o, 1);
        for (int o = 1; o <= 5; ++o) {
            reward(300 + o, 1, o, 1);
            reward(300 + o, 40, 1, 10002);
        }
        for (int d = 1; d <= 7; ++d) reward(400 + d, 1, d, 1);
        writeTable("giftreward_c.xml", "giftreward", rewards);
        // Four items that differ where the cells do: 1 is plain, 2 has colour 3 and gets a frame,
        // 3 is the soul item of type 7 that is drawn small, and 11 is the stamina item.
        writeTable("prop_c.xml", "prop",
                   {el("id", 1) + el("name", "药") + el("quality", 1) + el("type", 1) + el("plist", "prop") + el("icon", "p1.png") +
                        el("price", 5),
                    el("id", 2) + el("name", "刀") + el("quality", 3) + el("type", 88) + el("color", 3) + el("plist", "prop") +
                        el("icon", "p2.png"),
                    el("id", 3) + el("name", "魂") + el("quality", 1) + el("type", 7) + el("color", 2) + el("plist", "prop") +
                        el("icon", "p3.png"),
                    el("id", 11) + el("name", "体力") + el("quality", 1) + el("type", 1) + el("plist", "prop") + el("icon", "p11.png")});
        writeTable("equiment_c.xml", "equiment", {});
        // The hero's skill 7 is the skillId of the single skill row below; the hero part of the
        // first-recharge panel shows both rows.
        writeTable("hero_c.xml", "hero",
                   {el("id", 10002) + el("name", "关羽") + el("color", 4) + el("skill", 7) + el("head_small", "h.png") +
                    el("plist", "hp")});
        writeTable("skill_c.xml", "skill", {el("skillId", 7) + el("level", 1) + el("name", "青龙") + el("des", "横扫")});
    }

    void pushGame(uint16_t id, const BodyBuilder& body) { push(m_game, id, body, gameHandle()); }
    void deliverGame(uint16_t id, const BodyBuilder& body) {
        // The lambda holds id and body by reference, so deliver has to run it before it returns.
        deliver([&] { pushGame(id, body); });
    }

    // The frames of an id sent since the last newFrames call, their bodies.
    std::vector<Bytes> sentOf(uint16_t id) {
        std::vector<Bytes> out;
        for (const ReceivedFrame& f : newFrames())
            if (f.header.id == id) out.push_back(f.body);
        return out;
    }

    // Null for a null node as well as for one that is not a button; the three helpers below rely
    // on that.
    static engine::Button* button(engine::Node* n) { return dynamic_cast<engine::Button*>(n); }
    static std::string normalTitle(engine::Node* n) {
        engine::Button* b = button(n);
        // The placeholder makes a missing button readable in a failed comparison.
        return b ? b->titleForState(engine::kControlStateNormal) : "<no button>";
    }
    static std::string disabledTitle(engine::Node* n) {
        engine::Button* b = button(n);
        return b ? b->titleForState(engine::kControlStateDisabled) : "<no button>";
    }
    static bool enabled(engine::Node* n) {
        engine::Button* b = button(n);
        // False for a null node or one that is no button, as well as for a disabled button.
        return b && b->isEnabled();
    }
    // The floating tips on a node: text, colour and font size.
    struct Tip {
        std::string text;
        engine::Color3B color;
        float size;
    };
    static std::vector<Tip> tips(engine::Node* node) {
        std::vector<Tip> out;
        if (!node) return out;
        // Looks at direct children only, so a tip on a panel does not count as one on the home
        // screen.
        for (engine::Node* n : node->getChildren())
            if (n->getTag() == kTagFlyTip)
                if (auto* l = dynamic_cast<engine::TextLabel*>(n)) out.push_back({l->getString(), l->getColor(), l->getFontSize()});
        return out;
    }
};

// A gift-check reply: refresh flag, kind, then (kind, order, value, fourth int, extra) rows.
struct StateRow {
    int32_t kind, order, value, fourth, extra;
};
inline BodyBuilder checkReply(int32_t refresh, int32_t kind, const std::vector<StateRow>& rows) {
    BodyBuilder b;
    // The row count sits between the header and the rows. Refresh 0, kind 2 and one row (2, 3, 65,
    // 0, 0) give the eight ints 0, 2, 1, 2, 3, 65, 0, 0.
    b.i32(refresh).i32(kind).i32(static_cast<int32_t>(rows.size()));
    for (const StateRow& r : rows) b.i32(r.kind).i32(r.order).i32(r.value).i32(r.fourth).i32(r.extra);
    return b;
}
inline BodyBuilder ints(std::initializer_list<int32_t> values) {
    BodyBuilder b;
    for (int32_t v : values) b.i32(v);
    return b;
}
// The same ints as raw bytes, to compare with the bodies that sentOf returns.
inline Bytes intBytes(std::initializer_list<int32_t> values) { return ints(values).bytes(); }

}  // namespace gifttest
