/*
 * Computes the vertices and triangles of simple shapes on the CPU and returns each as an immutable
 * shared mesh. Round solids are described as a profile of (radius, y) points that Lathe turns
 * around y, while flat-sided and flat shapes feed FlatMesh themselves. Both ways end in
 * FlatMesh::Triangle, which settles winding and normal, so the builders need only a rough outward
 * direction and not a careful corner order. Combine works on finished meshes instead, and
 * transforms and joins them into one.
 */
#include "platform/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

namespace gemfall {

namespace {

// Collects flat-shaded triangles. `outward` is any direction pointing out of
// the shape at that face: the corners are ordered so that the face's winding
// agrees with it, and the face normal is the winding's.
class FlatMesh {
public:
    // Every triangle gets three vertices of its own, even where corners coincide with a
    // neighbour's, because a shared vertex could hold only one normal and the facets would lose
    // their hard edges.
    void Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 outward, glm::vec2 uvA = {},
                  glm::vec2 uvB = {}, glm::vec2 uvC = {}) {
        glm::vec3 normal = glm::cross(b - a, c - a);
        // The length of the cross product is twice the triangle's area. Two perpendicular edges of
        // 0.00001 give 1e-10 and are dropped; edges of 0.001 give 1e-6 and are kept. The test also
        // keeps the division below from dividing by zero.
        const float area = glm::length(normal);
        // Slivers at the poles of round shapes have no area and no facing.
        if (area < 1e-9f) {
            return;
        }
        normal /= area;
        // Only the sign matters, so `outward` need not be unit length. Corners (0,0,0), (1,0,0),
        // (0,0,1) have the normal (0,-1,0); with an outward of (0,1,0), b and c trade places and
        // the normal becomes (0,1,0). The uvs move with their corners, or the texture would be
        // mirrored on turned faces.
        if (glm::dot(normal, outward) < 0.0f) {
            std::swap(b, c);
            std::swap(uvB, uvC);
            normal = -normal;
        }
        const auto first = static_cast<std::uint32_t>(vertices_.size());
        vertices_.push_back({a, normal, glm::vec4(1.0f), uvA});
        vertices_.push_back({b, normal, glm::vec4(1.0f), uvB});
        vertices_.push_back({c, normal, glm::vec4(1.0f), uvC});
        indices_.insert(indices_.end(), {first, first + 1, first + 2});
    }

    // Two triangles a-b-c and a-c-d of a four-cornered face.
    void Quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 outward) {
        // The edge a-b gets v = 1, the bottom row of a texture, and d-c the top row. Corners must
        // go round the face in order, since the split runs along a-c. Each half finds its own
        // winding, and a quad with two equal neighbouring corners still yields its one real
        // triangle.
        Triangle(a, b, c, outward, {0, 1}, {1, 1}, {1, 0});
        Triangle(a, c, d, outward, {0, 1}, {1, 0}, {0, 0});
    }

    // Moves the collected data out, so a FlatMesh is good for one Build.
    std::shared_ptr<const Mesh> Build() {
        return std::make_shared<const Mesh>(std::move(vertices_), std::move(indices_));
    }

private:
    std::vector<MeshVertex> vertices_;
    std::vector<std::uint32_t> indices_;
};

glm::vec3 Centroid(glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    return (a + b + c) / 3.0f;
}

// A point at angle `turn` (0..1 of a full circle) around y; a turn of 0 lies
// on +z and a quarter turn on +x, as yaw does.
glm::vec3 AroundY(float radius, float y, float turn) {
    const float angle = turn * glm::two_pi<float>();
    return {radius * std::sin(angle), y, radius * std::cos(angle)};
}

