/*
 * Runs one confirm dialog for many questions: tipType says which one is open, and confirm, cancel
 * and the extra button branch on it. presentTipsSmall loads the dialog, lets the caller choose a
 * kind through one of the setTipType forms and fill the argument fields, then blocks touches and
 * adds it. onConfirm sends the request and either closes through onCancel, which restores the
 * touches, or holds further presses for a while and leaves the dialog open. The meaning of
 * tipValue, tipArg1 to tipArg3 and extraArgs changes with the kind, so they must be set to suit
 * it.
 */
#include "Common/TipsSmall.h"

#include "Common/MainUINewLayer.h"
#include "Common/TextPattern.h"
#include "Common/Tips.h"
#include "Config/CampaignTables.h"
#include "Config/TextTables.h"
#include "Config/WorldTables.h"
#include "Network/AppServerBattle.h"
#include "Network/AppServerCampaign.h"
#include "Network/AppServerDungeon.h"
#include "Network/AppServerHometown.h"
#include "Network/AppServerLogin.h"
#include "Network/AppServerMail.h"
#include "Network/AppServerMission.h"
#include "Network/AppServerTavern.h"
#include "Network/AppServerWelfare.h"
#include "Network/AppServerWorldMap.h"
#include "Network/ClientSession.h"
#include "Network/AppConnect.h"
#include "Network/ResponseHelpers.h"
#include "Platform/BIZInterface.h"
#include "Platform/FloatingTip.h"
#include "Platform/MemberTable.h"
#include "Platform/NodeHelpers.h"
#include "Platform/PlatformServices.h"
#include "Platform/SafeNames.h"
#include "Platform/SelectorTable.h"
#include "Platform/SpriteFrameHelpers.h"
#include "Platform/TouchSwitch.h"
#include "System/Area/AreaNew.h"
#include "System/Area/MineScene.h"
#include "System/Battle/Battle.h"
#include "System/Campaign/Campaign.h"
#include "System/Campaign/MFBSet.h"
#include "System/Hometown/CityLayer.h"
#include "System/Hometown/CollegeLayer.h"
#include "System/Hometown/ForgeLayer.h"
#include "System/Hometown/HomeUINewLayer.h"
#include "System/Hometown/HometownScene.h"
#include "System/Mail/Email.h"
#include "System/Player/Player.h"
#include "engine/Button.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/TextLabel.h"

// Steps of the account switch counted by updateLogic. It is static, so it is shared by every
// dialog, and it returns to 0 when the third step is done.
int TipsSmall::switchAccountTicks = 0;

