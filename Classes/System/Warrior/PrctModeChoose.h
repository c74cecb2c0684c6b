#pragma once
// The practice tab's mode chooser (child 1110, "option-warrior4-1.ccbi"): one cell per practice mode
// with its cost and reachable share, locked below the mode's VIP level.
#include <string>
#include <vector>

#include "System/Hometown/BuildingPanel.h"

class PrctModeChoose : public BuildingPanel {
public:
    static constexpr const char* kCellFile = "option-warrior4-2.ccbi";
    static constexpr float kCellWidth = 250.f;
    // Cell element tags.
    enum E_Cell { kLock = 0, kTitle = 1, kCostIcon = 2, kCostAmount = 3, kLimitText = 4, kCheck = 5 };

    static PrctModeChoose* create();

    // Records the mode (in btnConfirm's tag) and marks its cell.
    void setSelectMode(int mode);
    int selectedMode() const;
    engine::Node* cellOf(int mode) const;

    void onSelect(engine::Node* sender);
    void onConfirm();
    void onCancel();
    void onOpen();

    engine::ControlHandler resolveSelector(const std::string& name) override;

    engine::Node *svList = nullptr, *btnConfirm = nullptr;

protected:
    std::vector<Member> members() override;
    std::vector<std::pair<const char*, Selector>> selectors() override;
    void setUp() override;

private:
    void close();
    engine::Node* heroScreen() const;
};
