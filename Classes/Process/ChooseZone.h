#pragma once
// The zone chooser: a pop-up list of the game zones, two per line, added to its opener with the
// fixed tag kTagChooseZone and reused while it is there. Picking a zone switches the connection
// while a role is being made or chosen (owner: the role-name scene); inside the game it logs off
// and starts over in the role-name scene with the new zone.
#include <string>

#include "Platform/PlatformLayer.h"
#include "engine/LayoutReader.h"
#include "engine/Scene.h"

struct S_GameZone;

namespace engine {
class Button;
class Object;
class ScrollView;
}  // namespace engine

inline constexpr int kTagChooseZone = 1000;

class ChooseZone : public PlatformLayer,
                   public engine::MemberBinder,
                   public engine::SelectorResolver,
                   public engine::LoadListener {
public:
    static constexpr const char* kLayoutFile = "sever-change.ccbi";
    static constexpr const char* kRowFile = "server-node.ccbi";
    static constexpr const char* kLoaderName = "ChooseZone";
    static constexpr float kRowWidth = 330.f, kRowWidthRetina = 165.f;
    static constexpr float kRowLeft = 10.f;
    static constexpr float kRowHeight = 80.f, kRowHeightRetina = 40.f;

    static ChooseZone* create();
    // The form every opener uses (null when the layout cannot be read).
    static ChooseZone* layer();
    static engine::Scene* scene();
    // Makes the layout reader build "ChooseZone" nodes as choosers (openers embedding one).
    static void registerLoader();
    bool init() override;

    bool bindMember(const std::string& name, engine::Node* node) override;
    engine::ControlHandler resolveSelector(const std::string& name) override;
    void layoutDidLoad(engine::Node* node, engine::LayoutReader* reader) override;

    // Slides the chooser in from above (show) or out above the screen; it stays a child of its
    // owner. Its touches follow `show`.
    void display(bool show);

    void onServer(engine::Object* sender, unsigned event);
    void onDefaultServer(engine::Object* sender, unsigned event);
    void onClose(engine::Object* sender, unsigned event);

    // The node whose touches the chooser switches: the opener (one level further up in the scene form).
    engine::Node* owner();

    engine::Button* btnCurrServer = nullptr;
    engine::ScrollView* svList = nullptr;

private:
    void buildRows();

    bool m_sceneForm = false;
    bool m_didLoad = false;
};

// Switches the connection to the zone (not forced). A port outside 1 to 65535 opens no
// connection: false.
bool reconnectToZone(const S_GameZone& zone);
