/*
 * Draws a frame with OpenGL: cameras with a target texture first, then the window's cameras by
 * depth, then the interface. For each camera the opaque mesh renderers in view are gathered into
 * drawItems, sorted, uploaded as instances and drawn in ranges that index both lists alike;
 * shadows and blended things follow. A window camera may take its static things from a kept
 * picture instead of drawing them. drawItems, instances and drawGroups are scratch lists that the
 * steps refill in turn, so what one step gathered must be drawn before the next one starts.
 */
#include "platform/render/GLRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <string_view>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/GLRendererState.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "platform/render/TrailRenderer.h"
#include "platform/ui/UIDrawList.h"
#include "platform/ui/UISystem.h"
#include "platform/window/Window.h"

namespace gemfall {

namespace {

// How often the caches are swept for meshes and textures that went away.
constexpr std::int64_t kEvictEveryFrames = 300;
// Blob shadows sit this far above the ground so that they never fight it for
// depth.
constexpr float kShadowLift = 0.02f;
constexpr float kShadowAlpha = 0.45f;
// A shadow fades as its caster rises, down to this share at this height.
constexpr float kShadowFadeHeight = 8.0f;
constexpr float kShadowMinimumShare = 0.25f;

// GL can hold several error flags and hands out one per call; reading until none is left keeps an
// old one from being blamed on a later place.
void LogErrors(const char* where) {
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
        Log::Error("OpenGL error 0x", std::hex, error, " in ", where);
    }
}

}  // namespace

// Layers outside 0 to 31 have no bit in the mask and are drawn by every camera; testing the range
// first also keeps the shift defined. Layer 3 tests the bit of value 8.
bool InMask(const Camera& camera, const GameObject& object) {
    const int layer = object.drawLayer();
    return layer < 0 || layer > 31 || (camera.cullingMask & (1u << layer)) != 0;
}

// The result is the index of the program in meshPrograms. A look without texture is chosen
// whenever the material has none, so SetMaterial can leave the old texture bound.
GLMeshLook LookOf(const Material& material) {
    if (material.unlit) {
        return material.texture ? kUnlitTextured : kUnlit;
    }
    return material.texture ? kLitTextured : kLit;
}