namespace {

// Panels the dialog reaches by their fixed tags.
constexpr int kCityPanelTag = 1031;
constexpr int kCollegePanelTag = 1032;
constexpr int kForgePanelTag = 1034;
constexpr float kTitleSizeMoveCondition = 20.f;
constexpr float kSilverTipSize = 18.f;
const engine::Color3B kRed{255, 0, 0};

std::string localized(const std::string& text) { return PlatformServices::localizedString(text); }

// Titles, texts and captions pass through localizedString before they are shown, so editing one
// here also changes the text that is looked up.
struct S_Question {
    int kind;
    const char* title;
    const char* text;
    const char* caption;
};

// The int form's kinds (17 and 22 build their text themselves).
constexpr S_Question kIntQuestions[] = {
    {kTipSmallCancelAvoidWar, "取消免战", "其他玩家将可侵略你,是否继续?", "确定"},
    {kTipSmallBuyAvoidWar, "增加免战时间", "是否花费20金币购买2小时免战时间?", "确定"},
    {kTipSmallBuildQueueCD, "建筑队列已满", "是否花费%d金币消除冷却?", "确定"},
    {kTipSmallLevyCD, "征收还在冷却中", "是否花费%d金币消除冷却?", "确定"},
    {kTipSmallTechCD, "科技升级还在冷却中", "是否花费%d金币消除冷却?", "确定"},
    {kTipSmallHeroQueueCD, "该勇者所在的队列还在冷却中", "是否花费%d金币消除冷却?", "确定"},
    {kTipSmallStrengthenCD, "强化冷却中", "是否花费%d金币消除冷却?", "确定"},
    {kTipSmallCollectCD, "收集冷却中", "是否花费%d金币消除冷却?", "确定"},
    {kTipSmallSwitchAccount, "切换账号", "是否切换账号?\n点确定将退出至登陆界面。", "确定"},
    {kTipSmallDoubleMine, "双倍资源", "进入双倍状态后，其他玩家将无法看到\n你占领了该矿场。是否进入双倍？", "确定"},
    {kTipSmallSuperStrengthen, "强化", "是否花费%d金币使用100%%强化?", "确定"},
    {kTipSmallBuyDebrisSize, "购买残卷容量", "是否花费%d金币购买残卷容量?", "确定"},
    {kTipSmallRevenge, "复仇", "该玩家占领的矿区不存在了，是否侵略他的主城。", "确定"},
    {kTipSmallHeroSeatFull, "勇者位已满", "提升军阶可获得更多勇者位\n与其他玩家战斗可提升军阶!", "前往对战"},
    {kTipSmallStormCity, "强攻主城", "该玩家已经被你打地屁滚尿流\n是否花费%d金币强攻该玩家主城?", "强攻"},
    {kTipSmallMonthCard, "提示",
     "    我要消费300金币购买一张月卡。\n享受有效时间30天得月卡福利。（月卡\n时间可累加）", "购买"},
};

// The two figures fill the %d places in order. A row with a single place uses the first and
// ignores the second: 50 and 0 for a training seat show only the 50.
constexpr S_Question kPairQuestions[] = {
    {kTipSmallBuyPower, "购买体力", "是否花费%d金币购买%d体力?", "购买"},
    {kTipSmallBuyTrainSeat, "购买训练位", "是否花费%d金币购买训练位?", "购买"},
    {kTipSmallBuyHeroSeat, "购买勇者位", "是否花费%d金币购买勇者位?", "购买"},
};

// These texts are shown without fillIntPattern, so a "%%" here would appear as two signs.
constexpr S_Question kPlainQuestions[] = {
    {kTipSmallWarInfo, "战报", "遭到不明袭击，是否观战？", "确定"},
    {kTipSmallForum, "进入论坛", "进入论坛游戏将切到后台，是否进入论坛？", "进入"},
};

// The array size is deduced, so a new row needs no count changed elsewhere. Null means the kind
// has no row in this table, and each caller decides what follows.
template <size_t N>
const S_Question* questionOf(const S_Question (&table)[N], int kind) {
    for (const S_Question& q : table)
        if (q.kind == kind) return &q;
    return nullptr;
}

// The one-argument form shows and hides prebuilt nodes only for kinds 0 to 31.
bool hasNodeKind(int kind) { return kind >= 0 && kind <= 31; }

std::string textOfLabel(engine::Node* node) {
    std::string out;
    if (node) node->nodeText(out);
    return out;
}

// Children are picked by position, not by tag, so the order of nodes in the layout matters to the
// title, text, icon and mark lookups built on this.
engine::Node* nthChild(engine::Node* node, size_t index) {
    if (!node || node->getChildren().size() <= index) return nullptr;
    return node->getChildren()[index];
}

void setLabel(engine::Node* node, const std::string& text) {
    if (auto* label = dynamic_cast<engine::TextLabel*>(node)) label->setString(text);
}

// The team dungeon's sound and pictures; a missing row leaves the battle model as it was.
void copyMFBBattleScene(int dungeonId) {
    ConfigMFB* table = ConfigMFB::getInstance();
    const MFBItem* row = table ? table->getItem(dungeonId) : nullptr;
    if (!row) return;
    Battle* battle = Battle::getInstance();
    battle->battleMusic = row->battle_sound;
    battle->background = row->scene;
    battle->backgroundSheet = row->plistBg;
}

// The move conditions of a player level: the map row's three lines by their "null" rules, then the
// hint that moving lifts the level limit.
std::string moveConditions(int level) {
    // The word "null" in a table cell marks an absent line. With des "null", des1 "A" and des2 "B"
    // the result is "A", "B" and the hint on three lines. Without a row for the level, only a line
    // break and the hint remain.
    std::string text;
    ConfigMap* maps = ConfigMap::getInstance();
    if (const CMap* row = maps ? maps->getDesInfo(level) : nullptr) {
        if (row->des != "null")
            text = row->des + "\n" + row->des1 + "\n" + row->des2;
        else if (row->des1 != "null")
            text = row->des1 + "\n" + row->des2;
        else
            text = row->des2;
    }
    return text + "\n" + "*进入世界迁移至其它地图可解除主城等级限制!";
}

}  // namespace

