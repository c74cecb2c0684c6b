#pragma once
// The rival scene ("AreaNewScene.ccbi", game state 12): up to ten rival rows (tags 0 to 9: button,
// hero head, name, alliance), the refresh cost, the player's military rank with its merit bar, and
// the main menu bar. A row opens the rival pop-up; "onTip" opens the rank ladder.
#include <string>
#include <vector>

#include "Platform/PlatformLayer.h"
#include "Protocol/WorldMap/WorldMapMessages.h"
#include "engine/LayoutReader.h"
#include "engine/Scene.h"

namespace engine {
struct Color3B;
class Sprite;
}  // namespace engine

class AreaNewScene : public PlatformLayer,
                     public engine::MemberBinder,
                     public engine::SelectorResolver,
                     public engine::LoadListener {
public:
    static constexpr const char* kLayoutFile = "AreaNewScene.ccbi";
    static constexpr const char* kLoaderName = "AreaNewScene";
    static constexpr int kRows = 10;
    enum { kChildButton = 0, kChildHero = 1, kChildName = 2, kChildAlliance = 3 };
    static constexpr int kTutorialStep = 222;

    static engine::Scene* scene();
    static AreaNewScene* create();
    bool init() override;

    bool bindMember(const std::string& name, engine::Node* node) override;
    engine::ControlHandler resolveSelector(const std::string& name) override;
    void layoutDidLoad(engine::Node* node, engine::LayoutReader* reader) override;
    void onLoadingTimeout(float elapsed) override;

    void loadAreaData(const std::vector<S_AggressionItem>& rivals);
    void setFeats(int rank);
    // The refresh cost of the model on the gold label.
    void showCost();

    void onClose(engine::Object* sender, unsigned event);
    void onCityInfo(engine::Object* sender, unsigned event);
    void onRefresh(engine::Object* sender, unsigned event);
    void onTip(engine::Object* sender, unsigned event);

    engine::Node* row(int i) const;
    // The rival a row shows (empty when the row is hidden).
    const S_AggressionItem& rivalOfRow(int i) const { return m_rows[static_cast<size_t>(i)]; }

    engine::Node* ttfGold = nullptr;
    engine::Node* ttfRankName = nullptr;
    engine::Node* ttfFeats = nullptr;
    engine::Node* sprFeats = nullptr;

private:
    std::vector<S_AggressionItem> m_rows = std::vector<S_AggressionItem>(kRows);
    bool m_didLoad = false;
};

// The rival name colour of a hatred value, through the hatred table.
engine::Color3B rivalNameColor(int hatred);