// A solid of revolution around y through (radius, y) profile points from the
// bottom up; ends with a radius above zero get a flat cap.
std::shared_ptr<const Mesh> Lathe(const std::vector<glm::vec2>& profile, int segments) {
    // The profile must hold at least two points: its ends are read unchecked and its size less one
    // is a divisor. Fewer than three segments would enclose no volume.
    segments = std::max(3, segments);
    FlatMesh mesh;
    const float midY = (profile.front().y + profile.back().y) * 0.5f;
    const glm::vec3 centre(0.0f, midY, 0.0f);
    for (std::size_t i = 0; i + 1 < profile.size(); ++i) {
        const glm::vec2 low = profile[i];
        const glm::vec2 high = profile[i + 1];
        // v follows the index of the profile point, not the distance along the surface: three
        // points get 1, 0.5 and 0 from the bottom up.
        const float vLow = 1.0f - static_cast<float>(i) / static_cast<float>(profile.size() - 1);
        const float vHigh =
            1.0f - static_cast<float>(i + 1) / static_cast<float>(profile.size() - 1);
        for (int s = 0; s < segments; ++s) {
            const float t0 = static_cast<float>(s) / static_cast<float>(segments);
            // The last segment ends at t1 = 1 instead of wrapping to 0, so u runs on to the
            // texture's edge; wrapping would squeeze the whole image backwards into that segment.
            const float t1 = static_cast<float>(s + 1) / static_cast<float>(segments);
            const glm::vec3 a = AroundY(low.x, low.y, t0);
            const glm::vec3 b = AroundY(low.x, low.y, t1);
            const glm::vec3 c = AroundY(high.x, high.y, t1);
            const glm::vec3 d = AroundY(high.x, high.y, t0);
            // The outward hint of a side face is its direction from the axis at
            // its height: right for every convex or tapering profile.
            const glm::vec3 mid = (a + b + c + d) * 0.25f;
            // The part away from the axis decides for walls, and the smaller part away from the
            // centre adds the up or down lean that nearly flat bands by a pole need. The centre
            // comes from the profile because a shape such as Limb does not sit around the origin.
            glm::vec3 out(mid.x, 0.0f, mid.z);
            out += (mid - centre) * 0.25f;
            mesh.Triangle(a, b, c, out, {t0, vLow}, {t1, vLow}, {t1, vHigh});
            mesh.Triangle(a, c, d, out, {t0, vLow}, {t1, vHigh}, {t0, vHigh});
        }
    }
    // A fan around the axis point, with the rim mapped to a circle that fills the texture. An end
    // at radius zero is already closed by the side faces.
    const auto cap = [&](glm::vec2 edge, float facing) {
        if (edge.x <= 0.0f) {
            return;
        }
        const glm::vec3 middle(0.0f, edge.y, 0.0f);
        for (int s = 0; s < segments; ++s) {
            const float t0 = static_cast<float>(s) / static_cast<float>(segments);
            const float t1 = static_cast<float>(s + 1) / static_cast<float>(segments);
            mesh.Triangle(middle, AroundY(edge.x, edge.y, t0), AroundY(edge.x, edge.y, t1),
                          glm::vec3(0.0f, facing, 0.0f), {0.5f, 0.5f},
                          {0.5f + 0.5f * std::sin(t0 * glm::two_pi<float>()),
                           0.5f + 0.5f * std::cos(t0 * glm::two_pi<float>())},
                          {0.5f + 0.5f * std::sin(t1 * glm::two_pi<float>()),
                           0.5f + 0.5f * std::cos(t1 * glm::two_pi<float>())});
        }
    };
    cap(profile.front(), -1.0f);
    cap(profile.back(), 1.0f);
    return mesh.Build();
}

