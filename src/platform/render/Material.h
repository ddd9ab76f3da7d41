#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>

namespace gemfall {

class Texture;

// How a surface looks. Shared between renderers as std::shared_ptr<Material>:
// changing one changes every renderer that uses it, so a renderer that needs
// its own look (a hit flash) is given another material and later the
// original back.
struct Material {
    // Straight RGBA; alpha counts only when `transparent`.
    glm::vec4 color{1.0f};
    // Light of its own, added after lighting.
    glm::vec3 emissive{0.0f};
    // Multiplies `color` when set; uploaded again whenever its version changes.
    std::shared_ptr<Texture> texture;
    // Drawn after the opaque pass, blended, back to front.
    bool transparent = false;
    // Ignores the light: the colour as it is.
    bool unlit = false;
};

}  // namespace gemfall
