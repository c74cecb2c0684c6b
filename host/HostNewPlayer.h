#pragma once
// The host's new-player step: when the first-hero scene is running, confirm its selected first hero
// ("onEnterGame"), so that a run with a new role goes on to the first-hero request and the game.
// True when it confirmed (once per scene).
bool confirmFirstHeroIfShown();