// Alpha has its own factors so that it adds up as coverage in a target with a transparent
// background: 0.5 drawn over 0 gives 0.5, where using the source alpha for both would give 0.25.
void BlendStraightAlpha() {
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

GLRenderer::GLRenderer() : state_(std::make_unique<State>()) {}

GLRenderer::~GLRenderer() {
    state_->Release();
}

// Returns null without a current context or when the programs fail to build. The kind of GL is
// noted before the programs are built, and the static buffers come only once they exist.
std::unique_ptr<GLRenderer> GLRenderer::Create() {
    std::unique_ptr<GLRenderer> renderer(new GLRenderer());
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (version == nullptr) {
        Log::Error("No renderer: there is no current OpenGL context");
        return nullptr;
    }
    renderer->state_->esShaders = std::strstr(version, "OpenGL ES") != nullptr;
    if (!renderer->state_->BuildPrograms()) {
        Log::Error("No renderer: its shaders could not be built");
        return nullptr;
    }
    renderer->state_->BuildStaticBuffers();
    const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string_view driver = name != nullptr ? name : "";
    // One known name anywhere in the driver's string is enough, and the loop stops there so that
    // the choice is logged once.
    for (const std::string_view software : {"llvmpipe", "softpipe", "SwiftShader", "Software"}) {
        if (driver.find(software) != std::string_view::npos) {
            renderer->state_->keepStillPictures = true;
            Log::Info("Rasterising in software (", driver, "): still scenery is kept in pictures");
            break;
        }
    }
    return renderer;
}

void GLRenderer::SetKeepStillPictures(bool keep) {
    state_->keepStillPictures = keep;
    // Switching off drops the pictures at once; switching on makes none until a camera next comes
    // through DrawStill.
    if (!keep) {
        state_->stillPictures.clear();
    }
}

bool GLRenderer::keepsStillPictures() const {
    return state_->keepStillPictures;
}

const GLRenderer::FrameStats& GLRenderer::lastFrameStats() const {
    return state_->lastStats;
}

void GLRenderer::Render() {
    State& s = *state_;
    ++s.frame;
    s.DrawFrame();
    // Copied only when the frame is complete. SaveScreenshot resets and refills `stats` too but
    // skips this copy, so lastFrameStats keeps telling of the last Render.
    s.lastStats = s.stats;
    // Asking for errors can stall the pipeline: only the first frame, which
    // exercises every path of a scene's set-up, is checked.
    if (s.frame == 1) {
        LogErrors("the first frame");
    }
    if (s.frame % kEvictEveryFrames == 0) {
        s.EvictUnused();
    }
}

bool GLRenderer::SaveScreenshot(const std::filesystem::path& file) {
    State& s = *state_;
    // Drawn anew, since a back buffer's contents are undefined after a swap. The frame counter
    // stays, so what this draw uses is stamped with the number of the last rendered frame.
    s.DrawFrame();
    LogErrors("a screenshot");
    return s.WritePng(file.string(), s.viewportSize.x, s.viewportSize.y);
}

void GLRenderer::State::DrawFrame() {
    stats = FrameStats{};
    Engine& engine = Engine::Current();
    // Without a window the size comes from the input's record of it.
    viewportSize = engine.window() != nullptr ? engine.window()->size() : engine.input().windowSize;
    glViewport(0, 0, viewportSize.x, viewportSize.y);
    // glClear obeys both the scissor box and the depth mask, so a leftover of either would spoil
    // the clears below.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);

    // Sorted as a copy: the shared list ties each camera to a slot, and its order must not change
    // here.
    cameras.assign(Camera::allCameras().begin(), Camera::allCameras().end());
    std::sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) {
        // Equal depths fall back to the instance id, because allCameras promises no order and two
        // cameras could otherwise swap places between frames.
        return a->depth != b->depth ? a->depth < b->depth : a->GetInstanceID() < b->GetInstanceID();
    });
    // Targets first: the interface drawn over the window samples them.
    for (const Camera* camera : cameras) {
        if (camera->targetTexture != nullptr) {
            DrawCameraTarget(*camera);
        }
    }
    std::erase_if(cameras, [](const Camera* c) { return c->targetTexture != nullptr; });
    // The targets leave their own winding and viewport behind; both return to the window's before
    // its cameras draw.
    frontFace = GL_CW;
    glViewport(0, 0, viewportSize.x, viewportSize.y);
    // With no camera to clear the window, the interface still needs a defined background.
    if (cameras.empty()) {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // Every camera fills the window: the last one to clear the colour hides
    // all drawn before it (the match's camera under the lobby's).
    const auto lastClearing = std::find_if(cameras.rbegin(), cameras.rend(), [](const Camera* c) {
        return c->clearFlags == CameraClear::Color;
    });
    // base() of a reverse iterator points one past its element. If cameras 0 and 2 of four clear
    // the colour, base() is at 3 and drawing starts at 2, skipping 0 and 1. If none clears it, all
    // are drawn.
    const auto first = lastClearing == cameras.rend() ? cameras.begin() : lastClearing.base() - 1;
    for (auto camera = first; camera != cameras.end(); ++camera) {
        DrawCamera(**camera);
    }
    DrawInterface();
    // Unbound so that an element buffer bound later cannot attach itself to the last vertex array
    // used.
    glBindVertexArray(0);
}

void GLRenderer::State::DrawCamera(const Camera& camera) {
    const glm::mat4 viewProjection = camera.viewProjectionMatrix();
    // On true, the picture has stood in for the clear and the static things. On false, a copy may
    // have been tried and failed, so the camera clears and draws everything itself.
    if (DrawStill(camera, viewProjection)) {
        DrawOpaque(camera, viewProjection, GLOpaqueShare::Moving);
    } else {
        Clear(camera);
        DrawOpaque(camera, viewProjection, GLOpaqueShare::All);
    }
    // Both come after all opaque things, whose depth must be complete to hide what lies behind
    // them.
    DrawShadows(camera, viewProjection);
    DrawBlended(camera, viewProjection);
}

