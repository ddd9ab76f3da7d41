#pragma once

namespace gemfall {

// The application as the game sees it.
class Application {
public:
    // Ends the frame loop after the current frame; the program exits with
    // `exitCode` (a tool that failed says so with one that is not 0).
    static void Quit(int exitCode = 0);
    // True from the moment the application began to quit.
    static bool isQuitting();
    // The application is in the background (minimised, lost focus, a phone's
    // home button).
    static bool isPaused();
    // The frame rate the game asks for (0: as fast as the display allows);
    // headless runs keep their fixed step.
    static void SetTargetFrameRate(int framesPerSecond);
    // Whether the screen may dim and sleep while the game runs.
    static void SetScreenSleepAllowed(bool allowed);
};

}  // namespace gemfall
