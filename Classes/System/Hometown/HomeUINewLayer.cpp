/*
 * Runs the home screen HUD: resource labels, function buttons, chat ticker, battle report badge,
 * gift row and two countdowns. layer() reads the layout, binding fills the members, and
 * layoutDidLoad triggers updateInfo and setGiftUIState, which can be run again to refresh from the
 * Player, Reward and config singletons. updateInfo also starts chatTick, which each second updates
 * both the ticker and the badge. The tags of nodeFunc's children double as function numbers,
 * linking unlock state, the badge pulse and the shine effect to the same buttons. Tap handlers
 * open a panel, switch scene or send a request, and several are dropped until the home scene is
 * ready or while a loading indicator is up.
 */
#include "System/Hometown/HomeUINewLayer.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include "Common/CommonDefine.h"
#include "Common/MainUINewLayer.h"
#include "Common/TipsSmall.h"
#include "Common/UnlockInfo.h"
#include "Config/RewardTables.h"
#include "Network/AppServerBattle.h"
#include "Network/AppServerCampaign.h"
#include "Network/AppServerDungeon.h"
#include "Network/AppServerHomeRequests.h"
#include "Network/AppServerHometown.h"
#include "Network/AppServerHud.h"
#include "Network/AppServerMission.h"
#include "Network/AppServerPlayer.h"
#include "Network/ResponseHelpers.h"
#include "Platform/FloatingTip.h"
#include "Platform/LabelEffects.h"
#include "Platform/MemberTable.h"
#include "Platform/NodeHelpers.h"
#include "Platform/PlatformServices.h"
#include "Platform/SelectorTable.h"
#include "Platform/TouchSwitch.h"
#include "Protocol/Building/BuildingData.h"
#include "System/Area/MineAreaLayer.h"
#include "System/Campaign/Campaign.h"
#include "System/Campaign/CampaignScene.h"
#include "System/Campaign/SFBScene.h"
#include "System/Chat/Chat.h"
#include "System/Chat/ChatLayer.h"
#include "System/Hometown/HometownScene.h"
#include "System/League/LeagueModels.h"
#include "System/OfficalActivity/OfficalLayer.h"
#include "System/Player/Player.h"
#include "System/Player/PlayerInfoLayer.h"
#include "System/Rank/RankLayer.h"
#include "System/Reward/GiftFirstLayer.h"
#include "System/Reward/Reward.h"
#include "System/Upgrade/PowerUpLayer.h"
#include "System/Welfare/Welfare.h"
#include "engine/Action.h"
#include "engine/AudioPlayer.h"
#include "engine/BitmapLabel.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/TextLabel.h"
#include "engine/Touch.h"

