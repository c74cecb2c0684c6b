/*
 * Fills and drives a home screen HUD read from a layout file. layer() registers the loaders and
 * reads the layout, the reader binds nodes through bindMember, and layoutDidLoad then does the
 * first fill. From there two one-second ticks keep the screen moving: chatTick polls the newest
 * chat line, and giftTick counts down the online gift. Button handlers either open a panel,
 * switching touches off before it is added, or send a request, in several cases behind a loading
 * indicator. Bound nodes may be null, so updates go through helpers that tolerate a missing one.
 */
#include "System/Hometown/HomeUILayer.h"

#include <cstdio>
#include <memory>

#include "Network/AppServerCampaign.h"
#include "Network/AppServerHomeRequests.h"
#include "Network/AppServerHometown.h"
#include "Network/AppServerMission.h"
#include "Network/AppServerPlayer.h"
#include "Platform/HttpDownload.h"
#include "Common/CommonDefine.h"
#include "Common/MainUILayer.h"
#include "Config/HeroTables.h"
#include "Config/RewardTables.h"
#include "Config/TextTables.h"
#include "Config/WorldTables.h"
#include "Network/ResponseHelpers.h"
#include "Platform/FloatingTip.h"
#include "Platform/LabelEffects.h"
#include "Platform/MemberTable.h"
#include "Platform/NodeHelpers.h"
#include "Platform/PlatformServices.h"
#include "Platform/SafeNames.h"
#include "Platform/SelectorTable.h"
#include "Platform/SpriteFrameHelpers.h"
#include "Platform/TapRule.h"
#include "Platform/TouchSwitch.h"
#include "System/Campaign/Campaign.h"
#include "System/Chat/Chat.h"
#include "System/Chat/ChatLayer.h"
#include "System/Hometown/HometownScene.h"
#include "System/Hometown/NoticeLayer.h"
#include "System/Player/Player.h"
#include "System/Player/PlayerInfoLayer.h"
#include "System/Rank/RankLayer.h"
#include "System/Reward/GiftFirstLayer.h"
#include "System/Reward/Reward.h"
#include "engine/AudioPlayer.h"
#include "engine/TextLabel.h"
#include "engine/Texture.h"
#include "engine/Touch.h"

namespace {

// Tags of direct children found with getChildByTag. They are not in kMembers, so
// reportMissingMembers does not cover them; show() simply skips one the layout lacks.
constexpr int kTagNewGift = 130;
constexpr int kTagOnlineReady = 131;
constexpr int kTagOnlineCounting = 132;
constexpr int kBBSKind = 12;
const engine::Color3B kBlue{0, 0, 255};

// The cast gives null both for an unbound node and for one that is not a text label, so either
// case is skipped without an error.
void setText(engine::Node* node, const std::string& text) {
    if (auto* label = dynamic_cast<engine::TextLabel*>(node)) label->setString(text);
}
void show(engine::Node* node, bool visible) {
    if (node) node->setVisible(visible);
}
// Null while the running scene is not a HometownScene, which is why the callers test the result
// before using it.
HometownScene* home() { return response::running<HometownScene>(); }
void homeTouchOff() {
    if (HometownScene* h = home()) TouchSwitch::setAcceptTouch(h, false, true);
}
void loading() {
    if (HometownScene* h = home()) {
        h->awaitingReply = true;
        h->displayLoading(10.f, true, engine::Point());
    }
}
// An empty string stands for "no forum": layoutDidLoad hides btnBBS on it.
std::string forumAddress() {
    ConfigBIZ* biz = ConfigBIZ::getInstance();
    return biz ? biz->getBBSURL(kBBSKind) : std::string();
}

}  // namespace

// The loaders have to be registered before the read, because the reader looks up custom node
// classes by these names. The cast yields null if the layout fails to load or its root is another
// class.
HomeUILayer* HomeUILayer::layer() {
    engine::LoaderLibrary* loaders = engine::LoaderLibrary::shared();
    loaders->registerLoader<HomeUILayer>(kLoaderName);
    loaders->registerLoader<MainUILayer>(MainUILayer::kLoaderName);
    return dynamic_cast<HomeUILayer*>(engine::LayoutReader::read(kLayoutFile));
}

namespace {

// One table serves both binding and the missing-node report, so a new layout node needs a field in
// the header and an entry here.
const S_Member<HomeUILayer> kMembers[] = {
    MEMBERS(HomeUILayer, nodePInfo, nodeChat, sprPHead, ttfGoldCoin, ttfSilverCoin, ttfPLv, ttfPName, sprPower,
        ttfVIP, ttfChatName, ttfChatContent, btnMission, btnState, btnAddPower, ttfPower, ttfTime, btnBBS,
        btnRecharge, btnRechargeF, btnRechargeG, btnOnline)
};

}  // namespace

