#pragma once
// The login scene: start screen, own-account login and registration forms, automatic login.
//
//   0 start screen --tap--> channel SDK login (20 s indicator)
//   1 login form, 2 registration form, 3 automatic login: entering any of them starts the SDK login
//
// The server's answers are handled by the login road's handlers, which call saveUser, checkPlayer
// and enterGame or open the role-name scene. Before an own-account request the connection is reset
// when it is down or older than kResetAfter: closed at once, the SDK logged off half a second later,
// then the request, which the connection holds until its next handshake.
#include <functional>
#include <initializer_list>
#include <string>

#include "Platform/PlatformLayer.h"
#include "engine/LayoutReader.h"
#include "engine/Scene.h"

class EditBoxAdditions;

namespace engine {
class Object;
}

enum E_LoginState {
    kLoginStateStart = 0,
    kLoginStateLogin = 1,
    kLoginStateRegist = 2,
    kLoginStateAuto = 3,
};

class LoginScene : public PlatformLayer,
                   public engine::MemberBinder,
                   public engine::SelectorResolver,
                   public engine::LoadListener {
public:
    static constexpr const char* kLayoutFile = "Main.ccbi";
    static constexpr const char* kLoaderName = "LoginScene";
    static constexpr int kTagIndicatorPlace = 99;
    static constexpr int kTouchPriority = 2;
    static constexpr int kMaxInput = 20;
    static constexpr float kTapTimeout = 20.f;
    static constexpr float kRequestTimeout = 30.f;
    static constexpr int kResetAfter = 180;  // seconds
    static constexpr float kResetWait = 0.5f;

    static LoginScene* create();
    // A new scene whose first child is the login layer read from its layout.
    static engine::Scene* scene();
    // The layout read without a scene (null when it cannot be read).
    static LoginScene* layer();
    bool init() override;

    bool bindMember(const std::string& name, engine::Node* node) override;
    engine::ControlHandler resolveSelector(const std::string& name) override;
    void layoutDidLoad(engine::Node* node, engine::LayoutReader* reader) override;

    E_LoginState loginState() const { return m_state; }
    void setState(E_LoginState state);

    // Scheduled once, 1 s after the zone list: asks the zone whether the account owns a role there.
    void checkPlayer(float dt);
    // Scheduled once, 1 s after the game-server address for an existing role: enters the game.
    void enterGame(float dt);
    // Remembers the account name (settings) and password (protected credential store).
    void saveUser();
    // The remembered account, lower-cased, logged in.
    void autoLogin(float dt);
    // 6 to 20 ASCII letters, digits or underscores, the first a letter or digit.
    static bool accountValid(const std::string& account);
    // The account as the login and the registration send it: ASCII letters lower-cased.
    static std::string accountAsSent(std::string typed);

    // Buttons.
    void onLogin(engine::Object* sender, unsigned event);
    void onRegist(engine::Object* sender, unsigned event);
    void onConfirm(engine::Object* sender, unsigned event);
    void onCancel(engine::Object* sender, unsigned event);

    void onLoadingTimeout(float dt) override;

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    EditBoxAdditions* getEbAccount() const { return m_ebAccount; }
    EditBoxAdditions* getEbPassword() const { return m_ebPassword; }
    EditBoxAdditions* getEbRegAcnt() const { return m_ebRegAcnt; }
    EditBoxAdditions* getEbRegPsw() const { return m_ebRegPsw; }
    EditBoxAdditions* getEbRegPswc() const { return m_ebRegPswc; }
    // Seconds since the epoch of the layout load or of the last connection reset.
    long lastResetTime() const { return m_lastReset; }

    engine::Node* nodeStart = nullptr;
    engine::Node* sprStart = nullptr;
    engine::Node* nodeReg = nullptr;
    engine::Node* nodeLogin = nullptr;
    engine::Node* nodeAuto = nullptr;
    engine::Node* ttfAcnt = nullptr;

private:
    // Runs `send` now on a fresh, live connection; otherwise closes the connection and runs it
    // after the SDK log-off half a second later.
    void resetStaleConnection(std::function<void()> send);
    void finishReset(float dt);
    // Brings a form into view with its boxes, or hides the boxes and slides the form out. The forms
    // wait above the screen, where leaving slides them: entering a form state must bring its form
    // down, or the player can neither type into it nor press its buttons.
    void showForm(engine::Node* form, std::initializer_list<EditBoxAdditions*> boxes, bool shown);
    void setBoxesEnabled(bool enabled);
    void indicator(float timeout);

    E_LoginState m_state = kLoginStateStart;
    long m_lastReset = 0;
    bool m_didLoad = false;
    bool m_quietHide = false;
    std::function<void()> m_afterReset;
    EditBoxAdditions* m_ebAccount = nullptr;
    EditBoxAdditions* m_ebPassword = nullptr;
    EditBoxAdditions* m_ebRegAcnt = nullptr;
    EditBoxAdditions* m_ebRegPsw = nullptr;
    EditBoxAdditions* m_ebRegPswc = nullptr;
};

// The game-entry step shared by the login and the role-name scenes: the player's log line, then the
// enter-game request with the player id and name.
void enterGameStep();
// Plays "login.mp3" once when music is on and nothing plays; unloads "main.mp3".
void playLoginMusic();
