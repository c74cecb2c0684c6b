#pragma once
// The role-name scene: zone chooser, name box and role list.
//
// First form: what the login road's handlers call; the layout, the zone chooser and the name box's
// editing come with the scene's own work. `typedName` stands for the name box's text.
#include <string>
#include <vector>

#include "Platform/PlatformLayer.h"
#include "Protocol/Login/LoginMessages.h"
#include "engine/Scene.h"

class NewName : public PlatformLayer {
public:
    static engine::Scene* scene();
    static NewName* layer();
    bool init() override;

    // With a role: asks for the game-server address; without: creates the role with the typed name.
    void createConfirm(float dt);
    // Scheduled once, 1 s after the game-server address for a new role: names the role.
    void createNewPlayer(float dt);
    // As LoginScene::enterGame.
    void enterGame(float dt);
    // Several roles: a list to choose from; otherwise the name box with the name (editable only
    // without a role).
    void showPlayerInfo(int roleCount, const std::string& roleName, const std::vector<S_RoleInfo>& roles);

    std::string typedName;
    // What showPlayerInfo showed last.
    int shownRoleCount = -1;
    std::string shownName;
    bool nameEditable = true;
    std::vector<S_RoleInfo> shownRoles;
};
