#pragma once
// The team formation (tag 1083 under the lobby): the team's formations in a list, the chosen one
// on a 3 × 3 grid with each member's hero standing in its cell. The leader drags heroes between
// cells and picks the active formation; the others only look.
#include <map>
#include <string>

#include "Platform/PlatformLayer.h"
#include "System/Embattle/Embattle.h"
#include "engine/LayoutReader.h"

namespace engine {
class Button;
class ScrollView;
class TextLabel;
}  // namespace engine

inline constexpr int kTagMFBEmbattle = 1083;

class MFBEmbattle : public PlatformLayer,
                    public engine::MemberBinder,
                    public engine::SelectorResolver,
                    public engine::LoadListener {
public:
    static MFBEmbattle* create();
    static constexpr const char* kLayoutFile = "embattle-mfb.ccbi";
    static constexpr const char* kRowFile = "option-embattle.ccbi";
    static constexpr int kTouchPriority = 2;
    static constexpr int kCells = 9;

    static MFBEmbattle* layer();
    bool bindMember(const std::string& name, engine::Node* node) override;
    engine::ControlHandler resolveSelector(const std::string& name) override;
    void layoutDidLoad(engine::Node* node, engine::LayoutReader* reader) override;

    // Keeps copies: the message that brings them is rewritten by the next reply.
    void setEmbattle(const std::map<int32_t, Embattle>& embattles);
    void setViewType(bool viewOnly);
    // Builds the formation list and selects the selected formation's row (the set-up routine).
    void setupView();
    void setCurrSelect(int row);
    void updateCurrEmbattle();
    Embattle* getEmbattle(int embattleId);

    void onClose(engine::Object* sender, unsigned event);
    void onActive(engine::Object* sender, unsigned event);
    // The restraint tip slides in over the panel.
    void onFormation(engine::Object* sender, unsigned event);
    void onLoadingTimeout(float elapsed) override;

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    engine::Node* rowContainer() const;
    engine::Button* cell(int index) const;  // 1 .. 9
    int memberAt(int index) const;          // the member standing in a cell, 0 = none

    engine::Node* nodeForm = nullptr;
    engine::TextLabel* ttfName = nullptr;
    engine::TextLabel* ttfLevel = nullptr;
    engine::TextLabel* ttfDes = nullptr;
    engine::ScrollView* svFList = nullptr;
    engine::Button* btnActive = nullptr;
    engine::TextLabel* ttfForce = nullptr;

    bool viewOnly = true;
    bool built = false;
    int embattleCount = 0;
    int selectedId = -1;
    int selectedRow = -1;
    int activeId = -1;
    int dragMember = -1;
    int dragSource = -1;
    int dragTarget = -1;

private:
    std::map<int32_t, Embattle> m_embattles;
    bool m_didLoad = false;
};

// The layout reader's maker of the class.
using MFBEmbattleLoader = engine::NodeLoaderFor<MFBEmbattle>;
