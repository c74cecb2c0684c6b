#include "Common/SetupLayer.h"

#include "Common/Robot.h"
#include "Common/TipsSmall.h"
#include "Network/ResponseHelpers.h"
#include "Platform/BIZInterface.h"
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
    engine::LoaderLibrary::shared()->registerLoader<SetupLayer>(kLoaderName);
    return dynamic_cast<SetupLayer*>(engine::LayoutReader::read(kLayoutFile));
}

bool SetupLayer::bindMember(const std::string& name, engine::Node* node) {
    if (name == "btnUserCenter") return (btnUserCenter = dynamic_cast<engine::Button*>(node)) != nullptr;
    if (name == "btnCheckAddiction") return (btnCheckAddiction = dynamic_cast<engine::Button*>(node)) != nullptr;
    if (name == "nodeRobot") return (nodeRobot = dynamic_cast<engine::ScrollView*>(node)) != nullptr;
    if (name == "sprMusic") return (sprMusic = node) != nullptr;
    if (name == "sprSound") return (sprSound = node) != nullptr;
    if (name == "sprAnnounce") return (sprAnnounce = node) != nullptr;
    if (name == "sprJoin") return (sprJoin = node) != nullptr;
    return false;
}

engine::ControlHandler SetupLayer::resolveSelector(const std::string& name) {
    static const S_Selector<SetupLayer> entries[] = {
        {"onMusic", &SetupLayer::onMusic},           {"onSound", &SetupLayer::onSound},
        {"onAnnounce", &SetupLayer::onAnnounce},     {"onJoin", &SetupLayer::onJoin},
        {"onChooseZone", &SetupLayer::onChooseZone}, {"onUserCenter", &SetupLayer::onUserCenter},
        {"onCheckAddiction", &SetupLayer::onCheckAddiction}, {"onRobotTest", &SetupLayer::onRobotTest},
        {"onCloseSet", &SetupLayer::onCloseSet},
    };
    return selectorFrom(this, entries, name);
}

void SetupLayer::layoutDidLoad(engine::Node* node, engine::LayoutReader*) {
    if (node != this || m_didLoad) return;
    m_didLoad = true;
    engine::Node* const members[] = {btnUserCenter, sprMusic, sprSound, sprAnnounce, sprJoin, nodeRobot, btnCheckAddiction};
    for (engine::Node* m : members) GAME_ASSERT(m != nullptr);
    m_set = User::getInstance()->gameSet();
    showTicks();
    if (btnUserCenter) btnUserCenter->setTitleForState("切换账号", engine::kControlStateNormal);
    if (btnCheckAddiction) btnCheckAddiction->setVisible(Player::getInstance()->antiAddiction == 0);
}

void SetupLayer::showTicks() {
    if (sprMusic) sprMusic->setVisible(m_set.musicOn);
    if (sprSound) sprSound->setVisible(m_set.effectOn);
    if (sprAnnounce) sprAnnounce->setVisible(m_set.annouceOn);
    if (sprJoin) sprJoin->setVisible(m_set.join);
}

void SetupLayer::startMusicIfDue() {
    engine::AudioPlayer* audio = engine::AudioPlayer::getInstance();
    if (m_set.musicOn && !audio->isBackgroundMusicPlaying())
        audio->playBackgroundMusic(engine::FileUtils::getInstance()->getWritablePath() + "main.mp3", false);
}

void SetupLayer::onMusic(engine::Object*, unsigned) {
    m_set.musicOn = !m_set.musicOn;
    showTicks();
    if (m_set.musicOn)
        startMusicIfDue();
    else
        engine::AudioPlayer::getInstance()->stopBackgroundMusic();
}

void SetupLayer::onSound(engine::Object*, unsigned) {
    m_set.effectOn = !m_set.effectOn;
    showTicks();
    if (m_set.effectOn)
        startMusicIfDue();
    else
        engine::AudioPlayer::getInstance()->stopBackgroundMusic();
}

void SetupLayer::onAnnounce(engine::Object*, unsigned) {
    m_set.annouceOn = !m_set.annouceOn;
    showTicks();
}

void SetupLayer::onJoin(engine::Object*, unsigned) {
    m_set.join = !m_set.join;
    showTicks();
}

void SetupLayer::onChooseZone(engine::Object*, unsigned) {
    auto* zones = dynamic_cast<ChooseZone*>(getChildByTag(kTagChooseZone));
    const bool fresh = zones == nullptr;
    if (fresh) zones = ChooseZone::layer();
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
    engine::Node* host = getParent();
    if (ownScene && host) host = host->getParent();
    if (host) TouchSwitch::setAcceptTouch(host, true, true);
    User::getInstance()->setGameSet(m_set.musicOn, m_set.effectOn, m_set.annouceOn, m_set.join, kVolume, kVolume, true);
    if (!m_set.annouceOn) announcementMarquee()->stopScroll();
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