bool HomeUILayer::bindMember(const std::string& name, engine::Node* node) {
    return memberFrom(this, kMembers, name, node);
}

engine::ControlHandler HomeUILayer::resolveSelector(const std::string& name) {
    return selectorFrom(this, name, {SELECTORS(HomeUILayer, onRank, onRecharge, onRechargeFirst, onChat, onNotice,
        onBBS, onMission, onState, onBattle, onGift, onAddPower, onGiftRecharge)});
}

// The layout can contain nested layers, so the callback is acted on only for this node, and only
// once. The fill has to wait until here because the members are bound by now.
void HomeUILayer::layoutDidLoad(engine::Node* node, engine::LayoutReader*) {
    if (node != this || m_didLoad) return;
    m_didLoad = true;
    reportMissingMembers(this, kMembers, "HomeUILayer");
    setGiftUIState();
    updateInfo();
    show(btnBBS, !forumAddress().empty());
    setTouchEnabled(true);
}

void HomeUILayer::updateInfo() {
    Player* p = Player::getInstance();
    setText(ttfPLv, itoas(p->level));
    setText(ttfGoldCoin, itoas(p->gold));
    setText(ttfSilverCoin, itoas(p->silver));
    setText(ttfVIP, itoas(p->vip[0]));
    char power[32];
    // With stamina 45 of 120 the label reads "45/120" and sprPower is scaled to 0.375
    // horizontally.
    std::snprintf(power, sizeof power, "%d/%d", p->stamina, p->staminaCap);
    setText(ttfPower, power);
    if (auto* effects = dynamic_cast<LabelEffects*>(ttfPower)) effects->setBorder(true);
    // A maximum of 0 leaves the bar as it is rather than dividing by it.
    if (sprPower && p->staminaCap != 0)
        sprPower->setScaleX(static_cast<float>(p->stamina) / static_cast<float>(p->staminaCap));
    // A rank without a table row leaves the previous text in ttfPName.
    if (ConfigRank* ranks = ConfigRank::getInstance())
        if (const RankItem* rank = ranks->getItem(p->militaryRank)) setText(ttfPName, rank->rankName);
    refreshHead();
    show(btnState, p->isFuncOpened(9));
    show(btnMission, p->isFuncOpened(8));
    schedule(&HomeUILayer::chatTick, 1.f);
}

// The hero id is kept as the sprite's tag. onTouchEnded compares that tag with the player's
// current headHeroId to tell whether the picture is out of date.
void HomeUILayer::refreshHead() {
    auto* head = dynamic_cast<engine::Sprite*>(sprPHead);
    ConfigHeros* heroes = ConfigHeros::getInstance();
    if (!head || !heroes) return;
    const int32_t heroId = Player::getInstance()->headHeroId;
    HttpDownload::showPicture(head, heroes->getHeroSmall(heroId));
    head->setTag(heroId);
}

// The order of the tests matters: private lines are settled first, so the plain "我说" form is left
// for the player's lines in other channels. For player 9, a private line from 7 to 9 reads "[c]
// s对我说:x", and one from 9 to 7 reads "[c] 我对r说:x". Text beyond the 1024-byte buffer is cut off.
std::string HomeUILayer::chatLine(int channel, int playerId, int senderId, int receiverId, const std::string& c,
                                  const std::string& s, const std::string& r, const std::string& x) {
    char buf[1024];
    if (channel == kChatPrivate && receiverId == playerId)
        std::snprintf(buf, sizeof buf, "[%s] %s对我说:%s", c.c_str(), s.c_str(), x.c_str());
    else if (channel == kChatPrivate && senderId == playerId)
        std::snprintf(buf, sizeof buf, "[%s] 我对%s说:%s", c.c_str(), r.c_str(), x.c_str());
    else if (senderId == playerId)
        std::snprintf(buf, sizeof buf, "[%s] 我说:%s", c.c_str(), x.c_str());
    else
        std::snprintf(buf, sizeof buf, "[%s] %s:%s", c.c_str(), s.c_str(), x.c_str());
    return buf;
}

