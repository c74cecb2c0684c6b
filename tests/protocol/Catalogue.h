#pragma once
// Walks every message class of the protocol.
#include "Protocol/AllMessages.h"

template <class... T, class F>
void forEachMessage(TypeList<T...>, F&& f) {
    (f.template operator()<T>(), ...);
}
