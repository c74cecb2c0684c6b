/*
 * Runs the login screen as a small state machine (start, login, register, automatic) in which
 * setState tears down the old state's nodes and brings up the new one's. The forms write the typed
 * account and password into the User singleton, and the requests read them from there when they
 * are sent. Both forms send through resetStaleConnection, which may first drop the connection and
 * send later from finishReset. onLoadingTimeout is the way back from an unanswered request: it
 * unlocks the boxes and, in the automatic state, falls back to the login form.
 */
#include "Process/LoginScene.h"

#include <cctype>

#include "Common/RobotLogins.h"
#include "Network/AppServerLogin.h"
#include "Network/ClientSession.h"
#include "Network/AppConnect.h"
#include "Network/ClientConnect.h"
#include "Platform/BIZInterface.h"
#include "Platform/EditBoxAdditions.h"
#include "Platform/FloatingTip.h"
#include "Platform/MemberTable.h"
#include "Platform/PlatformServices.h"
#include "Platform/SelectorTable.h"
#include "Platform/TouchSwitch.h"
#include "Process/PlaceholderBox.h"
#include "System/Player/Player.h"
#include "System/Player/User.h"
#include "engine/Action.h"
#include "engine/AudioPlayer.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Touch.h"

namespace {

// Plain text entry; 0 is the password entry.
constexpr int kInputFlagText = 2;
constexpr int kInputFlagPassword = 0;

long nowSeconds() { return static_cast<long>(engine::Clock::now()); }

// hasServer is asked first, so the client connection is queried only when there is a server at
// all.
bool connectionUp() { return AppConnect::hasServer() && ClientConnect::getInstance()->connected(); }

bool hasText(const EditBoxAdditions* box) { return box && !box->getText().empty(); }

engine::Node* asNode(engine::Object* sender) { return dynamic_cast<engine::Node*>(sender); }

void setBoxVisible(EditBoxAdditions* box, bool visible) {
    if (box) box->setVisible(visible);
}

}  // namespace

void playLoginMusic() {
    engine::AudioPlayer* audio = engine::AudioPlayer::getInstance();
    // Music that is already playing is left alone, so coming back to this screen does not restart
    // it. The effect is unloaded whatever the music setting says.
    if (User::getInstance()->gameSet().musicOn && !audio->isBackgroundMusicPlaying())
        audio->playBackgroundMusic(PlatformServices::getWriteablePath() + "login.mp3", false);
    audio->unloadEffect("main.mp3");
}

LoginScene* LoginScene::create() { return engine::createAutoreleased<LoginScene>(); }

LoginScene* LoginScene::layer() {
    engine::LoaderLibrary::shared()->registerLoader<LoginScene>(kLoaderName);
    return dynamic_cast<LoginScene*>(engine::LayoutReader::read(kLayoutFile));
}

engine::Scene* LoginScene::scene() {
    engine::Director::getInstance()->getActionManager()->pauseAllRunningActions();
    engine::Scene* scene = engine::Scene::create();
    if (LoginScene* content = layer()) {
        content->setKeypadEnabled(true);
        scene->addChild(content);
    }
    return scene;
}

bool LoginScene::init() {
    if (!PlatformLayer::init()) return false;
    nodeStart = sprStart = nodeReg = nodeLogin = nodeAuto = ttfAcnt = nullptr;
    m_ebAccount = m_ebPassword = m_ebRegAcnt = m_ebRegPsw = m_ebRegPswc = nullptr;
    // Assigned directly instead of through setState, because the layout's nodes are not bound yet
    // at this point.
    m_state = kLoginStateStart;
    m_lastReset = 0;
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedHandler(this, kTouchPriority, false);
    Player::getInstance()->setGameState(kGameStateLogin);
    return true;
}

namespace {

// Only nodes from the layout belong here; the edit boxes are created in layoutDidLoad and would be
// reported as missing.
const S_Member<LoginScene> kMembers[] = {
    MEMBERS(LoginScene, nodeStart, sprStart, nodeReg, nodeLogin, nodeAuto, ttfAcnt)
};

}  // namespace

bool LoginScene::bindMember(const std::string& name, engine::Node* node) {
    return memberFrom(this, kMembers, name, node);
}

