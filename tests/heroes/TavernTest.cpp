// The tavern against the scripted game server: opening on the unlock reply, recruiting, firing and
// hiring back, the dismissed heroes' shortened blocks, seats and the hero-unlocked push.
#include <cmath>
#include <limits>

#include "Common/TipsSmall.h"
#include "Common/UnlockInfo.h"
#include "Common/UnlockLayer.h"
#include "HeroHome.h"
#include "support/PlayerView.h"
#include "Protocol/Tavern/TavernMessages.h"
#include "System/Battle/Battle.h"
#include "System/Hometown/PubLayer.h"
#include "System/Player/Warrior.h"
#include "engine/Button.h"
#include "engine/ScrollView.h"

namespace economytest {
namespace {

using logintest::BodyBuilder;
using Bytes = std::vector<uint8_t>;

class Tavern : public HeroHomeTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        prepareHome();
        enterCity();
    }
    // One dismissed hero's shortened block.
    static void fired(BodyBuilder& b, int32_t id, int32_t sixth, float hp, float power) {
        b.i32(id).str("英雄" + std::to_string(id)).i32(7).i32(1).i32(300).i32(sixth).f32(1.5f).f32(hp);
        for (int i = 0; i < 8; ++i) b.f32(10.75f);
        b.i32(2).f32(power).i32(1001).i32(3);
    }
    // Opened by touching its site: the list of recruitable heroes it asks for is answered with `ids`,
    // and that reply opens it.
    PubLayer* openTavern(std::initializer_list<int32_t> ids) {
        BodyBuilder b;
        b.i32(static_cast<int32_t>(ids.size()));
        for (int32_t id : ids) b.i32(id);
        m_game.onFrame(20801, [this, b](logintest::ScriptedPeer& p, const logintest::ReceivedFrame&) {
            p.send(40801, b, gameHandle());
        });
        return dynamic_cast<PubLayer*>(openSite(kTavernSite, kTagPubLayer));
    }
    static constexpr int kTavernSite = 104;
};

TEST_F(Tavern, UnlockReplyOpensOnlyWhenAsked) {
    // A hero to check that is not recruitable: the tip, touches back, no panel. The hero-unlocked
    // notice's go-to button asks for the unlock list with the hero to check.
    send(40805, BodyBuilder().i32(10003));
    ASSERT_NE(harness::byDeepTag(m_layer, kTagUnlockLayer), nullptr);
    ASSERT_TRUE(player::press("onGoTo"));
    EXPECT_EQ(PubInfo::getInstance()->heroToCheck, 10003);
    EXPECT_EQ(requests(20801).size(), 1u);
    EXPECT_FALSE(m_layer->isAcceptTouch()) << "off while the list is asked for";
    send(40801, BodyBuilder().i32(1).i32(10001));
    EXPECT_EQ(m_layer->getChildByTag(kTagPubLayer), nullptr);
    EXPECT_TRUE(hasTip(m_layer, "数据错误，勇者未解锁"));
    EXPECT_TRUE(m_layer->isAcceptTouch());
    EXPECT_EQ(PubInfo::getInstance()->heroToCheck, 0);
    EXPECT_EQ(PubInfo::getInstance()->openOnReply, 0);

    // Without the flag nothing opens.
    send(40801, BodyBuilder().i32(1).i32(10002));
    EXPECT_EQ(m_layer->getChildByTag(kTagPubLayer), nullptr);

    PubLayer* pub = openTavern({10001, 10002});
    ASSERT_NE(pub, nullptr);
    EXPECT_EQ(pub->getZOrder(), 10);
    EXPECT_EQ(pub->activeTab(), PubLayer::kTabRecruit);
    auto* list = dynamic_cast<engine::ScrollView*>(pub->svwarrList);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getContainer()->getChildren().size(), 2u);
    EXPECT_EQ(text(pub->ttfName), "赵云");
    EXPECT_EQ(text(pub->ttfLevel), "1");
    EXPECT_EQ(text(pub->ttfQualification), "1.5");
    ASSERT_NE(dynamic_cast<LabelEffects*>(pub->ttfName), nullptr);
    EXPECT_TRUE(dynamic_cast<LabelEffects*>(pub->ttfName)->getShadow());

    // An empty body keeps the list; a count the body cannot hold drops the message.
    send(40801, BodyBuilder());
    EXPECT_EQ(PubInfo::getInstance()->unlockedHeroes, (std::vector<int32_t>{10001, 10002}));
    send(40801, BodyBuilder().i32(1000000).i32(5));
    EXPECT_EQ(PubInfo::getInstance()->unlockedHeroes, (std::vector<int32_t>{10001, 10002}));
    EXPECT_EQ(PubInfo::getInstance()->unlockedCount, 2);
}

