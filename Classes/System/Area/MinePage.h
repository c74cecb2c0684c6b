#pragma once
// What the silver-mine and medicine-field pages share: 16 places under the child with tag 0 (each a
// button, the occupant's backdrop, the name and the output countdown of the player's own place),
// filled from the mine model in ascending place id, and the place pop-up. The twins differ only in
// the traits below.
#include <initializer_list>
#include <string>
#include <vector>

#include "Protocol/WorldMap/WorldMapMessages.h"
#include "System/Area/AreaPage.h"
#include "engine/LayoutReader.h"

class MinePage : public AreaPage,
                 public engine::SelectorResolver,
                 public engine::LoadListener {
public:
    enum { kChildButton = 0, kChildBackdrop = 1, kChildName = 2, kChildTime = 3 };
    static constexpr const char* kSheet = "mine-alpha02.plist";

    bool init() override;
    engine::ControlHandler resolveSelector(const std::string& name) override;
    void layoutDidLoad(engine::Node* node, engine::LayoutReader* reader) override;

    // Fills the slots from the model's places.
    void loadPlaces();
    // true: the own place was given up or ran out (the countdown stops, the notices are asked for);
    // false: its output was doubled (state 2 in the model).
    void updateMine(bool giveUp);
    void onMineInfo(engine::Object* sender, unsigned event);
    // The list does not clip touches: a slot scrolled partly out of its view would still take a
    // touch on the bar above it. The scene says at each touch's start whether it began inside the
    // list's view (only then do the slots take it) and lets them take touches again at its end.
    void slotsTakeTouches(bool on);

    // The place id each filled slot shows, in slot order.
    const std::vector<int32_t>& shownPlaces() const { return m_shown; }

    // The twins' traits.
    virtual int mineKind() const = 0;
    virtual int gameState() const = 0;
    virtual std::string freeFrame() const = 0;
    virtual std::string occupiedFrame() const = 0;
    virtual std::string occupiedSelectedFrame() const = 0;
    virtual bool isOccupied(const S_MineInfoItem& place) const = 0;
    virtual int nameTagOf(const S_MineInfoItem& place) const = 0;
    virtual int tipsNode() const = 0;
    virtual int placeKind() const = 0;
    virtual std::vector<int> tutorialSteps() const = 0;

protected:
    engine::Node* slotHolder() override { return getChildByTag(0); }
    void countdownEnded(int slotIndex, engine::TextLabel* label) override;
    void setPictures(int slotIndex, engine::Button* button, const std::string& normal, const std::string& selected);

private:
    std::vector<int32_t> m_shown;
    bool m_didLoad = false;
};
