#pragma once
// The application object: sets up the window and frame interval, runs the splash scene, and closes
// and resumes the connection when the application leaves and returns to the foreground.
#include "engine/Director.h"

class AppDelegate : public engine::Application {
public:
    static constexpr double kFrameInterval = 0.042;
    static constexpr float kResumeDelay = 0.5f;

    AppDelegate();
    ~AppDelegate() override;

    bool didFinishLaunching() override;
    void didEnterBackground() override;
    void willEnterForeground() override;

    // The letterbox offsets of the view's frame around the design area, horizontal scale on both axes.
    static engine::Point letterboxOffsets();

private:
    static void passLetterbox();
};
