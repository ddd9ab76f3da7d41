// Shaders, buffers and the caches of meshes and textures of the GL renderer.

#include <SDL.h>
#include <SDL_image.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>

#include "platform/core/Log.h"
#include "platform/render/GLRendererState.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"
#include "platform/ui/UIDrawList.h"

namespace gemfall {

namespace {

// GL copies unused for this many frames are dropped: their mesh or texture
// has most likely gone.
constexpr std::int64_t kEvictAfterFrames = 600;

// The bodies are written in the common part of GLSL 330 and GLSL ES 300; only
// the first lines differ.
constexpr const char* kDesktopHeader = "#version 330 core\n";
// GLSL ES gives fragment shaders no default precision for float, so without the precision line
// they would not compile. #version must come before any other statement, so whichever header is
// chosen has to be the first string handed to the compiler.
constexpr const char* kEsHeader = "#version 300 es\nprecision mediump float;\n";

// The locations repeat the values of GLAttribute and must change together with them. A mat4 cannot
// be divided per instance as one attribute, so it arrives as four columns. With a scale of 2 along
// x, scale2.x is 4 and a normal (1, 0, 0) becomes 2 * 1/4 = 0.5, the same as the inverse transpose
// gives; the fragment shader normalises it. The 1e-8 floor avoids dividing by zero when an axis is
// scaled to nothing. vTint leaves out the vertex colour, so that the FLAT variant shows one even
// colour.
constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec4 iColor;
layout(location = 9) in vec4 iFlash;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec4 vColor;
out vec4 vTint;
out vec4 vFlash;
out vec2 vUv;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    // For rotation times scale the inverse transpose is the matrix divided by
    // the squared scale of each axis: no inverse per vertex.
    mat3 m = mat3(model);
    vec3 scale2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    vNormal = m * (aNormal / max(scale2, vec3(1e-8)));
    vColor = aColor * iColor;
    vTint = iColor;
    vFlash = iFlash;
    vUv = aUv;
    gl_Position = uViewProjection * (model * vec4(aPosition, 1.0));
}
)";

// Built once per look (GLMeshLook) with the look's defines: a software
// rasteriser runs both sides of a branch, so a draw would otherwise pay for
// the texture fetch and the lighting it does not use.
constexpr const char* kMeshFragment = R"(
in vec3 vNormal;
in vec4 vColor;
in vec4 vTint;
in vec4 vFlash;
in vec2 vUv;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uEmissive;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
#ifdef FLAT
    // The instance colour alone (silhouettes).
    fragColor = vTint;
#else
    vec4 base = vColor;
#ifdef TEXTURED
    base *= texture(uTexture, vUv);
#endif
    vec3 rgb = base.rgb;
#ifdef LIT
    float lambert = max(dot(normalize(vNormal), -uLightDirection), 0.0);
    rgb *= uAmbient + uLightColor * lambert;
#endif
    fragColor = vec4(mix(rgb + uEmissive, vFlash.rgb, vFlash.a), base.a);
#endif
}
)";

// The defines of each GLMeshLook, in its order.
constexpr const char* kMeshLookDefines[] = {
    "#define LIT\n", "#define LIT\n#define TEXTURED\n", "", "#define TEXTURED\n", "#define FLAT\n",
};
// Catches a look added without its defines, or the reverse, but not a wrong order: BuildPrograms
// pairs the two by index, so entry 1 has to stay that of kLitTextured.
static_assert(std::size(kMeshLookDefines) == kMeshLooks);

// Draws the unit quad, whose corners lie at -0.5 and 0.5, so vCorner runs from -1 to 1 and its
// length is 1 at the middle of each side. The v coordinate is turned round: the top left corner
// (-0.5, 0.5) gets uv (0, 0), the picture's first row. The instance flash at location 9 is not
// read here, so it has no effect on quads.
constexpr const char* kQuadVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec4 iColor;
uniform mat4 uViewProjection;
out vec4 vColor;
out vec2 vUv;
out vec2 vCorner;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vColor = iColor;
    vCorner = aPosition.xy * 2.0;
    vUv = vec2(aPosition.x + 0.5, 0.5 - aPosition.y);
    gl_Position = uViewProjection * (model * vec4(aPosition, 1.0));
}
)";

