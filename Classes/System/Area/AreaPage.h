#pragma once
// What the castle, mine and spirit-vein pages share: 16 slots, the picture each slot's button shows,
// and the one-second countdowns of slot labels (the label keeps its remaining seconds in its tag).
#include <map>
#include <string>
#include <vector>

#include "Platform/PlatformLayer.h"
#include "System/Area/Area.h"

namespace engine {
class Button;
class TextLabel;
}  // namespace engine

class AreaPage : public PlatformLayer {
public:
    static constexpr int kSlots = 16;

    // Starts a countdown on a slot's label: shown, seconds in its tag, printed as a clock; seconds
    // above 0 tick each second. Negative seconds hide the label.
    void showLabelTTFTime(engine::TextLabel* label, int seconds);

    // The picture a slot's button was last given ("" when none was set).
    std::string pictureOf(int slot) const;
    // The slot node with the tag under the page's slot holder.
    engine::Node* slot(int i);
    bool isCounting(int i) const;

protected:
    virtual engine::Node* slotHolder() = 0;
    // The slot whose countdown reached its end; the base hides the label and drops the slot.
    virtual void countdownEnded(int slotIndex, engine::TextLabel* label);
    void setPicture(int slotIndex, engine::Button* button, const std::string& frame, const std::string& sheet);
    void stopCountdown(int slotIndex);
    void tick(float dt);

    std::vector<std::pair<int, engine::TextLabel*>> m_counting;
    std::map<int, std::string> m_pictures;
};

// Helpers of the slot pages.
namespace areapage {
engine::Node* childAt(engine::Node* node, size_t i);
void setText(engine::Node* node, const std::string& text);
// The player's own place in this record.
bool isOwn(const Area* a);
}  // namespace areapage
