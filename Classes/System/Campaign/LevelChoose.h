#pragma once
// The stage list of one campaign: a grid of stage cells ("stage.ccbi", read with this panel as
// owner), the campaign reward's claim button and, under tag 1007 of its layout, the stage detail.
#include <map>
#include <string>

#include "Platform/PlatformLayer.h"
#include "engine/LayoutReader.h"

namespace engine {
class Button;
class ScrollView;
class TextLabel;
}  // namespace engine

class LevelChoose : public PlatformLayer,
                    public engine::MemberBinder,
                    public engine::SelectorResolver,
                    public engine::LoadListener {
public:
    static constexpr const char* kLayoutFile = "battle-stage.ccbi";
    static constexpr const char* kCellFile = "stage.ccbi";

    static LevelChoose* create();
    bool init() override;
    bool bindMember(const std::string& name, engine::Node* node) override;
    engine::ControlHandler resolveSelector(const std::string& name) override;
    void layoutDidLoad(engine::Node* node, engine::LayoutReader* reader) override;

    void initWithCampaign(int campaign, bool slide);
    // The stage-list reply's form: stage id -> "{state,stars}".
    void initWithCampaign(int campaign, int flag, int stars, const std::map<int32_t, std::string>& stages);
    void highlightLevel(int stage);

    void onLevel(engine::Object* sender, unsigned event);
    void onClose(engine::Object* sender, unsigned event);
    void onClear(engine::Object* sender, unsigned event);
    engine::Button* getBtnClear() const { return btnClear; }
    // With 0: the spinner goes, this panel's touches stay off (the stage detail takes them).
    void hideLoading(float elapsed) override;
    void showTaskInfo(float dt);

    int campaignId() const { return m_campaign; }
    int highlightedStage() const { return m_highlighted; }
    engine::Node* gridContainer() const;

    engine::TextLabel* ttfName = nullptr;
    engine::ScrollView* svList = nullptr;
    engine::TextLabel* ttfStar = nullptr;
    engine::TextLabel* ttfStarAmount = nullptr;
    engine::Button* btnClear = nullptr;

private:
    struct Cell {
        int stage;
        int state;
        int stars;  // -1: not shown
    };
    // Fills the grid with the cells; answers the number of cells built.
    int buildGrid(const std::vector<Cell>& cells);
    void takeTouches();

    int m_campaign = -1;
    int m_highlighted = -1;
    int m_newest = -1;  // the newest open stage of the last fill
    bool m_bindingOpen = true;
    bool m_didLoad = false;
};