// The fade of a spot follows smoothstep: with uSpotInner 0.5, a point at r = 0.75 is halfway and
// keeps half its alpha, and the corners beyond r = 1 vanish. GLSL leaves smoothstep undefined
// unless its first edge is below the second, so uSpotInner must stay under 1. The discard keeps
// pixels with no alpha from touching the depth buffer as well as the colour.
constexpr const char* kQuadFragment = R"(
in vec4 vColor;
in vec2 vUv;
in vec2 vCorner;
uniform int uTextured;
uniform sampler2D uTexture;
uniform int uSpot;
uniform float uSpotInner;
out vec4 fragColor;
void main() {
    vec4 color = vColor;
    if (uTextured != 0) {
        color *= texture(uTexture, vUv);
    }
    if (uSpot != 0) {
        // A round spot: full inside uSpotInner, fading to nothing at the rim.
        float r = length(vCorner);
        color.a *= 1.0 - smoothstep(uSpotInner, 1.0, r);
    }
    if (color.a <= 0.0) {
        discard;
    }
    fragColor = color;
}
)";

// There is no model matrix: positions must already be in the space that uViewProjection expects.
// It serves both colorVao, with three position components, and uiVao, with two, where GL fills the
// missing z with 0.
constexpr const char* kColorVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
uniform mat4 uViewProjection;
out vec4 vColor;
out vec2 vUv;
void main() {
    vColor = aColor;
    vUv = aUv;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Gray is taken after the texture is applied, so picture and tint both lose their hue. The weights
// add up to 1: white stays white, while pure green becomes a gray of 0.587. Alpha is left as it
// was.
constexpr const char* kColorFragment = R"(
in vec4 vColor;
in vec2 vUv;
uniform int uTextured;
uniform int uGrayScale;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 color = vColor;
    if (uTextured != 0) {
        color *= texture(uTexture, vUv);
    }
    if (uGrayScale != 0) {
        float gray = dot(color.rgb, vec3(0.299, 0.587, 0.114));
        color.rgb = vec3(gray);
    }
    fragColor = color;
}
)";

// Returns 0 on failure, after logging the compiler's text, and otherwise a shader that the caller
// has to delete. GL joins the three strings as if they were one source, so the header and each
// define must end with a newline.
GLuint CompileShader(GLenum type, const char* header, const char* defines, const char* body,
                     const char* name) {
    const GLuint shader = glCreateShader(type);
    const char* sources[] = {header, defines, body};
    // Null in place of the lengths means that each string ends at its terminating zero.
    glShaderSource(shader, 3, sources, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == 0) {
        char text[2048];
        glGetShaderInfoLog(shader, sizeof text, nullptr, text);
        Log::Error("Shader ", name, " does not compile: ", text);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Fills in the program only when everything succeeded; after a failure it is untouched and nothing
// made here is left behind. The defines go to the fragment shader alone, so the vertex outputs
// have to suit every variant.
bool LinkProgram(GLProgram& program, const char* header, const char* vertex, const char* fragment,
                 const char* name, const char* defines = "") {
    const GLuint vs = CompileShader(GL_VERTEX_SHADER, header, "", vertex, name);
    const GLuint fs = CompileShader(GL_FRAGMENT_SHADER, header, defines, fragment, name);
    if (vs == 0 || fs == 0) {
        // Deleting shader 0 is silently ignored, so this frees whichever of the two did compile.
        glDeleteShader(vs);
        glDeleteShader(fs);
        return false;
    }
    const GLuint id = glCreateProgram();
    glAttachShader(id, vs);
    glAttachShader(id, fs);
    glLinkProgram(id);
    // An attached shader is only marked for deletion and goes when its program does, so this
    // covers a failed link as well as a good one.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (ok == 0) {
        char text[2048];
        glGetProgramInfoLog(id, sizeof text, nullptr, text);
        Log::Error("Shader program ", name, " does not link: ", text);
        glDeleteProgram(id);
        return false;
    }
    program.id = id;
    // A name the program lacks, or that the linker dropped as unused, gives -1, and GL ignores a
    // glUniform call at location -1. That lets one struct and the same setting code serve programs
    // with different uniforms.
    program.viewProjection = glGetUniformLocation(id, "uViewProjection");
    program.lightDirection = glGetUniformLocation(id, "uLightDirection");
    program.lightColor = glGetUniformLocation(id, "uLightColor");
    program.ambient = glGetUniformLocation(id, "uAmbient");
    program.emissive = glGetUniformLocation(id, "uEmissive");
    program.textured = glGetUniformLocation(id, "uTextured");
    program.texture = glGetUniformLocation(id, "uTexture");
    program.grayScale = glGetUniformLocation(id, "uGrayScale");
    program.spot = glGetUniformLocation(id, "uSpot");
    program.spotInner = glGetUniformLocation(id, "uSpotInner");
    glUseProgram(id);
    // The sampler's unit is kept in the program, so setting it once is enough. Unit 0 is the one
    // BindTexture binds to.
    if (program.texture >= 0) {
        glUniform1i(program.texture, 0);
    }
    // These calls bypass UseProgram and its boundProgram. Leaving program 0 current agrees with
    // the initial value of boundProgram.
    glUseProgram(0);
    return true;
}

// With an array buffer bound, GL takes the pointer argument of glVertexAttribPointer as a byte
// offset into that buffer, not as an address.
const void* Offset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

// Instance attributes read the instance buffer once per instance.
void SetUpInstanceAttributes(GLuint instanceBuffer) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // Only the enabled flags and divisors are stored in the vertex array here. The offsets are
    // still missing, so PointInstanceAttributes or PointInstanceAttributesAt has to run before the
    // array is drawn with instances.
    EnableInstanceAttributes(true);
}

}  // namespace

