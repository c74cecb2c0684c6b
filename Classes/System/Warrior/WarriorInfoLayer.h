#pragma once
// The hero screen: a strip of the player's heroes and, for the chosen one, four tabs (attributes,
// inventory, practice, rebirth) beside the equipment body; it also sells extra hero seats.
//
// The screen reads the current hero from the player model; the body and the attributes tab are
// filled from the model's record or, for a hero the model does not hold, from the server's record
// (20211 asks, 40207 answers).
#include "System/Hometown/BuildingPanel.h"
#include "System/Warrior/RebirthLayer.h"

inline constexpr int kTagWarriorInfoLayer = 1002;
inline constexpr int kTagWarriorInfo = 1012;
inline constexpr int kTagWarriorState = 1013;
inline constexpr int kTagPackageLayer = 1017;
inline constexpr int kTagWarriorAssistant = 1023;
inline constexpr int kTagPracticeLayer = 1109;

class WarriorInfo;
class WarriorState;
class PackageLayer;

class WarriorInfoLayer : public BuildingPanel {
public:
    static constexpr int kTabState = 1;
    static constexpr int kTabPackage = 2;
    static constexpr int kTabPractice = 3;
    static constexpr int kTabRebirth = 4;
    static constexpr float kLoadingSeconds = 10.f;
    static constexpr float kCellPitch = 100.f;  // half with retina resources

    static WarriorInfoLayer* create();
    // Registers the embedded panels' loaders and reads "warrior.ccbi".
    static WarriorInfoLayer* layer();
    // The openers' road: nothing when a screen with tag 1002 is under the host already; else the
    // host's touches off and a new screen on it at z 10 on the tab (-1: none yet). Answers the screen
    // (null when nothing was opened).
    static WarriorInfoLayer* open(engine::Node* host, int tab);
    ~WarriorInfoLayer() override;

    void setState(int tab);
    void setCurrWarrior(int index);
    void viewWarriorInfo(int index);
    void updateWarriorCount(int seats);
    void loadWarriorListData();

    // Buttons.
    void onClose();
    void onWarriorCount();
    void onState();
    void onPacket();
    void onPractice();
    void onRebirth();

    void onLoadingTimeout(float elapsed) override;
    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    // The child panels under their tags (null when missing).
    WarriorInfo* body();
    WarriorState* attributes();
    PackageLayer* package();
    // A hero cell of the strip by index.
    engine::Node* cell(int index);

    int heroCount = 0;
    int seatCount = 0;
    int currIndex = -1;
    int currTab = -1;

    engine::Node *svWarriorList = nullptr, *ttfWarriorCount = nullptr, *btnState = nullptr, *btnPackage = nullptr,
                 *btnPractice = nullptr, *btnRebirth = nullptr, *btnAddWarr = nullptr;

protected:
    std::vector<Member> members() override;
    std::vector<std::pair<const char*, Selector>> selectors() override;
    void setUp() override;

private:
    engine::Node* tabButton(int tab);
    engine::Node* tabPanel(int tab);
    void moveFrame(int index);
    void fillTabs(int heroId);
    void updateSeatButton();
};