TipsSmall* TipsSmall::create() { return engine::createAutoreleased<TipsSmall>(); }

TipsSmall* TipsSmall::layer() {
    engine::LoaderLibrary::shared()->registerLoader<TipsSmall>(kLoaderName);
    return dynamic_cast<TipsSmall*>(engine::LayoutReader::read(kLayoutFile));
}

engine::Scene* TipsSmall::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (TipsSmall* dialog = layer()) {
        dialog->ownScene = true;
        dialog->setKeypadEnabled(true);
        scene->addChild(dialog);
    }
    return scene;
}

namespace {

const S_Member<TipsSmall> kMembers[] = {
    MEMBERS(TipsSmall, btnConfirm)
};

}  // namespace

bool TipsSmall::bindMember(const std::string& name, engine::Node* node) {
    return memberFrom(this, kMembers, name, node);
}

engine::ControlHandler TipsSmall::resolveSelector(const std::string& name) {
    return selectorFrom(this, name, {SELECTORS(TipsSmall, onConfirm, onCancel, onOther, onRobback)});
}

void TipsSmall::layoutDidLoad(engine::Node*, engine::LayoutReader*) {
    if (m_didLoad) return;
    m_didLoad = true;
    reportMissingMembers(this, kMembers, "TipsSmall");
}

// scene() wraps the dialog in a scene of its own; ownScene makes the lookup skip that wrapper.
engine::Node* TipsSmall::host() const {
    engine::Node* parent = getParent();
    if (ownScene && parent) return parent->getParent();
    return parent;
}

std::string TipsSmall::titleText() const {
    return textOfLabel(nthChild(const_cast<TipsSmall*>(this)->getChildByTag(kQuestionNode), kTitleIndex));
}

std::string TipsSmall::bodyText() const {
    return textOfLabel(nthChild(const_cast<TipsSmall*>(this)->getChildByTag(kQuestionNode), kTextIndex));
}

std::string TipsSmall::confirmCaption() const { return btnConfirm ? btnConfirm->currentTitle() : std::string(); }

void TipsSmall::showQuestion() {
    if (engine::Node* node = getChildByTag(kQuestionNode)) node->setVisible(true);
}

// The forms with figures write the body again after this call, because the pattern has to be
// translated before its places are filled. The title and caption come out the same way for every
// form.
void TipsSmall::setQuestion(const std::string& title, const std::string& text, const std::string& caption) {
    engine::Node* node = getChildByTag(kQuestionNode);
    setLabel(nthChild(node, kTitleIndex), localized(title));
    setLabel(nthChild(node, kTextIndex), localized(text));
    if (btnConfirm) btnConfirm->setTitleForState(localized(caption), engine::kControlStateNormal);
}

// The form without figures. Only this one hides the node of the previous kind, and it must do so
// before tipType is overwritten, since the old value is the tag of that node. Kinds listed in
// kPlainQuestions use the shared question node; others from 0 to 31 show the child whose tag is
// the kind itself.
void TipsSmall::setTipType(E_TipSmallType kind) {
    if (hasNodeKind(tipType))
        if (engine::Node* previous = getChildByTag(tipType)) previous->setVisible(false);
    tipType = kind;
    if (const S_Question* q = questionOf(kPlainQuestions, kind)) {
        showQuestion();
        setQuestion(q->title, q->text, q->caption);
        return;
    }
    if (kind == kTipSmallMFBInvite) {
        if (engine::Node* node = getChildByTag(kTipSmallMFBInvite)) {
            setLabel(node->getChildByTag(0), inviteLine1);
            setLabel(node->getChildByTag(1), inviteLine2);
        }
        // For an invitation tipValue is the state of the tick mark: onOther flips it and onCancel
        // sends it, so each invitation starts unticked.
        tipValue = 0;
    }
    if (hasNodeKind(kind))
        if (engine::Node* node = getChildByTag(kind)) node->setVisible(true);
}

