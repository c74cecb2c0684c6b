#pragma once
// The hero screen's inventory tab (child 1017, "option-warrior3.ccbi"): the player's package as a
// grid of cells, a compare panel for the chosen piece against the one the current hero wears, and
// the requests to use or equip (also several at once), sell, expand, tidy and equip the best pieces.
// The server decides every change; its pushes redraw the cells.
#include <string>
#include <vector>

#include "System/Hometown/BuildingPanel.h"

namespace engine {
class EditBox;
}
class ItemBase;
class WarriorInfo;

class PackageLayer : public BuildingPanel {
public:
    static constexpr const char* kCellFile = "option-item.ccbi";
    static constexpr float kCellSize = 80.f;
    static constexpr float kDoubleTapSeconds = 0.3f;
    // What 40601's int16 capacity can say: the grid never holds more cells.
    static constexpr int kMaxCells = 32767;
    static constexpr int kCountLength = 3;
    static constexpr int kConfirmExpand = -1;
    static constexpr int kConfirmSale = 1;
    // Cell children by position.
    enum E_Cell { kTouch = 0, kIcon = 1, kFrame = 2, kCount = 3, kQuality = 4, kCategory = 5, kLevel = 7, kSocket = 8 };

    static PackageLayer* create();
    ~PackageLayer() override;

    // Columns for the device type: 7 for 11 .. 14, 6 for 15 .. 17, else 5.
    static int columnsFor(int deviceType);
    // (Re)builds one cell per slot of the capacity, selects slot 0 and writes the counters.
    void buildGrid();
    // Redraws every cell (last to first) and the counters; or one cell. Both reselect the selection.
    void updatePackage();
    void updatePackage(int slot);
    // Selects a slot (-1 deselects).
    void setCurrGridIndex(int index);
    // Fills and shows the compare panel for a slot.
    void displayCompare(int slot);

    void onUse();
    void onSale();
    void onSaleConfirm();
    void onSaleCancel();
    void onAdd();
    void onAddConfirm();
    void onAddCancel();
    void onConfirm();
    void onCancel();
    void onQuickEquip();
    void onReform();

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    engine::Node* gridContainer() const;
    engine::Node* cell(int slot) const;
    engine::EditBox* countBox() const { return m_countBox; }

    int currGridIndex = -1;
    bool doubleTapWindow = false;
    int cellCount = 0;

    engine::Node *svList = nullptr, *ttfCurrCapacity = nullptr, *ttfCapacity = nullptr, *btnUse = nullptr,
                 *btnSale = nullptr, *btnConfirm = nullptr, *nodeAdd = nullptr, *ttfCostGold = nullptr,
                 *nodeSaleTip = nullptr, *nodeUseTip = nullptr, *nodeCompare = nullptr, *nodePackItem = nullptr,
                 *nodeMyItem = nullptr, *nodeItem = nullptr, *sprPIcon = nullptr;

protected:
    std::vector<Member> members() override;
    std::vector<std::pair<const char*, Selector>> selectors() override;
    void setUp() override;

private:
    void drawCell(int slot);
    void writeCounters();
    void compareTimer(float elapsed);
    void showCountPanel(const ItemBase& item);
    void sellSelected();
    ItemBase* selectedItem() const;
    WarriorInfo* body() const;
    engine::Node* screen() const;

    engine::EditBox* m_countBox = nullptr;
};
