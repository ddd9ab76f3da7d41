#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

namespace gemfall {

// The desktop player's own options, kept in desktop.ini in the config folder
// as `key=value` lines (`#` starts a comment):
//   windowSize=1280x720   fullscreen=false   uiScale=1.25   frameLimit=60
struct DesktopOptions {
    static constexpr const char* kFileName = "desktop.ini";
    // The interface scales come in steps; other values go to the nearest.
    static constexpr std::array<float, 5> kUiScalePresets = {0.75f, 1.0f, 1.25f, 1.5f, 2.0f};

    // Windowed size in pixels.
    glm::ivec2 windowSize{1280, 720};
    bool fullscreen = false;
    float uiScale = 1.0f;
    // Frames per second at most; 0 = no limit.
    int frameLimit = 60;

    // The options in `configFolder`: defaults when there is no file; a line
    // that cannot be read leaves its key at the default, with a warning.
    static DesktopOptions Load(const std::filesystem::path& configFolder);
    // The options in the text of such a file; `file` names it in warnings.
    static DesktopOptions Parse(std::string_view text, const std::string& file);
    // Replaces the file as a whole (a temporary file renamed over it), so a
    // crash leaves the old file or the new one, never half of one. False,
    // logged, when it cannot be written.
    bool Save(const std::filesystem::path& configFolder) const;

    static float NearestUiScale(float scale);

    bool operator==(const DesktopOptions&) const = default;
};

}  // namespace gemfall
