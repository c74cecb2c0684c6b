#include "System/Welfare/Welfare.h"

Welfare* Welfare::layer() { return engine::createAutoreleased<Welfare>(); }