// Profile of a quarter circle from the equator (at `y`) towards a pole.
void AppendArc(std::vector<glm::vec2>& profile, float radius, float y, int rings, bool upwards,
               bool includeEquator) {
    // Leaving out the equator is for a profile that already ends there, so that the point is not
    // entered twice.
    for (int r = includeEquator ? 0 : 1; r <= rings; ++r) {
        const float angle =
            glm::half_pi<float>() * static_cast<float>(r) / static_cast<float>(rings);
        const float ring = radius * std::cos(angle);
        const float height = radius * std::sin(angle);
        // The cosine of a float half pi is not exactly zero, so the pole's radius is set outright:
        // Lathe must see a true zero to leave out the cap and drop the collapsed triangles.
        profile.emplace_back(r == rings ? 0.0f : ring, upwards ? y + height : y - height);
    }
}

}  // namespace

std::shared_ptr<const Mesh> MeshBuilder::Box(glm::vec3 size) {
    const glm::vec3 h = size * 0.5f;
    FlatMesh mesh;
    // Corners named by their sign on x, y, z.
    const auto p = [&](float x, float y, float z) { return glm::vec3(x * h.x, y * h.y, z * h.z); };
    // The four sides start with their bottom edge, so Quad puts a texture upright on them.
    mesh.Quad(p(-1, -1, -1), p(1, -1, -1), p(1, 1, -1), p(-1, 1, -1), {0, 0, -1});
    mesh.Quad(p(1, -1, 1), p(-1, -1, 1), p(-1, 1, 1), p(1, 1, 1), {0, 0, 1});
    mesh.Quad(p(-1, -1, 1), p(-1, -1, -1), p(-1, 1, -1), p(-1, 1, 1), {-1, 0, 0});
    mesh.Quad(p(1, -1, -1), p(1, -1, 1), p(1, 1, 1), p(1, 1, -1), {1, 0, 0});
    mesh.Quad(p(-1, 1, -1), p(1, 1, -1), p(1, 1, 1), p(-1, 1, 1), {0, 1, 0});
    mesh.Quad(p(-1, -1, 1), p(1, -1, 1), p(1, -1, -1), p(-1, -1, -1), {0, -1, 0});
    return mesh.Build();
}

std::shared_ptr<const Mesh> MeshBuilder::Sphere(float radius, int segments, int rings) {
    // Two rings are the least that leave a circle between the poles: the profile is then (0,
    // -radius), (radius, 0), (0, radius).
    rings = std::max(2, rings);
    std::vector<glm::vec2> profile;
    for (int r = 0; r <= rings; ++r) {
        const float angle = glm::pi<float>() * static_cast<float>(r) / static_cast<float>(rings);
        const float ring = (r == 0 || r == rings) ? 0.0f : radius * std::sin(angle);
        profile.emplace_back(ring, -radius * std::cos(angle));
    }
    return Lathe(profile, segments);
}

std::shared_ptr<const Mesh> MeshBuilder::Capsule(float radius, float height, int segments,
                                                 int capRings) {
    capRings = std::max(1, capRings);
    // `height` includes both round ends: radius 0.5 and height 2 put the arc centres at -0.5 and
    // 0.5. A height below twice the radius gives 0, which makes a plain sphere of that radius.
    const float half = std::max(0.0f, height * 0.5f - radius);
    std::vector<glm::vec2> lower;
    AppendArc(lower, radius, -half, capRings, false, true);
    // AppendArc runs from equator to pole, but Lathe wants points from the bottom up, so the lower
    // arc is reversed. Both equators stay in the profile, and the band between them is the
    // straight wall; at half = 0 it has no area and vanishes.
    std::vector<glm::vec2> profile(lower.rbegin(), lower.rend());
    AppendArc(profile, radius, half, capRings, true, true);
    return Lathe(profile, segments);
}

std::shared_ptr<const Mesh> MeshBuilder::Cylinder(float radius, float height, int segments) {
    return Frustum(radius, radius, height, segments);
}

std::shared_ptr<const Mesh> MeshBuilder::Cone(float radius, float height, int segments) {
    // The zero radius at the tip leaves one triangle per segment on the side and a cap only at the
    // base: 8 segments make 16 triangles.
    return Lathe({{radius, -height * 0.5f}, {0.0f, height * 0.5f}}, segments);
}