namespace {

// Function numbers handed to Player::isFuncOpened to decide whether the matching button of the
// gift row is shown.
constexpr int kFuncGiftCode = 24;
constexpr int kFuncWelfare = 26;
constexpr int kFuncFestival = 27;
constexpr int kFuncOffical = 28;
// Values of S_GiftState::kind that setGiftUIState acts on; entries of other kinds are ignored
// there.
constexpr int kGiftFirstRecharge = 1;
constexpr int kGiftOnline = 2;
const engine::Color3B kBlue{0, 0, 255};

// Lets the layout reader build a T wherever the layout names the class this loader is registered
// under.
template <class T>
class LayerLoader : public engine::NodeLoader {
public:
    engine::Node* createNode() override { return engine::createAutoreleased<T>(); }
};

// Handles both label classes the layout may use. A null node or one of another class is left
// alone.
void setText(engine::Node* node, const std::string& text) {
    if (auto* label = dynamic_cast<engine::TextLabel*>(node))
        label->setString(text);
    else if (auto* font = dynamic_cast<engine::BitmapLabel*>(node))
        font->setString(text);
}

void show(engine::Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

// Scale to 1.1, then 0.9, 0.2 s each, forever.
engine::Action* pulse() {
    // The action never ends by itself, and stopping it leaves the node at whatever scale it had
    // reached. Code that ends a pulse therefore calls stopAllActions and then sets the scale back
    // to 1.
    return engine::RepeatForever::create(engine::Sequence::create(
        {engine::ScaleTo::create(0.2f, 1.1f), engine::ScaleTo::create(0.2f, 0.9f)}));
}

}  // namespace

void HomeUINewLayer::registerLoaders() {
    engine::LoaderLibrary* loaders = engine::LoaderLibrary::shared();
    loaders->registerLoader(kLoaderName, std::make_shared<LayerLoader<HomeUINewLayer>>());
    loaders->registerLoader(MainUINewLayer::kLoaderName, std::make_shared<LayerLoader<MainUINewLayer>>());
}

HomeUINewLayer* HomeUINewLayer::create() { return engine::createAutoreleased<HomeUINewLayer>(); }

// Registration comes first because the reader finds custom classes by loader name. Null comes back
// if the layout's root is not a HomeUINewLayer.
HomeUINewLayer* HomeUINewLayer::layer() {
    registerLoaders();
    return dynamic_cast<HomeUINewLayer*>(engine::LayoutReader::read(kLayoutFile));
}

namespace {

// Used for binding and for the missing-node report alike; a node added to the layout needs its
// field and its entry here to be reachable.
const S_Member<HomeUINewLayer> kMembers[] = {
    MEMBERS(HomeUINewLayer, nodeChat, nodeFunc, ttfChatName, ttfChatContent, ttfLevel, ttfForce, ttfPower, ttfGold,
        ttfSilver, ttfMedicine, ttfLegion, ttfPrestige, sprGrand, btnRechargeF, btnRechargeG, btnOnline, ttfTime,
        btnGiftLogin, btnShop, ttfLWStartTimer, btnCode, btnInvite, btnOffical, btnWelfare, btnFestival)
};

}  // namespace

bool HomeUINewLayer::bindMember(const std::string& name, engine::Node* node) {
    return memberFrom(this, kMembers, name, node);
}

engine::ControlHandler HomeUINewLayer::resolveSelector(const std::string& name) {
    return selectorFrom(this, name, {SELECTORS(HomeUINewLayer, onBattle, onPK, onMine, onForce, onAddPower, onChat,
        onNotice, onBBS, onSpeedUp, onGrand, onRecharge, onRechargeFirst, onGift, onGiftRecharge, onGiftLogin,
        onGiftCode, onSFB, onMFB, onShop, onLeagueWar, onChangeUp, onInvite, onOffical, onWelfare, onFestival)});
}

void HomeUINewLayer::layoutDidLoad(engine::Node* node, engine::LayoutReader*) {
    // Nested layers can raise this callback too, and the fill must run only once, after this
    // layer's own members are bound.
    if (node != this || m_didLoad) return;
    m_didLoad = true;
    reportMissingMembers(this, kMembers, "HomeUINewLayer");
    for (engine::Node* label : {ttfGold, ttfSilver, ttfMedicine, ttfLegion, ttfPrestige})
        if (auto* effects = dynamic_cast<LabelEffects*>(label)) effects->setBorder(true);
    updateInfo();
    setGiftUIState();
}

HometownScene* HomeUINewLayer::home() const { return response::running<HometownScene>(); }

void HomeUINewLayer::loading() {
    if (HometownScene* h = home()) {
        h->awaitingReply = true;
        h->displayLoading(kLoadingSeconds, true, engine::Point());
    }
}

// Asks the running layer's indicator rather than a flag of this class, so a loading display raised
// by other code blocks taps as well. No indicator counts as not loading.
bool HomeUINewLayer::loadingShown() const {
    auto* indicator = LoadingIndicator::of(response::runningLayer());
    return indicator && indicator->isLoadingShown();
}

bool HomeUINewLayer::ready() const {
    HometownScene* h = home();
    return h && h->ready;
}

// Negative tags are refused before the lookup; the result is null if the container is unbound or
// has no such child, so callers test it.
engine::Node* HomeUINewLayer::funcButton(int tag) const {
    if (!nodeFunc || tag < 0) return nullptr;
    return nodeFunc->getChildByTag(tag);
}

// ---------------------------------------------------------------- refreshes

void HomeUINewLayer::updateInfo() {
    Player* p = Player::getInstance();
    setText(ttfLevel, itoas(p->level));
    setText(ttfForce, itoas(p->force));
    setText(ttfPower, itoas(p->stamina));
    setText(ttfGold, itoas(p->gold));
    setText(ttfSilver, itoas(p->silver));
    setText(ttfMedicine, itoas(p->medicine));
    setText(ttfLegion, itoas(p->legion));
    setText(ttfPrestige, itoas(p->prestige));
    if (nodeFunc) {
        UnlockInfo* unlock = UnlockInfo::getInstance();
        const auto& buttons = nodeFunc->getChildren();
        for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
            engine::Node* button = *it;
            const int t = button->getTag();
            // The activity button needs its own flag as well; with the flag set it still goes
            // through the ordinary unlock test below.
            if (t == kButtonActivity && !p->activityButtonFlag) {
                button->setVisible(false);
                continue;
            }
            // The tag is the function number. A button with tag 5 shows only if function 5 is open
            // and its unlock is not still waiting in UnlockInfo; setShineFunc can reveal a button
            // separately.
            button->setVisible(p->isFuncOpened(t) && !unlock->isWaitForUnlock(kUnlockFunction, t));
        }
    }
    schedule(&HomeUINewLayer::chatTick, 1.f);
}

