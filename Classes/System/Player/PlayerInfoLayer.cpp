/*
 * Fills a slide-in panel from the shared Player model and reacts to its buttons. layer() reads the
 * layout, whose names are matched through bindMember and resolveSelector; layoutDidLoad then parks
 * the panel off its resting place and draws the values, and display(true) brings it in. The
 * stamina countdown keeps its remaining seconds in the tag of ttfnextTime and is advanced by a
 * one-second timer. The settings box works through raw touches gated by m_settingsOpen, and its
 * switches act on the shared User settings at once but are stored when the box closes.
 */
#include "System/Player/PlayerInfoLayer.h"

#include <cstdio>

#include "Common/CommonDefine.h"
#include "Common/TipsSmall.h"
#include "Config/HeroTables.h"
#include "Config/RewardTables.h"
#include "Config/WorldTables.h"
#include "Network/AppServerMission.h"
#include "Platform/BIZInterface.h"
#include "Platform/FloatingTip.h"
#include "Platform/LabelEffects.h"
#include "Platform/MemberTable.h"
#include "Platform/NodeHelpers.h"
#include "Platform/PlatformServices.h"
#include "Platform/SelectorTable.h"
#include "Platform/SpriteFrameHelpers.h"
#include "Platform/TapRule.h"
#include "Platform/TouchSwitch.h"
#include "Process/ChooseZone.h"
#include "System/Player/Player.h"
#include "System/Player/User.h"
#include "engine/Action.h"
#include "engine/AudioPlayer.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/TextLabel.h"

namespace {

const engine::Color3B kBlue{0, 0, 255};

// A null node or one that is not a text label is skipped silently, so callers pass layout members
// without checking them first.
void setText(engine::Node* node, const std::string& text) {
    if (auto* label = dynamic_cast<engine::TextLabel*>(node)) label->setString(text);
}

}  // namespace

PlayerInfoLayer* PlayerInfoLayer::layer() {
    // The loader has to be registered before the read, because the layout names its root class and
    // the reader looks that name up.
    engine::LoaderLibrary::shared()->registerLoader<PlayerInfoLayer>(kLoaderName);
    return dynamic_cast<PlayerInfoLayer*>(engine::LayoutReader::read(kLayoutFile));
}

namespace {

const S_Member<PlayerInfoLayer> kMembers[] = {
    MEMBERS(PlayerInfoLayer, ttfName, ttfLv, sprHead, ttfRank, sprPower, ttfPower, ttfnextTime, ttfGold, ttfSilver,
        ttfHonor, ttfPrestige, ttfMedicine, ttfLegion, nodeSetting, sprVoice, sprSound, btnAddPower, btnUserCenter)
};

}  // namespace

bool PlayerInfoLayer::bindMember(const std::string& name, engine::Node* node) {
    return memberFrom(this, kMembers, name, node);
}

engine::ControlHandler PlayerInfoLayer::resolveSelector(const std::string& name) {
    return selectorFrom(this, name, {SELECTORS(PlayerInfoLayer, onClose, onAddPower, onUserCenter, onChooseZone,
        onLogOff, onSet, onCloseSet)});
}

void PlayerInfoLayer::layoutDidLoad(engine::Node* node, engine::LayoutReader*) {
    // Notifications for other nodes are ignored, and the flag keeps a repeated one from moving the
    // panel and refilling it.
    if (node != this || m_didLoad) return;
    m_didLoad = true;
    reportMissingMembers(this, kMembers, "PlayerInfoLayer");
    // The start offset equals the one display(false) slides to: a height of 640 gives y = 704.
    setPosition(engine::Point(0, getContentSize().height * 1.1f));
    loadData();
}

void PlayerInfoLayer::loadData() {
    if (ttfnextTime) ttfnextTime->setVisible(false);
    updateDatas();
    // Remembered at load so that countdownTick can tell whether stamina has risen since then.
    m_loadedStamina = Player::getInstance()->stamina;
}

void PlayerInfoLayer::updateDatas() {
    Player* p = Player::getInstance();
    // An empty name leaves whatever text the layout put in the label.
    if (!p->name.empty()) setText(ttfName, p->name);
    setText(ttfLv, itoas(p->level));
    if (auto* head = dynamic_cast<SpriteFrameHelpers*>(sprHead)) {
        if (ConfigHeros* heroes = ConfigHeros::getInstance())
            if (const HerosItem* hero = heroes->getItem(p->headHeroId))
                head->setDisplayFrame(hero->head_small.c_str(), hero->plist.c_str(), true);
    }
    if (ConfigRank* ranks = ConfigRank::getInstance())
        if (const RankItem* rank = ranks->getItem(p->militaryRank)) setText(ttfRank, rank->rankName);
    // A maximum of 0 leaves the bar as it is rather than dividing by it.
    if (sprPower && p->staminaCap > 0)
        sprPower->setScaleX(static_cast<float>(p->stamina) / static_cast<float>(p->staminaCap));
    // Two 32-bit numbers take at most 11 characters each, so with the slash and the terminator 24
    // bytes are needed at most.
    char power[32];
    std::snprintf(power, sizeof power, "%d/%d", p->stamina, p->staminaCap);
    setText(ttfPower, power);
    if (auto* effects = dynamic_cast<LabelEffects*>(ttfPower)) effects->setBorder(true);
    setText(ttfGold, itoas(p->gold));
    setText(ttfSilver, itoas(p->silver));
    setText(ttfHonor, itoas(p->honor));
    setText(ttfPrestige, itoas(p->prestige));
    setText(ttfMedicine, itoas(p->medicine));
    setText(ttfLegion, itoas(p->legion));
    // The button is hidden only when a table row exists for the VIP level and forbids buying;
    // without a row it stays as it is.
    if (ConfigVip* vips = ConfigVip::getInstance())
        if (const VipItem* vip = vips->getItem(p->vip[0]))
            if (vip->canBuyPhysical == 0 && btnAddPower) btnAddPower->setVisible(false);
}