// Acts on whichever vertex array is bound. A divisor of 1 advances the attributes once per
// instance, 0 once per vertex. The matrix takes four locations, one per column, and each needs its
// own flag and divisor.
void EnableInstanceAttributes(bool perInstance) {
    const GLuint divisor = perInstance ? 1 : 0;
    for (GLuint column = 0; column < 4; ++column) {
        glEnableVertexAttribArray(kInstanceModel + column);
        glVertexAttribDivisor(kInstanceModel + column, divisor);
    }
    glEnableVertexAttribArray(kInstanceColor);
    glVertexAttribDivisor(kInstanceColor, divisor);
    glEnableVertexAttribArray(kInstanceFlash);
    glVertexAttribDivisor(kInstanceFlash, divisor);
}

// glVertexAttribPointer records the array buffer bound at the moment of the call, so the right
// buffer must be bound first, as must the vertex array. Each matrix column lies 16 bytes after the
// one before: column 2 starts 32 bytes into the model.
void PointInstanceAttributesAt(std::size_t base, std::size_t stride) {
    const auto gap = static_cast<GLsizei>(stride);
    for (GLuint column = 0; column < 4; ++column) {
        glVertexAttribPointer(
            kInstanceModel + column, 4, GL_FLOAT, GL_FALSE, gap,
            Offset(base + offsetof(GLInstance, model) + column * sizeof(glm::vec4)));
    }
    glVertexAttribPointer(kInstanceColor, 4, GL_FLOAT, GL_FALSE, gap,
                          Offset(base + offsetof(GLInstance, color)));
    glVertexAttribPointer(kInstanceFlash, 4, GL_FLOAT, GL_FALSE, gap,
                          Offset(base + offsetof(GLInstance, flash)));
}

// Reads esShaders, which must therefore be set before, and needs a current GL context. It stops at
// the first program that fails; those already built stay in their GLProgram, where Release finds
// them.
bool GLRenderer::State::BuildPrograms() {
    const char* header = esShaders ? kEsHeader : kDesktopHeader;
    for (std::size_t look = 0; look < kMeshLooks; ++look) {
        if (!LinkProgram(meshPrograms[look], header, kMeshVertex, kMeshFragment, "mesh",
                         kMeshLookDefines[look])) {
            return false;
        }
    }
    return LinkProgram(quadProgram, header, kQuadVertex, kQuadFragment, "quad") &&
           LinkProgram(colorProgram, header, kColorVertex, kColorFragment, "colour");
}

