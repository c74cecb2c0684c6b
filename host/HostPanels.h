#pragma once
// What a panel of the tap road shows, read from its shown nodes as a player reads them: the title
// (the shown label without a figure in the largest type, the first in drawing order among equals;
// where no label is free of figures, the first tab or button other than the close button) and one
// figure (the first number a shown text holds, in drawing order).
#include <string>

#include "engine/Node.h"

struct S_PanelReading {
    std::string title;   // "" when the panel shows no text
    std::string figure;  // "" when no shown text holds a digit
};

S_PanelReading readPanel(engine::Node* panel);
// The first number of a text: digits with the separators that join them ("1,200", "3/5", "1.5",
// "00:05:00"); "" when the text has no digit.
std::string firstFigure(const std::string& text);
