#include "System/Hometown/NoticeLayer.h"

NoticeLayer* NoticeLayer::layer() { return engine::createAutoreleased<NoticeLayer>(); }
