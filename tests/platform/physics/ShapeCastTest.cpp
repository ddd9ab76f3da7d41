/*
 * Compares the closed-form sweeps of ShapeCast with a slow numeric search over random cases. A
 * mover and a target are drawn from a seeded generator, March finds the first touch by stepping
 * and bisecting on a distance function, and Agrees compares the two answers. The mover is treated
 * as a core, a point or a vertical segment, thickened by a radius, so one distance function per
 * target shape serves rays, spheres and capsules. The tests count the cases really compared, so
 * that skipping cannot hide an empty run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <random>

#include "platform/physics/ShapeCast.h"

namespace gemfall::test {
namespace {

// The closed forms against a plain search: march the mover along its motion
// and find where the distance between the two shapes first drops to the sum
// of their radii. Segments are sampled, so the reference is a little coarse.
constexpr int kSegmentSamples = 32;
constexpr int kMarchSteps = 1000;

float SignedBoxDistance(const glm::vec3& p, const glm::vec3& center, const glm::quat& rotation,
                        const glm::vec3& half) {
    // The conjugate undoes the rotation only for a unit quaternion; the result is the point in the
    // box's own axes.
    const glm::vec3 local = glm::conjugate(rotation) * (p - center);
    const glm::vec3 outside = glm::abs(local) - half;
    // While all three components are negative, the largest is the signed distance to the nearest
    // face. With half sizes of 1, the local point (0.5, 0, 0) gives -0.5, while (2, 2, 0) is
    // outside and gives the length of (1, 1, 0), about 1.41.
    const float inside = std::max({outside.x, outside.y, outside.z});
    // Signed: negative inside, so a ray's depth into the box shows.
    return inside < 0.0f ? inside : glm::length(glm::max(outside, glm::vec3(0.0f)));
}

float PointSegmentDistance(const glm::vec3& p, const glm::vec3& center, const glm::vec3& axis,
                           float half) {
    // The axis must have unit length and half must not be negative. A half of 0 pins the nearest
    // point to the centre, which turns the capsule into a sphere.
    const float along = std::clamp(glm::dot(p - center, axis), -half, half);
    return glm::length(p - (center + axis * along));
}

// Distance from the mover's core segment at `origin` to the target's core.
template <class CoreDistance>
float SegmentDistance(const ShapeCast::Mover& mover, const glm::vec3& origin,
                      const CoreDistance& coreDistance) {
    // The core is a single point here, so one evaluation is exact.
    if (mover.halfSegment <= 0.0f) {
        return coreDistance(origin);
    }
    float best = 1e30f;
    for (int i = 0; i <= kSegmentSamples; ++i) {
        // The 33 samples include both ends. Half segments drawn here reach at most 1, so samples
        // are no more than 0.0625 apart; the result can exceed the true distance but, rounding
        // aside, not fall below it.
        const float y = -mover.halfSegment + 2.0f * mover.halfSegment * static_cast<float>(i) /
                                                 static_cast<float>(kSegmentSamples);
        best = std::min(best, coreDistance(origin + glm::vec3(0.0f, y, 0.0f)));
    }
    return best;
}

struct Reference {
    bool startsInside = false;
    // Closest the two come over the whole motion, less the radii.
    float closest = 1e30f;
    bool hit = false;
    // Stays at 1, the end of the motion, when nothing is hit.
    float fraction = 1.0f;
};

template <class CoreDistance>
Reference March(const ShapeCast::Mover& mover, float radius, const CoreDistance& coreDistance) {
    Reference r;
    // Clearance at fraction t of the motion; zero or less means the shapes touch.
    const auto gap = [&](float t) {
        return SegmentDistance(mover, mover.origin + mover.motion * t, coreDistance) - radius;
    };
    r.startsInside = gap(0.0f) <= 0.0f;
    float previous = 0.0f;
    for (int i = 0; i <= kMarchSteps; ++i) {
        const float t = static_cast<float>(i) / kMarchSteps;
        const float g = gap(t);
        // Tracked past the first touch to the end of the motion, so a solid hit ends well below
        // zero and is not taken for a graze.
        r.closest = std::min(r.closest, g);
        if (g <= 0.0f && !r.hit) {
            // The touch lies between the last clear step and this one. Thirty halvings narrow that
            // thousandth of the motion, and hi stays on the touching side.
            float lo = previous;
            float hi = t;
            for (int k = 0; k < 30; ++k) {
                const float mid = 0.5f * (lo + hi);
                (gap(mid) <= 0.0f ? hi : lo) = mid;
            }
            r.hit = true;
            r.fraction = hi;
        }
        previous = t;
    }
    return r;
}

glm::quat RandomRotation(std::mt19937& random, bool yawOnly) {
    std::uniform_real_distribution<float> angle(0.0f, 6.2831853f);
    if (yawOnly) {
        return glm::angleAxis(angle(random), glm::vec3(0.0f, 1.0f, 0.0f));
    }
    // Four normal draws scaled to unit length spread the rotations evenly over all orientations.
    std::normal_distribution<float> n(0.0f, 1.0f);
    return glm::normalize(glm::quat(n(random), n(random), n(random), n(random)));
}

glm::vec3 RandomVector(std::mt19937& random, float low, float high) {
    std::uniform_real_distribution<float> u(low, high);
    return {u(random), u(random), u(random)};
}

enum class MoverKind { Ray, Sphere, UprightCapsule };

ShapeCast::Mover RandomMover(std::mt19937& random, MoverKind kind, const glm::vec3& target) {
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    ShapeCast::Mover mover;
    mover.origin = RandomVector(random, -5.0f, 5.0f);
    // Aimed near the target, overshooting or falling short at random.
    const glm::vec3 aim = target + RandomVector(random, -1.5f, 1.5f);
    // The factor runs from 0.3 to 1.7; below 1 the motion ends short of the aim point.
    mover.motion = (aim - mover.origin) * (0.3f + 1.4f * u(random));
    // A ray keeps the radius and half segment that a new Mover starts with.
    if (kind != MoverKind::Ray) {
        mover.radius = 0.05f + 0.7f * u(random);
    }
    if (kind == MoverKind::UprightCapsule) {
        mover.halfSegment = 0.1f + 0.9f * u(random);
    }
    return mover;
}

// Checks one closed-form result against the reference; false when the case
// was skipped (starting inside, or grazing too closely to call).
bool Agrees(const ShapeCast::Mover& mover, bool found, const ShapeCast::Hit& hit,
            const Reference& reference) {
    // Near zero clearance, sampling and rounding decide between hit and miss, so a difference
    // there would prove nothing.
    if (reference.startsInside || std::abs(reference.closest) < 2e-3f) {
        return false;
    }
    EXPECT_EQ(found, reference.hit);
    if (found && reference.hit) {
        const float length = glm::length(mover.motion);
        // Fractions are scaled to distances so that the tolerance means the same for short and
        // long motions.
        EXPECT_NEAR(hit.fraction * length, reference.fraction * length, 5e-3f);
        EXPECT_NEAR(glm::length(hit.normal), 1.0f, 1e-3f);
        EXPECT_LT(glm::dot(hit.normal, mover.motion), 0.0f) << "the normal faces the mover";
    }
    // True means the case was compared, even if an expectation above failed.
    return true;
}

TEST(ShapeCastTest, BoxesMatchAMarchedReference) {
    // The fixed seed repeats the same cases, so the index in a failure's trace can be found again.
    std::mt19937 random(20241223);
    for (MoverKind kind : {MoverKind::Ray, MoverKind::Sphere, MoverKind::UprightCapsule}) {
        SCOPED_TRACE(static_cast<int>(kind));
        int checked = 0;
        int hits = 0;
        for (int i = 0; i < 200; ++i) {
            SCOPED_TRACE(i);
            const glm::vec3 center = RandomVector(random, -2.0f, 2.0f);
            const ShapeCast::Mover mover = RandomMover(random, kind, center);
            // Upright capsules get boxes turned about y alone, because AgainstBox turns down a
            // tilted one for them.
            const glm::quat rotation = RandomRotation(random, kind == MoverKind::UprightCapsule);
            const glm::vec3 half = RandomVector(random, 0.05f, 1.5f);
            ShapeCast::Hit hit;
            const bool found = ShapeCast::AgainstBox(mover, center, rotation, half, hit);
            const Reference reference = March(mover, mover.radius, [&](const glm::vec3& p) {
                return SignedBoxDistance(p, center, rotation, half);
            });
            if (Agrees(mover, found, hit, reference)) {
                ++checked;
                hits += reference.hit ? 1 : 0;
            }
        }
        // At most 49 of the 200 cases may be skipped.
        EXPECT_GT(checked, 150);
        EXPECT_GT(hits, 50) << "enough of the cases are hits";
    }
}

TEST(ShapeCastTest, CapsulesAndSpheresMatchAMarchedReference) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    for (MoverKind kind : {MoverKind::Ray, MoverKind::Sphere, MoverKind::UprightCapsule}) {
        SCOPED_TRACE(static_cast<int>(kind));
        int checked = 0;
        int hits = 0;
        for (int i = 0; i < 200; ++i) {
            SCOPED_TRACE(i);
            const glm::vec3 center = RandomVector(random, -2.0f, 2.0f);
            const ShapeCast::Mover mover = RandomMover(random, kind, center);
            const glm::vec3 axis = kind == MoverKind::UprightCapsule
                                       ? glm::vec3(0.0f, 1.0f, 0.0f)
                                       : RandomRotation(random, false) * glm::vec3(0, 1, 0);
            // A quarter are spheres.
            const float half = i % 4 == 0 ? 0.0f : 1.2f * u(random);
            const float radius = 0.1f + 0.8f * u(random);
            ShapeCast::Hit hit;
            const bool found = ShapeCast::AgainstCapsule(mover, center, axis, half, radius, hit);
            // Both shapes are thickened cores, so they touch when the cores are the sum of the
            // radii apart.
            const Reference reference = March(
                mover, mover.radius + radius,
                [&](const glm::vec3& p) { return PointSegmentDistance(p, center, axis, half); });
            if (Agrees(mover, found, hit, reference)) {
                ++checked;
                hits += reference.hit ? 1 : 0;
            }
        }
        EXPECT_GT(checked, 150);
        EXPECT_GT(hits, 20);
    }
}

TEST(ShapeCastTest, UnsupportedPairsAreLeftToTheGeneralCast) {
    ShapeCast::Mover capsule;
    // The path runs straight through the target at the origin, so false below means that the pair
    // was refused, not that it missed.
    capsule.origin = {0.0f, 0.0f, -5.0f};
    capsule.motion = {0.0f, 0.0f, 10.0f};
    capsule.radius = 0.5f;
    capsule.halfSegment = 0.5f;
    ShapeCast::Hit hit;
    const glm::quat tilted = glm::angleAxis(0.5f, glm::vec3(1.0f, 0.0f, 0.0f));
    EXPECT_FALSE(ShapeCast::AgainstBox(capsule, glm::vec3(0.0f), tilted, glm::vec3(1.0f), hit));
    EXPECT_FALSE(ShapeCast::AgainstCapsule(capsule, glm::vec3(0.0f), tilted * glm::vec3(0, 1, 0),
                                           1.0f, 0.5f, hit));
    EXPECT_FALSE(ShapeCast::KeepsUp(tilted));
}

}  // namespace
}  // namespace gemfall::test
