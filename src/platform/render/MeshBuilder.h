#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "platform/render/Mesh.h"

namespace gemfall {

// Procedural low-poly shapes, flat shaded: every face has its own corners, so
// the light falls on facets. Solids are closed and centred on the origin
// unless said otherwise; flat shapes lie in the x-z plane facing up (+y).
// Sizes are full sizes (a box of size 1 spans -0.5..0.5).
class MeshBuilder {
public:
    static std::shared_ptr<const Mesh> Box(glm::vec3 size = glm::vec3(1.0f));
    static std::shared_ptr<const Mesh> Sphere(float radius = 0.5f, int segments = 12,
                                              int rings = 8);
    // Along y; `height` includes both round ends.
    static std::shared_ptr<const Mesh> Capsule(float radius = 0.5f, float height = 2.0f,
                                               int segments = 12, int capRings = 3);
    static std::shared_ptr<const Mesh> Cylinder(float radius = 0.5f, float height = 1.0f,
                                                int segments = 12);
    // Base at -height/2, tip at +height/2.
    static std::shared_ptr<const Mesh> Cone(float radius = 0.5f, float height = 1.0f,
                                            int segments = 12);
    // A cylinder whose two ends differ in radius.
    static std::shared_ptr<const Mesh> Frustum(float bottomRadius, float topRadius, float height,
                                               int segments = 8);
    static std::shared_ptr<const Mesh> Disc(float radius = 0.5f, int segments = 24);
    static std::shared_ptr<const Mesh> Ring(float innerRadius, float outerRadius,
                                            int segments = 32);
    static std::shared_ptr<const Mesh> Plane(glm::vec2 size = glm::vec2(1.0f), int divisions = 1);
    // An octahedron stretched along y: the cut-stone look of a gem.
    static std::shared_ptr<const Mesh> Gem(float radius = 0.5f, float height = 1.0f);

    // Parts of low-poly figures.
    // A box narrower at one end: chest over waist. Centred.
    static std::shared_ptr<const Mesh> TaperedBox(glm::vec2 bottomSize, glm::vec2 topSize,
                                                  float height);
    // A rounded head, a few facets coarser than a sphere.
    static std::shared_ptr<const Mesh> Head(float radius = 0.25f);
    // An arm or a leg hanging from its joint at the origin down to -length,
    // tapering from `topRadius` to `bottomRadius`.
    static std::shared_ptr<const Mesh> Limb(float length, float topRadius, float bottomRadius,
                                            int segments = 6);

    // One mesh of several, each placed by its matrix: a whole figure drawn in
    // one go.
    struct Part {
        std::shared_ptr<const Mesh> mesh;
        glm::mat4 transform{1.0f};
        glm::vec4 color{1.0f};
    };
    static std::shared_ptr<const Mesh> Combine(const std::vector<Part>& parts);
};

}  // namespace gemfall
