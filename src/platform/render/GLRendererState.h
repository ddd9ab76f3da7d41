#pragma once

// Private to the GL renderer's sources. GL handles are kept as plain unsigned
// integers so that this header needs no GL header.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/GLCameraTarget.h"
#include "platform/render/GLMeshBatch.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/GLStillPicture.h"

namespace gemfall {

class Camera;
class GameObject;
class Mesh;
class Texture;
struct Material;
class MeshRenderer;
class SpriteRenderer;
class ParticleSystem;
class TrailRenderer;

// Attribute locations shared by the programs.
enum GLAttribute : unsigned {
    kPosition = 0,
    kNormal = 1,
    kColor = 2,
    kUv = 3,
    // Four columns of the model matrix, then the instance colour and flash.
    kInstanceModel = 4,
    kInstanceColor = 8,
    kInstanceFlash = 9,
};

// Per-instance data of every instanced draw: the model matrix, a colour
// that multiplies the mesh's, and a colour laid over the lit result (rgb
// mixed in by a; meshes only).
struct GLInstance {
    glm::mat4 model{1.0f};
    glm::vec4 color{1.0f};
    glm::vec4 flash{0.0f};
};

// A vertex of ribbons (trails) and of the interface, drawn by one program.
struct GLColorVertex {
    glm::vec3 position{0.0f};
    glm::vec2 uv{0.0f};
    glm::vec4 color{1.0f};
};

struct GLProgram {
    unsigned id = 0;
    // Uniform locations, -1 when the program has none of that name.
    int viewProjection = -1;
    int lightDirection = -1;
    int lightColor = -1;
    int ambient = -1;
    int emissive = -1;
    int textured = -1;
    int texture = -1;
    int grayScale = -1;
    int spot = -1;
    int spotInner = -1;
};

struct GLMeshEntry {
    unsigned vao = 0;
    unsigned vertexBuffer = 0;
    unsigned indexBuffer = 0;
    int indexCount = 0;
    std::int64_t lastUsedFrame = 0;
};

struct GLTextureEntry {
    unsigned id = 0;
    std::uint32_t version = 0;
    bool linear = true;
    std::int64_t lastUsedFrame = 0;
};

// The mesh program's variants, by what a material asks of it: lit or not,
// textured or not, and the flat colour of silhouettes.
enum GLMeshLook : std::uint8_t { kLit, kLitTextured, kUnlit, kUnlitTextured, kFlat };
inline constexpr std::size_t kMeshLooks = 5;

// One opaque mesh to draw this camera.
struct GLDrawItem {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    glm::mat4 model{1.0f};
    // The renderer's see-through colour; alpha 0 for none.
    glm::vec4 silhouette{0.0f};
    bool silhouetteOverAll = false;
    // The renderer's flash (MeshRenderer::flash).
    glm::vec4 flash{0.0f};
    // Of its bounds' centre from the camera, along the view.
    float distance = 0.0f;
};

// Draw items [first, end) sharing material and mesh: one instanced draw.
struct GLDrawGroup {
    std::size_t first = 0;
    std::size_t end = 0;
    // Of its nearest item.
    float distance = 0.0f;
};

// One blended thing to draw, sorted by its distance from the camera.
struct GLBlendItem {
    enum class Kind : std::uint8_t { Mesh, Sprite, Particles, Trail };
    float distance = 0.0f;
    Kind kind = Kind::Mesh;
    const void* object = nullptr;
    glm::mat4 model{1.0f};
    // Its first instance in the pass' instance list (a particle system has
    // one a particle, a trail none).
    std::size_t firstInstance = 0;
    // The run of the pass it is drawn in.
    std::size_t run = 0;
};

// Blended things drawn in one draw: the first of them in the blended order,
// the window area they cover (normalised device x, y: min, then max) and
// where they go in the pass' order.
struct GLBlendRun {
    std::size_t first = 0;
    glm::vec4 area{0.0f};
    std::size_t count = 0;
    std::size_t next = 0;
};

// The six planes of a view-projection (inside: dot(plane.xyz, p) + plane.w >= 0).
struct Frustum {
    glm::vec4 planes[6];

