#include "Common/Tips.h"

Tips* Tips::layer() { return engine::createAutoreleased<Tips>(); }
