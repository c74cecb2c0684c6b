#pragma once
// The list of the player's cool-down queues.
//
// First form: the type, tag, selected row and the row refresh the queue-clearing reply uses
// (refreshes recorded in call order); the layout and the panel's behaviour come with the panel's
// own work.
#include <vector>

#include "Platform/PlatformLayer.h"

inline constexpr int kTagStateArrayLayer = 1042;

class StateArrayLayer : public PlatformLayer {
public:
    static StateArrayLayer* layer();
    // Redraws the selected row from the player's queue records.
    virtual void updateSelect();
    // The row whose confirm button was pressed last; -1 none.
    int selectedRow = -1;
    std::vector<int> refreshedRows;
};
