#include "Common/MainUINewLayer.h"

MainUINewLayer* MainUINewLayer::layer() { return engine::createAutoreleased<MainUINewLayer>(); }
void MainUINewLayer::onWorldMap() { calls.push_back("onWorldMap"); }
void MainUINewLayer::setOptionOpen(bool open, bool animate) {
    calls.push_back(std::string("setOptionOpen ") + (open ? "1" : "0") + (animate ? " 1" : " 0"));
}
void MainUINewLayer::setShineFunc(int id, float delay) {
    shineFunc = id;
    calls.push_back("setShineFunc " + std::to_string(id) + " " + std::to_string(delay));
}
void MainUINewLayer::scrollToMiddlePosition(int id) { calls.push_back("scrollToMiddlePosition " + std::to_string(id)); }