// Private lines are tested first, then the player's own. Among the rest, a positive sender id
// reads "[c] s说:x", while an id of 0 or below gets the bare "[c] s:x". For player 9, a private
// line from 7 to 9 becomes "[c] s对我说:x". Output is cut to fit the 1024-byte buffer.
std::string HomeUINewLayer::chatLine(int channel, int playerId, int senderId, int receiverId, const std::string& c,
                                     const std::string& s, const std::string& r, const std::string& x) {
    char buf[1024];
    if (channel == kChatPrivate && receiverId == playerId)
        std::snprintf(buf, sizeof buf, "[%s] %s对我说:%s", c.c_str(), s.c_str(), x.c_str());
    else if (channel == kChatPrivate && senderId == playerId)
        std::snprintf(buf, sizeof buf, "[%s] 我对%s说:%s", c.c_str(), r.c_str(), x.c_str());
    else if (senderId == playerId)
        std::snprintf(buf, sizeof buf, "[%s] 我说:%s", c.c_str(), x.c_str());
    else if (senderId > 0)
        std::snprintf(buf, sizeof buf, "[%s] %s说:%s", c.c_str(), s.c_str(), x.c_str());
    else
        std::snprintf(buf, sizeof buf, "[%s] %s:%s", c.c_str(), s.c_str(), x.c_str());
    return buf;
}

void HomeUINewLayer::chatTick(float) {
    // The ticker marks the line it showed on the stored line itself.
    auto* line = const_cast<Chat*>(Chat::getInstance()->getLostChat());
    if (!line) {
        show(nodeChat, false);
    } else if (line->tickerMark == line->tag) {
        // The newest line has been shown already, so only its age grows. It is hidden once the
        // count has passed kChatHoldTicks, and a new line starts the count again from 0.
        if (m_chatHold > kChatHoldTicks)
            show(nodeChat, false);
        else
            ++m_chatHold;
    } else {
        show(nodeChat, true);
        setText(ttfChatContent, chatLine(line->channel, Player::getInstance()->playerId, line->senderId,
                                         line->receiverId, line->channelName, line->senderName,
                                         line->receiverName, line->text));
        line->tickerMark = line->tag;
        m_chatHold = 0;
    }
    // Reached from all three branches above, so the badge follows unreadBattleReports every second
    // even when there is no chat. An early return in a branch would freeze it.
    setGrandCount(Player::getInstance()->unreadBattleReports);
}

// Called every second with the current count, so sound and pulse must depend on a change. Going 0,
// 2, 2, 3 plays the sound at the first 2 and at the 3; the repeated 2 only rewrites the number.
// Zero clears the remembered count, so the next report is announced again.
void HomeUINewLayer::setGrandCount(int count) {
    engine::Node* button = funcButton(kButtonGrand);
    if (count == 0) {
        m_grandCount = 0;
        if (button) {
            button->stopAllActions();
            button->setScale(1.f);
        }
        show(sprGrand, false);
        return;
    }
    if (sprGrand) setText(sprGrand->childAt(0), itoas(count));
    show(sprGrand, true);
    if (count == m_grandCount) return;
    m_grandCount = count;
    engine::AudioPlayer* audio = engine::AudioPlayer::getInstance();
    if (audio->isEffectsOn())
        audio->playEffect(engine::FileUtils::getInstance()->getWritablePath() + "new_mail.caf", false);
    if (button) {
        // Removes a pulse that is still running, so that two endless scale actions never fight
        // over the button.
        button->stopAllActions();
        button->runAction(pulse());
    }
}

