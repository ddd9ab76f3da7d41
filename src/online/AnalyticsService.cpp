/*
 * Turns analytics calls into entries of the analytics log. The LogEvent overloads with a value
 * convert it to text and meet in LogOne, which writes a map of one parameter; the plain and the
 * custom event call AnalyticsLog::Write themselves. User properties go to the general log instead.
 */
#include "online/AnalyticsService.h"

#include <charconv>
#include <string>

#include "platform/core/Log.h"
#include "platform/services/AnalyticsLog.h"

namespace gemfall {

namespace {

void LogOne(std::string_view name, std::string_view parameterName, std::string value) {
    AnalyticsLog::Write(name, std::nullopt, {{std::string(parameterName), std::move(value)}});
}

// The shortest text that reads back as the same double.
std::string ShortestText(double value) {
    // The longest shortest-form double takes 24 characters, so the buffer suffices and to_string
    // is a mere fallback.
    char text[32];
    // 1e-7 gives "1e-07" here, where to_string would give "0.000000".
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return error == std::errc() ? std::string(text, end) : std::to_string(value);
}

}  // namespace

void AnalyticsService::LogEvent(std::string_view name) {
    AnalyticsLog::Write(name, std::nullopt, {});
}

void AnalyticsService::LogEvent(std::string_view name, std::string_view parameterName,
                                std::int64_t value) {
    LogOne(name, parameterName, std::to_string(value));
}

// An int matches this overload exactly; with just the 64-bit and double ones the call would be
// ambiguous.
void AnalyticsService::LogEvent(std::string_view name, std::string_view parameterName,
                                std::int32_t value) {
    LogOne(name, parameterName, std::to_string(value));
}

void AnalyticsService::LogEvent(std::string_view name, std::string_view parameterName,
                                std::string_view value) {
    LogOne(name, parameterName, std::string(value));
}

// A float is promoted and lands here too, with its widened digits: 0.1f is logged as
// 0.10000000149011612.
void AnalyticsService::LogEvent(std::string_view name, std::string_view parameterName,
                                double value) {
    LogOne(name, parameterName, ShortestText(value));
}

void AnalyticsService::LogCustomEvent(std::string_view name,
                                      const std::map<std::string, std::string>& parameters) {
    AnalyticsLog::Write(name, std::nullopt, parameters);
}

void AnalyticsService::SetUserProperty(std::string_view name, std::string_view property) {
    Log::Info("Analytics: user property ", name, "=", property);
}

}  // namespace gemfall
