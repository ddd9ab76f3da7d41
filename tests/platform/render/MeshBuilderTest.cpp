/*
 * Checks the geometry of generated meshes: closed surfaces, normals and winding that face
 * outwards, expected bounds, and the handling of mirrored parts and bad indices. Shapes() lists
 * builders with their expected bounds, and one test runs the same checks over that list, with
 * other rules for flat shapes. Snap() turns positions into comparable keys and OpenEdges() uses
 * them to match the edges of neighbouring faces. Combined meshes go through the same edge count,
 * since joining parts must not open them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "EngineFixture.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"

namespace gemfall::test {
namespace {

using Corner = std::tuple<long, long, long>;

// Positions on a fine grid, so that the corners that faces share (each face
// has its own copies) compare equal.
Corner Snap(glm::vec3 p) {
    // Steps of 0.0001: 0.5 and 0.50001 both become 5000. Exact floats would not do, because copies
    // of one corner computed on different faces may differ in their last bits.
    return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
}

// Every edge of a closed, consistently wound surface is walked once in each
// direction, by the two faces that share it. Returns the edges that are not.
int OpenEdges(const Mesh& mesh) {
    // A walk from a to b adds 1 to that direction and takes 1 from the reverse, so a neighbour
    // walking the edge backwards brings both back to 0. An edge with no partner leaves two entries
    // out of balance: a lone triangle gives 6, not 3. A side whose ends snap to the same corner
    // cancels itself and does not count.
    std::map<std::pair<Corner, Corner>, int> edges;
    const auto& v = mesh.vertices();
    const auto& idx = mesh.indices();
    for (std::size_t i = 0; i < idx.size(); i += 3) {
        for (int k = 0; k < 3; ++k) {
            const Corner a = Snap(v[idx[i + k]].position);
            // The remainder closes the triangle: the sides run 0 to 1, 1 to 2 and 2 to 0.
            const Corner b = Snap(v[idx[i + (k + 1) % 3]].position);
            ++edges[{a, b}];
            --edges[{b, a}];
        }
    }
    int open = 0;
    for (const auto& [edge, balance] : edges) {
        open += balance != 0 ? 1 : 0;
    }
    return open;
}

// One row of the table: how to build a mesh and what to expect of it. The builder is a function,
// so the mesh is made inside the loop, where a failure is reported under the shape's name.
struct Shape {
    std::string name;
    std::function<std::shared_ptr<const Mesh>()> build;
    glm::vec3 min;
    glm::vec3 max;
    // Flat shapes face up and are not closed.
    bool solid = true;
    // Round shapes reach their bounds only at the facets' corners.
    float boundsTolerance = 1e-4f;
};

std::vector<Shape> Shapes() {
    return {
        {"box",
         [] {
             // Centred on the origin, so the expected bounds are half of each size: 1, 0.5 and
             // 1.5.
             return MeshBuilder::Box({2, 1, 3});
         },
         {-1, -0.5f, -1.5f},
         {1, 0.5f, 1.5f}},
        {"sphere",
         [] { return MeshBuilder::Sphere(0.5f); },
         {-0.5f, -0.5f, -0.5f},
         {0.5f, 0.5f, 0.5f},
         true,
         0.05f},
        {"capsule",
         [] { return MeshBuilder::Capsule(0.5f, 2.0f); },
         {-0.5f, -1, -0.5f},
         {0.5f, 1, 0.5f},
         true,
         0.05f},
        {"cylinder",
         [] { return MeshBuilder::Cylinder(0.5f, 1.0f); },
         {-0.5f, -0.5f, -0.5f},
         {0.5f, 0.5f, 0.5f},
         true,
         0.05f},
        {"cone",
         [] { return MeshBuilder::Cone(0.5f, 1.0f); },
         {-0.5f, -0.5f, -0.5f},
         {0.5f, 0.5f, 0.5f},
         true,
         0.05f},
        {"frustum",
         [] { return MeshBuilder::Frustum(0.5f, 0.2f, 2.0f); },
         {-0.5f, -1, -0.5f},
         {0.5f, 1, 0.5f},
         true,
         0.05f},
        {"gem",
         [] { return MeshBuilder::Gem(0.5f, 1.0f); },
         {-0.5f, -0.5f, -0.5f},
         {0.5f, 0.5f, 0.5f}},
        {"tapered torso",
         [] {
             // The two ends differ in size and the bounds follow the larger one, 0.8 by 0.4, which
             // gives 0.4 and 0.2 to each side.
             return MeshBuilder::TaperedBox({0.5f, 0.3f}, {0.8f, 0.4f}, 1.0f);
         },
         {-0.4f, -0.5f, -0.2f},
         {0.4f, 0.5f, 0.2f}},
        {"head",
         [] { return MeshBuilder::Head(0.25f); },
         {-0.25f, -0.25f, -0.25f},
         {0.25f, 0.25f, 0.25f},
         true,
         0.05f},
        {"limb",
         [] { return MeshBuilder::Limb(0.6f, 0.1f, 0.08f); },
         {-0.1f, -0.6f, -0.1f},
         {0.1f, 0, 0.1f},
         true,
         0.02f},
        {"disc",
         [] { return MeshBuilder::Disc(0.5f); },
         {-0.5f, 0, -0.5f},
         {0.5f, 0, 0.5f},
         false,
         0.01f},
        {"ring",
         [] { return MeshBuilder::Ring(0.3f, 0.5f); },
         {-0.5f, 0, -0.5f},
         {0.5f, 0, 0.5f},
         false,
         0.01f},
        {"plane",
         [] {
             // The size of 4 by 2 lies in x and z, giving bounds of 2 and 1; y is 0 throughout
             // because the plane is flat.
             return MeshBuilder::Plane({4, 2}, 3);
         },
         {-2, 0, -1},
         {2, 0, 1},
         false},
    };
}

TEST(MeshBuilderTest, ShapesAreClosedFacingOutAndBounded) {
    for (const Shape& shape : Shapes()) {
        SCOPED_TRACE(shape.name);
        const auto mesh = shape.build();
        // Stops here if there is no mesh, because the lines below go through the pointer.
        ASSERT_TRUE(mesh);
        ASSERT_GT(mesh->triangleCount(), 0);
        EXPECT_EQ(mesh->indices().size() % 3, 0u);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(mesh->bounds().min[axis], shape.min[axis], shape.boundsTolerance);
            EXPECT_NEAR(mesh->bounds().max[axis], shape.max[axis], shape.boundsTolerance);
        }
        if (shape.solid) {
            EXPECT_EQ(OpenEdges(*mesh), 0) << "closed, every face wound the same way";
        }
        // Solid shapes measure inwards and outwards from the middle of their bounds. Flat ones
        // have no inside and do not use this value.
        const glm::vec3 centre = shape.solid ? mesh->bounds().center() : glm::vec3(0.0f);
        const auto& v = mesh->vertices();
        const auto& idx = mesh->indices();
        int inward = 0;
        int unwound = 0;
        for (std::size_t i = 0; i < idx.size(); i += 3) {
            const MeshVertex& a = v[idx[i]];
            const MeshVertex& b = v[idx[i + 1]];
            const MeshVertex& c = v[idx[i + 2]];
            // The cross product of two sides points to where the corners run counter-clockwise,
            // and must agree with the stored normal. A triangle without area gives 0 and is
            // counted as wrong too.
            const glm::vec3 winding = glm::cross(b.position - a.position, c.position - a.position);
            unwound += glm::dot(winding, a.normal) > 0.0f ? 0 : 1;
            EXPECT_NEAR(glm::length(a.normal), 1.0f, 1e-4f);
            if (shape.solid) {
                // A face looks outwards if its normal points away from the centre. This works
                // while the centre lies behind each face, so a shape with deep dents added to the
                // table could fail here although it is correct.
                const glm::vec3 middle = (a.position + b.position + c.position) / 3.0f;
                inward += glm::dot(a.normal, middle - centre) > 0.0f ? 0 : 1;
            } else {
                inward += a.normal.y > 0.999f ? 0 : 1;
            }
        }
        EXPECT_EQ(inward, 0) << "faces whose normal points inwards";
        EXPECT_EQ(unwound, 0) << "faces wound against their normal";
    }
}

TEST(MeshBuilderTest, CombinedPartsKeepTheirFacesOutwardEvenMirrored) {
    const auto limb = MeshBuilder::Limb(0.5f, 0.1f, 0.08f);
    const glm::mat4 left = glm::translate(glm::mat4(1.0f), {-0.4f, 1.0f, 0.0f});
    // The scale of -1 in x mirrors the limb, which turns the order of each triangle's corners
    // round. Combine has to make up for that, or the winding check below would fail for this half.
    const glm::mat4 right =
        glm::scale(glm::translate(glm::mat4(1.0f), {0.4f, 1.0f, 0.0f}), {-1.0f, 1.0f, 1.0f});
    // The last part has no mesh and must be passed over, so the triangle count is that of two
    // limbs.
    const auto figure = MeshBuilder::Combine(
        {{limb, left, glm::vec4(1.0f)}, {limb, right, glm::vec4(1, 0, 0, 1)}, {nullptr}});
    EXPECT_EQ(figure->triangleCount(), 2 * limb->triangleCount());
    EXPECT_EQ(OpenEdges(*figure), 0);
    // Six facets reach 0.087 of the 0.1 radius across x.
    EXPECT_NEAR(figure->bounds().min.x, -0.5f, 0.02f);
    EXPECT_NEAR(figure->bounds().max.x, 0.5f, 0.02f);
    const auto& v = figure->vertices();
    const auto& idx = figure->indices();
    for (std::size_t i = 0; i < idx.size(); i += 3) {
        const glm::vec3 winding = glm::cross(v[idx[i + 1]].position - v[idx[i]].position,
                                             v[idx[i + 2]].position - v[idx[i]].position);
        ASSERT_GT(glm::dot(winding, v[idx[i]].normal), 0.0f) << "triangle " << i / 3;
    }
    // The last vertex comes from the second limb, the last part that has a mesh, so it carries
    // that part's red.
    EXPECT_EQ(v.back().color, glm::vec4(1, 0, 0, 1)) << "a part's colour tints its vertices";
}

TEST(MeshBuilderTest, IndicesPastTheVerticesAreDroppedWithAWarning) {
    LogCapture log;
    const std::vector<MeshVertex> vertices(3);
    // Three vertices allow indices 0 to 2. The first triple is kept, the second is dropped whole
    // because of its 7, and the single 1 at the end makes no triangle, which leaves 3 of the 7
    // indices.
    const Mesh mesh(vertices, {0, 1, 2, 0, 2, 7, 1});
    EXPECT_EQ(mesh.triangleCount(), 1);
    EXPECT_EQ(mesh.indices().size(), 3u);
    EXPECT_TRUE(log.Contains("whole triangles"));
    // A mesh with nothing in it is allowed, and it still gets an id different from the other
    // mesh's.
    const Mesh empty({}, {});
    EXPECT_EQ(empty.triangleCount(), 0);
    EXPECT_NE(empty.id(), mesh.id());
}

}  // namespace
}  // namespace gemfall::test