// The value is a price for most kinds: 20 turns "是否花费%d金币消除冷却?" into "是否花费20金币消除冷却?". For the move
// conditions it is the player level to look up, and for the forced move it only selects the text.
void TipsSmall::setTipType(E_TipSmallType kind, int value) {
    tipType = kind;
    showQuestion();
    if (kind == kTipSmallMoveCondition) {
        setQuestion("迁移条件", "", "进入世界");
        setLabel(nthChild(getChildByTag(kQuestionNode), kTextIndex), localized(moveConditions(value)));
        if (auto* title = dynamic_cast<engine::TextLabel*>(nthChild(getChildByTag(kQuestionNode), kTitleIndex)))
            title->setFontSize(kTitleSizeMoveCondition);
        return;
    }
    if (kind == kTipSmallMustMove) {
        // Any value other than 0 gives the text about occupying mines; 0 gives the one about
        // invading other players.
        setQuestion("迁移地图", value ? "需要迁移至其它地图才能占领资源矿场" : "需要迁移至其它地图才能侵略其它玩家", "进入世界");
        return;
    }
    const S_Question* q = questionOf(kIntQuestions, kind);
    if (!q) return;
    engine::Node* node = getChildByTag(kQuestionNode);
    setQuestion(q->title, "", q->caption);
    setLabel(nthChild(node, kTextIndex), fillIntPattern(localized(q->text), {value}));
}

void TipsSmall::setTipType(E_TipSmallType kind, int first, int second) {
    tipType = kind;
    const S_Question* q = questionOf(kPairQuestions, kind);
    // For a kind without a row only tipType has changed; the question node is neither shown nor
    // rewritten.
    if (!q) return;
    showQuestion();
    setQuestion(q->title, "", q->caption);
    setLabel(nthChild(getChildByTag(kQuestionNode), kTextIndex), fillIntPattern(localized(q->text), {first, second}));
}

// For callers that fill a prebuilt node themselves. If there is no such child, null comes back and
// tipType stays as it was, so confirm keeps acting on the earlier kind. A node that was already
// visible is not hidden here.
engine::Node* TipsSmall::displayNodeWithTag(int kind) {
    engine::Node* node = getChildByTag(kind);
    if (!node) return nullptr;
    node->setVisible(true);
    tipType = kind;
    return node;
}

// Used after requests that leave the dialog on screen: until the time is up, onConfirm and
// onRobback return at once, so a quick second press does not send the request twice.
void TipsSmall::hold() { m_heldUntil = engine::Clock::now() + kConfirmHold; }

// A negative m_heldUntil means that no hold is set.
bool TipsSmall::held() const { return m_heldUntil >= 0 && engine::Clock::now() < m_heldUntil; }

void TipsSmall::close() { onCancel(nullptr, 0); }

// The one exit that gives touches back. close() comes through here as well, so the steps for
// particular kinds below also run after a confirm that closes, not just after a press on cancel.
void TipsSmall::onCancel(engine::Object*, unsigned) {
    // Accepting an invitation must not pass through here with this kind still set, or a refusal
    // would go out; openInvitePick avoids that.
    if (tipType == kTipSmallMFBInvite) {
        DungeonRequests::get()->sendMFBInviteRefuse(tipArg1, tipArg2, tipValue == 1);
    }
    // Puts the silver icon and the player's silver back into the college panel's resource display.
    // This happens on both cancel and confirm, since the confirm case for this kind ends in
    // close().
    if (tipType == kTipSmallBuyDebrisSize) {
        if (auto* college = response::direct<CollegeLayer>(kCollegePanelTag); college && college->nodeRes) {
            if (auto* icon = dynamic_cast<engine::Sprite*>(nthChild(college->nodeRes, 0)))
                if (engine::SpriteFrame* frame = SpriteFrameHelpers::spriteFrameByName("icon-silver.png", "current-icon.plist"))
                    icon->setDisplayFrame(frame);
            setLabel(nthChild(college->nodeRes, 1), std::to_string(Player::getInstance()->silver));
        }
    }
    // Resolved while the dialog still has its parent; after removeFromParent there would be no way
    // to reach it.
    engine::Node* target = host();
    // Over one of the two UI bars the touches are switched on at the running layer instead, so
    // that the whole screen responds and not only the bar.
    if (dynamic_cast<HomeUINewLayer*>(target) || dynamic_cast<MainUINewLayer*>(target)) target = response::runningLayer();
    if (getParent() && target) TouchSwitch::setAcceptTouch(target, true, true);
    removeFromParent();
}