void GLRenderer::State::BuildStaticBuffers() {
    // Made before the arrays because the quad's setup below binds it. It gets no storage until
    // UploadInstances.
    glGenBuffers(1, &instanceBuffer);

    // Two triangles of the unit quad, wound as every front face.
    const float quad[] = {-0.5f, -0.5f, 0.0f, 0.5f,  0.5f, 0.0f, 0.5f, -0.5f, 0.0f,
                          -0.5f, -0.5f, 0.0f, -0.5f, 0.5f, 0.0f, 0.5f, 0.5f,  0.0f};
    glGenVertexArrays(1, &quadVao);
    glBindVertexArray(quadVao);
    glGenBuffers(1, &quadBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, quadBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(kPosition);
    // Has to come before SetUpInstanceAttributes, which binds another array buffer: the position
    // would otherwise be read from the instances.
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), Offset(0));
    SetUpInstanceAttributes(instanceBuffer);

    glGenVertexArrays(1, &colorVao);
    glBindVertexArray(colorVao);
    glGenBuffers(1, &colorBuffer);
    // The buffer has no storage yet. The attributes refer to the buffer object and not to its
    // memory, so they remain valid each time UploadColorVertices gives it new storage.
    glBindBuffer(GL_ARRAY_BUFFER, colorBuffer);
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, sizeof(GLColorVertex),
                          Offset(offsetof(GLColorVertex, position)));
    glEnableVertexAttribArray(kUv);
    glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, sizeof(GLColorVertex),
                          Offset(offsetof(GLColorVertex, uv)));
    glEnableVertexAttribArray(kColor);
    glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, sizeof(GLColorVertex),
                          Offset(offsetof(GLColorVertex, color)));

    // The interface's own vertex layout (2D positions) over its own buffers.
    glGenVertexArrays(1, &uiVao);
    glBindVertexArray(uiVao);
    glGenBuffers(1, &uiBuffer);
    glGenBuffers(1, &uiIndexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, uiBuffer);
    // Unlike the array buffer, the element buffer binding belongs to the vertex array, so it must
    // be made while uiVao is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIndexBuffer);
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, sizeof(UIVertex),
                          Offset(offsetof(UIVertex, position)));
    glEnableVertexAttribArray(kUv);
    glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, sizeof(UIVertex),
                          Offset(offsetof(UIVertex, uv)));
    glEnableVertexAttribArray(kColor);
    glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, sizeof(UIVertex),
                          Offset(offsetof(UIVertex, color)));
    // Unbound so that a later element buffer binding does not replace the one stored in uiVao.
    glBindVertexArray(0);
}

// Needs the GL context to be still current. GL ignores handles of 0 in its delete calls, so this
// also works when BuildPrograms stopped early or the static buffers were never made.
void GLRenderer::State::Release() {
    meshBatch.Release();
    stillPictures.clear();
    cameraTargets.clear();
    for (auto& [id, entry] : meshes) {
        glDeleteVertexArrays(1, &entry.vao);
        glDeleteBuffers(1, &entry.vertexBuffer);
        glDeleteBuffers(1, &entry.indexBuffer);
    }
    meshes.clear();
    for (auto& [id, entry] : textures) {
        glDeleteTextures(1, &entry.id);
    }
    textures.clear();
    // The counts passed below are written by hand and must grow with these lists.
    const GLuint vaos[] = {quadVao, colorVao, uiVao};
    glDeleteVertexArrays(3, vaos);
    const GLuint buffers[] = {quadBuffer, instanceBuffer, colorBuffer, uiBuffer, uiIndexBuffer};
    glDeleteBuffers(5, buffers);
    for (const GLProgram& program : meshPrograms) {
        glDeleteProgram(program.id);
    }
    glDeleteProgram(quadProgram.id);
    glDeleteProgram(colorProgram.id);
}

