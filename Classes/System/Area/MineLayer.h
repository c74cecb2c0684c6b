#pragma once
// A mine page ("Mine.ccbi", also the slots of the spirit-vein screen): 16 mine slots under the child
// with tag 0, each a button, the holder's backdrop, the holder's name and the output countdown of the
// player's own mine.
#include <string>

#include "System/Area/AreaPage.h"
#include "engine/LayoutReader.h"

class MineLayer : public AreaPage,
                  public engine::SelectorResolver,
                  public engine::LoadListener {
public:
    static constexpr const char* kLayoutFile = "Mine.ccbi";
    static constexpr const char* kLoaderName = "MineLayer";
    enum { kChildButton = 0, kChildBackdrop = 1, kChildName = 2, kChildTime = 3 };

    static MineLayer* create();
    static MineLayer* layer();

    engine::ControlHandler resolveSelector(const std::string& name) override;
    void layoutDidLoad(engine::Node* node, engine::LayoutReader* reader) override;
    void checkTutorial(float dt);

    void loadMines();
    // true: the player's mine was given up or its time ran out; false: its output is doubled.
    void updateMine(bool giveUp);

    void onMineInfo(engine::Object* sender, unsigned event);

protected:
    engine::Node* slotHolder() override;
    void countdownEnded(int slotIndex, engine::TextLabel* label) override;
    // The pictures this page draws: the free one and its sheet.
    virtual std::string freeFrame() const { return "pic-mine.png"; }
    virtual std::string freeSheet() const { return ""; }
    virtual std::string clearedFrame() const { return "pic-mine03.png"; }
    virtual std::string clearedSheet() const { return "mine-alpha02.plist"; }
    // The pop-up of a slot: place kind and Tips sub-node.
    void openInfo(engine::Object* sender, int placeKind, int tipsNode);

private:
    bool m_didLoad = false;
};

// Fills a mine or vein pop-up's sub-node from a record.
void fillMinePopup(engine::Node* node, const Area* a, const std::string& freeFrame, const std::string& freeSheet);
