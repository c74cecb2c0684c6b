#pragma once
// The hero screen's practice tab (child 1109, "option-warrior4.ccbi"): four attributes of the current
// hero by practice type, the mode that sets the cost and the reachable share of the practice
// maximum, and the pending result the player keeps or throws away. The server rolls every result.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "System/Hometown/BuildingPanel.h"

class PrctModeChoose;

inline constexpr int kTagPrctModeChoose = 1110;

class PracticeLayer : public BuildingPanel {
public:
    static constexpr const char* kLayoutFile = "option-warrior4.ccbi";
    static constexpr float kLoadingSeconds = 10.f;
    static constexpr float kCostIconScale = 0.6f;
    // Row element tags.
    enum E_Row { kName = 0, kBar = 2, kValue = 3, kChange = 8, kLoss = 9, kGain = 10, kLimit = 12 };

    static PracticeLayer* create();
    // Registers the mode chooser's class, then reads the layout.
    static PracticeLayer* layer();

    void setPracticeType(int type);
    void setPracticeMode(int mode);
    void displayPracticeInfo(bool flag);
    void setPracticeItem(int row, int attribute, bool pending);
    // Zeroes the type's four pending results and sends the keep (20214) or discard (20219) request.
    void practiceReplace(int requestId);
    // The roll state as on creation: nothing pending.
    void clearPending();

    // The reachable limit: maximum × limit / 100 in 64 bits, saturated to the int range.
    static int32_t reachableLimit(int32_t maximum, int32_t limitPercent);
    // The four attributes of a type, in row order (none for another type).
    static std::vector<int> attributesOf(int type);

    void onSwitchPractice(engine::Node* sender);
    void onCostMode();
    void onPractice();
    void onPrctSave();
    void onPrctCancel();

    PrctModeChoose* chooser() const;
    engine::ControlHandler resolveSelector(const std::string& name) override;

    int practiceType = 0;
    int practiceMode = 1;
    // Pending result by E_MainAttribute 1 .. 10 (index 0 unused); 0 = nothing.
    std::array<int32_t, 11> pending{};

    engine::Node *nodeBoard = nullptr, *nodePrctBtn = nullptr, *nodeSaveBtn = nullptr;

protected:
    std::vector<Member> members() override;
    std::vector<std::pair<const char*, Selector>> selectors() override;
    void setUp() override;

private:
    engine::Node* typeButton(int type);
};
