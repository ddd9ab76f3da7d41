/*
 * Passes each event straight to AnalyticsLog and stores nothing; the overload without a number
 * sends nullopt, which keeps "no number" apart from 0.
 */
#include "online/SocialInit.h"

#include "platform/services/AnalyticsLog.h"

namespace gemfall {

void SocialInit::LogEvent(std::string_view logEvent, const Parameters& parameters) {
    AnalyticsLog::Write(logEvent, std::nullopt, parameters);
}

void SocialInit::LogEvent(std::string_view logEvent, std::optional<double> valueToSum,
                          const Parameters& parameters) {
    AnalyticsLog::Write(logEvent, valueToSum, parameters);
}

}  // namespace gemfall