void PlayerInfoLayer::updateNextTime(int seconds) {
    if (!ttfnextTime) return;
    Player* p = Player::getInstance();
    // At full stamina nothing is counted. A timer that is still running finds the same condition
    // on its next tick and unschedules itself.
    if (p->stamina >= p->staminaCap) {
        ttfnextTime->setVisible(false);
        return;
    }
    // Zero or a negative value falls back to the default: 0 starts at 360, while 45 starts at 45.
    const int left = seconds <= 0 ? kStaminaSeconds : seconds;
    ttfnextTime->setTag(left);
    setText(ttfnextTime, ctimeString(left, false));
    ttfnextTime->setVisible(true);
    // Dropping the earlier timer first makes a repeated call begin a fresh one-second interval
    // instead of relying on the old one.
    unschedule(&PlayerInfoLayer::countdownTick);
    schedule(&PlayerInfoLayer::countdownTick, 1.f);
}

// Reads the remaining seconds back from the label's tag, moves them one step and writes them to
// both tag and text, so the two stay equal.
void PlayerInfoLayer::countdownTick(float) {
    if (!ttfnextTime) return;
    Player* p = Player::getInstance();
    if (p->stamina >= p->staminaCap) {
        ttfnextTime->setVisible(false);
        unschedule(&PlayerInfoLayer::countdownTick);
        return;
    }
    int left = ttfnextTime->getTag();
    // A tag of 1 becomes 0 and is shown as such; what follows zero is decided on the next tick.
    if (left > 0)
        --left;
    else if (p->stamina > m_loadedStamina)
        left = kStaminaSeconds;
    else
        left = 0;
    ttfnextTime->setTag(left);
    setText(ttfnextTime, ctimeString(left, false));
}

void PlayerInfoLayer::display(bool in) {
    // Cancels a slide still under way, so two moves don't compete for the position and a reopened
    // panel is not removed by the end of its earlier closing.
    stopAllActions();
    if (in) {
        // Overshoots to -30, swings back to 20 and then -5, and rests at 0 after 0.4 seconds in
        // total.
        runAction(engine::Sequence::create({engine::MoveTo::create(0.2f, {0, -30}), engine::MoveTo::create(0.1f, {0, 20}),
                                            engine::MoveTo::create(0.05f, {0, -5}), engine::MoveTo::create(0.05f, {0, 0})}));
        return;
    }
    engine::Node* parent = getParent();
    // The order matters: the panel leaves first, then the parent gets its touches back, and
    // removal comes last because it may destroy the panel. The callback therefore holds the
    // parent, fetched beforehand, and not the panel.
    runAction(engine::Sequence::create({engine::MoveTo::create(0.1f, {0, -20}),
                                        engine::MoveTo::create(0.2f, {0, getContentSize().height * 1.1f}),
                                        engine::CallFunc::create([parent](engine::Node*) {
                                            if (parent) TouchSwitch::setAcceptTouch(parent, true, true);
                                        }),
                                        engine::RemoveSelf::create(true)}));
}

void PlayerInfoLayer::onClose(engine::Object*, unsigned) { display(false); }

void PlayerInfoLayer::onAddPower(engine::Object* sender, unsigned) {
    Player* p = Player::getInstance();
    // Full stamina is answered locally with a tip, and no request goes out.
    if (p->stamina >= p->staminaCap) {
        auto* at = dynamic_cast<engine::Node*>(sender);
        // A sender that is not a node cannot carry the tip, so the panel does instead.
        FloatingTip::flyTip(at ? at : this, "体力值已满!", kBlue, 20.f);
        return;
    }
    p->staminaPurchaseArgument = 0;
    MissionRequests::get()->sendAddPower(p->staminaPurchaseArgument);
}

void PlayerInfoLayer::onUserCenter(engine::Object*, unsigned) { BIZInterface::getInstance()->onBIZCenter(); }