    explicit Frustum(const glm::mat4& m) {
        const glm::vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
        const glm::vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
        const glm::vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
        const glm::vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
        planes[0] = row3 + row0;
        planes[1] = row3 - row0;
        planes[2] = row3 + row1;
        planes[3] = row3 - row1;
        planes[4] = row3 + row2;
        planes[5] = row3 - row2;
        for (glm::vec4& p : planes) {
            p /= glm::length(glm::vec3(p));
        }
    }

    bool SphereVisible(const glm::vec3& centre, float radius) const {
        for (const glm::vec4& p : planes) {
            if (glm::dot(glm::vec3(p), centre) + p.w < -radius) {
                return false;
            }
        }
        return true;
    }
};

inline float MaxScale(const glm::mat4& model) {
    return std::sqrt(std::max({glm::dot(glm::vec3(model[0]), glm::vec3(model[0])),
                               glm::dot(glm::vec3(model[1]), glm::vec3(model[1])),
                               glm::dot(glm::vec3(model[2]), glm::vec3(model[2]))}));
}

// The instance attributes of the bound vertex array: advanced once per
// instance (instanced draws) or once per vertex (GLMeshBatch), and read from
// records `stride` bytes apart whose GLInstance starts `base` bytes into the
// bound array buffer. One home for both, so that they never differ.
void EnableInstanceAttributes(bool perInstance);
void PointInstanceAttributesAt(std::size_t base, std::size_t stride);

// Whether the camera's culling mask lets the object's drawing layer through.
bool InMask(const Camera& camera, const GameObject& object);
GLMeshLook LookOf(const Material& material);
// Straight (not premultiplied) alpha over what is there; destination alpha
// accumulates coverage.
void BlendStraightAlpha();

// Which of a camera's opaque things a pass draws: all, the still ones kept
// in its picture, or the others.
enum class GLOpaqueShare : std::uint8_t { All, Still, Moving };

struct GLRenderer::State {
    GLProgram meshPrograms[kMeshLooks];
    GLProgram quadProgram;
    GLProgram colorProgram;

    // A unit quad (-0.5..0.5 in x-y) for sprites, particles and shadows.
    unsigned quadVao = 0;
    unsigned quadBuffer = 0;
    // Instance data of the current draw sequence, grown when too small.
    unsigned instanceBuffer = 0;
    std::size_t instanceCapacity = 0;
    // Streamed vertices of trails and of the interface.
    unsigned colorVao = 0;
    unsigned colorBuffer = 0;
    std::size_t colorCapacity = 0;
    unsigned uiVao = 0;
    unsigned uiBuffer = 0;
    unsigned uiIndexBuffer = 0;
    std::size_t uiCapacity = 0;
    std::size_t uiIndexCapacity = 0;
    // Small meshes of one look that would each be a draw of their own.
    GLMeshBatch meshBatch;

    std::unordered_map<std::uint64_t, GLMeshEntry> meshes;
    std::unordered_map<std::uint64_t, GLTextureEntry> textures;
    // By camera instance.
    std::unordered_map<int, GLStillPicture> stillPictures;
    // By the id of the camera's target texture.
    std::unordered_map<std::uint64_t, GLCameraTarget> cameraTargets;
    // Mesh faces wound clockwise on screen face the camera; a camera drawing
    // into a texture flips the picture upright, and the winding with it.
    unsigned frontFace = 0;
    bool keepStillPictures = false;
    // The first copy of a picture is checked: a driver that refuses it
    // draws everything each frame instead.
    bool stillCopyChecked = false;

    // Reused every frame: after the first frames nothing here allocates.
    std::vector<Camera*> cameras;
    std::vector<GLDrawItem> drawItems;
    std::vector<GLDrawGroup> drawGroups;
    std::vector<GLInstance> instances;
    std::vector<GLBlendItem> blendItems;
    std::vector<GLBlendRun> blendRuns;
    // Indices of blendItems, run by run.
    std::vector<std::size_t> blendOrder;
    std::vector<GLColorVertex> colorVertices;
    std::vector<std::uint8_t> screenshotPixels;

    std::int64_t frame = 0;
    glm::ivec2 viewportSize{0};
    FrameStats stats;
    FrameStats lastStats;
    unsigned boundProgram = 0;
    bool esShaders = false;