void TipsSmall::onOther(engine::Object*, unsigned) {
    if (tipType == kTipSmallMFBInvite) {
        // Flips the tick between 0 and 1; the dialog stays open and the mark, second child of the
        // node tagged 2, follows the value.
        tipValue = tipValue == 1 ? 0 : 1;
        if (engine::Node* node = getChildByTag(kTipSmallMFBInvite))
            if (engine::Node* mark = nthChild(node->getChildByTag(2), 1)) mark->setVisible(tipValue == 1);
        return;
    }
    if (tipType == kTipSmallHpLess) {
        Player* player = Player::getInstance();
        // Both fields are written before the hometown scene is built, so they are in place when it
        // starts.
        player->jumpFlag = 1;
        player->jumpTarget = 116;
        response::replaceScene(HometownScene::scene());
    }
}

// Collects the output of the place in tipValue and then attacks it, in that order. Here tipArg1 is
// the row of the PVP battle-scene table. The dialog stays open and held.
void TipsSmall::onRobback(engine::Object*, unsigned) {
    if (held()) return;
    Battle* battle = Battle::getInstance();
    battle->reset();
    battle->battleType = kBattleTypeSpirit;
    copyPVPBattleScene(tipArg1);
    WorldMapRequests::get()->sendReceiveOutput(tipValue);
    WorldMapRequests::get()->sendMineFighting(tipValue, 0);
    hold();
}

// Does nothing unless the running scene is the hometown.
void TipsSmall::clearQueue() {
    if (auto* home = response::running<HometownScene>()) home->clearCoolQueue();
}

// Repeats the last fight with the request that belongs to the current game state. The argument
// fields are read only for campaign and SFB fights; the other states take the target from the mail
// or area model. A state not listed sends nothing, and the dialog closes in every case.
void TipsSmall::fightAgain() {
    Player* player = Player::getInstance();
    switch (player->gameState) {
        case kGameStateHometown: {
            Email* mail = Email::getInstance();
            // A mine to take revenge on goes before a player: with both ids above 0, only the mine
            // fight is sent.
            if (mail->revengeMineId > 0)
                WorldMapRequests::get()->sendMineFighting(mail->revengeMineId, 1);
            else if (mail->revengeTargetId > 0)
                WorldMapRequests::get()->sendAgainst(mail->revengeTargetId, 1, 1);
            break;
        }
        case kGameStateCampaign:
            CampaignRequests::get()->sendLevelBattle(tipArg1, tipArg2, tipArg3 == 1, true);
            break;
        case kGameStateArea:
            WorldMapRequests::get()->sendAgainst(AreaNew::getInstance()->rivalId, 1, 1);
            break;
        case kGameStateMine:
        case kGameStateMedicineTian:
            WorldMapRequests::get()->sendMineFighting(AreaNew::getInstance()->mineId, 1);
            break;
        case kGameStateSFB:
            DungeonRequests::get()->sendSFBBattle(tipArg1, tipArg2, true);
            break;
        default:
            break;
    }
    close();
}

void TipsSmall::toWorldMap() {
    // The flag is raised before onWorldMap runs, so the handler can already see it.
    Player::getInstance()->openMapInfoFlag = 1;
    if (auto* bar = response::searched<MainUINewLayer>(kTagMainUINewLayer)) bar->onWorldMap();
}

// Starts a switch that updateLogic finishes over several ticks: the session is marked offline, the
// log-off request goes out and the loading display covers the wait. The dialog must stay alive
// meanwhile, because the timer runs on it; that is why confirm holds here and does not close.
void TipsSmall::switchAccount() {
    AppConnect::session()->online = 0;
    LoginRequests::get()->sendLogoff();
    displayLoading(kSwitchAccountLoading, true, engine::Point());
    schedule(&TipsSmall::updateLogic, kSwitchAccountTick);
}

// The first tick drops the connection, which leaves the log-off request one interval to go out.
// The second only waits, and the third clears up and hands over to the platform's log-off.
void TipsSmall::updateLogic(float) {
    if (tipType != kTipSmallSwitchAccount) return;
    ++switchAccountTicks;
    if (switchAccountTicks == 1) {
        AppConnect::stopConnect();
    } else if (switchAccountTicks >= 3) {
        // The timer and the counter are cleared before onLogOff, so a later switch starts again at
        // tick 1.
        unschedule(&TipsSmall::updateLogic);
        switchAccountTicks = 0;
        hideLoading(0);
        BIZInterface::getInstance()->onLogOff();
    }
}

// tipValue is the dungeon whose sound and pictures are copied, and tipArg1 goes into the war mail
// request. The battle type and scene are in the model before that request is sent.
void TipsSmall::startMFBBattle() {
    Campaign::getInstance()->storeCampLevel(-1, 0, false, false);
    Battle::getInstance()->battleType = kBattleTypeMFB;
    copyMFBBattleScene(tipValue);
    MailRequests::get()->sendWarEmail(tipArg1, 0);
}

