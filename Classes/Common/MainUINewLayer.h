#pragma once
// The main menu bar over every screen but the home city.
//
// First form: the type, tag and operations the response handlers use; the layout and the panel's
// behaviour come with the panel's own work.
#include "Platform/PlatformLayer.h"

inline constexpr int kTagMainUINewLayer = 1005;

#include <string>
#include <vector>

class MainUINewLayer : public PlatformLayer {
public:
    static MainUINewLayer* layer();
    // Opens the world map: unless it is open already, the screen waits (at most 10 s) for the map
    // list it asks for.
    virtual void onWorldMap();
    // Opens or closes the function grid.
    virtual void setOptionOpen(bool open, bool animate);
    // Lets one function button pulse after the delay.
    virtual void setShineFunc(int id, float delay);
    // Scrolls the column so that the function button is in view.
    virtual void scrollToMiddlePosition(int id);
    // Starts or stops the task button's pulse by the mission model's waiting count.
    virtual void setTaskIconState();

    // The unread-mail badge: a negative count takes the mail model's; the new-mail sound plays once
    // when the shown count changes after the sound flag was set.
    virtual void setUnreadEmailCount(int count);
    bool newMailSound = false;
    int shownUnreadEmails = 0;

    // The function button pulsing now, -1 for none.
    int shineFunc = -1;
    // Calls so far, in call order.
    std::vector<std::string> calls;
};
