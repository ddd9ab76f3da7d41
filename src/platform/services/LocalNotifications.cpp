#include "platform/services/LocalNotifications.h"

#include <libnotify/notify.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/Log.h"

namespace gemfall {

namespace {

constexpr const char* kApplicationName = "Gemfall";

void LogFailure(const char* what, GError* error) {
    Log::Warning("Notifications: cannot ", what, ": ", error != nullptr ? error->message : "");
    if (error != nullptr) {
        g_error_free(error);
    }
}

}  // namespace

struct LocalNotifications::Session {
    // The set-up was tried; it is never tried twice.
    bool tried = false;
    bool connected = false;
    // Shown and not yet cancelled; each holds one reference.
    std::vector<NotifyNotification*> shown;

    bool Connect() {
        if (tried) {
            return connected;
        }
        tried = true;
        // Without an address the bus library would try to start a bus of its
        // own, which can hang a frame; no address means no desktop session.
        const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        if (bus == nullptr || *bus == '\0') {
            Log::Info("Notifications: no desktop session bus; notifications are only logged");
            return false;
        }
        if (!notify_is_initted() && !notify_init(kApplicationName)) {
            Log::Warning(
                "Notifications: the desktop's notification service cannot be set up; "
                "notifications are only logged");
            return false;
        }
        connected = true;
        return true;
    }
};

LocalNotifications::LocalNotifications() : session_(std::make_unique<Session>()) {}

LocalNotifications::~LocalNotifications() {
    for (NotifyNotification* notification : session_->shown) {
        g_object_unref(notification);
    }
}

LocalNotifications& LocalNotifications::Shared() {
    static LocalNotifications notifications;
    return notifications;
}

bool LocalNotifications::IsConnected() {
    return session_->Connect();
}

void LocalNotifications::SetEnabled(bool enabled) {
    if (enabled_ && !enabled) {
        CancelAll();
    }
    enabled_ = enabled;
}

void LocalNotifications::Show(std::string_view summary, std::string_view body) {
    if (!enabled_) {
        Log::Info("Notifications: \"", summary, "\" not shown (switched off)");
        return;
    }
    if (!session_->Connect()) {
        Log::Info("Notifications: show \"", summary, "\" (only logged)");
        return;
    }
    NotifyNotification* notification =
        notify_notification_new(std::string(summary).c_str(), std::string(body).c_str(), nullptr);
    GError* error = nullptr;
    if (!notify_notification_show(notification, &error)) {
        LogFailure("show a notification", error);
        g_object_unref(notification);
        return;
    }
    session_->shown.push_back(notification);
}

void LocalNotifications::CancelAll() {
    if (!session_->Connect()) {
        Log::Info("Notifications: cancel all (only logged)");
        return;
    }
    for (NotifyNotification* notification : session_->shown) {
        // One the player already dismissed is gone from the service: nothing
        // to take back, and nothing worth a log line.
        GError* error = nullptr;
        if (!notify_notification_close(notification, &error) && error != nullptr) {
            g_error_free(error);
        }
        g_object_unref(notification);
    }
    Log::Info("Notifications: cancel all (", session_->shown.size(), " shown)");
    session_->shown.clear();
}

}  // namespace gemfall