engine::ControlHandler LoginScene::resolveSelector(const std::string& name) {
    return selectorFrom(this, name, {SELECTORS(LoginScene, onLogin, onRegist, onConfirm, onCancel)});
}

void LoginScene::layoutDidLoad(engine::Node*, engine::LayoutReader*) {
    // A second pass would create another set of edit boxes on top of the first.
    if (m_didLoad) return;
    m_didLoad = true;
    reportMissingMembers(this, kMembers, "LoginScene");

    // Fetches a form's placeholder by child index, so the order in the layout matters: account,
    // password, and for registering also the repeated password.
    auto placeholder = [](engine::Node* form, size_t index) -> engine::Node* {
        engine::Node* p = form ? form->childAt(index) : nullptr;
        GAME_ASSERT(p);
        return p;
    };
    // The boxes are added after the placeholders, so the placeholders keep their indexes.
    engine::Node* account = placeholder(nodeLogin, 0);
    engine::Node* password = placeholder(nodeLogin, 1);
    engine::Node* regAccount = placeholder(nodeReg, 0);
    engine::Node* regPassword = placeholder(nodeReg, 1);
    engine::Node* regConfirm = placeholder(nodeReg, 2);
    m_ebAccount = createBoxAtPlaceholder(account, kInputFlagText, kMaxInput, false);
    m_ebPassword = createBoxAtPlaceholder(password, kInputFlagPassword, kMaxInput, false);
    m_ebRegAcnt = createBoxAtPlaceholder(regAccount, kInputFlagText, kMaxInput, false);
    m_ebRegPsw = createBoxAtPlaceholder(regPassword, kInputFlagPassword, kMaxInput, false);
    m_ebRegPswc = createBoxAtPlaceholder(regConfirm, kInputFlagPassword, kMaxInput, false);

    if (sprStart)
        sprStart->runAction(engine::RepeatForever::create(
            engine::Sequence::create({engine::FadeIn::create(0.5f), engine::FadeOut::create(1.0f)})));
    playLoginMusic();
    // Loading the screen counts as a reset, so a live connection is used as it is for the first
    // kResetAfter seconds.
    m_lastReset = nowSeconds();
}

// The edit boxes switch at once, even when the form node is missing, while a hidden form slides
// out upwards. Showing stops running actions first; otherwise a slide-out still under way would
// carry the form off again.
void LoginScene::showForm(engine::Node* form, std::initializer_list<EditBoxAdditions*> boxes, bool shown) {
    for (EditBoxAdditions* box : boxes) setBoxVisible(box, shown);
    if (!form) return;
    if (!shown) {
        runMoves(form, {{0.1f, engine::Point(0, -20)}, {0.2f, engine::Point(0, getContentSize().height)}});
        return;
    }
    form->stopAllActions();
    form->setPosition(engine::Point(0, 0));
}

void LoginScene::setState(E_LoginState state) {
    // Done before the same-state test, so asking for the current state still turns the screen's
    // touches back on.
    TouchSwitch::setAcceptTouch(this, true, true);
    if (state == m_state) return;
    switch (m_state) {
    case kLoginStateStart:
        if (nodeStart) nodeStart->setVisible(false);
        break;
    case kLoginStateLogin:
        showForm(nodeLogin, {m_ebAccount, m_ebPassword}, false);
        break;
    case kLoginStateRegist:
        showForm(nodeReg, {m_ebRegAcnt, m_ebRegPsw, m_ebRegPswc}, false);
        break;
    case kLoginStateAuto: {
        if (nodeAuto) nodeAuto->setVisible(false);
        if (isLoadingShown()) {
            // Removed without the time-out's answer: no reconnection, no tip.
            m_quietHide = true;
            // Hiding the indicator ends up in onLoadingTimeout, which would call setState again
            // while m_state is still the automatic state; the flag makes it return at once.
            hideLoading(0);
            m_quietHide = false;
            PlatformServices::loadingIndicator(false, "", 0, 0);
        }
        // Puts the remembered login into the boxes, so that after a failed automatic login the
        // player can correct it or try again.
        const User* user = User::getInstance();
        if (m_ebAccount) m_ebAccount->setText(user->accountName);
        if (m_ebPassword) m_ebPassword->setText(user->password);
        // Keeps an automatic login that is still scheduled from firing after the player has moved
        // on to a form.
        unschedule(&LoginScene::autoLogin);
        break;
    }
    }
    m_state = state;
    if (m_state == kLoginStateStart) {
        if (nodeStart) nodeStart->setVisible(true);
    } else {
        if (m_state == kLoginStateLogin) showForm(nodeLogin, {m_ebAccount, m_ebPassword}, true);
        if (m_state == kLoginStateRegist) showForm(nodeReg, {m_ebRegAcnt, m_ebRegPsw, m_ebRegPswc}, true);
        BIZInterface::getInstance()->onLogin();
    }
}