void HomeUILayer::chatTick(float) {
    // The const is cast away because the shown mark is written back onto the stored chat line, not
    // kept in this layer.
    auto* line = const_cast<Chat*>(Chat::getInstance()->getLostChat());
    if (!line) {
        show(nodeChat, false);
        return;
    }
    // The same line is still the newest. With kChatHoldTicks at 4, the five ticks after it
    // appeared raise m_chatHold from 0 to 5, and the sixth finds 5 > 4 and hides the ticker. A new
    // line resets the count.
    if (line->tickerMark == line->tag) {
        if (m_chatHold > kChatHoldTicks)
            show(nodeChat, false);
        else
            ++m_chatHold;
        return;
    }
    show(nodeChat, true);
    setText(ttfChatContent, chatLine(line->channel, Player::getInstance()->playerId, line->senderId, line->receiverId,
                                     line->channelName, line->senderName, line->receiverName, line->text));
    if (line->senderId <= 0 && ttfChatContent) ttfChatContent->setColor(engine::Color3B{255, 127, 0});
    line->tickerMark = line->tag;
    m_chatHold = 0;
}

// Rebuilds the gift row from Reward's state list. Everything starts hidden, so a gift kind absent
// from the list leaves its button off.
void HomeUILayer::setGiftUIState() {
    for (int tag : {kTagNewGift, kTagOnlineReady, kTagOnlineCounting}) show(getChildByTag(tag), false);
    show(ttfTime, false);
    bool online = false, rechargeGift = false, firstRecharge = false;
    ConfigGiftState* table = ConfigGiftState::getInstance();
    for (const S_GiftState& g : Reward::getInstance()->giftStateList) {
        // A gift counts only if the config table has a row for its kind and order; without the
        // table no gift button is shown.
        const bool hasRow = table && table->getItem(g.kind, g.order) != nullptr;
        if (g.kind == 2 && hasRow) {
            online = true;
            // Zero means the gift can be collected, a positive value is the number of seconds
            // left, and a negative value shows neither marker.
            if (g.value == 0) {
                show(getChildByTag(kTagOnlineReady), true);
            } else if (g.value > 0 && ttfTime) {
                show(getChildByTag(kTagOnlineCounting), true);
                // The remaining seconds live in the label's tag, where giftTick reads and lowers
                // them.
                ttfTime->setTag(g.value);
                setText(ttfTime, ctimeString(g.value, true));
                ttfTime->setVisible(true);
                schedule(&HomeUILayer::giftTick, 1.f);
            }
        } else if (g.kind == 3) {
            rechargeGift = hasRow;
        } else if (g.kind == 1) {
            firstRecharge = hasRow;
        }
    }
    show(btnOnline, online);
    show(btnRechargeG, rechargeGift);
    show(btnRechargeF, firstRecharge);
    if (!btnOnline) return;
    const float step = PlatformServices::resourceRetina() ? 50.f : 100.f;
    // Visible buttons are packed leftwards from btnOnline's place. With a step of 100 and
    // btnOnline at x 600, hiding btnRechargeG puts btnRechargeF at 500 and btnRecharge at 400. If
    // btnOnline is hidden, the next visible button takes 600; btnOnline itself does not move, so
    // repeated calls do not drift.
    engine::Point at = btnOnline->getPosition();
    for (engine::Node* b : {btnOnline, btnRechargeG, btnRechargeF, btnRecharge}) {
        if (!b || !b->isVisible()) continue;
        b->setPosition(at);
        at.x -= step;
    }
}

// Starting from a tag of 3, the ticks show 2, 1 and 0. At 0 the timer stops itself and the
// counting marker gives way to the ready one.
void HomeUILayer::giftTick(float) {
    if (!ttfTime) return;
    const int left = ttfTime->getTag() - 1;
    ttfTime->setTag(left);
    setText(ttfTime, ctimeString(left, true));
    if (left > 0) return;
    unschedule(&HomeUILayer::giftTick);
    show(getChildByTag(kTagOnlineCounting), false);
    show(ttfTime, false);
    show(getChildByTag(kTagOnlineReady), true);
}

void HomeUILayer::updateNewGift(int kind) {
    if (kind != 1) return;
    show(getChildByTag(kTagOnlineReady), false);
    show(getChildByTag(kTagNewGift), true);
}

void HomeUILayer::onRank(engine::Object*, unsigned) {
    homeTouchOff();
    if (RankLayer* rank = RankLayer::layer()) addChild(rank, 0, kTagRankLayer);
}

// Unlike onRank, which adds the ranking to this layer, this adds it to the home scene at depth 10.
void HomeUILayer::onAddRank() {
    HometownScene* h = home();
    if (!h) return;
    TouchSwitch::setAcceptTouch(h, false, true);
    if (RankLayer* rank = RankLayer::layer()) h->addChild(rank, 10, kTagRankLayer);
}

void HomeUILayer::onRecharge(engine::Object*, unsigned) {
    loading();
    MissionRequests::get()->sendVipCheck();
}

