#pragma once
// The host's campaign road: once the game is entered, asks for the campaigns as the home HUD's
// battle button does, then taps campaign 1, its first open stage, the detail's battle button and
// the result's close; then asks for the elite dungeon as its HUD button does and plays the first
// elite campaign's first open stage the same way, logging each scene and step until the elite
// stage list is back.

// Arms the road; it starts once the player is in the home city and online.
void startCampaignRoad();
// Called once per frame: takes the next step when its screen is ready.
void traceCampaignRoad();