void LoginScene::checkPlayer(float) {
    const User* user = User::getInstance();
    LoginRequests::get()->sendGetPlayer(user->accountId, user->currentZoneId, 30101);
}

void LoginScene::enterGame(float) { enterGameStep(); }

void LoginScene::saveUser() {
    User* user = User::getInstance();
    // The test player's logins are configuration: they stay out of the settings and the credential store.
    if (RobotLogins::getInstance()->isTestLogin(user->accountName)) return;
    user->saveRememberedAccount();
}

// Loads the remembered account into User and folds its case before sending, so the name goes out
// in the same form as a typed one.
void LoginScene::autoLogin(float) {
    User* user = User::getInstance();
    user->loadRememberedAccount();
    user->accountName = accountAsSent(user->accountName);
    LoginRequests::get()->sendLogin(user->accountName, user->password);
}

// Folds only ASCII capitals, so "Player_01" becomes "player_01" and bytes of other alphabets pass
// through unchanged. The argument is a copy, so the caller's string stays as typed.
std::string LoginScene::accountAsSent(std::string typed) {
    for (char& c : typed)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return typed;
}

// Takes 6 to 20 bytes, starting with an ASCII letter or digit, with underscores allowed after
// that: "ab_123" passes, while "_ab123" and "ab123" do not. The length test comes first, which
// also guarantees that account[0] exists.
bool LoginScene::accountValid(const std::string& account) {
    if (account.size() < 6 || account.size() > 20) return false;
    auto alnum = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); };
    if (!alnum(account[0])) return false;
    for (size_t i = 1; i < account.size(); ++i)
        if (!alnum(account[i]) && account[i] != '_') return false;
    return true;
}

// Only the automatic state looks for the marker node; in the others, or without a marker, the
// default point is passed.
void LoginScene::indicator(float timeout) {
    engine::Point place;
    if (m_state == kLoginStateAuto)
        if (engine::Node* marker = getChildByTag(kTagIndicatorPlace)) place = marker->getPosition();
    displayLoading(timeout, true, place);
}

// Sends within this call when the connection is up and the last reset is at most kResetAfter
// seconds old. Otherwise it stops the connection, stores the request and lets finishReset send it
// after kResetWait. There is one slot: a second request during the wait replaces the first.
void LoginScene::resetStaleConnection(std::function<void()> send) {
    const long now = nowSeconds();
    if (connectionUp() && now - m_lastReset <= kResetAfter) {
        send();
        return;
    }
    m_lastReset = now;
    AppConnect::stopConnect();
    // The request goes after the SDK log-off, as it would after a blocking wait.
    m_afterReset = std::move(send);
    scheduleOnce(&LoginScene::finishReset, kResetWait);
}

void LoginScene::finishReset(float) {
    BIZInterface::getInstance()->onLogOff();
    // Moved out and the member cleared before the call, so a request that itself triggers a reset
    // can store a new one without losing it.
    std::function<void()> send = std::move(m_afterReset);
    m_afterReset = nullptr;
    if (send) send();
}

