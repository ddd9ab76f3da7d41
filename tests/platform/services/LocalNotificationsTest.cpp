#include "platform/services/LocalNotifications.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "EngineFixture.h"

namespace gemfall::test {
namespace {

// Sets or unsets one environment variable while it lives.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            previous_ = old;
        }
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnvironment() {
        if (previous_) {
            setenv(name_, previous_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* name_;
    std::optional<std::string> previous_;
};

int CountLines(const LogCapture& log, std::string_view part) {
    int count = 0;
    for (const std::string& line : log.lines()) {
        count += line.find(part) != std::string::npos ? 1 : 0;
    }
    return count;
}

// Under CI and in a bare console no session bus runs: nothing is sent
// anywhere, no bus is started, and every call says what it would have done.
TEST(LocalNotificationsTest, WithoutASessionBusNotificationsAreOnlyLogged) {
    for (const char* address : {static_cast<const char*>(nullptr), ""}) {
        SCOPED_TRACE(address == nullptr ? "unset" : "empty");
        const ScopedEnvironment bus("DBUS_SESSION_BUS_ADDRESS", address);
        LogCapture log;
        LocalNotifications notifications;
        notifications.CancelAll();
        notifications.Show("Gemfall", "Your chest is ready");
        notifications.CancelAll();
        EXPECT_FALSE(notifications.IsConnected());
        EXPECT_EQ(CountLines(log, "notifications are only logged"), 1) << "said once";
        EXPECT_EQ(CountLines(log, "Notifications: cancel all (only logged)"), 2);
        EXPECT_EQ(CountLines(log, "Notifications: show \"Gemfall\" (only logged)"), 1);
    }
}

}  // namespace
}  // namespace gemfall::test
