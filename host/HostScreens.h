#pragma once
// The host's pictures (--screenshots DIR): the frame as a player would see it, written as PNG after
// each --tap step, at each scene change and at the end, named "NNN-<scene or panel>-<step>.png",
// with DIR/index.html listing them in order with the step and the log lines of that step under
// each. The pictures only read the frame's draw records; the game runs as without them.
#include <string>

// Starts writing pictures into `dir` (made if missing) at the frame size; false when the directory
// cannot be made.
bool startScreenshots(const std::string& dir, int frameWidth, int frameHeight);
// Called once per frame, after the frame was drawn.
void traceScreenshots();
// The last picture and the index; returns the index's path ("" when pictures were off).
std::string finishScreenshots();
