#pragma once

#include <string>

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

    // Opens an http:// or https:// address in the player's browser, without
    // waiting for it; anything else is refused. False when refused, when the
    // opener could not be started, or headless (no browser opens there) until
    // a program was set.
    static bool OpenURL(const std::string& url);
    // The program given the address as its one argument; "xdg-open" until
    // set, and again after an empty one.
    static void SetOpenURLProgram(std::string program);
};

}  // namespace gemfall
