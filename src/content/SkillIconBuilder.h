#pragma once

#include <memory>
#include <string>

namespace gemfall {

struct Sprite;
class SkillManager;

// The skill icons, drawn in code: a rounded badge in the colour of the
// skill's kind (weapon, body, special) with a white sign of what it does.
class SkillIconBuilder {
public:
    // Side of an icon in pixels.
    static constexpr int kSize = 96;

    // A new icon for a resource path ending in "SkillNN"; none for another
    // path or an unknown number.
    static std::shared_ptr<Sprite> Icon(const std::string& path);
    // Makes `skills` draw its icons here.
    static void Attach(SkillManager& skills);
};

}  // namespace gemfall
