#pragma once
// Walks every message class of the protocol.
#include "Protocol/AllMessages.h"

template <class... T, class F>
void forEachMessage(TypeList<T...>, F&& f) {
    const int expand[] = {(f.template operator()<T>(), 0)...};
    (void)expand;
}