// Keeps at most one button shining through this method: the previous one is stopped and returned
// to normal size before the new tag is stored. A tag outside 0 to kFunctionCount - 1 therefore
// just ends the current shine.
void HomeUINewLayer::setShineFunc(int tag, float delay) {
    if (m_shineTag >= 0 && m_shineTag < kFunctionCount) {
        if (engine::Node* previous = funcButton(m_shineTag)) {
            previous->stopAllActions();
            previous->setScale(1.f);
        }
    }
    m_shineTag = tag;
    if (tag < 0 || tag >= kFunctionCount) return;
    engine::Node* button = funcButton(tag);
    if (!button) return;
    // A delay under a thousandth of a second counts as none. Otherwise the delayed Show and the
    // pulse run side by side: with 0.5 a hidden button is already pulsing when it appears half a
    // second later.
    if (std::fabs(delay) < 0.001f)
        button->setVisible(true);
    else
        button->runAction(engine::Sequence::create({engine::DelayTime::create(delay), engine::Show::create()}));
    button->runAction(pulse());
}

// Changes the label only; the next updateInfo writes Player's own force over it.
void HomeUINewLayer::setForce(int force) { setText(ttfForce, itoas(force)); }

// Swaps the ready marker for the new-gift marker for kind 1 only. The next setGiftUIState hides
// both again before rebuilding.
void HomeUINewLayer::updateNewGift(int kind) {
    if (kind != 1) return;
    show(getChildByTag(kTagOnlineReady), false);
    show(getChildByTag(kTagNewGift), true);
}

void HomeUINewLayer::setGiftUIState() {
    for (int tag : {kTagNewGift, kTagOnlineReady, kTagOnlineCounting}) show(getChildByTag(tag), false);
    show(ttfTime, false);
    Player* p = Player::getInstance();
    const bool giftCode = p->isFuncOpened(kFuncGiftCode);
    const bool offical = p->isFuncOpened(kFuncOffical);
    const bool welfare = p->isFuncOpened(kFuncWelfare);
    const bool festival = p->isFuncOpened(kFuncFestival);
    // Both start as shown and are only switched off by a list entry without a config row, so an
    // empty gift list leaves these two buttons visible.
    bool firstRecharge = true;
    bool online = true;
    ConfigGiftState* table = ConfigGiftState::getInstance();
    for (const S_GiftState& g : Reward::getInstance()->giftStateList) {
        const bool hasRow = table && table->getItem(g.kind, g.order) != nullptr;
        if (g.kind == kGiftFirstRecharge) {
            firstRecharge = hasRow;
        } else if (g.kind == kGiftOnline) {
            online = hasRow;
            if (!hasRow) continue;
            // Zero means ready to collect, a positive value is the seconds left, and a negative
            // one shows no marker.
            if (g.value == 0) {
                show(getChildByTag(kTagOnlineReady), true);
            } else if (g.value > 0) {
                show(getChildByTag(kTagOnlineCounting), true);
                if (ttfTime) {
                    // The label's tag is the countdown's storage; giftTick lowers it once a
                    // second.
                    ttfTime->setTag(g.value);
                    setText(ttfTime, ctimeString(g.value, true));
                    ttfTime->setVisible(true);
                }
                schedule(&HomeUINewLayer::giftTick, 1.f);
            }
        }
    }
    // The row grows leftwards from btnOnline. With a step of 95, btnOnline shown at x 600, first
    // recharge shown, the official button closed and welfare open, they land at 600, 505, 410
    // (hidden) and 410, and the festival button follows at 315.
    const float step = PlatformServices::resourceRetina() ? 45.f : 95.f;
    // btnOnline is the anchor of the row, so without it no other button is placed.
    if (!btnOnline) return;
    engine::Point at = btnOnline->getPosition();
    btnOnline->setVisible(online);
    // Its own position is not changed, which keeps repeated calls from shifting the row. When it
    // is hidden, the next shown button takes its place.
    if (online) at.x -= step;
    // These two are hidden on every call and take no room in the row.
    for (engine::Node* hidden : {btnGiftLogin, btnRechargeG}) {
        if (!hidden) continue;
        hidden->setVisible(false);
        hidden->setPosition(at);
    }
    // A hidden button is still moved to the next free position but does not use it up, so the row
    // has no gaps.
    auto place = [&](engine::Node* button, bool shown) {
        if (!button) return;
        button->setVisible(shown);
        button->setPosition(at);
        if (shown) at.x -= step;
    };
    place(btnRechargeF, firstRecharge);
    // The code and invite buttons are outside the row: only their visibility is set and they stay
    // where the layout put them.
    show(btnCode, giftCode);
    show(btnInvite, true);
    place(btnOffical, offical);
    place(btnWelfare, welfare);
    place(btnFestival, festival);
}