void TipsSmall::openInvitePick() {
    engine::Node* screen = response::runningLayer();
    auto* pick = dynamic_cast<MFBSet*>(screen ? screen->getChildByTag(kTagMFBSet) : nullptr);
    // A pick that is already on the screen is reused with the invitation it has. A new one gets
    // the invitation's two arguments before it joins the host, and both are refreshed by
    // updateWarrior afterwards.
    if (!pick) {
        pick = MFBSet::layer();
        if (pick) {
            pick->setInvite(true, tipArg1, tipArg2);
            if (engine::Node* target = host()) target->addChild(pick, 0, kTagMFBSet);
        }
    }
    if (pick) pick->updateWarrior(0);
    // With the kind cleared and onCancel bypassed, no refusal is sent for an invitation that was
    // just accepted.
    tipType = kTipSmallNone;
    // The pick takes over the screen: no touches come back on here.
    removeFromParent();
}

// Each case ends in one of three ways: close() when the dialog is finished, hold() when it stays
// open after a request, or neither, which leaves it open and ready for another press. A new case
// has to choose one, since nothing after the switch does it.
void TipsSmall::onConfirm(engine::Object*, unsigned) {
    if (held()) return;
    Player* player = Player::getInstance();
    switch (tipType) {
        case kTipSmallRecharge:
            BIZInterface::getInstance()->onRecharge(tipValue);
            close();
            break;
        case kTipSmallMFBInvite:
            openInvitePick();
            break;
        case kTipSmallCompensation:
            // tipValue is the price. A price of 500 with 300 silver shows the red tip and leaves
            // the dialog open without sending anything. As the comparison is unsigned, a price of
            // -1 counts as 4294967295 and is refused too.
            if (static_cast<unsigned>(tipValue) > static_cast<unsigned>(player->silver)) {
                if (engine::Node* screen = response::runningLayer())
                    FloatingTip::flyTip(screen, localized("银币不足"), kRed, kSilverTipSize);
                break;
            }
            HometownRequests::get()->sendCompensation(compensationArgs[0], compensationArgs[1], compensationArgs[2]);
            close();
            break;
        case kTipSmallHpLess:
            fightAgain();
            break;
        case kTipSmallCancelAvoidWar:
        case kTipSmallBuyAvoidWar: {
            // An open city panel sends the request itself. Without one, only the cancellation has
            // a direct request; the purchase sends nothing and the dialog just closes.
            auto* city = response::searched<CityLayer>(kCityPanelTag);
            if (city)
                tipType == kTipSmallCancelAvoidWar ? city->sendCancelAvoid() : city->sendAddTime();
            else if (tipType == kTipSmallCancelAvoidWar)
                HometownRequests::get()->sendBAvoidWar(player->playerId, 0, 0);
            close();
            break;
        }
        case kTipSmallBuildQueueCD:
        case kTipSmallLevyCD:
        case kTipSmallTechCD:
        case kTipSmallHeroQueueCD:
            clearQueue();
            hold();
            break;
        // Besides the queue, the open forge panel has its own cooldown set to 0, so it agrees with
        // the cleared queue; the collect case does the same for the college panel and enables its
        // button.
        case kTipSmallStrengthenCD:
            clearQueue();
            if (auto* forge = response::direct<ForgeLayer>(kForgePanelTag)) forge->getStrengthenCD(0);
            hold();
            break;
        case kTipSmallCollectCD:
            clearQueue();
            if (auto* college = response::direct<CollegeLayer>(kCollegePanelTag)) {
                college->getInventCD(0);
                if (college->btnInvent) college->btnInvent->setEnabled(true);
            }
            hold();
            break;
        case kTipSmallBuyPower:
            // Records the same argument that the request carries, so the two have to be changed
            // together.
            player->staminaPurchaseArgument = 1;
            MissionRequests::get()->sendAddPower(1);
            hold();
            break;
        case kTipSmallBuyTrainSeat:
            MissionRequests::get()->sendBuyTraining();
            hold();
            break;
        case kTipSmallBuyHeroSeat:
            MissionRequests::get()->sendAddWarriorSeat();
            hold();
            break;
        case kTipSmallWarInfo:
            WorldMapRequests::get()->sendWarInfo(extraArgs[0], extraArgs[1]);
            hold();
            break;
        case kTipSmallMoveCondition:
        case kTipSmallMustMove:
            toWorldMap();
            hold();
            break;
        case kTipSmallSwitchAccount:
            switchAccount();
            hold();
            break;
        case kTipSmallDoubleMine:
            // onHarvest closes the pop-up, and a dialog hosted on it goes too. This object may be
            // gone after the call, so nothing here may touch its members afterwards.
            if (auto* tips = response::direct<Tips>(kTagTips)) tips->onHarvest(nullptr, 0);
            break;
        case kTipSmallSuperStrengthen:
            // tipValue picks the request, and each one reads different slots: B takes extraArgs 5,
            // 3 and 4, W takes 1 to 4. Whoever opens the dialog must fill the matching slots.
            if (tipValue != 0)
                TavernRequests::get()->sendStrengthenFromB(extraArgs[5], extraArgs[3], extraArgs[4]);
            else
                TavernRequests::get()->sendStrengthenFromW(extraArgs[1], extraArgs[2], extraArgs[3], extraArgs[4]);
            close();
            break;
        case kTipSmallBuyDebrisSize:
            TavernRequests::get()->sendBuyDebrisSize();
            close();
            break;
        case kTipSmallMFBStart:
            startMFBBattle();
            hold();
            break;
        case kTipSmallMineHarvested:
        case kTipSmallMineTaken: {
            // The mine list is requested only while the mine scene is running, since only that
            // scene is checked for here. The two kinds differ in order: a harvested mine asks for
            // the list before collecting the output, a taken one after it.
            const bool minePage = response::running<MineScene>() != nullptr;
            AreaNew* area = AreaNew::getInstance();
            if (tipType == kTipSmallMineHarvested && minePage) BattleRequests::get()->sendMineInfo(area->kind, area->area, area->page);
            WorldMapRequests::get()->sendReceiveOutput(tipValue);
            if (tipType == kTipSmallMineTaken && minePage) BattleRequests::get()->sendMineInfo(area->kind, area->area, area->page);
            close();
            break;
        }
        case kTipSmallRevenge:
        case kTipSmallStormCity: {
            Battle* battle = Battle::getInstance();
            battle->reset();
            battle->battleType = kBattleTypeReplay;
            // Both kinds share the replay battle type and differ in the mode sent: 4 for revenge,
            // 8 for storming the city.
            WorldMapRequests::get()->sendAgainst(tipValue, tipType == kTipSmallRevenge ? 4 : 8, 0);
            hold();
            break;
        }
        case kTipSmallHeroSeatFull:
            // The dialog neither closes nor holds here; it just passes the press on to the UI
            // layer if that is found.
            if (auto* hud = response::searched<HomeUINewLayer>(kTagHomeUINewLayer)) hud->onPK();
            break;
        case kTipSmallForum: {
            ConfigBIZ* biz = ConfigBIZ::getInstance();
            // Without the table the address stays empty. The dialog closes whether or not the
            // browser was opened.
            const std::string address = biz ? biz->getBBSURL(BIZInterface::kPlatformType) : std::string();
            // Only a well-formed web address leaves for the browser.
            if (isSafeWebAddress(address)) PlatformServices::openURL(address);
            close();
            break;
        }
        case kTipSmallAddiction:
            BIZInterface::getInstance()->checkAddiction();
            close();
            break;
        case kTipSmallMonthCard:
            WelfareRequests::get()->sendGetMouthCard();
            close();
            break;
        default:
            break;
    }
}

// Returns null, with no touches blocked, when there is no host, a dialog is already up or the
// layout fails to load. A caller that passes a separate blocked node must choose the one onCancel
// will switch on again: the host, or the running layer when the host is a UI bar.
TipsSmall* presentTipsSmall(engine::Node* host, int z, const std::function<void(TipsSmall*)>& choose,
                            engine::Node* blocked) {
    if (!host || response::findSearched(kTagTipsSmall)) return nullptr;
    TipsSmall* dialog = TipsSmall::layer();
    if (!dialog) return nullptr;
    // The kind is chosen before the dialog joins the host, so it first appears with its text and
    // nodes already set.
    if (choose) choose(dialog);
    TouchSwitch::setAcceptTouch(blocked ? blocked : host, false, true);
    host->addChild(dialog, z, kTagTipsSmall);
    return dialog;
}