// Vertices and indices are read only on the first use of an id; a later change under the same id
// does not reach GL while the entry lives. A miss leaves the new vertex array bound but a hit
// binds nothing, so the caller has to bind entry.vao itself. The reference outlasts later
// insertions, since unordered_map does not move its elements, but not the erasing of its entry.
const GLMeshEntry& GLRenderer::State::MeshEntry(const Mesh& mesh) {
    auto [it, added] = meshes.try_emplace(mesh.id());
    GLMeshEntry& entry = it->second;
    // Stamped before the early return, so that a mesh already cached counts as used too and
    // EvictUnused keeps it.
    entry.lastUsedFrame = frame;
    if (!added) {
        return entry;
    }
    glGenVertexArrays(1, &entry.vao);
    glBindVertexArray(entry.vao);
    glGenBuffers(1, &entry.vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, entry.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.vertices().size() * sizeof(MeshVertex)),
                 mesh.vertices().data(), GL_STATIC_DRAW);
    glGenBuffers(1, &entry.indexBuffer);
    // Stored in the bound vertex array, so binding entry.vao later brings the indices along.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices().size() * sizeof(std::uint32_t)),
                 mesh.indices().data(), GL_STATIC_DRAW);
    entry.indexCount = static_cast<int>(mesh.indices().size());
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          Offset(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(kNormal);
    glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          Offset(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(kColor);
    glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          Offset(offsetof(MeshVertex, color)));
    glEnableVertexAttribArray(kUv);
    glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          Offset(offsetof(MeshVertex, uv)));
    // Comes last because it binds the instance buffer in place of the mesh's vertices, which the
    // pointers above depend on.
    SetUpInstanceAttributes(instanceBuffer);
    return entry;
}

// A camera's target texture takes its GL texture from cameraTargets, and its pixels are not
// uploaded. Any other texture has an entry of its own, uploaded again when its version or filter
// differs from what the entry recorded.
void GLRenderer::State::BindTexture(const Texture& texture) {
    if (texture.isCameraTarget()) {
        GLCameraTarget& target = cameraTargets[texture.id()];
        target.lastUsedFrame = frame;
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, target.texture({texture.width(), texture.height()}));
        return;
    }
    auto [it, added] = textures.try_emplace(texture.id());
    GLTextureEntry& entry = it->second;
    entry.lastUsedFrame = frame;
    if (added) {
        glGenTextures(1, &entry.id);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, entry.id);
    // The test of added is needed because a fresh entry starts with version 0 and linear
    // filtering, which a new texture could match without ever having been uploaded.
    if (!added && entry.version == texture.version() && entry.linear == texture.linearFilter) {
        return;
    }
    // Rows go up from the top, so texture coordinate v = 0 is the picture's
    // top row.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // At four bytes a pixel each row is a multiple of 4 long whatever the width, so the unpack
    // alignment of 4 expects no padding between rows.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, texture.pixels());
    const GLint filter = texture.linearFilter ? GL_LINEAR : GL_NEAREST;
    // Only level 0 is uploaded, while GL's default minifying filter wants mipmaps; left at that,
    // the texture would be incomplete and not sample properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    // With the default repeat, linear filtering at an edge would mix in texels from the opposite
    // side.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    entry.version = texture.version();
    entry.linear = texture.linearFilter;
}

// The comparison is strict: something last used in frame 100 is still kept in frame 700 and goes
// in frame 701. Dropping costs only time, since MeshEntry and BindTexture build a missing entry
// again when it is next asked for.
void GLRenderer::State::EvictUnused() {
    for (auto it = stillPictures.begin(); it != stillPictures.end();) {
        it = frame - it->second.lastUsedFrame > kEvictAfterFrames ? stillPictures.erase(it)
                                                                  : std::next(it);
    }
    for (auto it = cameraTargets.begin(); it != cameraTargets.end();) {
        it = frame - it->second.lastUsedFrame > kEvictAfterFrames ? cameraTargets.erase(it)
                                                                  : std::next(it);
    }
    for (auto it = meshes.begin(); it != meshes.end();) {
        if (frame - it->second.lastUsedFrame > kEvictAfterFrames) {
            // These entries hold bare handles and have no destructor, so the GL objects must be
            // deleted before erase loses their numbers. erase then returns the next valid
            // iterator.
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vertexBuffer);
            glDeleteBuffers(1, &it->second.indexBuffer);
            it = meshes.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures.begin(); it != textures.end();) {
        if (frame - it->second.lastUsedFrame > kEvictAfterFrames) {
            glDeleteTextures(1, &it->second.id);
            it = textures.erase(it);
        } else {
            ++it;
        }
    }
}