void HomeUILayer::onRechargeFirst(engine::Object*, unsigned) {
    HometownScene* h = home();
    if (!h) return;
    TouchSwitch::setAcceptTouch(h, false, true);
    if (GiftFirstLayer* gift = GiftFirstLayer::layer()) h->addChild(gift, 13, kTagGiftFirstLayer);
}

void HomeUILayer::onChat(engine::Object*, unsigned) {
    HometownScene* h = home();
    if (!h) return;
    TouchSwitch::setAcceptTouch(h, false, true);
    if (ChatLayer* chat = ChatLayer::layer()) h->addChild(chat, 12, kTagChatLayer);
}

void HomeUILayer::onNotice(engine::Object*, unsigned) {
    HometownScene* h = home();
    if (!h) return;
    TouchSwitch::setAcceptTouch(h, false, true);
    if (NoticeLayer* notice = NoticeLayer::layer()) h->addChild(notice, 12, kTagNoticeLayer);
}

void HomeUILayer::onBBS(engine::Object*, unsigned) {
    // Only a well-formed web address leaves the game; the table's text is outside input.
    const std::string address = forumAddress();
    // layoutDidLoad checks only that the address is not empty, so the button can be visible for an
    // address refused here.
    if (!isSafeWebAddress(address)) {
        engine::log("HomeUILayer: the forum address is not a web address; not opened");
        return;
    }
    PlatformServices::openURL(address);
}

void HomeUILayer::onMission(engine::Object*, unsigned) {
    MissionRequests::get()->sendMissionCheck();
}

void HomeUILayer::onState(engine::Object*, unsigned) {
    HometownScene* h = home();
    if (h) {
        TouchSwitch::setAcceptTouch(h, false, true);
        h->displayLoading(10.f, true, engine::Point());
    }
    // Stored before the request goes out, so the selector is already set when the reply arrives.
    Player::getInstance()->queueSelector = 1;
    HometownRequests::get()->sendGetArray();
}

void HomeUILayer::onBattle(engine::Object*, unsigned) {
    HometownScene* h = home();
    if (h) TouchSwitch::setAcceptTouch(h, false, true);
    // Clears the previous campaign state before the list is requested. This and the request happen
    // even when the home scene is not running.
    Campaign::getInstance()->reset();
    if (h) h->displayLoading(10.f, true, engine::Point());
    CampaignRequests::get()->sendCampList();
}

void HomeUILayer::onGift(engine::Object*, unsigned) {
    homeTouchOff();
    loading();
    // The 2 matches the gift kind setGiftUIState shows on btnOnline; onGiftRecharge sends 3, the
    // kind behind btnRechargeG.
    HomeRequests::get()->sendGiftCheck(0, 2);
}

void HomeUILayer::onGiftRecharge(engine::Object*, unsigned) {
    homeTouchOff();
    loading();
    HomeRequests::get()->sendGiftCheck(0, 3);
}

void HomeUILayer::onAddPower(engine::Object* sender, unsigned) {
    Player* p = Player::getInstance();
    // At 120 of 120 nothing is missing, so a tip flies from the tapped button, or from this layer
    // if the sender is not a node, and no request is sent.
    if (p->staminaCap - p->stamina <= 0) {
        auto* at = dynamic_cast<engine::Node*>(sender);
        FloatingTip::flyTip(at ? at : this, "体力值已满!", kBlue, 20.f);
        return;
    }
    p->staminaPurchaseArgument = 0;
    MissionRequests::get()->sendAddPower(0);
}

bool HomeUILayer::onTouchBegan(engine::Touch*) { return NodeHelpers::isVisible(this, true) && isAcceptTouch(); }

// onTouchBegan claims a touch anywhere on the layer, so the hit test on the head picture is made
// here.
void HomeUILayer::onTouchEnded(engine::Touch* touch) {
    if (!TapRule::isTouchUpEnable(touch) || !NodeHelpers::isTouchInside(sprPHead, touch, false)) return;
    engine::AudioPlayer* audio = engine::AudioPlayer::getInstance();
    if (audio->isEffectsOn()) audio->playEffect("btn_click.mp3");
    HometownScene* h = home();
    if (h) {
        // Touches go off before the info panel is added, and the panel joins the scene before
        // display is called on it.
        TouchSwitch::setAcceptTouch(h, false, true);
        if (PlayerInfoLayer* info = PlayerInfoLayer::layer()) {
            h->addChild(info, 11, kTagPlayerInfoLayer);
            PlayerRequests::get()->sendPowerTime();
            info->display(true);
        }
    }
    if (sprPHead && sprPHead->getTag() != Player::getInstance()->headHeroId) refreshHead();
    TapRule::clean(touch);
}
