#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/purchase/PurchaseStore.h"

namespace gemfall {

// How the stand-in store answers Buy on its sheet (Cancel always cancels),
// so that every path of the game's purchases can be played on the desktop.
// Read from the build settings file's "purchase" object; the command line's
// --purchase list goes over it.
struct PurchaseStandInSettings {
    PurchaseOutcome outcome = PurchaseOutcome::Purchased;
    // How a pending purchase ends: purchased or failed.
    PurchaseOutcome pendingEnd = PurchaseOutcome::Purchased;
    // Seconds from the pending answer to the one that ends it.
    float delaySeconds = 3.0f;

    // The settings of a build settings file. A missing file or object keeps
    // the defaults; a bad value is logged, naming the setting, and keeps its
    // default. Other members of the file are not looked at.
    static PurchaseStandInSettings ReadBuildSettings(const std::filesystem::path& file);
    // Applies "key=value,key=value" (keys outcome, then, delay) over these
    // settings. Returns what is wrong, naming the key or value, or empty when
    // all of it applied; nothing applies when something is wrong.
    std::string ApplyList(std::string_view list);
};

}  // namespace gemfall
