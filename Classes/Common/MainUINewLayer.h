#pragma once
// The menu bar of function buttons ("ExpendNew.ccbi", tag 1005) over the home city, the campaign
// map, the area and the mine screens: a scrolling column of the opened functions' buttons (read
// from "option-mainUI.ccbi"), a toggle that expands a grid of the same buttons, the mail badge and
// the pulsing mission button. Every button carries its function id as its tag.
#include <string>

#include "Platform/PlatformLayer.h"
#include "engine/LayoutReader.h"

namespace engine {
class ScrollView;
class Touch;
}  // namespace engine

inline constexpr int kTagMainUINewLayer = 1005;

class MainUINewLayer : public PlatformLayer,
                       public engine::MemberBinder,
                       public engine::SelectorResolver,
                       public engine::LoadListener {
public:
    static constexpr const char* kLayoutFile = "ExpendNew.ccbi";
    static constexpr const char* kColumnFile = "option-mainUI.ccbi";
    static constexpr const char* kLoaderName = "MainUINewLayer";
    static constexpr int kTouchPriority = 5;
    static constexpr int kFunctionCount = 29;
    static constexpr int kButtonMission = 8;
    static constexpr int kButtonMail = 11;
    static constexpr int kButtonHint = 13;
    static constexpr float kLoadingSeconds = 10.f;

    // The bar as its loader makes it; the host's layout fills it.
    static MainUINewLayer* layer();
    static MainUINewLayer* create() { return layer(); }
    // The bar read from its own layout (its loader registered first); null when it cannot be read.
    static MainUINewLayer* read();
    static float pitch();

    bool bindMember(const std::string& name, engine::Node* node) override;
    engine::ControlHandler resolveSelector(const std::string& name) override;
    void layoutDidLoad(engine::Node* node, engine::LayoutReader* reader) override;

    // ---- operations other screens call
    virtual void onWorldMap();
    virtual void onMainCity();
    virtual void onSpirit();
    virtual void setOptionOpen(bool open, bool animate);
    virtual void updateOption();
    virtual void openFunction(int id);
    virtual void setShineFunc(int id, float delay);
    virtual void scrollToMiddlePosition(int id);
    // A negative count takes the mail model's.
    virtual void setUnreadEmailCount(int count);
    virtual void setTaskIconState();
    virtual void checkTutorial(float) {}

    // ---- buttons
    void onSwitchOption(engine::Object* sender, unsigned);
    void onWarrior(engine::Object*, unsigned);
    void onPackage(engine::Object*, unsigned);
    void onFormation(engine::Object*, unsigned);
    void onEmail(engine::Object*, unsigned);
    void onArea(engine::Object*, unsigned);
    void onLeague(engine::Object*, unsigned);
    void onAdventure(engine::Object*, unsigned);
    void onCharts(engine::Object*, unsigned);
    void onRank(engine::Object*, unsigned);
    void onMission(engine::Object*, unsigned);
    void onSet(engine::Object*, unsigned);
    void onWarriorsBook(engine::Object*, unsigned);

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    // The column's row node (the buttons), or null.
    engine::Node* columnRow() const;
    // The grid's button with the function id, or null.
    engine::Node* gridButton(int id) const;
    engine::Node* columnButton(int id) const;

    engine::Node* nodeAll = nullptr;
    engine::Node* nodeSigle = nullptr;
    engine::ScrollView* svList = nullptr;

    bool isOptionOpen = true;
    engine::Point optionOrigin;
    float optionSlide = 0.f;
    int shineId = -1;
    int lastShineId = -1;
    int mailCount = 0;
    bool newMailSound = false;
    bool toggleHint = false;
    bool taskPulsing = false;

private:
    void resetSavedFund(float);
    void runTaskIconAction(float);
    // The screen layer (the running scene's first child).
    engine::Node* screen() const;
    // Switches the screen's touches off before a panel goes on it.
    void touchesOff();
    bool m_didLoad = false;
};
