#pragma once
// The role-name scene: zone chooser, name box and role list.
//
//   opens -> [current zone open: get-player 1 s later] -> showPlayerInfo
//     no role: name box (and, coming from the login scene, the zone chooser) -> "onConfirm"
//       -> [zone changed: last zone 30004, its reply] -> create player 30102 -> ... -> 20001
//     one role: its name in the disabled box; several: a list of rows to choose from
//       -> "onConfirm" -> game-server address 30103 -> ... -> 20003
#include <string>
#include <vector>

#include "Platform/PlatformLayer.h"
#include "Protocol/Login/LoginMessages.h"
#include "engine/LayoutReader.h"
#include "engine/Scene.h"

class ChooseZone;
class EditBoxAdditions;

namespace engine {
class Button;
class Object;
class ScrollView;
}  // namespace engine

class NewName : public PlatformLayer,
                public engine::MemberBinder,
                public engine::SelectorResolver,
                public engine::LoadListener {
public:
    static constexpr const char* kLayoutFile = "Name.ccbi";
    static constexpr const char* kRowFile = "option-choose.ccbi";
    static constexpr const char* kLoaderName = "NewName";
    static constexpr int kMaxName = 12;
    static constexpr float kRowHeight = 82.f, kRowHeightRetina = 41.f;
    static constexpr float kZoneTimeout = 10.f;
    static constexpr float kConfirmTimeout = 15.f;

    static NewName* create();
    static engine::Scene* scene();
    // The layout read without a scene (null when it cannot be read).
    static NewName* layer();
    bool init() override;

    bool bindMember(const std::string& name, engine::Node* node) override;
    engine::ControlHandler resolveSelector(const std::string& name) override;
    void layoutDidLoad(engine::Node* node, engine::LayoutReader* reader) override;

    // Asks the current zone whether the account owns a role there.
    void checkPlayer(float dt);
    // With a role: asks for the game-server address; without: creates the role with the typed name.
    void createConfirm(float dt);
    // Scheduled once, 1 s after the game-server address for a new role: names the role.
    void createNewPlayer(float dt);
    // As LoginScene::enterGame.
    void enterGame(float dt);
    // The last-zone request for the current zone.
    void postLastGZone(float dt);
    // Several roles: a list to choose from; otherwise the name box with the name (editable only
    // without a role).
    void showPlayerInfo(int roleCount, const std::string& roleName, const std::vector<S_RoleInfo>& roles);
    // A role row becomes the player's choice, its mark shown and the previous one's hidden.
    void onSelectRole(engine::Node* row);

    // The chooser picked a zone (index -1: the default one). `switched` tells whether the connection
    // went over to it: only then is the zone asked for its role (the previous zone's server must not
    // answer for another zone); otherwise the wait runs into its time-out.
    void zoneChosen(int index, const std::string& title, bool switched);
    // The name box shown again (the chooser closed).
    void showNameBox();

    void onConfirm(engine::Object* sender, unsigned event);
    void onClose(engine::Object* sender, unsigned event);
    void onChooseZone(engine::Object* sender, unsigned event);

    void onLoadingTimeout(float dt) override;

    EditBoxAdditions* getEbName() const { return m_ebName; }
    int selectedZone() const { return m_selectedZone; }
    ChooseZone* chooser();

    engine::Node* nodeName = nullptr;
    engine::Button* btnZone = nullptr;
    engine::ScrollView* svList = nullptr;
    engine::Node* btnClose = nullptr;

private:
    void askZone();
    // The role row holding the node, or null.
    engine::Node* rowOf(engine::Node* node);
    engine::Node* rowTagged(int tag);

    EditBoxAdditions* m_ebName = nullptr;
    int m_selectedZone = -1;
    bool m_didLoad = false;
};