std::shared_ptr<const Mesh> MeshBuilder::Frustum(float bottomRadius, float topRadius, float height,
                                                 int segments) {
    return Lathe({{bottomRadius, -height * 0.5f}, {topRadius, height * 0.5f}}, segments);
}

std::shared_ptr<const Mesh> MeshBuilder::Disc(float radius, int segments) {
    segments = std::max(3, segments);
    FlatMesh mesh;
    for (int s = 0; s < segments; ++s) {
        const float t0 = static_cast<float>(s) / static_cast<float>(segments);
        const float t1 = static_cast<float>(s + 1) / static_cast<float>(segments);
        const glm::vec3 a = AroundY(radius, 0.0f, t0);
        const glm::vec3 b = AroundY(radius, 0.0f, t1);
        // Dividing by the diameter brings x and z into -0.5..0.5 around the texture's middle. The
        // rim at +z gets (0.5, 0), the top row.
        mesh.Triangle(glm::vec3(0.0f), a, b, {0, 1, 0}, {0.5f, 0.5f},
                      {0.5f + a.x / (2 * radius), 0.5f - a.z / (2 * radius)},
                      {0.5f + b.x / (2 * radius), 0.5f - b.z / (2 * radius)});
    }
    return mesh.Build();
}

std::shared_ptr<const Mesh> MeshBuilder::Ring(float innerRadius, float outerRadius, int segments) {
    segments = std::max(3, segments);
    FlatMesh mesh;
    for (int s = 0; s < segments; ++s) {
        const float t0 = static_cast<float>(s) / static_cast<float>(segments);
        const float t1 = static_cast<float>(s + 1) / static_cast<float>(segments);
        // u goes from the inner to the outer edge, and each segment spans the texture's full v
        // range. An inner radius of 0 merges two corners, leaving one triangle per segment.
        mesh.Quad(AroundY(innerRadius, 0, t0), AroundY(outerRadius, 0, t0),
                  AroundY(outerRadius, 0, t1), AroundY(innerRadius, 0, t1), {0, 1, 0});
    }
    return mesh.Build();
}

std::shared_ptr<const Mesh> MeshBuilder::Plane(glm::vec2 size, int divisions) {
    divisions = std::max(1, divisions);
    FlatMesh mesh;
    const float step = 1.0f / static_cast<float>(divisions);
    for (int i = 0; i < divisions; ++i) {
        for (int j = 0; j < divisions; ++j) {
            // Centres the grid on the origin: size.x = 4 with 2 divisions gives cells from -2 to 0
            // and from 0 to 2. size.y runs along z. Each cell carries the whole 0..1 uv range, so
            // more divisions also repeat the texture more often.
            const float x0 = (static_cast<float>(i) * step - 0.5f) * size.x;
            const float x1 = (static_cast<float>(i + 1) * step - 0.5f) * size.x;
            const float z0 = (static_cast<float>(j) * step - 0.5f) * size.y;
            const float z1 = (static_cast<float>(j + 1) * step - 0.5f) * size.y;
            mesh.Quad({x0, 0, z0}, {x1, 0, z0}, {x1, 0, z1}, {x0, 0, z1}, {0, 1, 0});
        }
    }
    return mesh.Build();
}

std::shared_ptr<const Mesh> MeshBuilder::Gem(float radius, float height) {
    FlatMesh mesh;
    const glm::vec3 top(0, height * 0.5f, 0);
    const glm::vec3 bottom(0, -height * 0.5f, 0);
    const glm::vec3 ring[4] = {{0, 0, radius}, {radius, 0, 0}, {0, 0, -radius}, {-radius, 0, 0}};
    for (int i = 0; i < 4; ++i) {
        const glm::vec3 a = ring[i];
        const glm::vec3 b = ring[(i + 1) % 4];
        // The solid is convex around the origin, so a face's centroid also points outwards. No uvs
        // are passed, which leaves them all at zero.
        mesh.Triangle(top, a, b, Centroid(top, a, b));
        mesh.Triangle(bottom, a, b, Centroid(bottom, a, b));
    }
    return mesh.Build();
}