void PlayerInfoLayer::onChooseZone(engine::Object*, unsigned) {
    // A zone dialog already attached is found by its tag and shown again; a new one is built only
    // when there is none.
    auto* zones = dynamic_cast<ChooseZone*>(getChildByTag(kTagChooseZone));
    const bool fresh = zones == nullptr;
    if (fresh) zones = ChooseZone::layer();
    // Leaves before touches are switched off, otherwise a dialog that failed to load would leave
    // the panel unresponsive.
    if (!zones) return;
    TouchSwitch::setAcceptTouch(this, false, true);
    if (fresh) addChild(zones, 0, kTagChooseZone);
    zones->display(true);
}

void PlayerInfoLayer::onLogOff(engine::Object*, unsigned) {
    // One account dialog at a time: a further tap while it is attached does nothing.
    if (getChildByTag(kTagTipsSmall)) return;
    TipsSmall* dialog = TipsSmall::layer();
    if (!dialog) return;
    dialog->setTipType(kTipSmallSwitchAccount, 0);
    // Done before the dialog is attached, so the switch-off concerns the panel and not the new
    // child.
    TouchSwitch::setAcceptTouch(this, false, true);
    addChild(dialog, 11, kTagTipsSmall);
}

void PlayerInfoLayer::onSet(engine::Object*, unsigned) {
    TouchSwitch::setAcceptTouch(this, false, true);
    // Must follow the switch-off of the whole panel, so that the settings box ends up accepting
    // touches.
    if (nodeSetting) TouchSwitch::setAcceptTouch(nodeSetting, true, true);
    // Removing before adding keeps the panel registered once, however often the box is opened.
    engine::Director::getInstance()->getTouchDispatcher()->removeHandler(this);
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedHandler(this, 0, false);
    const S_GameSet& set = User::getInstance()->gameSet();
    if (sprVoice) sprVoice->setVisible(set.musicOn != 0);
    if (sprSound) sprSound->setVisible(set.effectOn != 0);
    if (nodeSetting) nodeSetting->setVisible(true);
    m_settingsOpen = true;
}

void PlayerInfoLayer::onCloseSet(engine::Object*, unsigned) {
    TouchSwitch::setAcceptTouch(this, true, true);
    if (nodeSetting) nodeSetting->setVisible(false);
    const S_GameSet set = User::getInstance()->gameSet();
    // The toggles change the settings without saving, so this call is what stores them. Both
    // volumes are set to 80 here, which setGameSet passes to the audio player as 0.8.
    User::getInstance()->setGameSet(set.musicOn, set.effectOn, set.annouceOn, set.join, kVolume, kVolume, true);
    engine::Director::getInstance()->getTouchDispatcher()->removeHandler(this);
    m_settingsOpen = false;
}

// Touches are claimed only while the settings box is open and the panel is visible.
bool PlayerInfoLayer::onTouchBegan(engine::Touch*) { return m_settingsOpen && NodeHelpers::isVisible(this, true); }

void PlayerInfoLayer::onTouchEnded(engine::Touch* touch) {
    if (!m_settingsOpen || !nodeSetting) return;
    if (!TapRule::isTouchUpEnable(touch)) return;
    engine::Node* music = nodeSetting->childAt(kMusicArea);
    engine::Node* sound = nodeSetting->childAt(kSoundArea);
    // Music is tested first, so a point inside both areas switches only the music.
    if (music && NodeHelpers::isTouchInside(music, touch, true))
        toggleMusic();
    else if (sound && NodeHelpers::isTouchInside(sound, touch, true))
        toggleSound();
}

void PlayerInfoLayer::toggleMusic() {
    User* user = User::getInstance();
    S_GameSet set = user->gameSet();
    // Any nonzero value counts as on and turns to 0; zero turns to 1.
    set.musicOn = set.musicOn ? 0 : 1;
    user->setGameSet(set.musicOn, set.effectOn, set.annouceOn, set.join, set.musicVoice, set.effeectVoice, false);
    if (sprVoice) sprVoice->setVisible(set.musicOn != 0);
    engine::AudioPlayer* audio = engine::AudioPlayer::getInstance();
    // setGameSet adjusts volumes and effects but neither starts nor stops the track, so that
    // happens here. Music already playing is left to run on instead of starting over.
    if (!set.musicOn) {
        audio->stopBackgroundMusic();
    } else if (!audio->isBackgroundMusicPlaying()) {
        audio->playBackgroundMusic(engine::FileUtils::getInstance()->getWritablePath() + "main.mp3", false);
    }
}

void PlayerInfoLayer::toggleSound() {
    User* user = User::getInstance();
    S_GameSet set = user->gameSet();
    set.effectOn = set.effectOn ? 0 : 1;
    // Not saved yet; onCloseSet writes the new state to the settings store.
    user->setGameSet(set.musicOn, set.effectOn, set.annouceOn, set.join, set.musicVoice, set.effeectVoice, false);
    if (sprSound) sprSound->setVisible(set.effectOn != 0);
    // Effects switched on play nothing here: the sound of that moment is not one of the music's.
    engine::AudioPlayer::getInstance()->setEffectsOn(set.effectOn != 0);
}
