#include "platform/physics/ShapeCast.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace gemfall {
namespace {

constexpr float kParallel = 1e-12f;

// First entry of p + t·d, t in [0, 1], into the sphere (c, r).
bool RaySphere(const glm::vec3& p, const glm::vec3& d, const glm::vec3& c, float r, float& t) {
    const glm::vec3 m = p - c;
    const float a = glm::dot(d, d);
    const float b = glm::dot(m, d);
    const float k = glm::dot(m, m) - r * r;
    if (k <= 0.0f) {
        t = 0.0f;
        return true;
    }
    if (b >= 0.0f || a < kParallel) {
        return false;
    }
    const float disc = b * b - a * k;
    if (disc < 0.0f) {
        return false;
    }
    const float entry = (-b - std::sqrt(disc)) / a;
    if (entry > 1.0f) {
        return false;
    }
    t = std::max(entry, 0.0f);
    return true;
}

glm::vec3 ClosestOnSegment(const glm::vec3& q, const glm::vec3& c, const glm::vec3& axis,
                           float half) {
    return c + axis * std::clamp(glm::dot(q - c, axis), -half, half);
}

// First entry of p + t·d into the capsule (segment c ± axis·half, radius r):
// the earliest entry into its cylinder or either end sphere.
bool RayCapsule(const glm::vec3& p, const glm::vec3& d, const glm::vec3& c, const glm::vec3& axis,
                float half, float r, float& t) {
    float best = 2.0f;
    const glm::vec3 m = p - c;
    const float md = glm::dot(m, axis);
    const float dd = glm::dot(d, axis);
    const glm::vec3 mp = m - axis * md;
    const glm::vec3 dp = d - axis * dd;
    const float a = glm::dot(dp, dp);
    const float k = glm::dot(mp, mp) - r * r;
    if (k <= 0.0f && std::abs(md) <= half) {
        t = 0.0f;
        return true;
    }
    if (a > kParallel) {
        const float b = glm::dot(mp, dp);
        const float disc = b * b - a * k;
        if (disc >= 0.0f && b < 0.0f) {
            const float entry = (-b - std::sqrt(disc)) / a;
            if (entry >= 0.0f && entry <= 1.0f && std::abs(md + entry * dd) <= half) {
                best = entry;
            }
        }
    }
    float cap;
    if (RaySphere(p, d, c - axis * half, r, cap)) {
        best = std::min(best, cap);
    }
    if (half > 0.0f && RaySphere(p, d, c + axis * half, r, cap)) {
        best = std::min(best, cap);
    }
    if (best > 1.0f) {
        return false;
    }
    t = best;
    return true;
}

glm::vec3 Axis(int i) {
    glm::vec3 a(0.0f);
    a[i] = 1.0f;
    return a;
}

// A point swept by `r` moving by `d` from `p` against the box of half
// extents `h` centred at the origin, all in the box's frame: the slab test
// against the box grown by r gives the touch when the entry lies over a face;
// over an edge or a corner the first touch is on the capsule of an edge.
bool PointBox(const glm::vec3& p, const glm::vec3& d, const glm::vec3& h, float r, float& t,
              glm::vec3& normal) {
    const glm::vec3 e = h + glm::vec3(r);
    float tmin = 0.0f;
    float tmax = 1.0f;
    int enterAxis = -1;
    float enterSign = 0.0f;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-9f) {
            if (p[i] < -e[i] || p[i] > e[i]) {
                return false;
            }
            continue;
        }
        const float ood = 1.0f / d[i];
        float t1 = (-e[i] - p[i]) * ood;
        float t2 = (e[i] - p[i]) * ood;
        float sign = -1.0f;
        if (t1 > t2) {
            std::swap(t1, t2);
            sign = 1.0f;
        }
        if (t1 > tmin) {
            tmin = t1;
            enterAxis = i;
            enterSign = sign;
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax) {
            return false;
        }
    }
    const glm::vec3 q = p + d * tmin;
    int outside = 0;
    int inside = -1;
    for (int i = 0; i < 3; ++i) {
        if (q[i] < -h[i] || q[i] > h[i]) {
            ++outside;
        } else {
            inside = i;
        }
    }
    if (r <= 0.0f || outside <= 1) {
        if (enterAxis >= 0) {
            t = tmin;
            normal = Axis(enterAxis) * enterSign;
            return true;
        }
        // Starts inside: push out across the nearest face.
        int best = 0;
        float depth = 3.4e38f;
        for (int i = 0; i < 3; ++i) {
            const float gap = e[i] - std::abs(p[i]);
            if (gap < depth) {
                depth = gap;
                best = i;
            }
        }
        t = 0.0f;
        normal = Axis(best) * (p[best] < 0.0f ? -1.0f : 1.0f);
        return true;
    }
    // Beyond an edge (two axes outside) or a corner (three): the first touch
    // is on the capsule of an edge.
    const glm::vec3 corner(q.x < 0.0f ? -h.x : h.x, q.y < 0.0f ? -h.y : h.y,
                           q.z < 0.0f ? -h.z : h.z);
    float best = 2.0f;
    glm::vec3 bestCenter(0.0f);
    glm::vec3 bestAxis(0.0f);
    float bestHalf = 0.0f;
    for (int k = 0; k < 3; ++k) {
        if (outside == 2 && k != inside) {
            continue;
        }
        glm::vec3 center = corner;
        center[k] = 0.0f;
        float hitT;
        if (RayCapsule(p, d, center, Axis(k), h[k], r, hitT) && hitT < best) {
            best = hitT;
            bestCenter = center;
            bestAxis = Axis(k);
            bestHalf = h[k];
        }
    }
    if (best > 1.0f) {
        return false;
    }
    t = best;
    const glm::vec3 at = p + d * t;
    const glm::vec3 away = at - ClosestOnSegment(at, bestCenter, bestAxis, bestHalf);
    const float length = glm::length(away);
    normal = length > 1e-6f ? away / length : -glm::normalize(d);
    return true;
}

}  // namespace