void HomeUINewLayer::giftTick(float) {
    // setGiftUIState schedules this tick even without the label, so the tick removes itself when
    // there is nowhere to keep the count.
    if (!ttfTime) {
        unschedule(&HomeUINewLayer::giftTick);
        return;
    }
    const int left = ttfTime->getTag() - 1;
    ttfTime->setTag(left);
    setText(ttfTime, ctimeString(left, true));
    // From a tag of 2 the ticks show 1 and then 0; at 0 the timer stops and the ready marker
    // replaces the counting one.
    if (left > 0) return;
    unschedule(&HomeUINewLayer::giftTick);
    show(getChildByTag(kTagOnlineCounting), false);
    show(ttfTime, false);
    show(getChildByTag(kTagOnlineReady), true);
}

// Does nothing in war state 1. Otherwise it copies the league's seconds into m_lwSeconds, and
// lwTick counts on that copy, leaving LeagueInfo unchanged.
void HomeUINewLayer::startLWStartTimer() {
    LeagueInfo* league = LeagueInfo::getInstance();
    if (league->warState == 1) return;
    m_lwSeconds = league->warSeconds;
    setText(ttfLWStartTimer, ctimeString(m_lwSeconds, true));
    show(ttfLWStartTimer, true);
    schedule(&HomeUINewLayer::lwTick, 1.f);
}

void HomeUINewLayer::lwTick(float) {
    // The seconds are the server's: the lowest int stays where it is instead of wrapping.
    m_lwSeconds = saturatingAdd(m_lwSeconds, -1);
    setText(ttfLWStartTimer, ctimeString(m_lwSeconds, true));
    // A start of 3 shows 2, 1, 0 and hides at 0. A start of 0 or less hides on the first tick.
    if (m_lwSeconds > 0) return;
    unschedule(&HomeUINewLayer::lwTick);
    show(ttfLWStartTimer, false);
}

// Gives the world position of the label that stands for a resource type; 1 and 6 share the
// medicine label, 7 and 8 the legion label. An unknown type or unbound label gives a default
// Point, which a caller cannot tell from a real position there.
engine::Point HomeUINewLayer::getIconPosition(int type) const {
    engine::Node* label = nullptr;
    switch (type) {
        case 3: label = ttfGold; break;
        case 4: label = ttfSilver; break;
        case 1:
        case 6: label = ttfMedicine; break;
        case 5: label = ttfPrestige; break;
        case 7:
        case 8: label = ttfLegion; break;
        default: break;
    }
    if (!label) return engine::Point();
    engine::Node* parent = label->getParent();
    // A node's position is relative to its parent, so the parent does the conversion.
    return parent ? parent->convertToWorldSpace(label->getPosition()) : label->getPosition();
}

// ---------------------------------------------------------------- buttons

void HomeUINewLayer::onForce(engine::Object*, unsigned) {
    HometownScene* h = home();
    if (!h) return;
    TouchSwitch::setAcceptTouch(h, false, true);
    PlayerInfoLayer* info = PlayerInfoLayer::layer();
    // The panel has to be in the scene before display is called on it; the request between the two
    // goes out even if the panel could not be built.
    if (info) h->addChild(info, 11, kTagPlayerInfoLayer);
    PlayerRequests::get()->sendPowerTime();
    if (info) info->display(true);
}

void HomeUINewLayer::onAddPower(engine::Object* sender, unsigned) {
    Player* p = Player::getInstance();
    // With stamina at or above the cap there is nothing to buy, so a tip is shown at the tapped
    // button, or at this layer if the sender is not a node.
    if (p->staminaCap - p->stamina <= 0) {
        auto* at = dynamic_cast<engine::Node*>(sender);
        FloatingTip::flyTip(at ? at : this, "体力值已满!", kBlue, 20.f);
        return;
    }
    p->staminaPurchaseArgument = 0;
    MissionRequests::get()->sendAddPower(p->staminaPurchaseArgument);
}

