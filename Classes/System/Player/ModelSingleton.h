#pragma once
// The feature models use the shared accessor of the process-wide objects.
#include "Common/Singleton.h"

template <class T>
using ModelSingleton = Singleton<T>;