bool ShapeCast::KeepsUp(const glm::quat& rotation) {
    return (rotation * glm::vec3(0.0f, 1.0f, 0.0f)).y > 0.99999f;
}

bool ShapeCast::AgainstBox(const Mover& mover, const glm::vec3& center, const glm::quat& rotation,
                           const glm::vec3& halfExtents, Hit& hit) {
    if (mover.halfSegment > 0.0f && !KeepsUp(rotation)) {
        return false;
    }
    const glm::quat toLocal = glm::conjugate(rotation);
    const glm::vec3 p = toLocal * (mover.origin - center);
    const glm::vec3 d = toLocal * mover.motion;
    // An upright segment against an upright box: the box grows by the
    // segment along y, and the segment becomes its centre point.
    const glm::vec3 grown = halfExtents + glm::vec3(0.0f, mover.halfSegment, 0.0f);
    float t;
    glm::vec3 normal;
    if (!PointBox(p, d, grown, mover.radius, t, normal)) {
        return false;
    }
    const glm::vec3 at = p + d * t - normal * mover.radius;
    hit.fraction = t;
    hit.normal = rotation * normal;
    hit.point = center + rotation * glm::clamp(at, -halfExtents, halfExtents);
    return true;
}

bool ShapeCast::AgainstCapsule(const Mover& mover, const glm::vec3& center, const glm::vec3& axis,
                               float halfSegment, float radius, Hit& hit) {
    glm::vec3 sumAxis = axis;
    float sumHalf = halfSegment;
    if (mover.halfSegment > 0.0f) {
        // Two upright segments sum to one; a tilted one would not.
        if (halfSegment > 0.0f && std::abs(axis.y) < 0.99999f) {
            return false;
        }
        sumAxis = glm::vec3(0.0f, 1.0f, 0.0f);
        sumHalf = halfSegment + mover.halfSegment;
    }
    const float sumRadius = radius + mover.radius;
    float t;
    if (!RayCapsule(mover.origin, mover.motion, center, sumAxis, sumHalf, sumRadius, t)) {
        return false;
    }
    const glm::vec3 at = mover.origin + mover.motion * t;
    const glm::vec3 away = at - ClosestOnSegment(at, center, sumAxis, sumHalf);
    const float length = glm::length(away);
    hit.fraction = t;
    hit.normal = length > 1e-6f ? away / length : -glm::normalize(mover.motion);
    const glm::vec3 onAxis = ClosestOnSegment(at, center, axis, halfSegment);
    hit.point = onAxis + hit.normal * radius;
    return true;
}

}  // namespace gemfall
