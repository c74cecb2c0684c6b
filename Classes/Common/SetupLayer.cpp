/*
 * Runs the settings panel: it loads from a layout, binds the layout's nodes and handler names to
 * this class, and then reacts to its buttons. A switch flips one field of the user's settings
 * record, redraws the tick marks and, for music and sound, adjusts the background music. The other
 * buttons open the zone chooser, call the platform interface or start a robot test. Closing gives
 * touch back to the layer beneath, stores the settings and removes the panel.
 */
#include "Common/SetupLayer.h"

#include "Common/Robot.h"
#include "Common/TipsSmall.h"
#include "Network/ResponseHelpers.h"
#include "Platform/BIZInterface.h"
#include "Platform/MemberTable.h"
#include "Platform/PlatformServices.h"
#include "Platform/SelectorTable.h"
#include "Platform/TextView.h"
#include "Platform/TouchSwitch.h"
#include "Process/ChooseZone.h"
#include "System/Chat/Announcements.h"
#include "System/Player/Player.h"
#include "engine/AudioPlayer.h"
#include "engine/Button.h"
#include "engine/FileUtils.h"
#include "engine/ScrollView.h"

SetupLayer* SetupLayer::layer() {
    // The loader has to be registered before the read, since the reader creates the panel through
    // it. A root node of another type makes the cast, and so the result, null.
    engine::LoaderLibrary::shared()->registerLoader<SetupLayer>(kLoaderName);
    return dynamic_cast<SetupLayer*>(engine::LayoutReader::read(kLayoutFile));
}

namespace {

const S_Member<SetupLayer> kMembers[] = {
    MEMBERS(SetupLayer, btnUserCenter, sprMusic, sprSound, sprAnnounce, sprJoin, nodeRobot, btnCheckAddiction)
};

}  // namespace

bool SetupLayer::bindMember(const std::string& name, engine::Node* node) {
    return memberFrom(this, kMembers, name, node);
}

engine::ControlHandler SetupLayer::resolveSelector(const std::string& name) {
    return selectorFrom(this, name, {SELECTORS(SetupLayer, onMusic, onSound, onAnnounce, onJoin, onChooseZone,
        onUserCenter, onCheckAddiction, onRobotTest, onCloseSet)});
}

void SetupLayer::layoutDidLoad(engine::Node* node, engine::LayoutReader*) {
    // Only the panel's own root counts, and only once; by then the members are bound, so the ticks
    // can be shown. Each member is still checked for null, because the layout may lack it.
    if (node != this || m_didLoad) return;
    m_didLoad = true;
    reportMissingMembers(this, kMembers, "SetupLayer");
    showTicks();
    if (btnUserCenter) btnUserCenter->setTitleForState("切换账号", engine::kControlStateNormal);
    if (btnCheckAddiction) btnCheckAddiction->setVisible(Player::getInstance()->antiAddiction == 0);
}

namespace {
// A switch changes the account's own settings record at once (kept in the settings store only on
// close): the rest of the game follows it while the panel is open, and a zone change that leaves the
// game with the panel still open keeps it.
S_GameSet flipped(uint8_t S_GameSet::*field) {
    // Works on a copy and hands over the whole record, so the other switches and both volumes keep
    // their values. A nonzero field becomes 0 and a 0 becomes 1; the returned copy holds the new
    // state, which callers test to start or stop the music.
    S_GameSet set = User::getInstance()->gameSet();
    set.*field = set.*field ? 0 : 1;
    User::getInstance()->setGameSet(set.musicOn, set.effectOn, set.annouceOn, set.join, set.musicVoice, set.effeectVoice,
                                    false);
    return set;
}
}  // namespace

void SetupLayer::showTicks() {
    const S_GameSet& set = settings();
    if (sprMusic) sprMusic->setVisible(set.musicOn);
    if (sprSound) sprSound->setVisible(set.effectOn);
    if (sprAnnounce) sprAnnounce->setVisible(set.annouceOn);
    if (sprJoin) sprJoin->setVisible(set.join);
}

void SetupLayer::startMusicIfDue() {
    const S_GameSet& set = settings();
    engine::AudioPlayer* audio = engine::AudioPlayer::getInstance();
    // Music that is already playing is left alone rather than started from the beginning, and
    // nothing starts while the music switch is off, whichever switch led here.
    if (set.musicOn && !audio->isBackgroundMusicPlaying())
        audio->playBackgroundMusic(engine::FileUtils::getInstance()->getWritablePath() + "main.mp3", false);
}

void SetupLayer::onMusic(engine::Object*, unsigned) {
    const S_GameSet set = flipped(&S_GameSet::musicOn);
    showTicks();
    if (set.musicOn)
        startMusicIfDue();
    else
        engine::AudioPlayer::getInstance()->stopBackgroundMusic();
}

void SetupLayer::onSound(engine::Object*, unsigned) {
    const S_GameSet set = flipped(&S_GameSet::effectOn);
    showTicks();
    if (set.effectOn)
        startMusicIfDue();
    else
        engine::AudioPlayer::getInstance()->stopBackgroundMusic();
}

void SetupLayer::onAnnounce(engine::Object*, unsigned) {
    flipped(&S_GameSet::annouceOn);
    showTicks();
}

void SetupLayer::onJoin(engine::Object*, unsigned) {
    flipped(&S_GameSet::join);
    showTicks();
}

void SetupLayer::onChooseZone(engine::Object*, unsigned) {
    auto* zones = dynamic_cast<ChooseZone*>(getChildByTag(kTagChooseZone));
    const bool fresh = zones == nullptr;
    if (fresh) zones = ChooseZone::layer();
    // Leaving before touch is turned off keeps this panel usable when the chooser cannot be
    // loaded. A chooser that is already a child is shown again instead of being added twice.
    if (!zones) return;
    TouchSwitch::setAcceptTouch(this, false, true);
    if (fresh) addChild(zones, 0, kTagChooseZone);
    zones->display(true);
}

void SetupLayer::onUserCenter(engine::Object*, unsigned) { BIZInterface::getInstance()->onBIZCenter(); }

void SetupLayer::onCheckAddiction(engine::Object*, unsigned) { BIZInterface::getInstance()->checkAddiction(); }

void SetupLayer::onRobotTest(engine::Object* sender, unsigned) {
    if (auto* button = dynamic_cast<engine::Node*>(sender))
        Robot::getInstance()->doTest(static_cast<E_RobotTest>(button->getTag()));
    onCloseSet(nullptr, 0);
}

void SetupLayer::onCloseSet(engine::Object*, unsigned) {
    const S_GameSet set = settings();
    // The parent is looked up while the panel is still attached. With ownScene set, the layer to
    // wake is one level further up.
    engine::Node* host = getParent();
    if (ownScene && host) host = host->getParent();
    if (host) TouchSwitch::setAcceptTouch(host, true, true);
    // Unlike a switch, closing passes true to have the record stored, and sets both volumes to
    // kVolume.
    User::getInstance()->setGameSet(set.musicOn, set.effectOn, set.annouceOn, set.join, kVolume, kVolume, true);
    if (!set.annouceOn) announcementMarquee()->stopScroll();
    removeFromParent();
}

void SetupLayer::onLogOff(engine::Object*, unsigned) {
    engine::Node* screen = response::runningLayer();
    if (screen && screen->getChildByTag(kTagTipsSmall)) return;
    TipsSmall* dialog = TipsSmall::layer();
    if (!dialog) return;
    dialog->setTipType(kTipSmallSwitchAccount, 0);
    TouchSwitch::setAcceptTouch(this, false, true);
    addChild(dialog, 11, kTagTipsSmall);
}
