#pragma once
#include <cstdint>

// One cool-down queue.
struct S_QueueState {
    int32_t queueId = 0;
    int32_t queueType = 0;  // E_ArrayType: 1 levy, 2 building, 3 study, 4 strengthen, 5 invention, 7 training
    int32_t busy = 0;       // 1 = busy
    int32_t price = 0;      // gold to clear the cool-down at once
    int32_t seconds = 0;    // remaining cool-down
};
