#pragma once
// A castle page ("Area.ccbi"): 16 castle slots under the second child, each a button, a truce badge,
// the holder's name, a holder mark and the truce countdown; the spirit-vein button shows only on the
// page that holds the player's castle.
#include <string>

#include "System/Area/AreaPage.h"
#include "engine/LayoutReader.h"

class AreaLayer : public AreaPage,
                  public engine::MemberBinder,
                  public engine::SelectorResolver,
                  public engine::LoadListener {
public:
    static constexpr const char* kLayoutFile = "Area.ccbi";
    static constexpr const char* kLoaderName = "AreaLayer";
    static constexpr float kLoading = 10.f;
    enum { kChildButton = 0, kChildBadge = 1, kChildName = 2, kChildMark = 3, kChildTime = 4 };

    static AreaLayer* create();
    static AreaLayer* layer();

    bool bindMember(const std::string& name, engine::Node* node) override;
    engine::ControlHandler resolveSelector(const std::string& name) override;
    void layoutDidLoad(engine::Node* node, engine::LayoutReader* reader) override;

    // Draws the castles of the player state's area list.
    void loadCastles();

    void onSpirit(engine::Object* sender, unsigned event);
    void onCityInfo(engine::Object* sender, unsigned event);

    engine::Node* nodeCity = nullptr;
    engine::Node* btnSpirit = nullptr;

protected:
    engine::Node* slotHolder() override;
    void countdownEnded(int slotIndex, engine::TextLabel* label) override;

private:
    bool m_didLoad = false;
};

// Fills the castle pop-up's sub-node from a record: nation name (child 4) and icon (5), the holder's
// head (7), name (9), level (11) and hatred (13); attack (15), truce (16) and home (17) buttons.
void fillCastlePopup(engine::Node* node, const Area* a);

// The name colour of a hatred value.
engine::Color3B hatredNameColor(int hatred);
