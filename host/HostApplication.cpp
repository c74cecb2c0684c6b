// The host's own application: it shows an empty scene. The client's application object takes its
// place by providing createApplication() instead of this file.
#include "HostApplication.h"

#include "engine/Scene.h"

namespace {

class EmptyApplication : public engine::Application {
public:
    bool didFinishLaunching() override {
        engine::Director::getInstance()->runWithScene(engine::Scene::create());
        return true;
    }
};

}  // namespace

std::unique_ptr<engine::Application> createApplication() { return std::make_unique<EmptyApplication>(); }
