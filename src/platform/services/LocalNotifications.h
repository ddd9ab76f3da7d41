#pragma once

#include <memory>
#include <string_view>

namespace gemfall {

// Notifications through the desktop's notification service. The service is
// reached over the session bus, synchronously, so it is set up once, on first
// use, and only when the environment names a session bus: a bus is never
// started for us. Without one (CI, headless tests, a bare console) or when
// the service refuses, this says once that notifications are only logged and
// from then on logs each call instead. Main thread only.
class LocalNotifications {
public:
    LocalNotifications();
    // Closes nothing on screen: what was shown stays for the player to read.
    ~LocalNotifications();
    LocalNotifications(const LocalNotifications&) = delete;
    LocalNotifications& operator=(const LocalNotifications&) = delete;

    // The game's one instance.
    static LocalNotifications& Shared();

    // Shows a notification now; it is kept until CancelAll. Nothing shows
    // while notifications are switched off.
    void Show(std::string_view summary, std::string_view body);
    // Takes back every notification this process showed and still keeps:
    // those the player has not dismissed leave the screen.
    void CancelAll();

    // The desktop's service is in use (set up on first use).
    bool IsConnected();

    // The player's switch: switching off takes back what is shown.
    void SetEnabled(bool enabled);
    bool IsEnabled() const { return enabled_; }

private:
    struct Session;
    std::unique_ptr<Session> session_;
    bool enabled_ = true;
};

}  // namespace gemfall