    // Resources (GLRendererResources.cpp).
    bool BuildPrograms();
    void BuildStaticBuffers();
    void Release();
    const GLMeshEntry& MeshEntry(const Mesh& mesh);
    // Binds the texture on unit 0, uploading it when it is new or changed.
    void BindTexture(const Texture& texture);
    // Drops GL copies of meshes and textures no frame has used for a while.
    void EvictUnused();
    void UseProgram(const GLProgram& program);
    // Copies `count` instances to the instance buffer.
    void UploadInstances(const GLInstance* data, std::size_t count);
    // Points the instance attributes of the bound VAO at instance `first`.
    void PointInstanceAttributes(std::size_t first);
    void UploadColorVertices(const GLColorVertex* data, std::size_t count);
    bool WritePng(const std::string& file, int width, int height);

    // The frame (GLRenderer.cpp).
    void DrawFrame();
    void DrawCamera(const Camera& camera);
    // Into its target texture, rows from the top like a painted texture.
    void DrawCameraTarget(const Camera& camera);
    void Clear(const Camera& camera);
    // The camera's still things from its kept picture, drawn again first when
    // they changed; false when it has none, or keeps none, and everything is
    // drawn directly.
    bool DrawStill(const Camera& camera, const glm::mat4& viewProjection);
    // Digest of what the kept picture of the gathered still things shows.
    std::uint64_t StillView(const Camera& camera, const glm::mat4& viewProjection) const;
    void DrawOpaque(const Camera& camera, const glm::mat4& viewProjection, GLOpaqueShare share);
    // Fills drawItems with the share of the camera's opaque things in view.
    void GatherOpaque(const Camera& camera, const glm::mat4& viewProjection, GLOpaqueShare share);
    void DrawGathered(const glm::mat4& viewProjection);
    // Instanced draws of drawItems [first, end), one per material and mesh,
    // nearest first.
    void DrawItems(std::size_t first, std::size_t end, const glm::mat4& viewProjection);
    // The silhouettes of draw items [first, end) where what is drawn already
    // is in front; `seenFrom` is the first item with a silhouette.
    void DrawSilhouettes(std::size_t first, std::size_t end, std::size_t seenFrom,
                         const glm::mat4& viewProjection);
    // Makes `program` current with the view and the light.
    void UseMeshProgram(const GLProgram& program, const glm::mat4& viewProjection);
    void DrawShadows(const Camera& camera, const glm::mat4& viewProjection);
    void DrawBlended(const Camera& camera, const glm::mat4& viewProjection);
    // Whether two blended things can be one instanced draw: the same mesh
    // and material, the same sprite picture, particles of the same picture
    // and blending, or both trails.
    static bool DrawsAlike(const GLBlendItem& a, const GLBlendItem& b);
    // Puts the sorted blended things into runs of one draw each: a thing
    // joins an earlier run that draws alike when nothing drawn between them
    // meets it on screen, so that every pixel blends in the same order.
    // Runs this far back are looked at.
    static constexpr std::size_t kBlendLookBack = 16;
    void GroupBlended(const glm::mat4& viewProjection);
    glm::vec4 ScreenArea(const GLBlendItem& item, const glm::mat4& viewProjection) const;
    static bool Overlap(const glm::vec4& a, const glm::vec4& b);
    // `count` instances of the pass' list from the item's first: one draw.
    void DrawTransparentMeshes(const GLBlendItem& item, int count, const glm::mat4& viewProjection);
    void DrawSprites(const GLBlendItem& item, int count, const glm::mat4& viewProjection);
    void AppendParticles(const ParticleSystem& system, const Camera& camera);
    void DrawParticles(const GLBlendItem& item, int count, const glm::mat4& viewProjection);
    // Trails next to each other in the blended order go out in one strip,
    // joined by degenerate triangles: a crowd's weapons cost one draw.
    void AppendTrail(const TrailRenderer& trail, const Camera& camera);
    void FlushTrails(const glm::mat4& viewProjection);
    void DrawInterface();
    void SetLighting(const GLProgram& program);
    void SetMaterial(const GLProgram& program, const Material& material);
};

}  // namespace gemfall
