#include "platform/purchase/PurchaseStandInSettings.h"

#include <array>
#include <charconv>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "platform/core/Log.h"

namespace gemfall {

namespace {

// Names are matched exactly, case included: "Pending" is refused where "pending" is taken.
constexpr std::array<std::pair<std::string_view, PurchaseOutcome>, 4> kOutcomes{{
    {"purchased", PurchaseOutcome::Purchased},
    {"cancelled", PurchaseOutcome::Cancelled},
    {"failed", PurchaseOutcome::Failed},
    {"pending", PurchaseOutcome::Pending},
}};

std::optional<PurchaseOutcome> OutcomeNamed(std::string_view name) {
    for (const auto& [text, outcome] : kOutcomes) {
        if (text == name) {
            return outcome;
        }
    }
    return std::nullopt;
}

// A pending purchase ends in one of these two.
bool IsEnd(PurchaseOutcome outcome) {
    return outcome == PurchaseOutcome::Purchased || outcome == PurchaseOutcome::Failed;
}

// A day is more than any trial waits for a payment.
bool DelayInRange(float seconds) {
    return std::isfinite(seconds) && seconds >= 0.0f && seconds <= 86400.0f;
}

// The whole text must be the number: "2.5" gives 2.5, while "3s" stops before the end and gives
// nothing, as do an empty text, a leading space and a value too large for a float. "inf" and "nan"
// do parse here; DelayInRange turns them away.
std::optional<float> ParseNumber(std::string_view text) {
    float value = 0.0f;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

// Writes `into` on success alone, so a missing or bad member leaves the caller's default in place.
// With endsOnly, a known name such as "pending" is refused too, as a pending purchase can't end in
// another pending.
void ReadOutcome(const nlohmann::json& object, const char* name, bool endsOnly,
                 PurchaseOutcome& into) {
    const auto member = object.find(name);
    if (member == object.end()) {
        return;
    }
    // The type is tested first because get<std::string>() throws on a member that is not a string.
    const std::optional<PurchaseOutcome> named =
        member->is_string() ? OutcomeNamed(member->get<std::string>()) : std::nullopt;
    if (!named || (endsOnly && !IsEnd(*named))) {
        Log::Warning("Build settings: purchase.", name, " must be one of ",
                     endsOnly ? "purchased, failed" : "purchased, cancelled, failed, pending",
                     " (got ", member->dump(), "); keeping the default");
        return;
    }
    into = *named;
}

}  // namespace

PurchaseStandInSettings PurchaseStandInSettings::ReadBuildSettings(
    const std::filesystem::path& file) {
    PurchaseStandInSettings settings;
    // A file that can't be opened is no error and is not logged.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return settings;
    }
    // The last argument turns exceptions off: broken JSON comes back as a discarded value, tested
    // next.
    const nlohmann::json root = nlohmann::json::parse(in, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        Log::Warning("Build settings: ", file.filename().string(),
                     " is not a JSON object; the purchase stand-in keeps its defaults");
        return settings;
    }
    const auto purchase = root.find("purchase");
    if (purchase == root.end()) {
        return settings;
    }
    if (!purchase->is_object()) {
        Log::Warning("Build settings: purchase is not an object; keeping the defaults");
        return settings;
    }
    ReadOutcome(*purchase, "outcome", false, settings.outcome);
    ReadOutcome(*purchase, "pendingEnd", true, settings.pendingEnd);
    // Tested apart from the outcomes, so a bad delay does not undo an outcome already read.
    if (const auto delay = purchase->find("delaySeconds"); delay != purchase->end()) {
        if (delay->is_number() && DelayInRange(delay->get<float>())) {
            settings.delaySeconds = delay->get<float>();
        } else {
            Log::Warning("Build settings: purchase.delaySeconds is not a valid number (",
                         delay->dump(), "); keeping ", settings.delaySeconds);
        }
    }
    return settings;
}

std::string PurchaseStandInSettings::ApplyList(std::string_view list) {
    // Changes gather here until the whole list has passed: "outcome=failed,delay=x" returns an
    // error and leaves the outcome unchanged too.
    PurchaseStandInSettings changed = *this;
    std::size_t start = 0;
    // The `<=` lets an empty last item be seen: "delay=1," has 8 characters, so the second round
    // starts at 8, finds an empty item and reports it. For "delay=1" the start becomes 8, past the
    // size of 7, and the loop ends. An empty list is reported likewise.
    while (start <= list.size()) {
        const std::size_t comma = std::min(list.find(',', start), list.size());
        const std::string_view item = list.substr(start, comma - start);
        start = comma + 1;
        const std::size_t equals = item.find('=');
        if (equals == std::string_view::npos) {
            return "expected key=value, got '" + std::string(item) + "'";
        }
        // The first '=' splits the item, so "delay=1=2" has the value "1=2", which ParseNumber
        // refuses. A key given twice keeps its last value.
        const std::string_view key = item.substr(0, equals);
        const std::string_view value = item.substr(equals + 1);
        if (key == "outcome") {
            const std::optional<PurchaseOutcome> outcome = OutcomeNamed(value);
            if (!outcome) {
                return "outcome: expected purchased, cancelled, failed or pending, got '" +
                       std::string(value) + "'";
            }
            changed.outcome = *outcome;
        } else if (key == "then") {
            const std::optional<PurchaseOutcome> outcome = OutcomeNamed(value);
            if (!outcome || !IsEnd(*outcome)) {
                return "then: expected purchased or failed, got '" + std::string(value) + "'";
            }
            changed.pendingEnd = *outcome;
        } else if (key == "delay") {
            const std::optional<float> seconds = ParseNumber(value);
            if (!seconds || !DelayInRange(*seconds)) {
                return "delay: expected seconds from 0 to 86400, got '" + std::string(value) + "'";
            }
            changed.delaySeconds = *seconds;
        } else {
            return "unknown key '" + std::string(key) + "' (keys: outcome, then, delay)";
        }
    }
    *this = changed;
    return {};
}

}  // namespace gemfall
