#pragma once
// The host's battle demonstration (--battle-demo, no server): the tables and the demonstration
// data into the writable directory, the test picker, its demonstration button, then a trace of each
// battle state, scene and fire and of the result view; the run ends once the result is shown.
#include <string>

void startBattleDemo(const std::string& resourcesDir);
// Called once per frame while the demonstration runs; false once it has ended.
bool traceBattleDemo();
