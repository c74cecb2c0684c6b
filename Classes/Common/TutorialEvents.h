#pragma once
// The tutorial's events: what a tap inside a step's rectangle does, mostly pressing the control the
// step points at on the player's behalf. A panel an event needs that is not open is skipped.
#include "Config/TextTables.h"

class TutorialLayer;

namespace tutorialevents {

// Runs the row's event. True when the event itself ended the tap (it closed the overlay or chose the
// next step); the overlay may be gone then, so the caller must not touch it. Everything the event
// needs of the step comes from `r`, a copy the caller owns.
bool run(TutorialLayer* overlay, const ItemTutorial& r);

}  // namespace tutorialevents