TEST_F(Tavern, RecruitFireAndHireBack) {
    Player* p = Player::getInstance();
    PubLayer* pub = openTavern({10001, 10002});
    ASSERT_NE(pub, nullptr);
    ASSERT_TRUE(player::pressIn(pub, "onEnlist"));
    EXPECT_EQ(requests(20802).back(), BodyBuilder().i32(1).i32(10001).bytes());
    EXPECT_TRUE(pub->isLoadingShown());

    send(40802, BodyBuilder().i32(10001));
    Warrior* hero = p->getCurrWarriorWithID(10001);
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->data.level, 1);
    EXPECT_EQ(hero->data.attack, 120);
    EXPECT_EQ(hero->data.capAttack, 150);  // the level-1 caps of the first life
    EXPECT_EQ(p->heroCount, 1);
    EXPECT_EQ(PubInfo::getInstance()->unlockedHeroes, (std::vector<int32_t>{10002}));
    EXPECT_EQ(PubInfo::getInstance()->lastEnlisted, 10001);
    EXPECT_EQ(requests(20211).back(), BodyBuilder().i32(10001).bytes());
    EXPECT_TRUE(hasTip(pub, "招募成功！"));
    EXPECT_FALSE(pub->isLoadingShown());

    // Own heroes: fired by the place in the list.
    ASSERT_TRUE(player::pressIn(pub, "onExState"));
    EXPECT_EQ(pub->activeTab(), PubLayer::kTabOwn);
    ASSERT_TRUE(player::pressIn(pub, "onEnlist"));
    EXPECT_EQ(requests(20206).back(), BodyBuilder().i32(10001).bytes());
    send(40206, BodyBuilder().i32(10001));
    EXPECT_EQ(p->getCurrWarriorWithID(10001), nullptr);
    EXPECT_EQ(p->heroCount, 0);
    EXPECT_TRUE(hasTip(pub, "解雇成功！"));
    EXPECT_TRUE(hasTip(pub, "玩家没有勇者"));

    // The dismissed heroes (asked for once more than the site's touch did): a count of 0 keeps the
    // three.
    const size_t asked = requests(20803).size();
    ASSERT_TRUE(player::pressIn(pub, "onFirState"));
    EXPECT_EQ(requests(20803).size(), asked + 1);
    BodyBuilder list;
    list.i32(3);
    fired(list, 10001, 61, 900.9f, 300.5f);
    fired(list, 10002, 62, 800.f, 200.f);
    fired(list, 10004, 63, 700.f, 100.f);
    send(40803, list);
    send(40803, BodyBuilder().i32(0));
    ASSERT_EQ(PubInfo::getInstance()->firedHeroes.size(), 3u);
    EXPECT_EQ(PubInfo::getInstance()->firedCount, 3);
    EXPECT_EQ(text(pub->ttfLevel), "7");
    EXPECT_EQ(text(pub->ttfPower), "300");
    EXPECT_EQ(text(pub->ttfPrice), "0");

    // Hiring the fired hero back takes the record as it was sent.
    ASSERT_TRUE(player::pressIn(pub, "onEnlist"));
    EXPECT_EQ(requests(20802).back(), BodyBuilder().i32(2).i32(10001).bytes());
    send(40802, BodyBuilder().i32(10001));
    hero = p->getCurrWarriorWithID(10001);
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->data.level, 7);
    EXPECT_EQ(hero->data.health, 900);
    EXPECT_EQ(hero->data.profession, 1);
    EXPECT_EQ(PubInfo::getInstance()->firedCount, 2);
}

