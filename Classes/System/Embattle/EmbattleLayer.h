#pragma once
// The formation screen (tag 1044 on the running layer): the player's formations in a list, the chosen
// one on a 3 × 3 board with each placed hero standing on its slot, and a strip of the player's
// heroes. Dragging a hero from the strip onto a slot places it, dragging a placed hero onto another
// slot moves it (swapping), onto the removal target takes it off; each drop sends one request and
// the reply redraws the board from the player model.
#include <functional>
#include <string>

#include "Platform/PlatformLayer.h"
#include "engine/LayoutReader.h"

namespace engine {
class Button;
class ScrollView;
class Sprite;
class TextLabel;
}  // namespace engine
struct S_WarriorData;

inline constexpr int kTagEmbattleLayer = 1044;

class EmbattleLayer : public PlatformLayer,
                      public engine::MemberBinder,
                      public engine::SelectorResolver,
                      public engine::LoadListener {
public:
    static constexpr const char* kLayoutFile = "embattle.ccbi";
    static constexpr const char* kRowFile = "option-embattle.ccbi";
    static constexpr const char* kCellFile = "charater.ccbi";
    static constexpr int kSlots = 9;
    static constexpr int kGhostTag = 99;
    static constexpr int kZScreen = 10;
    static constexpr int kZHeroCard = 49;
    static constexpr int kZTip = 50;
    static constexpr int kTouchPriority = 2;
    static constexpr float kRequestTimeout = 10.f;

    static EmbattleLayer* create();
    // Registers the screen's and the restraint tip's classes, then reads the layout.
    static EmbattleLayer* layer();
    bool bindMember(const std::string& name, engine::Node* node) override;
    engine::ControlHandler resolveSelector(const std::string& name) override;
    void layoutDidLoad(engine::Node* node, engine::LayoutReader* reader) override;

    // Builds the strip and the list once, chooses the active formation's row (else row 0).
    void setupView();
    // Chooses a formation row; in every case relabels the activate button.
    void setCurrSelect(int row);
    // Redraws the chosen formation's board from the player model.
    void updateCurrEmbattle();
    // The hero card from a record; without one the record is asked of the server.
    void showWarriorInfo(int heroId, const S_WarriorData* record);

    void onClose(engine::Object* sender, unsigned event);
    void onActive(engine::Object* sender, unsigned event);
    void onFormation(engine::Object* sender, unsigned event);
    void onLoadingTimeout(float elapsed) override;

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    engine::Node* rowContainer() const;
    engine::Node* stripContainer() const;
    engine::Button* slot(int index) const;  // 1 .. 9
    int heroOnSlot(int index) const;        // the hero whose figure the slot shows, 0 = none
    engine::Node* heroCell(int heroId) const;
    // Whether a strip cell shows its placed mark.
    bool isPlacedMarkShown(int heroId) const;

    engine::ScrollView* svFList = nullptr;
    engine::ScrollView* svWList = nullptr;
    engine::Node* nodeForm = nullptr;
    engine::Node* nodeInfo = nullptr;
    engine::Node* sprOut = nullptr;
    engine::TextLabel* ttfName = nullptr;
    engine::TextLabel* ttfLevel = nullptr;
    engine::TextLabel* ttfDes = nullptr;
    engine::TextLabel* ttfForce = nullptr;
    engine::Button* btnActive = nullptr;

    int selectedRow = -1;
    int selectedId = -1;
    int stripHero = -1;   // a hero dragged from the strip
    int boardHero = -1;   // a placed hero dragged on the board
    int sourceSlot = -1;  // 1 .. 9
    int targetSlot = -1;  // 1 .. 9

private:
    void clearDrag();
    void buildStrip();
    void buildList();
    void refreshPlacedMarks();
    void sendWithIndicator(const std::function<void()>& send);
    bool m_didLoad = false;
};

// The layout reader's maker of the class.
using EmbattleLayerLoader = engine::NodeLoaderFor<EmbattleLayer>;
