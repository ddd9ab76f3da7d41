// The blended pass of the GL renderer: transparent meshes, sprites,
// particles and trails, back to front, in as few draws as their order allows.

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <limits>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/GLRendererState.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "platform/render/TrailRenderer.h"

namespace gemfall {

// Runs one camera's blended pass: gather visible items with their depth, sort them, let
// GroupBlended form runs, upload every instance once, then issue one draw call per run. Each draw
// method gets only the run's first item and an instance count, so whatever it reads from that item
// must hold for the whole run; DrawsAlike guards that.
void GLRenderer::State::DrawBlended(const Camera& camera, const glm::mat4& viewProjection) {
    const Frustum frustum(viewProjection);
    const glm::vec3 eye = camera.transform().position();
    const glm::vec3 forward = camera.transform().forward();
    // Depth along the view direction, not straight-line distance. With the eye at the origin
    // looking down -z, the point (3, 0, -4) gets 4, not 5, so things in one plane facing the
    // camera tie.
    const auto distanceOf = [&](const glm::vec3& p) { return glm::dot(p - eye, forward); };

    blendItems.clear();
    for (const MeshRenderer* renderer : MeshRenderer::enabledRenderers()) {
        const Mesh* mesh = renderer->mesh().get();
        const Material* material = renderer->material().get();
        if (mesh == nullptr || material == nullptr || !material->transparent ||
            !InMask(camera, renderer->gameObject())) {
            continue;
        }
        const glm::mat4 model = renderer->transform().localToWorldMatrix();
        // The mesh's bounds may sit away from its origin, so their centre is carried into the
        // world and used both for culling and for sorting.
        const glm::vec3 centre(model * glm::vec4(mesh->bounds().center(), 1.0f));
        if (frustum.SphereVisible(centre,
                                  glm::length(mesh->bounds().extents()) * MaxScale(model))) {
            blendItems.push_back({distanceOf(centre), GLBlendItem::Kind::Mesh, renderer, model});
        }
    }
    for (const SpriteRenderer* sprite : SpriteRenderer::enabledRenderers()) {
        if (!InMask(camera, sprite->gameObject())) {
            continue;
        }
        // The sprite's size scales only x and y of the unit quad, on top of the object's own
        // transform.
        const glm::mat4 model =
            glm::scale(sprite->transform().localToWorldMatrix(), glm::vec3(sprite->size, 1.0f));
        const glm::vec3 centre(model[3]);
        // The quad's corners lie 0.707 from its centre, so a radius of one full scale covers it
        // however it is turned.
        if (frustum.SphereVisible(centre, MaxScale(model))) {
            blendItems.push_back({distanceOf(centre), GLBlendItem::Kind::Sprite, sprite, model});
        }
    }
    // Particle systems and trails skip the frustum test. Each is sorted as a whole by its object's
    // position, and its matrix is the identity because its points are used as world positions.
    for (const ParticleSystem* system : ParticleSystem::enabledSystems()) {
        if (system->particleCount() > 0 && InMask(camera, system->gameObject())) {
            blendItems.push_back({distanceOf(system->transform().position()),
                                  GLBlendItem::Kind::Particles, system, glm::mat4(1.0f)});
        }
    }
    for (const TrailRenderer* trail : TrailRenderer::enabledRenderers()) {
        // At least one point is a precondition of AppendTrail, which reads the last stored point
        // without checking.
        if (trail->pointCount() > 0 && InMask(camera, trail->gameObject())) {
            blendItems.push_back({distanceOf(trail->transform().position()),
                                  GLBlendItem::Kind::Trail, trail, glm::mat4(1.0f)});
        }
    }
    if (blendItems.empty()) {
        return;
    }
    // Far to near, so that each blends over what lies behind it.
    std::sort(blendItems.begin(), blendItems.end(),
              [](const GLBlendItem& a, const GLBlendItem& b) { return a.distance > b.distance; });
    // Must follow the sort: the runs refer to items by their index in blendItems, and the sorted
    // order is what the grouping preserves where things overlap.
    GroupBlended(viewProjection);
    // Every instance of the pass in one upload, run by run.
    instances.clear();
    for (const std::size_t at : blendOrder) {
        GLBlendItem& item = blendItems[at];
        // Taken before the item adds anything, so it is the offset of its first instance. Trails
        // add none and simply share the offset of whatever comes next.
        item.firstInstance = instances.size();
        switch (item.kind) {
            case GLBlendItem::Kind::Mesh:
                instances.push_back(
                    {item.model, static_cast<const MeshRenderer*>(item.object)->material()->color});
                break;
            case GLBlendItem::Kind::Sprite:
                instances.push_back(
                    {item.model, static_cast<const SpriteRenderer*>(item.object)->color});
                break;
            case GLBlendItem::Kind::Particles:
                AppendParticles(*static_cast<const ParticleSystem*>(item.object), camera);
                break;
            case GLBlendItem::Kind::Trail:
                break;
        }
    }
    if (!instances.empty()) {
        UploadInstances(instances.data(), instances.size());
    }

    // Opaque things still hide blended ones, but blended things write no depth, so a near
    // transparent surface cannot block another one that is drawn later.
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    BlendStraightAlpha();
    for (std::size_t first = 0; first < blendOrder.size();) {
        const GLBlendItem& item = blendItems[blendOrder[first]];
        std::size_t end = first + 1;
        // GroupBlended left the items of a run next to each other in blendOrder, so a change of
        // run index marks the end of the batch.
        while (end < blendOrder.size() && blendItems[blendOrder[end]].run == item.run) {
            ++end;
        }
        // Instances of a run are contiguous, so its count is the next run's first offset minus its
        // own, or the list's end for the last run. Two sprites followed by a system of five
        // particles give offsets 0 and 2; if the following run starts at 7, the particles count 7
        // - 2 = 5.
        const auto count =
            static_cast<int>((end < blendOrder.size() ? blendItems[blendOrder[end]].firstInstance
                                                      : instances.size()) -
                             item.firstInstance);
        switch (item.kind) {
            case GLBlendItem::Kind::Mesh:
                DrawTransparentMeshes(item, count, viewProjection);
                break;
            case GLBlendItem::Kind::Sprite:
                DrawSprites(item, count, viewProjection);
                break;
            case GLBlendItem::Kind::Particles:
                DrawParticles(item, count, viewProjection);
                break;
            case GLBlendItem::Kind::Trail:
                // Trails carry no instances: their vertices are built here, all ribbons of the run
                // into one strip, and flushed before any other run draws.
                for (std::size_t i = first; i < end; ++i) {
                    AppendTrail(
                        *static_cast<const TrailRenderer*>(blendItems[blendOrder[i]].object),
                        camera);
                }
                FlushTrails(viewProjection);
                break;
        }
        first = end;
    }
    // Depth writes must be back on before the next depth clear, because glClear obeys the depth
    // mask.
    glDepthMask(GL_TRUE);
}

// Gathers sorted items into runs that can share a draw, moving an item forward only past runs it
// does not touch on screen. For A1, B1, A2 from far to near, A2 joins A1 if it misses B1, giving
// A1 A2 B1 in two draws; if it meets B1, it starts a third run.
void GLRenderer::State::GroupBlended(const glm::mat4& viewProjection) {
    blendRuns.clear();
    for (std::size_t i = 0; i < blendItems.size(); ++i) {
        GLBlendItem& item = blendItems[i];
        const glm::vec4 area = ScreenArea(item, viewProjection);
        // The newest run that draws alike takes it, unless a run after that
        // one meets it on screen: drawn with the run, it goes before those
        // runs, which changes no pixel only where they do not meet.
        std::size_t joined = blendRuns.size();
        // Walks from the newest run back, at most kBlendLookBack runs, which bounds the work per
        // item. The decrement happens inside the condition, so r is already a valid index in the
        // body and the unsigned counter is never used after passing zero.
        for (std::size_t r = blendRuns.size(); r-- > 0 && blendRuns.size() - r <= kBlendLookBack;) {
            // Likeness is tested before overlap on purpose: meeting its own run does no harm,
            // since the item is appended after that run's members.
            if (DrawsAlike(blendItems[blendRuns[r].first], item)) {
                joined = r;
                break;
            }
            if (Overlap(blendRuns[r].area, area)) {
                break;
            }
        }
        if (joined == blendRuns.size()) {
            blendRuns.push_back({i, area});
        } else {
            GLBlendRun& run = blendRuns[joined];
            // The union may cover gaps between the members. That can only refuse a later merge,
            // costing a draw, and never lets one through that would change the picture.
            run.area = {std::min(run.area.x, area.x), std::min(run.area.y, area.y),
                        std::max(run.area.z, area.z), std::max(run.area.w, area.w)};
        }
        item.run = joined;
        ++blendRuns[joined].count;
    }
    // Run by run, each in the blended order.
    std::size_t next = 0;
    // Turns counts into start slots: runs of 2, 1 and 3 items start at 0, 2 and 3.
    for (GLBlendRun& run : blendRuns) {
        run.next = next;
        next += run.count;
    }
    blendOrder.resize(blendItems.size());
    // Going through the items in sorted order while advancing each run's slot keeps every run far
    // to near. Each slot is written exactly once, so old contents of blendOrder do not matter.
    for (std::size_t i = 0; i < blendItems.size(); ++i) {
        blendOrder[blendRuns[blendItems[i].run].next++] = i;
    }
}

// Returns a rectangle as (min x, min y, max x, max y) in normalised device coordinates. It may be
// larger than the thing but must not be smaller, or GroupBlended could reorder things that do
// overlap.
glm::vec4 GLRenderer::State::ScreenArea(const GLBlendItem& item,
                                        const glm::mat4& viewProjection) const {
    // A box in the world that holds the thing, and the corners of it seen.
    glm::vec3 low(0.0f);
    glm::vec3 high(0.0f);
    const glm::mat4* model = &item.model;
    const glm::mat4 world(1.0f);
    switch (item.kind) {
        case GLBlendItem::Kind::Mesh: {
            const Bounds& bounds = static_cast<const MeshRenderer*>(item.object)->mesh()->bounds();
            low = bounds.min;
            high = bounds.max;
            break;
        }
        case GLBlendItem::Kind::Sprite:
            low = glm::vec3(-0.5f, -0.5f, 0.0f);
            high = glm::vec3(0.5f, 0.5f, 0.0f);
            break;
        case GLBlendItem::Kind::Particles: {
            const auto& system = *static_cast<const ParticleSystem*>(item.object);
            // Starts inside out so that the first particle sets both ends. A system without
            // particles never gets here, as DrawBlended leaves it out.
            low = glm::vec3(std::numeric_limits<float>::max());
            high = -low;
            for (int p = 0; p < system.particleCount(); ++p) {
                const Particle& particle = system.GetParticle(p);
                // The full size, though a quad reaches only 0.707 of it from the centre to a
                // corner, so the box holds the billboard at any camera angle.
                const float reach = system.SizeOf(particle);
                low = glm::min(low, particle.position - reach);
                high = glm::max(high, particle.position + reach);
            }
            model = &world;
            break;
        }
        case GLBlendItem::Kind::Trail: {
            const auto& trail = *static_cast<const TrailRenderer*>(item.object);
            // Width runs between the two ends, so the larger one bounds it everywhere. The
            // object's own position is included because AppendTrail may extend the ribbon to it.
            const float reach = std::max(trail.startWidth, trail.endWidth);
            low = high = trail.transform().position();
            for (int p = 0; p < trail.pointCount(); ++p) {
                low = glm::min(low, trail.GetPoint(p).position);
                high = glm::max(high, trail.GetPoint(p).position);
            }
            low -= reach;
            high += reach;
            model = &world;
            break;
        }
    }
    const glm::mat4 toClip = viewProjection * *model;
    // Overlaps any area, so later items cannot be moved ahead of a run that has it.
    const glm::vec4 everywhere(
        -std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
        std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
    glm::vec4 area(std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                   -std::numeric_limits<float>::max(), -std::numeric_limits<float>::max());
    for (int corner = 0; corner < 8; ++corner) {
        // The three bits of the index choose low or high per axis: corner 5, binary 101, is high
        // x, low y, high z.
        const glm::vec3 p((corner & 1) != 0 ? high.x : low.x, (corner & 2) != 0 ? high.y : low.y,
                          (corner & 4) != 0 ? high.z : low.z);
        const glm::vec4 clip = toClip * glm::vec4(p, 1.0f);
        // Behind the eye a corner's projection says nothing: anywhere.
        if (clip.w <= 1e-4f) {
            return everywhere;
        }
        const glm::vec2 seen = glm::vec2(clip) / clip.w;
        area = {std::min(area.x, seen.x), std::min(area.y, seen.y), std::max(area.z, seen.x),
                std::max(area.w, seen.y)};
    }
    return area;
}

bool GLRenderer::State::Overlap(const glm::vec4& a, const glm::vec4& b) {
    // Edges that touch count: a pixel there may belong to both.
    return a.x <= b.z && b.x <= a.z && a.y <= b.w && b.y <= a.w;
}

// Compares everything the draw methods set once per draw from the first item. Colour, size and
// placement may differ because they travel per instance or, for trails, per vertex. A new per-draw
// setting must be compared here as well.
bool GLRenderer::State::DrawsAlike(const GLBlendItem& a, const GLBlendItem& b) {
    if (a.kind != b.kind) {
        return false;
    }
    switch (a.kind) {
        case GLBlendItem::Kind::Mesh: {
            const auto& ra = *static_cast<const MeshRenderer*>(a.object);
            const auto& rb = *static_cast<const MeshRenderer*>(b.object);
            return ra.mesh() == rb.mesh() && ra.material() == rb.material();
        }
        case GLBlendItem::Kind::Sprite:
            return static_cast<const SpriteRenderer*>(a.object)->texture ==
                   static_cast<const SpriteRenderer*>(b.object)->texture;
        case GLBlendItem::Kind::Particles: {
            const auto& pa = *static_cast<const ParticleSystem*>(a.object);
            const auto& pb = *static_cast<const ParticleSystem*>(b.object);
            return pa.texture == pb.texture && pa.additive == pb.additive;
        }
        case GLBlendItem::Kind::Trail:
            return true;
    }
    return false;
}

void GLRenderer::State::DrawTransparentMeshes(const GLBlendItem& item, int count,
                                              const glm::mat4& viewProjection) {
    const auto& renderer = *static_cast<const MeshRenderer*>(item.object);
    const Material& material = *renderer.material();
    // Set on each draw, since the sprite, particle and trail draws of the same pass turn culling
    // off.
    glEnable(GL_CULL_FACE);
    glFrontFace(frontFace);
    const GLProgram& program = meshPrograms[LookOf(material)];
    UseMeshProgram(program, viewProjection);
    SetMaterial(program, material);
    const GLMeshEntry& entry = MeshEntry(*renderer.mesh());
    glBindVertexArray(entry.vao);
    // Attribute pointers belong to the bound vertex array, so this comes after the bind. Shifting
    // them to the run's first instance stands in for a base instance, which the 3.3 core draw
    // calls do not take.
    PointInstanceAttributes(item.firstInstance);
    glDrawElementsInstanced(GL_TRIANGLES, entry.indexCount, GL_UNSIGNED_INT, nullptr, count);
    ++stats.drawCalls;
    stats.instances += count;
    stats.triangles += renderer.mesh()->triangleCount() * count;
}

void GLRenderer::State::DrawSprites(const GLBlendItem& item, int count,
                                    const glm::mat4& viewProjection) {
    const auto& sprite = *static_cast<const SpriteRenderer*>(item.object);
    glDisable(GL_CULL_FACE);
    UseProgram(quadProgram);
    glUniformMatrix4fv(quadProgram.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    // Uniforms keep their value in the program, and DrawParticles may have left this one on.
    glUniform1i(quadProgram.spot, 0);
    glUniform1i(quadProgram.textured, sprite.texture ? 1 : 0);
    if (sprite.texture) {
        BindTexture(*sprite.texture);
    }
    glBindVertexArray(quadVao);
    PointInstanceAttributes(item.firstInstance);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, count);
    ++stats.drawCalls;
    stats.instances += count;
    stats.triangles += 2 * count;
}

void GLRenderer::State::AppendParticles(const ParticleSystem& system, const Camera& camera) {
    // Billboards: each quad turned like the camera, so it faces the view.
    const glm::mat4 facing = glm::mat4_cast(camera.transform().rotation());
    for (int i = 0; i < system.particleCount(); ++i) {
        const Particle& p = system.GetParticle(i);
        const float size = system.SizeOf(p);
        // The multiplication also scales the matrix's last element, so the translation column has
        // to be written afterwards, which puts w back to 1.
        glm::mat4 model = facing * size;
        model[3] = glm::vec4(p.position, 1.0f);
        instances.push_back({model, system.ColorOf(p)});
    }
}

void GLRenderer::State::DrawParticles(const GLBlendItem& item, int count,
                                      const glm::mat4& viewProjection) {
    const auto& system = *static_cast<const ParticleSystem*>(item.object);
    glDisable(GL_CULL_FACE);
    if (system.additive) {
        // Adds to what is already there instead of covering it. DrawBlended sets the blend
        // function only once for the pass, hence the return to straight alpha at the end.
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    }
    UseProgram(quadProgram);
    glUniformMatrix4fv(quadProgram.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform1i(quadProgram.textured, system.texture ? 1 : 0);
    // The shader's spot takes over exactly when there is no texture.
    glUniform1i(quadProgram.spot, system.texture ? 0 : 1);
    glUniform1f(quadProgram.spotInner, 0.0f);
    if (system.texture) {
        BindTexture(*system.texture);
    }
    glBindVertexArray(quadVao);
    PointInstanceAttributes(item.firstInstance);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, count);
    ++stats.drawCalls;
    stats.instances += count;
    stats.triangles += 2 * count;
    if (system.additive) {
        BlendStraightAlpha();
    }
}

// Appends one camera-facing ribbon, two vertices per point, to the strip in colorVertices. Nothing
// is drawn until FlushTrails, so several trails can share a call.
void GLRenderer::State::AppendTrail(const TrailRenderer& trail, const Camera& camera) {
    const glm::vec3 eye = camera.transform().position();
    const double now = Time::time();
    const glm::vec3 head = trail.transform().position();
    const int stored = trail.pointCount();
    // The stored points, oldest first, then the object itself so the ribbon
    // reaches it between drops.
    const bool withHead = glm::distance(trail.GetPoint(stored - 1).position, head) > 1e-4f;
    const int count = stored + (withHead ? 1 : 0);
    // One point makes no ribbon. Leaving before the joining vertices are added keeps the strip
    // intact for the next trail.
    if (count < 2) {
        return;
    }
    const auto pointAt = [&](int i) { return i < stored ? trail.GetPoint(i).position : head; };
    // Repeating the last corner of the strip so far and the first of this
    // ribbon makes the triangles between them empty.
    const bool joined = !colorVertices.empty();
    if (joined) {
        colorVertices.push_back(colorVertices.back());
    }
    for (int i = 0; i < count; ++i) {
        const glm::vec3 p = pointAt(i);
        // The direction at a point runs from its previous to its next neighbour, which smooths
        // corners; the clamped indices make it one-sided at both ends.
        const glm::vec3 along = pointAt(std::min(i + 1, count - 1)) - pointAt(std::max(i - 1, 0));
        glm::vec3 side = glm::cross(along, eye - p);
        const float sideLength = glm::length(side);
        // The cross product vanishes when neighbours coincide or the ribbon points straight at the
        // eye. A fixed axis then avoids dividing by zero.
        side = sideLength > 1e-6f ? side / sideLength : glm::vec3(1.0f, 0.0f, 0.0f);
        const double born = i < stored ? trail.GetPoint(i).time : now;
        // Age goes from 0 when dropped to 1 at the trail's lifetime, and the head counts as just
        // born. With a time of 2, a point dropped 0.5 seconds ago has age 0.25, so widths 1 to 0
        // give 0.75 there.
        const float age =
            trail.time > 0.0f
                ? std::clamp(static_cast<float>((now - born) / trail.time), 0.0f, 1.0f)
                : 0.0f;
        const float width = trail.startWidth + (trail.endWidth - trail.startWidth) * age;
        const glm::vec4 color = trail.startColor + (trail.endColor - trail.startColor) * age;
        // Runs from 0 at the oldest point to 1 at the newest; the early return for fewer than two
        // points keeps the divisor above zero.
        const float v = static_cast<float>(i) / static_cast<float>(count - 1);
        colorVertices.push_back({p - side * (width * 0.5f), glm::vec2(0.0f, v), color});
        if (joined && i == 0) {
            colorVertices.push_back(colorVertices.back());
        }
        colorVertices.push_back({p + side * (width * 0.5f), glm::vec2(1.0f, v), color});
    }
}

// Draws the collected strip and empties it, which AppendTrail relies on to tell whether a ribbon
// is the first of its strip.
void GLRenderer::State::FlushTrails(const glm::mat4& viewProjection) {
    // Happens when every trail of the run was too short to add anything.
    if (colorVertices.size() < 3) {
        colorVertices.clear();
        return;
    }
    UploadColorVertices(colorVertices.data(), colorVertices.size());
    glDisable(GL_CULL_FACE);
    UseProgram(colorProgram);
    glUniformMatrix4fv(colorProgram.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform1i(colorProgram.textured, 0);
    glUniform1i(colorProgram.grayScale, 0);
    glBindVertexArray(colorVao);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, static_cast<GLsizei>(colorVertices.size()));
    ++stats.drawCalls;
    // A strip of n vertices has n - 2 triangles, the empty joining ones included: two ribbons of
    // three points make 6 + 6 + 2 = 14 vertices and count as 12.
    stats.triangles += static_cast<int>(colorVertices.size()) - 2;
    colorVertices.clear();
}

}  // namespace gemfall