// Skips the GL call when the program is already current. This holds only while boundProgram
// mirrors GL, so code that calls glUseProgram directly has to keep it in step.
void GLRenderer::State::UseProgram(const GLProgram& program) {
    if (boundProgram != program.id) {
        glUseProgram(program.id);
        boundProgram = program.id;
    }
}

// Replaces everything uploaded before, so the instances of one draw sequence must come in a single
// call. Capacity is in bytes and at least doubles when it is too small: with room for 10 instances
// (960 bytes), a call with 11 needs 1056 and gets 1920, room for 20.
void GLRenderer::State::UploadInstances(const GLInstance* data, std::size_t count) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const std::size_t bytes = count * sizeof(GLInstance);
    if (bytes > instanceCapacity) {
        instanceCapacity = std::max(bytes, instanceCapacity * 2);
    }
    // Orphaning: the driver hands out fresh storage instead of waiting for
    // draws that still read the old contents.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity), nullptr,
                 GL_STREAM_DRAW);
    // Only the part in use is written; the rest of the new storage is undefined and must not be
    // drawn from.
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

// Moving the attribute offsets stands in for a base instance argument, which neither GL 3.3 nor ES
// 3.0 has in its draw calls. At 96 bytes an instance, first = 3 starts reading at byte 288. The
// new offsets stay in the bound vertex array until they are moved again.
void GLRenderer::State::PointInstanceAttributes(std::size_t first) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    PointInstanceAttributesAt(first * sizeof(GLInstance), sizeof(GLInstance));
}

// Discards the old storage as UploadInstances does, but grows only to the size asked for and never
// shrinks. A second call replaces the vertices of the first, so those have to be drawn before it.
void GLRenderer::State::UploadColorVertices(const GLColorVertex* data, std::size_t count) {
    glBindBuffer(GL_ARRAY_BUFFER, colorBuffer);
    const std::size_t bytes = count * sizeof(GLColorVertex);
    colorCapacity = std::max(bytes, colorCapacity);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(colorCapacity), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

// Reads the framebuffer currently bound for reading, without alpha, and returns false after
// logging when no file was written.
bool GLRenderer::State::WritePng(const std::string& file, int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Error("Screenshot ", file, " not written: nothing was drawn");
        return false;
    }
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
    // Holds two pictures, as read and then flipped. For 4 by 2 pixels a row is 12 bytes, the
    // vector 48, and the flipped copy starts at byte 24.
    screenshotPixels.resize(rowBytes * static_cast<std::size_t>(height) * 2);
    std::uint8_t* read = screenshotPixels.data();
    std::uint8_t* flipped = read + rowBytes * static_cast<std::size_t>(height);
    // With the default alignment of 4, GL would pad the rows: 5 pixels are 15 bytes but would take
    // 16, shifting each following row and writing past the space counted above.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, read);
    // GL's rows go up from the bottom; a PNG's go down from the top.
    for (int y = 0; y < height; ++y) {
        // With a height of 2, row 0 is copied from row 1 and row 1 from row 0.
        std::memcpy(flipped + rowBytes * static_cast<std::size_t>(y),
                    read + rowBytes * static_cast<std::size_t>(height - 1 - y), rowBytes);
    }
    // The surface borrows the pixels instead of copying them, so screenshotPixels must not be
    // resized until the file is saved. Freeing the surface leaves the vector's memory alone.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        flipped, width, height, 24, static_cast<int>(rowBytes), SDL_PIXELFORMAT_RGB24);
    if (surface == nullptr) {
        Log::Error("Screenshot ", file, " not written: ", SDL_GetError());
        return false;
    }
    const bool written = IMG_SavePNG(surface, file.c_str()) == 0;
    if (!written) {
        Log::Error("Screenshot ", file, " not written: ", IMG_GetError());
    }
    SDL_FreeSurface(surface);
    return written;
}

}  // namespace gemfall