void GLRenderer::State::DrawCameraTarget(const Camera& camera) {
    const Texture& texture = *camera.targetTexture;
    GLCameraTarget& target = cameraTargets[texture.id()];
    // Stamped before the early return, so that a target the driver refuses counts as used too.
    target.lastUsedFrame = frame;
    if (!target.BeginDrawing({texture.width(), texture.height()})) {
        return;
    }
    // GL's rows go up from the bottom; the flip puts the top row first, as
    // the interface samples every texture.
    const glm::mat4 viewProjection =
        glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, -1.0f, 1.0f)) * camera.viewProjectionMatrix();
    // The y flip mirrors each triangle, so fronts that are clockwise in the window run
    // counter-clockwise here; with the window's setting, culling would drop the faces turned to
    // the camera.
    frontFace = GL_CCW;
    Clear(camera);
    // Kept pictures are made at the window's size, so a target draws its static things every time.
    DrawOpaque(camera, viewProjection, GLOpaqueShare::All);
    DrawShadows(camera, viewProjection);
    DrawBlended(camera, viewProjection);
    target.EndDrawing();
}

void GLRenderer::State::Clear(const Camera& camera) {
    switch (camera.clearFlags) {
        case CameraClear::Color:
            glClearColor(camera.clearColor.r, camera.clearColor.g, camera.clearColor.b,
                         camera.clearColor.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClear::DepthOnly:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClear::Nothing:
            break;
    }
}

// True when the window now holds this camera's background and static things, leaving only the
// moving ones to draw. The gather fills drawItems with the static share, which the caller's next
// gather replaces.
bool GLRenderer::State::DrawStill(const Camera& camera, const glm::mat4& viewProjection) {
    // The picture replaces the clear: a camera drawing over the one before
    // cannot keep one.
    if (!keepStillPictures || camera.clearFlags != CameraClear::Color) {
        return false;
    }
    GatherOpaque(camera, viewProjection, GLOpaqueShare::Still);
    // Without static things in view, a picture would save no more than a clear.
    if (drawItems.empty()) {
        return false;
    }
    // Taken before DrawGathered sorts the items, so that it reads them in gathering order on every
    // frame.
    const std::uint64_t view = StillView(camera, viewProjection);
    GLStillPicture& picture = stillPictures[camera.GetInstanceID()];
    picture.lastUsedFrame = frame;
    switch (picture.Next(view)) {
        case GLStillPicture::Use::DrawDirectly:
            return false;
        case GLStillPicture::Use::Redraw:
            if (!picture.BeginDrawing(viewportSize)) {
                // One refusal turns the pictures off for all cameras. Clearing the map destroys
                // `picture` as well, so the reference must not be used after it.
                keepStillPictures = false;
                stillPictures.clear();
                return false;
            }
            Clear(camera);
            DrawGathered(viewProjection);
            picture.EndDrawing(view);
            break;
        case GLStillPicture::Use::Copy:
            break;
    }
    picture.CopyToWindow();
    // Asking for errors can stall, so only the first copy is checked. After a failure the caller's
    // clear and full draw cover whatever the copy left behind.
    if (!stillCopyChecked) {
        stillCopyChecked = true;
        if (glGetError() != GL_NO_ERROR) {
            Log::Warning("The driver cannot copy a kept picture: everything is drawn each frame");
            keepStillPictures = false;
            stillPictures.clear();
            return false;
        }
    }
    return true;
}

// Equal digests are taken to mean that the kept picture still fits. The view projection covers the
// camera's place, lens and aspect. Silhouettes need no share in it, since an item with a visible
// one never counts as still.
std::uint64_t GLRenderer::State::StillView(const Camera& camera,
                                           const glm::mat4& viewProjection) const {
    // FNV-1a over everything the picture shows.
    std::uint64_t digest = 14695981039346656037ull;
    // Mixes the raw bytes of a value, so it suits only types without padding: stray bytes between
    // members would change the digest while the values stay equal.
    const auto mix = [&digest](const auto& value) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
        for (std::size_t i = 0; i < sizeof(value); ++i) {
            digest = (digest ^ bytes[i]) * 1099511628211ull;
        }
    };
    mix(viewProjection);
    mix(viewportSize);
    mix(camera.clearColor);
    const LightingSettings light = Light::Current();
    mix(light.direction);
    mix(light.color);
    mix(light.intensity);
    mix(light.ambient);
    for (const GLDrawItem& item : drawItems) {
        mix(item.mesh->id());
        // The address tells materials apart, but a material can also be edited in place, so the
        // values that show are mixed in beside it.
        mix(item.material);
        mix(item.material->color);
        mix(item.material->emissive);
        mix(item.material->unlit);
        const Texture* texture = item.material->texture.get();
        mix(texture != nullptr ? texture->id() : 0);
        // The id alone would miss new contents in the same texture.
        mix(texture != nullptr ? texture->version() : 0);
        mix(item.model);
        mix(item.flash);
    }
    return digest;
}