std::shared_ptr<const Mesh> MeshBuilder::TaperedBox(glm::vec2 bottomSize, glm::vec2 topSize,
                                                    float height) {
    FlatMesh mesh;
    const float y0 = -height * 0.5f;
    const float y1 = height * 0.5f;
    const glm::vec2 b = bottomSize * 0.5f;
    const glm::vec2 t = topSize * 0.5f;
    // Bottom corners then top corners, going round from -x-z.
    const glm::vec3 lo[4] = {{-b.x, y0, -b.y}, {b.x, y0, -b.y}, {b.x, y0, b.y}, {-b.x, y0, b.y}};
    const glm::vec3 hi[4] = {{-t.x, y1, -t.y}, {t.x, y1, -t.y}, {t.x, y1, t.y}, {-t.x, y1, t.y}};
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        // The middle of a side serves as its outward direction because the box is centred on the
        // origin. A top size of zero makes a pyramid: the top quad and one triangle of each side
        // have no area and are dropped.
        const glm::vec3 mid = (lo[i] + lo[j] + hi[i] + hi[j]) * 0.25f;
        mesh.Quad(lo[i], lo[j], hi[j], hi[i], mid);
    }
    mesh.Quad(hi[0], hi[1], hi[2], hi[3], {0, 1, 0});
    mesh.Quad(lo[0], lo[3], lo[2], lo[1], {0, -1, 0});
    return mesh.Build();
}

std::shared_ptr<const Mesh> MeshBuilder::Head(float radius) {
    return Sphere(radius, 8, 6);
}

std::shared_ptr<const Mesh> MeshBuilder::Limb(float length, float topRadius, float bottomRadius,
                                              int segments) {
    // The top end lies at the origin and the rest hangs below it, so rotating the mesh swings it
    // from that end.
    return Lathe({{bottomRadius, -length}, {topRadius, 0.0f}}, segments);
}

std::shared_ptr<const Mesh> MeshBuilder::Combine(const std::vector<Part>& parts) {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    for (const Part& part : parts) {
        if (!part.mesh) {
            continue;
        }
        const auto first = static_cast<std::uint32_t>(vertices.size());
        // The inverse transpose keeps normals square to their faces under uneven scale: stretching
        // x by 2 turns a normal along (1, 1, 0) towards (0.5, 1, 0). The transform's 3x3 part must
        // be invertible, so no axis may be scaled to zero.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(part.transform)));
        for (MeshVertex v : part.mesh->vertices()) {
            v.position = glm::vec3(part.transform * glm::vec4(v.position, 1.0f));
            v.normal = glm::normalize(normalMatrix * v.normal);
            v.color *= part.color;
            vertices.push_back(v);
        }
        // A mirroring matrix turns faces inside out; swapping two corners of
        // each triangle turns them back.
        const bool mirrored = glm::determinant(glm::mat3(part.transform)) < 0.0f;
        const std::vector<std::uint32_t>& source = part.mesh->indices();
        for (std::size_t i = 0; i + 2 < source.size(); i += 3) {
            // Indices count from the start of their own part, so they shift by the vertices
            // already gathered: after a Box with its 36 vertices, the next part's 0 becomes 36.
            // When mirrored, 0, 1, 2 is written as 0, 2, 1; the normals need no such step, as
            // normalMatrix mirrors them already.
            indices.push_back(first + source[i]);
            indices.push_back(first + source[mirrored ? i + 2 : i + 1]);
            indices.push_back(first + source[mirrored ? i + 1 : i + 2]);
        }
    }
    return std::make_shared<const Mesh>(std::move(vertices), std::move(indices));
}

}  // namespace gemfall