TEST_F(Tavern, LastFiredHeroLeavesTheEmptyLook) {
    PubLayer* pub = openTavern({10001});
    ASSERT_NE(pub, nullptr);
    ASSERT_TRUE(player::pressIn(pub, "onFirState"));
    BodyBuilder list;
    list.i32(1);
    fired(list, 10002, 5, 800.f, 200.f);
    send(40803, list);
    send(40802, BodyBuilder().i32(10002));
    EXPECT_TRUE(hasTip(pub, "没有解雇的勇者"));
    for (engine::Node* label : {pub->ttfLevel, pub->ttfName, pub->ttfPrice, pub->ttfPower, pub->ttfQualification})
        EXPECT_EQ(text(label), "--");
    EXPECT_FALSE(dynamic_cast<engine::Control*>(pub->btnEnlist)->isEnabled());
    EXPECT_FALSE(player::shown(pub->sprSkill));
}

TEST_F(Tavern, DismissedBlocksKeepTheSixthFieldAndSaturate) {
    BodyBuilder list;
    list.i32(2);
    fired(list, 10001, 61, std::numeric_limits<float>::quiet_NaN(), 1.f);
    fired(list, 10002, 62, 1e30f, 2.f);
    send(40803, list);
    const auto& heroes = PubInfo::getInstance()->firedHeroes;
    ASSERT_EQ(heroes.size(), 2u);
    EXPECT_EQ(PacketBPubFired::getInstance()->keptSixth, 62);
    EXPECT_EQ(heroes[0].health, 0);
    EXPECT_EQ(heroes[1].health, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(heroes[0].attack, 10);  // truncated
    EXPECT_EQ(heroes[0].unreadValue, 1);
    EXPECT_EQ(heroes[0].exp, 300);
    EXPECT_EQ(heroes[1].skillLevel, 3);
    // No level fix, no caps, no profession.
    EXPECT_EQ(heroes[0].capAttack, 0);
    EXPECT_EQ(heroes[0].profession, 0);

    // An empty body and a count the body cannot hold keep the list.
    send(40803, BodyBuilder());
    send(40803, BodyBuilder().i32(50).i32(1));
    EXPECT_EQ(PubInfo::getInstance()->firedHeroes.size(), 2u);
}

TEST_F(Tavern, NothingToRecruit) {
    PubLayer* pub = openTavern({});
    ASSERT_NE(pub, nullptr);
    bool red20 = false;
    for (const Tip& t : tipsUnder(pub))
        red20 |= t.text == "没有已解锁的勇者可查看" && t.color == engine::Color3B{255, 0, 0} && t.size == 20;
    EXPECT_TRUE(red20);
    EXPECT_FALSE(dynamic_cast<engine::Control*>(pub->btnEnlist)->isEnabled());
    EXPECT_EQ(text(pub->ttfPower), "--");
    // Nothing selected: the action sends nothing.
    ASSERT_TRUE(player::pressIn(pub, "onEnlist"));
    EXPECT_TRUE(requests(20802).empty());
}

TEST_F(Tavern, HeroWithoutRowIsAnError) {
    PubLayer* pub = openTavern({99999});
    ASSERT_NE(pub, nullptr);
    // No selection for a hero without a row.
    EXPECT_EQ(text(pub->ttfName), "--");
    send(40802, BodyBuilder().i32(99999));
    EXPECT_TRUE(hasTip(pub, "数据错误"));
    EXPECT_EQ(Player::getInstance()->getCurrWarriorWithID(99999), nullptr);
    EXPECT_EQ(Player::getInstance()->heroCount, 0);
}

TEST_F(Tavern, SkillPopUpAndScope) {
    PubLayer* pub = openTavern({10001, 10002});
    ASSERT_NE(pub, nullptr);
    pub->showSkillInfo();
    ASSERT_TRUE(player::shown(pub->nodeSkillInfo));
    EXPECT_EQ(text(pub->nodeSkillInfo->getChildByTag(19)), "物理");
    engine::Node* grid = pub->nodeSkillInfo->getChildByTag(25);
    ASSERT_NE(grid, nullptr);
    // Scope 2 lights cells 4, 5 and 6.
    for (size_t cell = 1; cell <= 9; ++cell) {
        const bool lit = cell >= 4 && cell <= 6;
        const engine::Color3B want = lit ? engine::Color3B{255, 255, 255} : engine::Color3B{67, 24, 13};
        EXPECT_EQ(grid->getChildren()[cell]->getColor(), want) << cell;
    }
}

TEST_F(Tavern, SeatsNeedTheVipLevelAndOneDialog) {
    temp().write("writable/vipfuntionprice_c.xml",
                 tableXml("vipfuntionprice", {"<type>3</type><num>1</num><price>100</price>",
                                              "<type>3</type><num>2</num><price>200</price>"}));
    Player* p = Player::getInstance();
    p->militaryRank = 1;  // three base seats
    p->vip[0] = 0;        // offers three extra seats
    PubLayer* pub = openTavern({10001});
    ASSERT_NE(pub, nullptr);
    struct Case {
        int seats;
        bool vipTip;
        int price;
        bool addSeatShown;
    } cases[] = {{3, false, 100, true}, {2, false, 100, true}, {4, false, 200, true}, {6, true, 0, false}};
    for (const Case& c : cases) {
        p->heroSeats = c.seats;
        pub->btnAddSeat->setVisible(true);
        pub->setMaxNumbers();
        EXPECT_EQ(player::shown(pub->btnAddSeat), c.addSeatShown) << c.seats;
        const size_t tips = tipsUnder(pub).size();
        if (c.addSeatShown) {
            ASSERT_TRUE(player::pressIn(pub, "onAddSeat"));
        } else {
            pub->onAddSeat();  // the hidden button takes no touch: its handler is called directly
        }
        auto* dialog = dynamic_cast<TipsSmall*>(pub->getChildByTag(kTagTipsSmall));
        if (c.vipTip) {
            EXPECT_EQ(dialog, nullptr) << c.seats;
            ASSERT_EQ(tipsUnder(pub).size(), tips + 1);
            EXPECT_NE(tipsUnder(pub).back().text.find("级VIP才能使用该功能！"), std::string::npos);
            continue;
        }
        ASSERT_NE(dialog, nullptr) << c.seats;
        EXPECT_EQ(dialog->tipType, kTipSmallBuyHeroSeat);
        EXPECT_EQ(dialog->bodyText(), "是否花费" + std::to_string(c.price) + "金币购买勇者位?") << c.seats;
        EXPECT_EQ(dialog->getZOrder(), 1);
        ASSERT_TRUE(player::pressIn(pub, "onAddSeat"));  // not a second one while it is open
        int dialogs = 0;
        for (engine::Node* child : pub->getChildren()) dialogs += child->getTag() == kTagTipsSmall;
        EXPECT_EQ(dialogs, 1);
        ASSERT_TRUE(player::pressIn(dialog, "onCancel"));
    }
}

TEST_F(Tavern, UnlockPushByState) {
    Player* p = Player::getInstance();
    p->gameState = kGameStateBattle;
    Battle::getInstance()->battleType = 3;
    send(40805, BodyBuilder().i32(10002));
    EXPECT_EQ(Battle::getInstance()->battleType, kBattleTypeReplay);
    ASSERT_EQ(UnlockInfo::getInstance()->notices.size(), 1u);
    EXPECT_EQ(UnlockInfo::getInstance()->notices.back().id, 10002);
    EXPECT_EQ(harness::byDeepTag(m_layer, kTagUnlockLayer), nullptr);
    p->gameState = kGameStateCampaign;
    send(40805, BodyBuilder().i32(10003));
    EXPECT_EQ(UnlockInfo::getInstance()->notices.size(), 1u);

    // At home: shown at once, unless the rank-up notice is due, then queued.
    p->gameState = kGameStateHometown;
    p->rankUpFlag = 1;
    send(40805, BodyBuilder().i32(10004));
    EXPECT_EQ(UnlockInfo::getInstance()->notices.size(), 2u);
    EXPECT_EQ(harness::byDeepTag(m_layer, kTagUnlockLayer), nullptr);
    p->rankUpFlag = 0;
    send(40805, BodyBuilder().i32(10005));
    // The head of the queue shows; the new notice waits behind the one before it.
    auto* notice = dynamic_cast<UnlockLayer*>(harness::byDeepTag(m_layer, kTagUnlockLayer));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->kind(), kUnlockWarrior);
    EXPECT_EQ(notice->unlockId(), 10002);
    ASSERT_EQ(UnlockInfo::getInstance()->notices.size(), 2u);
    EXPECT_EQ(UnlockInfo::getInstance()->notices.front().id, 10004);
    EXPECT_EQ(UnlockInfo::getInstance()->notices.back().id, 10005);
}

}  // namespace
}  // namespace economytest