void GLRenderer::State::SetLighting(const GLProgram& program) {
    const LightingSettings light = Light::Current();
    // Intensity is folded into the colour and needs no uniform of its own: colour (1, 0.5, 0) at
    // intensity 2 is sent as (2, 1, 0).
    const glm::vec3 color = light.color * light.intensity;
    glUniform3fv(program.lightDirection, 1, glm::value_ptr(light.direction));
    glUniform3fv(program.lightColor, 1, glm::value_ptr(color));
    glUniform3fv(program.ambient, 1, glm::value_ptr(light.ambient));
}

void GLRenderer::State::UseMeshProgram(const GLProgram& program, const glm::mat4& viewProjection) {
    // Comes first, as glUniform calls write to whichever program is in use.
    UseProgram(program);
    glUniformMatrix4fv(program.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    SetLighting(program);
}

// The material's colour is not set here: it travels with each instance, which leaves the emissive
// colour and the texture as what changes between materials of one look.
void GLRenderer::State::SetMaterial(const GLProgram& program, const Material& material) {
    glUniform3fv(program.emissive, 1, glm::value_ptr(material.emissive));
    if (material.texture) {
        BindTexture(*material.texture);
    }
}

void GLRenderer::State::DrawOpaque(const Camera& camera, const glm::mat4& viewProjection,
                                   GLOpaqueShare share) {
    GatherOpaque(camera, viewProjection, share);
    DrawGathered(viewProjection);
}

// Fills drawItems with the opaque renderers that this camera's mask and frustum let through. The
// still and moving shares are exact complements, so drawing one after the other misses and repeats
// nothing.
void GLRenderer::State::GatherOpaque(const Camera& camera, const glm::mat4& viewProjection,
                                     GLOpaqueShare share) {
    const Frustum frustum(viewProjection);
    const glm::vec3 eye = camera.transform().position();
    const glm::vec3 forward = camera.transform().forward();
    drawItems.clear();
    for (const MeshRenderer* renderer : MeshRenderer::enabledRenderers()) {
        const Mesh* mesh = renderer->mesh().get();
        const Material* material = renderer->material().get();
        if (mesh == nullptr || material == nullptr || material->transparent ||
            mesh->indices().empty() || !InMask(camera, renderer->gameObject())) {
            continue;
        }
        // A static thing with a visible silhouette goes with the moving ones: its silhouette
        // depends on what stands in front of it and must not be fixed in a picture.
        const bool still = renderer->isStatic && renderer->silhouette.a <= 0.0f;
        if ((share == GLOpaqueShare::Still && !still) ||
            (share == GLOpaqueShare::Moving && still)) {
            continue;
        }
        const glm::mat4 model = renderer->transform().localToWorldMatrix();
        // Tested as a sphere around the bounds, with the largest scale applied to the whole
        // radius: extents (3, 4, 0) at scale 2 give 5 * 2 = 10.
        const glm::vec3 centre(model * glm::vec4(mesh->bounds().center(), 1.0f));
        if (!frustum.SphereVisible(centre,
                                   glm::length(mesh->bounds().extents()) * MaxScale(model))) {
            continue;
        }
        // The over-all flag is kept only with a visible silhouette, so the items that carry it
        // form the tail of the silhouetted ones after sorting. The distance runs along the view
        // direction and serves to order the draws.
        drawItems.push_back({mesh, material, model, renderer->silhouette,
                             renderer->silhouette.a > 0.0f && renderer->silhouetteOverAll,
                             renderer->flash, glm::dot(centre - eye, forward)});
    }
}

void GLRenderer::State::DrawGathered(const glm::mat4& viewProjection) {
    if (drawItems.empty()) {
        return;
    }
    // Grouped by material, then mesh: one instanced draw per pair. Things
    // with a silhouette come last, after the world they may stand behind,
    // and those seen over all others after them.
    std::sort(drawItems.begin(), drawItems.end(), [](const GLDrawItem& a, const GLDrawItem& b) {
        const bool aSeen = a.silhouette.a > 0.0f;
        const bool bSeen = b.silhouette.a > 0.0f;
        if (aSeen != bSeen) {
            return bSeen;
        }
        if (a.silhouetteOverAll != b.silhouetteOverAll) {
            return b.silhouetteOverAll;
        }
        // The addresses only bring equal pairs together; which material comes first has no
        // meaning, and DrawItems orders the groups again by distance.
        return a.material != b.material ? a.material < b.material : a.mesh < b.mesh;
    });
    // The sort leaves three stretches: plain, silhouetted, and seen over all. Of 10 items with 7
    // plain and 1 over all, seenFrom is 7 and overFrom 9. An absent kind gives an empty stretch,
    // as find_if then returns the end.
    const auto seenFrom = static_cast<std::size_t>(
        std::find_if(drawItems.begin(), drawItems.end(),
                     [](const GLDrawItem& item) { return item.silhouette.a > 0.0f; }) -
        drawItems.begin());
    const auto overFrom = static_cast<std::size_t>(
        std::find_if(drawItems.begin() + static_cast<std::ptrdiff_t>(seenFrom), drawItems.end(),
                     [](const GLDrawItem& item) { return item.silhouetteOverAll; }) -
        drawItems.begin());
    // Body instances match the items index for index, and the silhouettes' copies follow them.
    // With 10 items and seenFrom 7, item 8 has its body at 8 and its silhouette at 8 + (10 - 7) =
    // 11.
    instances.clear();
    for (const GLDrawItem& item : drawItems) {
        instances.push_back({item.model, item.material->color, item.flash});
    }
    for (std::size_t i = seenFrom; i < drawItems.size(); ++i) {
        instances.push_back({drawItems[i].model, drawItems[i].silhouette});
    }
    // One upload serves all the draws below, so `instances` must stay as it is until the last of
    // them.
    UploadInstances(instances.data(), instances.size());

    // The whole state is set here because shadows, blended things and the interface each leave
    // their own; DrawItems sets none of it and relies on this.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Meshes wind their front faces counter-clockwise in our left-handed
    // world; the view's z flip mirrors them to clockwise on screen.
    glFrontFace(frontFace);
    DrawItems(0, seenFrom, viewProjection);
    if (seenFrom == drawItems.size()) {
        return;
    }
    // Silhouettes first, tested against the world alone: only where the
    // world is in front. The things themselves then cover what is in view,
    // and hide nothing of each other's silhouettes. Those seen over all come
    // after the others are drawn, and before their own bodies, which so
    // never cover their own silhouette.
    DrawSilhouettes(seenFrom, overFrom, seenFrom, viewProjection);
    DrawItems(seenFrom, overFrom, viewProjection);
    DrawSilhouettes(overFrom, drawItems.size(), seenFrom, viewProjection);
    DrawItems(overFrom, drawItems.size(), viewProjection);
}

// Draws the flat silhouettes of the items in [first, end). `seenFrom` must be the value the
// instances were laid out with, even when `first` is further on.
void GLRenderer::State::DrawSilhouettes(std::size_t first, std::size_t end, std::size_t seenFrom,
                                        const glm::mat4& viewProjection) {
    if (first == end) {
        return;
    }
    // Passes only where the depth already drawn is nearer. With depth writes off, a silhouette
    // hides neither its neighbours nor the bodies that follow.
    glDepthFunc(GL_GREATER);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    UseMeshProgram(meshPrograms[kFlat], viewProjection);
    // The flat look has no material: every run of small meshes is one draw.
    for (std::size_t from = first; from < end;) {
        std::size_t to = from + 1;
        while (to < end && drawItems[to].mesh == drawItems[from].mesh) {
            ++to;
        }
        // The step from an item to its silhouette's instance, the same for every item.
        const std::size_t silhouettes = drawItems.size() - seenFrom;
        if (GLMeshBatch::Fits(*drawItems[from].mesh)) {
            // A small mesh pulls in the small ones after it, even different ones; a large mesh
            // stays with its equals and is drawn instanced.
            while (to < end && GLMeshBatch::Fits(*drawItems[to].mesh)) {
                ++to;
            }
            meshBatch.Clear();
            for (std::size_t i = from; i < to; ++i) {
                meshBatch.Add(*drawItems[i].mesh, instances[i + silhouettes]);
            }
            meshBatch.Draw();
            // Only the call is counted, since DrawItems counts the instances and triangles of the
            // same things.
            ++stats.drawCalls;
            from = to;
            continue;
        }
        const GLMeshEntry& entry = MeshEntry(*drawItems[from].mesh);
        glBindVertexArray(entry.vao);
        PointInstanceAttributes(from + silhouettes);
        const auto count = static_cast<GLsizei>(to - from);
        glDrawElementsInstanced(GL_TRIANGLES, entry.indexCount, GL_UNSIGNED_INT, nullptr, count);
        ++stats.drawCalls;
        from = to;
    }
    // Back to what DrawGathered set, as the bodies are drawn next without setting it again.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Draws the items in [first, end) in groups of equal material and mesh. Relies on the sort having
// put equals side by side and on instance i belonging to item i.
void GLRenderer::State::DrawItems(std::size_t first, std::size_t end,
                                  const glm::mat4& viewProjection) {
    drawGroups.clear();
    while (first < end) {
        GLDrawGroup group{first, first + 1, drawItems[first].distance};
        while (group.end < end && drawItems[group.end].material == drawItems[first].material &&
               drawItems[group.end].mesh == drawItems[first].mesh) {
            // A group is placed by its nearest member: items at 12, 5 and 9 count as 5.
            group.distance = std::min(group.distance, drawItems[group.end].distance);
            ++group.end;
        }
        drawGroups.push_back(group);
        first = group.end;
    }
    // Nearest first: the depth test then turns away what lies behind before
    // it is shaded, which on a software rasteriser is most of a frame's cost.
    std::sort(drawGroups.begin(), drawGroups.end(),
              [](const GLDrawGroup& a, const GLDrawGroup& b) { return a.distance < b.distance; });
    // Starts from nothing on every call, because silhouettes drawn in between have put another
    // program in use.
    const Material* currentMaterial = nullptr;
    const GLProgram* currentProgram = nullptr;
    for (std::size_t g = 0; g < drawGroups.size();) {
        const GLDrawGroup& group = drawGroups[g];
        const GLDrawItem& item = drawItems[group.first];
        if (item.material != currentMaterial) {
            currentMaterial = item.material;
            const GLProgram& program = meshPrograms[LookOf(*currentMaterial)];
            // Materials of the same look share a program, so the view and lighting uniforms are
            // sent again only when the look changes.
            if (&program != currentProgram) {
                currentProgram = &program;
                UseMeshProgram(program, viewProjection);
            }
            SetMaterial(program, *currentMaterial);
        }
        // Neighbours in the order of small meshes of this material (the
        // parts of fighters of different models) are one draw, in the same
        // order.
        std::size_t run = g + 1;
        if (GLMeshBatch::Fits(*item.mesh)) {
            while (run < drawGroups.size() &&
                   drawItems[drawGroups[run].first].material == currentMaterial &&
                   GLMeshBatch::Fits(*drawItems[drawGroups[run].first].mesh)) {
                ++run;
            }
        }
        // A run of one group keeps the instanced draw below, which copies no vertices. With small
        // groups A and B of one material and C of another, A and B become one batch and C goes on
        // its own.
        if (run > g + 1) {
            meshBatch.Clear();
            for (std::size_t k = g; k < run; ++k) {
                for (std::size_t i = drawGroups[k].first; i < drawGroups[k].end; ++i) {
                    meshBatch.Add(*drawItems[i].mesh, instances[i]);
                }
            }
            stats.triangles += meshBatch.Draw();
            ++stats.drawCalls;
            stats.instances += static_cast<int>(meshBatch.meshCount());
            g = run;
            continue;
        }
        const GLMeshEntry& entry = MeshEntry(*item.mesh);
        glBindVertexArray(entry.vao);
        // Points the attributes at the group's first instance, so that the instanced draw counts
        // on from there.
        PointInstanceAttributes(group.first);
        const auto count = static_cast<GLsizei>(group.end - group.first);
        glDrawElementsInstanced(GL_TRIANGLES, entry.indexCount, GL_UNSIGNED_INT, nullptr, count);
        ++stats.drawCalls;
        stats.instances += count;
        // A mesh of 12 triangles drawn 5 times adds 60.
        stats.triangles += item.mesh->triangleCount() * count;
        ++g;
    }
}

// Lays a dark round quad on the ground under each caster. It goes through the renderers again
// instead of using drawItems, since a caster whose body is out of view can still have its shadow
// in view.
void GLRenderer::State::DrawShadows(const Camera& camera, const glm::mat4& viewProjection) {
    const Frustum frustum(viewProjection);
    instances.clear();
    for (const MeshRenderer* renderer : MeshRenderer::enabledRenderers()) {
        const Mesh* mesh = renderer->mesh().get();
        // Drawn only by the cameras that draw its renderer.
        if (!renderer->castShadow || mesh == nullptr || !InMask(camera, renderer->gameObject())) {
            continue;
        }
        const Transform& t = renderer->transform();
        const glm::vec3 position = t.position();
        float radius = renderer->shadowRadius;
        // No radius set means one taken from the mesh's footprint: extents (0.5, 1, 0.3) at scale
        // 2 give max(1, 0.6) * 1.1 = 1.1. The absolute scale keeps mirrored objects from getting a
        // negative one.
        if (radius <= 0.0f) {
            const glm::vec3 scale = glm::abs(t.lossyScale());
            const glm::vec3 extents = mesh->bounds().extents();
            radius = std::max(extents.x * scale.x, extents.z * scale.z) * 1.1f;
        }
        // The ground is the plane y = 0, from which the caster's height below is measured too.
        const glm::vec3 ground(position.x, kShadowLift, position.z);
        if (radius <= 0.0f || !frustum.SphereVisible(ground, radius)) {
            continue;
        }
        // At y = 4 the share is 1 - 4 / 8 = 0.5; from y = 6 up it stays at 0.25. Below the ground
        // it is 1.
        const float share = std::clamp(1.0f - std::max(0.0f, position.y) / kShadowFadeHeight,
                                       kShadowMinimumShare, 1.0f);
        // The unit quad stands in x-y; a quarter turn about x lays it down.
        glm::mat4 model = glm::translate(glm::mat4(1.0f), ground);
        model = glm::rotate(model, glm::radians(90.0f), glm::vec3(1.0f, 0.0f, 0.0f));
        // The quad is one unit wide, so twice the radius gives the full width. Written last, the
        // scale acts first on the vertices, before the turn and the move.
        model = glm::scale(model, glm::vec3(radius * 2.0f, radius * 2.0f, 1.0f));
        instances.push_back({model, glm::vec4(0.0f, 0.0f, 0.0f, kShadowAlpha * share)});
    }
    if (instances.empty()) {
        return;
    }
    UploadInstances(instances.data(), instances.size());
    glEnable(GL_DEPTH_TEST);
    // Shadows are hidden by what stands in front of them but leave no depth of their own, so they
    // cannot cut into blended things drawn later.
    glDepthMask(GL_FALSE);
    // Which side of the laid-down quad counts as its front changes with the y flip of a target, so
    // neither side is culled.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    BlendStraightAlpha();
    UseProgram(quadProgram);
    glUniformMatrix4fv(quadProgram.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform1i(quadProgram.textured, 0);
    glUniform1i(quadProgram.spot, 1);
    glUniform1f(quadProgram.spotInner, 0.35f);
    glBindVertexArray(quadVao);
    PointInstanceAttributes(0);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(instances.size()));
    ++stats.drawCalls;
    stats.instances += static_cast<int>(instances.size());
    // Back on for the next camera: glClear leaves the depth alone while the mask is off.
    glDepthMask(GL_TRUE);
}

// Uploads the interface's whole draw list once and then draws its batches in order, over
// everything the cameras left in the window.
void GLRenderer::State::DrawInterface() {
    const UIDrawList& list = Engine::Current().ui().drawList();
    if (list.batches.empty() || list.vertices.empty() || list.indices.empty()) {
        return;
    }
    // Bound before the buffers, as the index buffer's binding is recorded in the vertex array.
    glBindVertexArray(uiVao);
    const std::size_t vertexBytes = list.vertices.size() * sizeof(UIVertex);
    const std::size_t indexBytes = list.indices.size() * sizeof(std::uint32_t);
    // The capacities only grow. Allocating the full size without data each frame gives fresh
    // storage, so the driver need not wait for a draw still reading the old one.
    uiCapacity = std::max(uiCapacity, vertexBytes);
    uiIndexCapacity = std::max(uiIndexCapacity, indexBytes);
    glBindBuffer(GL_ARRAY_BUFFER, uiBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiCapacity), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertexBytes), list.vertices.data());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIndexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiIndexCapacity), nullptr,
                 GL_STREAM_DRAW);
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indexBytes),
                    list.indices.data());

    // Window pixels, origin at the bottom left, as the draw list is laid out.
    const glm::mat4 pixels = glm::ortho(0.0f, static_cast<float>(viewportSize.x), 0.0f,
                                        static_cast<float>(viewportSize.y), -1.0f, 1.0f);
    // Without a depth test, later batches cover earlier ones, so the list's order is the stacking
    // order.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    BlendStraightAlpha();
    UseProgram(colorProgram);
    glUniformMatrix4fv(colorProgram.viewProjection, 1, GL_FALSE, glm::value_ptr(pixels));
    bool scissor = false;
    const std::size_t indexCount = list.indices.size();
    for (const UIDrawBatch& batch : list.batches) {
        // Skips empty batches and those reaching past the index list. The start is checked first
        // so that the subtraction cannot wrap, and subtracting avoids an overflowing sum: of 100
        // indices, a batch of 12 from 90 is dropped, as 12 > 10.
        if (batch.indexCount == 0 || batch.firstIndex >= indexCount ||
            batch.indexCount > indexCount - batch.firstIndex) {
            continue;
        }
        // The scissor test is switched only when clipping starts or ends, while the box is set for
        // every clipped batch.
        if (batch.clipped) {
            if (!scissor) {
                glEnable(GL_SCISSOR_TEST);
                scissor = true;
            }
            // A negative width or height is an error that would leave the previous box in force;
            // clamped to 0, the batch shows nothing.
            glScissor(batch.clip.x, batch.clip.y, std::max(0, batch.clip.z),
                      std::max(0, batch.clip.w));
        } else if (scissor) {
            glDisable(GL_SCISSOR_TEST);
            scissor = false;
        }
        glUniform1i(colorProgram.textured, batch.texture != nullptr ? 1 : 0);
        glUniform1i(colorProgram.grayScale, batch.material == UIMaterial::GrayScale ? 1 : 0);
        if (batch.texture != nullptr) {
            BindTexture(*batch.texture);
        }
        // The offset is in bytes at 4 per index, so a batch from index 6 starts at byte 24.
        glDrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
            reinterpret_cast<const void*>(static_cast<std::size_t>(batch.firstIndex) * 4));
        ++stats.drawCalls;
    }
    if (scissor) {
        glDisable(GL_SCISSOR_TEST);
    }
    glEnable(GL_DEPTH_TEST);
}

}  // namespace gemfall
