#pragma once
// The system's layer base: an engine layer with the loading indicator and the back-key answer.
// Screens and panels derive from it; layers made by the layout reader come from it through the
// "layer" kind factory.
#include "Platform/LoadingIndicator.h"
#include "engine/Layer.h"

class PlatformLayer : public engine::Layer, public LoadingIndicator {
public:
    static PlatformLayer* create();

    // With the keypad enabled, the back key asks the Java side for its exit dialog (skipped
    // without a Java VM). Screens that handle the key themselves override it.
    void keyBackClicked() override;

protected:
    engine::Layer* indicatorLayer() override { return this; }
};

// Makes the layout reader build plain layers as PlatformLayer.
void installPlatformLayerKindFactory();
