#include "System/Hometown/HomeUINewLayer.h"

HomeUINewLayer* HomeUINewLayer::layer() { return engine::createAutoreleased<HomeUINewLayer>(); }
void HomeUINewLayer::updateInfo() { ++updateCount; }
void HomeUINewLayer::setShineFunc(int button, int mode) {
    shineButton = button;
    shineMode = mode;
}
void HomeUINewLayer::setForce(int force) { shownForce = force; }
void HomeUINewLayer::onPK() { ++pkCount; }