void HomeUINewLayer::onChat(engine::Object*, unsigned) {
    HometownScene* h = home();
    if (!h) return;
    // Off before the chat joins the scene, so the switch does not take in the chat's own controls.
    // The other panel openers keep the same order.
    TouchSwitch::setAcceptTouch(h, false, true);
    if (ChatLayer* chat = ChatLayer::layer()) h->addChild(chat, 12, kTagChatLayer);
}

void HomeUINewLayer::onNotice(engine::Object*, unsigned) {
    loading();
    PlayerRequests::get()->sendGetActivityList(Player::getInstance()->noticeId);
}

void HomeUINewLayer::onBBS(engine::Object*, unsigned) {
    // The home layer's touches go off before the dialog joins the HUD inside it, so its buttons keep theirs.
    presentTipsSmall(this, 11, [](TipsSmall* d) { d->setTipType(kTipSmallForum); }, home());
}

void HomeUINewLayer::onSpeedUp(engine::Object*, unsigned) {
    loading();
    // Set ahead of the request, so it is in place when the reply comes.
    Player::getInstance()->queueSelector = 1;
    HometownRequests::get()->sendGetArray();
}

void HomeUINewLayer::onGrand(engine::Object*, unsigned) {
    // Ends the pulse but keeps m_grandCount, so the button stays still on later ticks until the
    // number of unread reports changes.
    if (engine::Node* button = funcButton(kButtonGrand)) {
        button->stopAllActions();
        button->setScale(1.f);
    }
    loading();
    HudRequests::get()->sendViewPVPEmail();
}

void HomeUINewLayer::onRecharge(engine::Object*, unsigned) {
    loading();
    MissionRequests::get()->sendVipCheck();
}

void HomeUINewLayer::onRechargeFirst(engine::Object*, unsigned) {
    if (loadingShown()) return;
    HometownScene* h = home();
    if (!h) return;
    TouchSwitch::setAcceptTouch(h, false, true);
    if (GiftFirstLayer* gift = GiftFirstLayer::layer()) h->addChild(gift, 13, kTagGiftFirstLayer);
}

void HomeUINewLayer::onGift(engine::Object*, unsigned) {
    // Must come before loading(), which raises the indicator itself; the other way round every tap
    // would be dropped. The gift handlers share this order and differ in the kind they send: 2
    // online, 3 recharge, 4 login.
    if (loadingShown()) return;
    loading();
    HomeRequests::get()->sendGiftCheck(0, 2);
}

void HomeUINewLayer::onGiftRecharge(engine::Object*, unsigned) {
    if (loadingShown()) return;
    loading();
    HomeRequests::get()->sendGiftCheck(0, 3);
}

void HomeUINewLayer::onGiftLogin(engine::Object*, unsigned) {
    if (loadingShown()) return;
    loading();
    HomeRequests::get()->sendGiftCheck(0, 4);
}

void HomeUINewLayer::onGiftCode(engine::Object*, unsigned) {
    if (loadingShown()) return;
    loading();
    HudRequests::get()->sendGiftCodeCheck();
}

namespace {
// Into a campaign screen: no touch handler of the home screen survives the switch.
void switchScene(engine::Scene* (*make)()) {
    // The scene comes in as a function so that it is built after the handlers are cleared. Built
    // earlier, any touch handlers it registered while being created would be removed too.
    engine::Director::getInstance()->getTouchDispatcher()->removeAllHandlers();
    response::replaceScene(make());
}
}  // namespace

void HomeUINewLayer::onBattle() {
    if (!ready()) return;
    loading();
    Campaign* campaign = Campaign::getInstance();
    // The reset runs before the count is tested. If the list is still held, the scene opens at
    // once; a count of 0 requests the list instead and leaves the loading display up.
    campaign->reset();
    if (campaign->campaignListCount == 0) {
        CampaignRequests::get()->sendCampAll();
        return;
    }
    switchScene(&CampaignScene::scene);
}

void HomeUINewLayer::onPK() {
    if (!ready()) return;
    Campaign::getInstance()->reset();
    loading();
    BattleRequests::get()->sendAggressionList(0);
}

void HomeUINewLayer::onMine() {
    HometownScene* h = home();
    // A mine panel already in the scene makes the tap do nothing, so a second one is not stacked
    // on it.
    if (!h || h->getChildByTag(kTagMineAreaLayer)) return;
    TouchSwitch::setAcceptTouch(h, false, true);
    MineAreaLayer* mines = MineAreaLayer::layer();
    if (!mines) return;
    h->addChild(mines, 10, kTagMineAreaLayer);
    // The loading display belongs to the new mine panel, not to the home scene, and is up before
    // the list is requested.
    mines->displayLoading(kLoadingSeconds, true, engine::Point());
    BattleRequests::get()->sendMineList();
}

