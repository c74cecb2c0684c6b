#include "HostPanels.h"

#include <cctype>

#include "Platform/FloatingTip.h"
#include "Platform/ShownNodes.h"
#include "engine/BitmapLabel.h"
#include "engine/Control.h"
#include "engine/TextLabel.h"

namespace {

// The type size of a label (a bitmap label's figures count as the smallest); 0 for what shows no
// title (an edit box shows what the player types).
float typeSize(engine::Node* node) {
    if (auto* label = dynamic_cast<engine::TextLabel*>(node)) return label->getFontSize();
    if (dynamic_cast<engine::BitmapLabel*>(node)) return 1.f;
    return 0.f;
}

// A floating tip over the panel says what just happened; it is not what the panel shows.
bool inTip(engine::Node* node, engine::Node* panel) {
    for (engine::Node* n = node; n && n != panel; n = n->getParent())
        if (n->getTag() == kTagFlyTip) return true;
    return false;
}

bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

}  // namespace

std::string firstFigure(const std::string& text) {
    size_t start = 0;
    while (start < text.size() && !isDigit(text[start])) ++start;
    if (start == text.size()) return "";
    size_t end = start;
    while (end < text.size()) {
        if (isDigit(text[end])) {
            ++end;
            continue;
        }
        // A separator counts only between two digits.
        const char c = text[end];
        if ((c == ',' || c == '/' || c == '.' || c == ':') && end + 1 < text.size() && isDigit(text[end + 1])) {
            ++end;
            continue;
        }
        break;
    }
    return text.substr(start, end - start);
}

S_PanelReading readPanel(engine::Node* panel) {
    S_PanelReading reading;
    if (!panel) return reading;
    float titleSize = 0;
    std::string firstButton;  // the title where the panel names itself on its first tab
    for (engine::Node* node : ShownNodes::inDrawOrder(panel)) {
        std::string text;
        if (!node->nodeText(text) || text.empty() || !ShownNodes::isShown(node) || inTip(node, panel)) continue;
        const bool words = firstFigure(text).empty();
        if (auto* control = dynamic_cast<engine::Control*>(node)) {
            if (words && firstButton.empty() && control->boundSelector() != "onClose") firstButton = text;
        } else if (const float size = typeSize(node); words && size > titleSize) {
            titleSize = size;
            reading.title = text;
        }
        if (reading.figure.empty()) reading.figure = firstFigure(text);
    }
    if (reading.title.empty()) reading.title = firstButton;
    return reading;
}