// User is filled in before resetStaleConnection, because the lambda reads the login from there and
// may run only after the reset wait. It captures nothing, so it holds no pointer to this scene or
// its boxes. Only the account is folded to lower case; the password goes as typed.
void LoginScene::onLogin(engine::Object* sender, unsigned) {
    if (!m_ebAccount || !m_ebPassword) return;
    if (!hasText(m_ebAccount) || !hasText(m_ebPassword)) {
        FloatingTip::flyTip(asNode(sender) ? asNode(sender) : this, "账号或密码为空");
        return;
    }
    indicator(kRequestTimeout);
    User* user = User::getInstance();
    user->accountName = accountAsSent(m_ebAccount->getText());
    user->password = m_ebPassword->getText();
    resetStaleConnection([] {
        const User* u = User::getInstance();
        LoginRequests::get()->sendLogin(u->accountName, u->password);
    });
    // Locked while the request is out, so the text cannot drift from what was sent;
    // onLoadingTimeout unlocks the boxes.
    m_ebAccount->setEnabled(false);
    m_ebPassword->setEnabled(false);
}

// Works like onLogin but sends a registration, after checking that both passwords match. hasText
// is false for a missing box too, so the pointers are good once the first test has passed.
void LoginScene::onConfirm(engine::Object* sender, unsigned) {
    engine::Node* where = asNode(sender) ? asNode(sender) : this;
    if (!hasText(m_ebRegAcnt) || !hasText(m_ebRegPsw) || !hasText(m_ebRegPswc)) {
        FloatingTip::flyTip(where, "账号或密码为空");
        return;
    }
    if (m_ebRegPsw->getText() != m_ebRegPswc->getText()) {
        FloatingTip::flyTip(where, "两次密码输入不一致");
        return;
    }
    indicator(kRequestTimeout);
    User* user = User::getInstance();
    user->accountName = accountAsSent(m_ebRegAcnt->getText());
    user->password = m_ebRegPsw->getText();
    resetStaleConnection([] {
        const User* u = User::getInstance();
        LoginRequests::get()->sendRegist(u->accountName, u->password);
    });
    m_ebRegAcnt->setEnabled(false);
    m_ebRegPsw->setEnabled(false);
    m_ebRegPswc->setEnabled(false);
}

void LoginScene::onRegist(engine::Object*, unsigned) { setState(kLoginStateRegist); }

// Leads to the login form, not back to the start state.
void LoginScene::onCancel(engine::Object*, unsigned) { setState(kLoginStateLogin); }

void LoginScene::setBoxesEnabled(bool enabled) {
    for (EditBoxAdditions* box : {m_ebAccount, m_ebPassword, m_ebRegAcnt, m_ebRegPsw, m_ebRegPswc})
        if (box) box->setEnabled(enabled);
}

// The value of dt picks the response: zero only restores the input, any other value also
// reconnects to the default login server, and a positive one adds the network tip as well.
void LoginScene::onLoadingTimeout(float dt) {
    if (m_quietHide) return;
    if (dt != 0)
        AppConnect::session()->reconnect(BIZInterface::getInstance()->defaultLoginServer, ClientSession::kDefaultLoginPort,
                                        true);
    // Leaving the automatic state hides an indicator that is still shown, but under m_quietHide,
    // so this method does not run through a second time.
    if (m_state == kLoginStateAuto) setState(kLoginStateLogin);
    if (dt > 0) FloatingTip::flyTip(this, "请检查网络，稍后再试", 20.f);
    setBoxesEnabled(true);
}

// Every ancestor has to be visible as well, since a node's own flag stays true when only a parent
// is hidden.
bool LoginScene::onTouchBegan(engine::Touch*) {
    if (!isRunning() || !isAcceptTouch()) return false;
    for (engine::Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

// Taps count in the start state alone. The state is not changed here: the tap calls onLogin on the
// BIZInterface and puts up the indicator, which lasts at most kTapTimeout.
void LoginScene::onTouchEnded(engine::Touch*) {
    if (m_state != kLoginStateStart) return;
    BIZInterface::getInstance()->onLogin();
    displayLoading(kTapTimeout, true, engine::Point());
}

// A free function that needs only the Player singleton, so entering the game does not depend on a
// LoginScene being there; enterGame wraps it in the signature the scheduler uses.
void enterGameStep() {
    Player* player = Player::getInstance();
    player->logInfo();
    LoginRequests::get()->sendEnterGame(player->playerId, player->name);
}