void HomeUINewLayer::onSFB(engine::Object*, unsigned) {
    if (!ready()) return;
    Campaign* campaign = Campaign::getInstance();
    campaign->reset();
    // A non-zero id is taken as dungeon data already held, so the scene opens with no request and
    // no loading display.
    if (campaign->sfbHighestId != 0) {
        switchScene(&SFBScene::scene);
        return;
    }
    loading();
    DungeonRequests::get()->sendSFBAll();
}

void HomeUINewLayer::onMFB(engine::Object*, unsigned) {
    if (!ready()) return;
    Campaign::getInstance()->reset();
    loading();
    BattleRequests::get()->sendMFBList();
}

void HomeUINewLayer::onShop(engine::Object*, unsigned) {
    loading();
    MissionRequests::get()->sendShopList(4);
}

void HomeUINewLayer::onLeagueWar(engine::Object*, unsigned) {
    if (!ready()) return;
    // One loading display covers the five requests below.
    loading();
    HudRequests::get()->sendLeagueWarINReward();
    HudRequests::get()->sendLeagueWarWinCountRank(0, 3);
    HomeRequests::get()->sendLeagueWarInfo();
    HudRequests::get()->sendLeagueFailedCount();
    BattleRequests::get()->sendLeagueWarMineInfo();
}

void HomeUINewLayer::onChangeUp(engine::Object*, unsigned) {
    HometownScene* h = home();
    if (!h) return;
    TouchSwitch::setAcceptTouch(h, false, true);
    if (PowerUpLayer* guide = PowerUpLayer::layer()) h->addChild(guide, 12, kTagPowerUpLayer);
}

void HomeUINewLayer::onInvite(engine::Object*, unsigned) {
    // Switches off this HUD layer only, where most other handlers switch off the whole home scene.
    TouchSwitch::setAcceptTouch(this, false, true);
    if (HometownScene* h = home()) h->displayLoading(kLoadingSeconds, true, engine::Point());
    HudRequests::get()->sendBindList();
}

void HomeUINewLayer::onOffical(engine::Object*, unsigned) {
    TouchSwitch::setAcceptTouch(this, false, true);
    HometownScene* h = home();
    if (!h) return;
    h->displayLoading(kLoadingSeconds, true, engine::Point());
    if (h->getChildByTag(kTagOfficalLayer)) return;
    if (OfficalLayer* panel = OfficalLayer::layer()) h->addChild(panel, 12, kTagOfficalLayer);
}

void HomeUINewLayer::onWelfare(engine::Object*, unsigned) {
    TouchSwitch::setAcceptTouch(this, false, true);
    HometownScene* h = home();
    if (!h) return;
    h->displayLoading(kLoadingSeconds, true, engine::Point());
    // An existing panel is reused instead of adding a second, and is placed again below on each
    // tap.
    engine::Node* panel = h->getChildByTag(kTagWelfare);
    if (!panel) {
        panel = Welfare::layer();
        if (!panel) return;
        h->addChild(panel, 12, kTagWelfare);
    }
    if (!btnWelfare) return;
    // Puts the panel beside its button. For a button at (500, 300) and a 400 by 200 panel, x is
    // 500 - 100 - 5 = 395 and y is 300 - 100 = 200. Without the button the panel stays where it
    // is.
    const engine::Point b = btnWelfare->getPosition();
    const engine::Size size = panel->getContentSize();
    panel->setPosition(engine::Point(b.x - size.width * 0.25f - 5.f, b.y - size.height * 0.5f));
}

void HomeUINewLayer::onFestival(engine::Object*, unsigned) {}

// Neither this nor onRank is in resolveSelector's list, so layout buttons cannot reach them; they
// have to be called from code.
void HomeUINewLayer::onMission() {
    MissionRequests::get()->sendMissionCheck();
}

void HomeUINewLayer::onRank() {
    if (HometownScene* h = home()) TouchSwitch::setAcceptTouch(h, false, true);
    // The ranking becomes a child of this HUD, not of the scene, and joins only after the scene's
    // touches are off.
    if (RankLayer* rank = RankLayer::layer()) addChild(rank, 0, kTagRankLayer);
}
