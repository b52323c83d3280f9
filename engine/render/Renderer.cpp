/*
 * Draws each frame with OpenGL: camera views go into a scene image, a grey-scale pass copies that
 * into an output image, and overlay UI is drawn on top before the result is presented or read
 * back. Init needs a current GL context and must come first, and RenderFrame must have run before
 * Present or ReadPixels have an image to use. The passes share one State object, whose draw lists
 * are refilled for each camera. Meshes and textures are uploaded when first drawn or when their
 * version changes, and released handles wait in queues until the next frame starts.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/GL.h"
#include "engine/render/GrayscaleEffect.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/UIDrawList.h"

namespace engine {
namespace {

// Shaders ---------------------------------------------------------------------

const char* MESH_VS = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 iM0;
layout(location = 5) in vec4 iM1;
layout(location = 6) in vec4 iM2;
layout(location = 7) in vec4 iM3;
layout(location = 8) in vec4 iColor;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;
void main() {
    mat4 m = mat4(iM0, iM1, iM2, iM3);
    vec4 w = m * vec4(aPos, 1.0);
    vWorld = w.xyz;
    // Inverse-transpose of rotation * scale without a matrix inverse.
    vec3 s2 = vec3(dot(m[0].xyz, m[0].xyz), dot(m[1].xyz, m[1].xyz), dot(m[2].xyz, m[2].xyz));
    vNormal = mat3(m) * (aNormal / max(s2, vec3(1e-8)));
    vUV = aUV;
    vColor = aColor * iColor;
    gl_Position = uViewProj * w;
}
)";

// Flat shading takes the normal from screen-space derivatives of the world position, which gives
// one normal per triangle and ignores the vertex normals. Turning the normal towards the viewer
// makes the sign of that cross product irrelevant and lights both sides of unculled meshes.
// uLightDir is the direction the light travels, so it is negated before the dot product.
const char* MESH_FS = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTex;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCamPos;
uniform int uLit;
uniform int uFlat;
uniform float uAlpha;
out vec4 frag;
void main() {
    vec4 base = vColor * texture(uTex, vUV);
    vec3 c = base.rgb;
    if (uLit == 1) {
        vec3 n;
        if (uFlat == 1) n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
        else n = normalize(vNormal);
        // Light the side that faces the viewer.
        if (dot(n, uCamPos - vWorld) < 0.0) n = -n;
        c *= uAmbient + uLightColor * max(dot(n, -uLightDir), 0.0);
    }
    frag = vec4(c, base.a * uAlpha);
}
)";

// Shared by UI lists and particles, so the attribute locations must match the UIVertex layout that
// Init sets up: position 0, colour 1, uv 2.
const char* UI_VS = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUV;
uniform mat4 uMVP;
out vec4 vColor;
out vec2 vUV;
void main() {
    vColor = aColor;
    vUV = aUV;
    gl_Position = uMVP * vec4(aPos, 1.0);
}
)";

// The additive branch multiplies by alpha here and outputs alpha 0, because DrawUIList pairs it
// with a ONE, ONE blend; the destination alpha then stays unchanged. The other branch leaves the
// multiplication to the blend function.
const char* UI_FS = R"(#version 330 core
in vec4 vColor;
in vec2 vUV;
uniform sampler2D uTex;
uniform int uAdditive;
uniform float uAlpha;
out vec4 frag;
void main() {
    vec4 c = vColor * texture(uTex, vUV);
    if (uAdditive == 1) frag = vec4(c.rgb * c.a * uAlpha, 0.0);
    else frag = vec4(c.rgb, c.a * uAlpha);
}
)";

// Builds one triangle that covers the screen from gl_VertexID alone. Ids 0, 1 and 2 give p =
// (0,0), (2,0) and (0,2), which become clip positions (-1,-1), (3,-1) and (-1,3). The visible part
// has uv from 0 to 1.
const char* POST_VS = R"(#version 330 core
out vec2 vUV;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    vUV = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The weights add up to 1, so white stays white while pure red becomes 0.299 grey. uGray blends
// from the original colour at 0 to full grey at 1, and the output is opaque whatever alpha the
// scene image holds.
const char* POST_FS = R"(#version 330 core
in vec2 vUV;
uniform sampler2D uTex;
uniform float uGray;
out vec4 frag;
void main() {
    vec4 c = texture(uTex, vUV);
    float g = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    frag = vec4(mix(c.rgb, vec3(g), uGray), 1.0);
}
)";

// On failure the driver's message is logged and the shader handle is still returned, so Link
// carries on and reports its own error too.
GLuint Compile(GLenum type, const char* src) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Log::Error(std::string("Shader compile failed: ") + log);
    }
    return s;
}
GLuint Link(const char* vs, const char* fs) {
    GLuint v = Compile(GL_VERTEX_SHADER, vs), f = Compile(GL_FRAGMENT_SHADER, fs);
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        Log::Error(std::string("Shader link failed: ") + log);
    }
    // Attached shaders are only marked for deletion here; GL frees them once the program that
    // holds them is deleted.
    glDeleteShader(v);
    glDeleteShader(f);
    return p;
}

// A program handle with its uniform locations, which Init looks up once after linking. GL gives -1
// for a uniform the linker dropped, and setting location -1 is silently ignored.
struct MeshProgram {
    GLuint id = 0;
    GLint viewProj, tex, lightDir, lightColor, ambient, camPos, lit, flat, alpha;
};
struct UIProgram {
    GLuint id = 0;
    GLint mvp, tex, additive, alpha;
};
struct PostProgram {
    GLuint id = 0;
    GLint tex, gray;
};

// Matches what vertex attributes 4 to 8 read: four matrix columns of 16 bytes each, then the
// colour at byte 64, 80 bytes in all. DrawGroup computes its offsets from this layout, so a change
// here needs one there and in the mesh vertex shader.
struct Instance {
    float model[16];
    float color[4];
};

// One mesh to draw for one camera. The raw pointers are used only within the RenderCamera call
// that gathers them. The field instance first indexes the scratch array and, after
// AssignInstances, the packed instance buffer. The distance is squared, and stays 0 for masks and
// opaque items, whose sorting does not use it.
struct DrawItem {
    Mesh* mesh;
    const Material* material;
    int queue;
    float distance;
    uint32_t instance;
};

// Interleaved layout of 36 bytes: 12 for position, 12 for normal, 8 for uv and 4 for colour.
// UploadMesh describes the same layout to GL through offsetof.
struct MeshVertex {
    float pos[3];
    float normal[3];
    float uv[2];
    uint8_t color[4];
};

struct State {
    bool ready = false;
    // Number of the current GL context, 0 while not initialised. Meshes and textures store the
    // number they were uploaded under, so handles from an earlier context can be told apart.
    uint32_t context = 0;
    MeshProgram mesh;
    UIProgram ui;
    PostProgram post;
    GLuint instanceVbo = 0;
    // Counted in bytes, not in instances.
    size_t instanceCapacity = 0;
    GLuint uiVao = 0, uiVbo = 0, uiIbo = 0;
    GLuint particleVao = 0, particleVbo = 0;
    GLuint emptyVao = 0;
    // The scene image, with colour, depth and stencil. The cameras draw into it, and the stencil
    // part carries the hole masks.
    GLuint fbo = 0, fboColor = 0, fboDepth = 0;
    // The output image has colour only, so what is drawn into it relies on order instead of depth.
    GLuint outFbo = 0, outColor = 0;
    int fboW = 0, fboH = 0;
    std::shared_ptr<Material> defaultMaterial;
    std::shared_ptr<Material> defaultUIMaterial;
    std::shared_ptr<Texture> particleTexture;
    std::vector<Instance> instances;
    std::vector<DrawItem> masks, opaque, transparent, additive;
    // Handles waiting for FreeDead. The release hooks only append to these, so releasing a mesh or
    // texture makes no GL call at that moment.
    std::vector<GLuint> deadBuffers, deadVaos, deadTextures;
    RenderStats stats;
};
// Allocated once and never deleted, so it remains valid while other static objects are destroyed
// at exit.
State& S() {
    static State* s = new State();
    return *s;
}

// Brings the GPU copy of a mesh up to date and returns at once if the version already uploaded is
// current. A changed mesh reuses its handles and gets its whole vertex and index data sent again.
void UploadMesh(Mesh& m) {
    GpuMesh& g = m.gpu;
    if (g.context != S().context) g = GpuMesh{};  // made under an earlier window
    if (g.vao && g.uploadedVersion == m.version()) return;
    g.context = S().context;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    // Normals, uvs and colours may be shorter than the vertex array. Missing entries become an up
    // normal, uv zero and white, so a mesh with positions and triangles alone still draws.
    std::vector<MeshVertex> verts(m.vertices.size());
    for (size_t i = 0; i < verts.size(); ++i) {
        MeshVertex& v = verts[i];
        std::memcpy(v.pos, &m.vertices[i], sizeof v.pos);
        Vector3 n = i < m.normals.size() ? m.normals[i] : Vector3(0, 1, 0);
        Vector2 uv = i < m.uv.size() ? m.uv[i] : Vector2(0);
        std::memcpy(v.normal, &n, sizeof v.normal);
        std::memcpy(v.uv, &uv, sizeof v.uv);
        Color32 c = Color32::From(i < m.colors.size() ? m.colors[i] : Color::white());
        v.color[0] = c.r;
        v.color[1] = c.g;
        v.color[2] = c.b;
        v.color[3] = c.a;
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, verts.size() * sizeof(MeshVertex), verts.data(), GL_STATIC_DRAW);
    // The index buffer binding is stored in the vertex array object, so it has to be made while
    // g.vao is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, m.triangles.size() * sizeof(uint32_t), m.triangles.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), (void*)offsetof(MeshVertex, pos));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), (void*)offsetof(MeshVertex, normal));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), (void*)offsetof(MeshVertex, uv));
    glEnableVertexAttribArray(3);
    // GL_TRUE normalises the bytes, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(MeshVertex), (void*)offsetof(MeshVertex, color));
    // Attributes 4 to 8 advance once per instance. Their pointers are left unset here because each
    // group starts at its own offset, which DrawGroup supplies.
    for (int a = 4; a <= 8; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    g.indexCount = static_cast<int>(m.triangles.size());
    g.uploadedVersion = m.version();
}

// Returns a GL texture for t, uploading it if needed; null gives the white texture, which leaves
// the multiplied vertex colour as it is. An upload also binds the texture to the active unit, so
// callers select the unit first and bind the returned id themselves, since the early return binds
// nothing.
GLuint TextureId(Texture* t) {
    if (!t) t = Texture::White().get();
    // The old id belongs to an earlier context and may name something else in this one, so it is
    // dropped without being deleted.
    if (t->glContext != S().context) {
        t->glId = 0;
        t->glContext = S().context;
    }
    if (t->glId && t->uploadedVersion == t->version()) return t->glId;
    if (!t->glId) glGenTextures(1, &t->glId);
    glBindTexture(GL_TEXTURE_2D, t->glId);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width(), t->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, t->pixels().data());
    GLint filter = t->filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    // GL's default minifying filter expects mipmaps. None are made here, so without this setting
    // the texture would be incomplete and could not be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    GLint wrap = t->wrapMode == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    t->uploadedVersion = t->version();
    return t->glId;
}

// Runs at the start of RenderFrame, when the GL context is in use and no draw of the new frame
// refers to these handles yet.
void FreeDead() {
    State& s = S();
    if (!s.deadBuffers.empty()) glDeleteBuffers(static_cast<GLsizei>(s.deadBuffers.size()), s.deadBuffers.data());
    if (!s.deadVaos.empty()) glDeleteVertexArrays(static_cast<GLsizei>(s.deadVaos.size()), s.deadVaos.data());
    if (!s.deadTextures.empty()) glDeleteTextures(static_cast<GLsizei>(s.deadTextures.size()), s.deadTextures.data());
    s.deadBuffers.clear();
    s.deadVaos.clear();
    s.deadTextures.clear();
}

// Creates both images on first use and reallocates their storage when the size changes. The
// handles are kept across a resize, so only the contents are lost. Leaves the output framebuffer
// bound, so the caller binds the one it needs afterwards.
void EnsureFbo(int w, int h) {
    State& s = S();
    if (s.fbo && s.fboW == w && s.fboH == h) return;
    if (!s.fbo) {
        glGenFramebuffers(1, &s.fbo);
        glGenTextures(1, &s.fboColor);
        glGenRenderbuffers(1, &s.fboDepth);
    }
    glBindTexture(GL_TEXTURE_2D, s.fboColor);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, s.fboDepth);
    // The stencil bits are required as well as depth, because the hole masks are written there.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, s.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, s.fboColor, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, s.fboDepth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) Log::Error("Scene framebuffer incomplete");
    // The output image: what the window shows and what screenshots read, even when the
    // window is partly off screen.
    if (!s.outFbo) {
        glGenFramebuffers(1, &s.outFbo);
        glGenTextures(1, &s.outColor);
    }
    glBindTexture(GL_TEXTURE_2D, s.outColor);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, s.outFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, s.outColor, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) Log::Error("Output framebuffer incomplete");
    // The size is stored only after both images exist, and the early return above compares against
    // it.
    s.fboW = w;
    s.fboH = h;
}

// Sets blending and depth writing together. Transparent and additive surfaces are still
// depth-tested but do not write depth, so they cannot hide what is drawn behind them later.
void SetBlend(BlendMode b) {
    switch (b) {
        case BlendMode::Opaque:
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
            break;
        case BlendMode::Transparent:
            glEnable(GL_BLEND);
            // Alpha has its own factors so that coverage adds up correctly: source alpha 0.5 over
            // destination alpha 1 gives 0.5 + 1 * 0.5 = 1. With SRC_ALPHA for both it would give
            // 0.25 + 0.5 = 0.75.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            break;
        case BlendMode::Additive:
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            glDepthMask(GL_FALSE);
            break;
    }
}
// Which side counts as the front depends on the clockwise winding set in Init.
void SetCull(CullMode c) {
    if (c == CullMode::Off) {
        glDisable(GL_CULL_FACE);
        return;
    }
    glEnable(GL_CULL_FACE);
    glCullFace(c == CullMode::Back ? GL_BACK : GL_FRONT);
}

// Sends the packed instances of one camera. Must run after the AssignInstances calls and before
// any DrawGroup, which reads from this buffer.
void UploadInstances() {
    State& s = S();
    glBindBuffer(GL_ARRAY_BUFFER, s.instanceVbo);
    size_t bytes = s.instances.size() * sizeof(Instance);
    if (bytes > s.instanceCapacity) {
        // At least doubles, so a slowly growing scene seldom reallocates: with 800 bytes held and
        // 880 needed, the new size is 1600. The buffer never shrinks.
        s.instanceCapacity = std::max(bytes, s.instanceCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, s.instanceCapacity, nullptr, GL_STREAM_DRAW);
    }
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, s.instances.data());
}

// Draws items[begin, end) that share mesh and material as one instanced call.
void DrawGroup(const DrawItem* first, int count) {
    // The mesh program must be current, because glUniform calls act on whichever program is in
    // use.
    State& s = S();
    const Material* mat = first->material;
    Mesh* mesh = first->mesh;
    // A material without a shader is treated as lit.
    ShaderKind kind = mat->shader() ? mat->shader()->kind : ShaderKind::Lit;
    glUniform1i(s.mesh.lit, (kind == ShaderKind::Lit || kind == ShaderKind::Ground) ? 1 : 0);
    glUniform1i(s.mesh.flat, mat->flatShading ? 1 : 0);
    glUniform1f(s.mesh.alpha, mat->GetFloat("_Alpha", 1.f));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, TextureId(mat->mainTexture.get()));
    SetCull(mat->cullMode);
    glBindVertexArray(mesh->gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, s.instanceVbo);
    // Items in a group have consecutive instances.
    size_t base = static_cast<size_t>(first->instance) * sizeof(Instance);
    // The pointers are set again for each group, because moving their start is how a group selects
    // its instances; GL 3.3 has no draw call with a base instance. A group starting at instance 3
    // begins at byte 3 * 80 = 240.
    for (int c = 0; c < 4; ++c)
        glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), (void*)(base + c * 16));
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), (void*)(base + offsetof(Instance, color)));
    glDrawElementsInstanced(GL_TRIANGLES, mesh->gpu.indexCount, GL_UNSIGNED_INT, nullptr, count);
    s.stats.drawCalls++;
    s.stats.instances += count;
}

// Draws the items in list order. With groupAll, neighbours that share mesh and material and have
// consecutive instances are merged into one call; without it each item gets its own call. Equal
// items that are not next to each other stay separate, so the sort order decides how much is
// merged.
void DrawList(std::vector<DrawItem>& items, bool groupAll) {
    size_t i = 0;
    while (i < items.size()) {
        size_t j = i + 1;
        if (groupAll)
            while (j < items.size() && items[j].mesh == items[i].mesh && items[j].material == items[i].material &&
                   items[j].instance == items[j - 1].instance + 1)
                ++j;
        DrawGroup(&items[i], static_cast<int>(j - i));
        i = j;
    }
}

// Packs items into the instance buffer in their draw order, so groups are consecutive.
void AssignInstances(std::vector<DrawItem>& items, std::vector<Instance>& scratch) {
    State& s = S();
    for (auto& it : items) {
        uint32_t index = static_cast<uint32_t>(s.instances.size());
        // The scratch entry is read through the old index before the next line replaces it, so
        // this may run only once per list.
        s.instances.push_back(scratch[it.instance]);
        it.instance = index;
    }
}

// Draws the particle systems whose material uses the blend mode of this pass, one draw call each.
// Each particle becomes a square facing the camera, built from the camera's right and up vectors.
// Blending and depth state come from the caller's SetBlend, and the UI program is left current.
void DrawParticles(const Camera& cam, BlendMode pass, const Matrix4x4& viewProj) {
    State& s = S();
    Vector3 right = cam.transform()->right(), up = cam.transform()->up();
    std::vector<UIVertex> verts;
    for (ParticleSystem* ps : ParticleSystem::all()) {
        if (ps->particles().empty() || !ps->material) continue;
        if (!(cam.cullingMask & (1 << ps->gameObject()->layer()))) continue;
        const Material& mat = *ps->material;
        if (mat.blendMode != pass) continue;
        verts.clear();
        bool local = ps->simulationSpace == ParticleSimulationSpace::Local;
        const Matrix4x4& m = ps->transform()->localToWorldMatrix();
        for (const Particle& p : ps->particles()) {
            // Goes from 0 at birth to 1 at the end of life. A lifetime of zero counts as finished,
            // which also avoids dividing by zero.
            float t = p.lifetime > 0 ? Mathf::Clamp01(p.age / p.lifetime) : 1.f;
            // Half the side length, since the corners lie this far either way from the centre.
            // With size 2, endSize 0 and t = 0.5 it is 2 * 0.5 * 0.5 = 0.5, so the square is 1
            // wide.
            float size = p.size * Mathf::Lerp(1.f, ps->endSize, t) * 0.5f;
            Color c = p.color * Color::Lerp(Color::white(), ps->endColor, t) * mat.color;
            Color32 c32 = Color32::From(c);
            // Only the centre goes through the system's matrix, so scaling the transform moves
            // local particles apart but does not enlarge them.
            Vector3 centre = local ? Vector3(m * Vector4(p.position, 1.f)) : p.position;
            Vector3 r = right * size, u = up * size;
            UIVertex q[4] = {{centre - r - u, c32, {0, 0}},
                             {centre - r + u, c32, {0, 1}},
                             {centre + r + u, c32, {1, 1}},
                             {centre + r - u, c32, {1, 0}}};
            // Two triangles per square, written out as six vertices because the particle vertex
            // array has no index buffer.
            const int order[6] = {0, 1, 2, 0, 2, 3};
            for (int k : order) verts.push_back(q[k]);
        }
        glUseProgram(s.ui.id);
        glUniformMatrix4fv(s.ui.mvp, 1, GL_FALSE, &viewProj[0][0]);
        // Stays 0 in the additive pass too: SetBlend's additive mode already multiplies by source
        // alpha, and the shader's additive branch would output alpha 0 and so cancel the colour.
        glUniform1i(s.ui.additive, 0);
        glUniform1f(s.ui.alpha, mat.GetFloat("_Alpha", 1.f));
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, TextureId(mat.mainTexture ? mat.mainTexture.get() : s.particleTexture.get()));
        glDisable(GL_CULL_FACE);
        glBindVertexArray(s.particleVao);
        glBindBuffer(GL_ARRAY_BUFFER, s.particleVbo);
        glBufferData(GL_ARRAY_BUFFER, verts.size() * sizeof(UIVertex), verts.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts.size()));
        s.stats.drawCalls++;
    }
}

// Uploads the whole list once, then draws each command as a slice of its index buffer, in list
// order so that later commands lie on top. The same code serves world canvases and the screen
// overlay; mvp and the depth state set by the caller make the difference. The pixel scales convert
// canvas units to framebuffer pixels for clipping.
void DrawUIList(const UIDrawList& list, const Matrix4x4& mvp, float pixelScaleX, float pixelScaleY) {
    State& s = S();
    if (list.commands.empty()) return;
    glUseProgram(s.ui.id);
    glUniformMatrix4fv(s.ui.mvp, 1, GL_FALSE, &mvp[0][0]);
    glBindVertexArray(s.uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.uiVbo);
    glBufferData(GL_ARRAY_BUFFER, list.vertices.size() * sizeof(UIVertex), list.vertices.data(), GL_STREAM_DRAW);
    // Recorded in uiVao, which therefore has to be bound already.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.uiIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, list.indices.size() * sizeof(uint32_t), list.indices.data(), GL_STREAM_DRAW);
    glDisable(GL_CULL_FACE);
    for (const UIDrawCommand& cmd : list.commands) {
        const Material* mat = cmd.material ? cmd.material : s.defaultUIMaterial.get();
        bool additive = mat->blendMode == BlendMode::Additive;
        glEnable(GL_BLEND);
        // The shader has already multiplied by alpha for additive commands, so the source factor
        // is ONE and not SRC_ALPHA.
        if (additive) glBlendFunc(GL_ONE, GL_ONE);
        else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glUniform1i(s.ui.additive, additive ? 1 : 0);
        glUniform1f(s.ui.alpha, mat->GetFloat("_Alpha", 1.f));
        glActiveTexture(GL_TEXTURE0);
        // The command's own texture wins over the material's, and TextureId turns null into white.
        Texture* tex = cmd.texture ? cmd.texture : mat->mainTexture.get();
        glBindTexture(GL_TEXTURE_2D, TextureId(tex));
        // The scissor box is in framebuffer pixels, so clip rectangles apply only to lists laid
        // out on the screen.
        if (cmd.clipped && !list.worldSpace) {
            glEnable(GL_SCISSOR_TEST);
            int x = static_cast<int>(std::floor(cmd.clipRect.x * pixelScaleX));
            int y = static_cast<int>(std::floor(cmd.clipRect.y * pixelScaleY));
            int w = static_cast<int>(std::ceil(cmd.clipRect.width * pixelScaleX));
            int h = static_cast<int>(std::ceil(cmd.clipRect.height * pixelScaleY));
            // A negative size is a GL error and would leave the previous box in force, while zero
            // simply draws nothing.
            glScissor(x, y, std::max(0, w), std::max(0, h));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.indexCount), GL_UNSIGNED_INT,
                       (void*)(static_cast<size_t>(cmd.firstIndex) * sizeof(uint32_t)));
        s.stats.drawCalls++;
        s.stats.uiCommands++;
    }
    // Must not stay on, because the scissor test also limits glClear and framebuffer blits.
    glDisable(GL_SCISSOR_TEST);
}

// Draws one camera into the bound framebuffer: clear, gather and sort visible meshes, upload their
// instances, then draw masks, opaque, transparent and additive layers in that order. The first
// camera of a frame clears everything whatever its flags say, since the image still holds the
// previous frame.
void RenderCamera(const Camera& cam, bool first, const std::vector<const UIDrawList*>& worldCanvases) {
    State& s = S();
    // Clear.
    GLbitfield clear = GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    if (cam.clearFlags == CameraClearFlags::SolidColor || cam.clearFlags == CameraClearFlags::Skybox || first) {
        Color bg = cam.backgroundColor;
        glClearColor(bg.r, bg.g, bg.b, 1.f);
        clear |= GL_COLOR_BUFFER_BIT;
    }
    // For a later camera this keeps colour, depth and stencil, so it draws into the same depth as
    // the camera before it.
    if (cam.clearFlags == CameraClearFlags::Nothing && !first) clear = 0;
    // glClear obeys the write masks, so both must be open or depth and stencil would keep old
    // values.
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    if (clear) glClear(clear);

    Matrix4x4 viewProj = cam.viewProjectionMatrix();
    Frustum frustum = Frustum::FromMatrix(viewProj);
    Vector3 camPos = cam.transform()->position();

    // Gather.
    s.masks.clear();
    s.opaque.clear();
    s.transparent.clear();
    s.additive.clear();
    // Static to keep its memory between calls. It holds instances in gathering order, before
    // sorting.
    static std::vector<Instance> scratch;
    scratch.clear();
    for (MeshRenderer* r : MeshRenderer::all()) {
        Mesh* mesh = r->mesh();
        if (!mesh || mesh->triangles.empty()) continue;
        if (!(cam.cullingMask & (1 << r->gameObject()->layer()))) continue;
        const Bounds& b = r->CachedBounds();
        if (!frustum.Intersects(b)) {
            // Counted per camera, so a mesh outside two cameras' views adds 2.
            s.stats.culled++;
            continue;
        }
        const Material* mat = r->sharedMaterial ? r->sharedMaterial.get() : s.defaultMaterial.get();
        Instance inst;
        std::memcpy(inst.model, &r->transform()->localToWorldMatrix()[0][0], sizeof inst.model);
        Color c = r->drawColor();
        inst.color[0] = c.r;
        inst.color[1] = c.g;
        inst.color[2] = c.b;
        inst.color[3] = c.a;
        DrawItem item{mesh, mat, mat->renderQueue, 0.f, static_cast<uint32_t>(scratch.size())};
        scratch.push_back(inst);
        // Done while gathering, because DrawGroup takes the vertex array and index count from the
        // mesh without checking them.
        UploadMesh(*mesh);
        ShaderKind kind = mat->shader() ? mat->shader()->kind : ShaderKind::Lit;
        // The hole-mask test comes before the blend mode, so a mask goes to the stencil pass
        // whatever its material's blending.
        if (kind == ShaderKind::HoleMask) s.masks.push_back(item);
        else if (mat->blendMode == BlendMode::Opaque) s.opaque.push_back(item);
        else {
            // The squared distance sorts the same way as the real one, 9 before 16 just like 3
            // before 4, and needs no square root. It is measured to the centre of the bounds.
            item.distance = Vec3::SqrMagnitude(b.center - camPos);
            (mat->blendMode == BlendMode::Transparent ? s.transparent : s.additive).push_back(item);
        }
    }
    // Within a queue this only serves to bring equal material and mesh pairs together for
    // instancing. The pointer comparison carries no meaning and may order materials differently
    // from run to run.
    auto byMaterial = [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.material != b.material) return a.material < b.material;
        return a.mesh < b.mesh;
    };
    // Blended surfaces must be laid over what is behind them, so farther items come first. The
    // queue still takes precedence over distance.
    auto backToFront = [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        return a.distance > b.distance;
    };
    std::sort(s.masks.begin(), s.masks.end(), byMaterial);
    std::sort(s.opaque.begin(), s.opaque.end(), byMaterial);
    std::sort(s.transparent.begin(), s.transparent.end(), backToFront);
    std::sort(s.additive.begin(), s.additive.end(), backToFront);
    // All four lists are packed after sorting into one shared array, so a single upload serves
    // every mesh pass of this camera.
    s.instances.clear();
    AssignInstances(s.masks, scratch);
    AssignInstances(s.opaque, scratch);
    AssignInstances(s.transparent, scratch);
    AssignInstances(s.additive, scratch);
    UploadInstances();

    glUseProgram(s.mesh.id);
    glUniformMatrix4fv(s.mesh.viewProj, 1, GL_FALSE, &viewProj[0][0]);
    glUniform1i(s.mesh.tex, 0);
    Light* sun = Light::sun();
    // Without a sun, a fixed downward light of moderate brightness keeps lit meshes readable.
    Vector3 lightDir = sun ? sun->transform()->forward() : Vec3::Normalized({0.3f, -1.f, 0.4f});
    Color lc = sun ? sun->color * sun->intensity : Color(0.8f, 0.8f, 0.8f);
    Color amb = RenderSettings::ambientLight();
    glUniform3f(s.mesh.lightDir, lightDir.x, lightDir.y, lightDir.z);
    glUniform3f(s.mesh.lightColor, lc.r, lc.g, lc.b);
    glUniform3f(s.mesh.ambient, amb.r, amb.g, amb.b);
    glUniform3f(s.mesh.camPos, camPos.x, camPos.y, camPos.z);

    glEnable(GL_DEPTH_TEST);
    // Accepts equal depth, so a surface drawn again at exactly the same depth is not rejected.
    glDepthFunc(GL_LEQUAL);

    // Hole masks: stencil only, whatever is in front.
    if (!s.masks.empty()) {
        glEnable(GL_STENCIL_TEST);
        // Writes 1 wherever a mask covers a pixel. With the depth test off, each covered pixel
        // takes the last operation, REPLACE; colour and depth are left alone, so the mask itself
        // is invisible.
        glStencilFunc(GL_ALWAYS, 1, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glDepthMask(GL_FALSE);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        DrawList(s.masks, true);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glEnable(GL_DEPTH_TEST);
        glDisable(GL_STENCIL_TEST);
    }

    // Opaque; the ground is drawn only where no mask was.
    SetBlend(BlendMode::Opaque);
    {
        // Groups like DrawList, but the stencil test has to be switched per group. No check for
        // consecutive instances is needed, because AssignInstances has just numbered this list in
        // order.
        size_t i = 0;
        while (i < s.opaque.size()) {
            size_t j = i + 1;
            while (j < s.opaque.size() && s.opaque[j].mesh == s.opaque[i].mesh &&
                   s.opaque[j].material == s.opaque[i].material)
                ++j;
            const Material* mat = s.opaque[i].material;
            bool ground = mat->shader() && mat->shader()->kind == ShaderKind::Ground;
            if (ground) {
                glEnable(GL_STENCIL_TEST);
                // Passes where the stencil is not 1, which leaves holes in the ground under the
                // masks. Other opaque meshes are drawn without the test and so can show through
                // those holes.
                glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
                glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
            }
            DrawGroup(&s.opaque[i], static_cast<int>(j - i));
            if (ground) glDisable(GL_STENCIL_TEST);
            i = j;
        }
    }

    // Transparent meshes, then particles and world-space canvases.
    SetBlend(BlendMode::Transparent);
    glUseProgram(s.mesh.id);
    DrawList(s.transparent, false);
    DrawParticles(cam, BlendMode::Transparent, viewProj);
    if (!worldCanvases.empty()) {
        // World canvases are hidden by nearer opaque geometry but write no depth themselves.
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        for (const UIDrawList* l : worldCanvases) DrawUIList(*l, viewProj, 1.f, 1.f);
    }

    // Additive.
    SetBlend(BlendMode::Additive);
    // Particles and canvases have switched to the UI program, and DrawGroup sets its uniforms on
    // the current one.
    glUseProgram(s.mesh.id);
    DrawList(s.additive, true);
    DrawParticles(cam, BlendMode::Additive, viewProj);

    // Depth writing is opened again so that the next camera's clear and opaque pass work.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
}

}  // namespace

// Builds the programs, buffers and default assets for the current GL context and registers the
// release hooks. Calling it again while ready does nothing; after Shutdown it builds everything
// anew.
bool Renderer::Init() {
    State& s = S();
    if (s.ready) return true;
    // Kept outside State so that Shutdown does not reset it. The first Init gets context 1,
    // Shutdown returns it to 0 and the next Init gets 2, so handles stored under 1 no longer match
    // and are uploaded again.
    static uint32_t generation = 0;
    s.context = ++generation;
    s.mesh.id = Link(MESH_VS, MESH_FS);
    s.mesh.viewProj = glGetUniformLocation(s.mesh.id, "uViewProj");
    s.mesh.tex = glGetUniformLocation(s.mesh.id, "uTex");
    s.mesh.lightDir = glGetUniformLocation(s.mesh.id, "uLightDir");
    s.mesh.lightColor = glGetUniformLocation(s.mesh.id, "uLightColor");
    s.mesh.ambient = glGetUniformLocation(s.mesh.id, "uAmbient");
    s.mesh.camPos = glGetUniformLocation(s.mesh.id, "uCamPos");
    s.mesh.lit = glGetUniformLocation(s.mesh.id, "uLit");
    s.mesh.flat = glGetUniformLocation(s.mesh.id, "uFlat");
    s.mesh.alpha = glGetUniformLocation(s.mesh.id, "uAlpha");
    s.ui.id = Link(UI_VS, UI_FS);
    s.ui.mvp = glGetUniformLocation(s.ui.id, "uMVP");
    s.ui.tex = glGetUniformLocation(s.ui.id, "uTex");
    s.ui.additive = glGetUniformLocation(s.ui.id, "uAdditive");
    s.ui.alpha = glGetUniformLocation(s.ui.id, "uAlpha");
    s.post.id = Link(POST_VS, POST_FS);
    s.post.tex = glGetUniformLocation(s.post.id, "uTex");
    s.post.gray = glGetUniformLocation(s.post.id, "uGray");

    glGenBuffers(1, &s.instanceVbo);
    // Describes UIVertex to GL for one vertex array and buffer pair. The index buffer is optional:
    // UI lists draw with indices, particles without.
    auto uiLayout = [](GLuint& vao, GLuint& vbo, GLuint* ibo) {
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        if (ibo) {
            glGenBuffers(1, ibo);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, *ibo);
        }
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(UIVertex), (void*)offsetof(UIVertex, position));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UIVertex), (void*)offsetof(UIVertex, color));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(UIVertex), (void*)offsetof(UIVertex, uv0));
        glBindVertexArray(0);
    };
    uiLayout(s.uiVao, s.uiVbo, &s.uiIbo);
    uiLayout(s.particleVao, s.particleVbo, nullptr);
    // The post pass reads no attributes, but a core profile still refuses to draw without a vertex
    // array bound.
    glGenVertexArrays(1, &s.emptyVao);

    s.defaultMaterial = Material::Create("Standard", Color(0.8f, 0.8f, 0.8f));
    s.defaultUIMaterial = Material::Create("UI/Default");
    s.particleTexture = Sprite::Circle(32)->texture;

    Mesh::releaseGpu = [](const GpuMesh& g) {
        // Handles from an earlier context are skipped, since the same numbers may by now belong to
        // live objects in this one.
        if (g.context != S().context) return;
        S().deadVaos.push_back(g.vao);
        S().deadBuffers.push_back(g.vbo);
        S().deadBuffers.push_back(g.ibo);
    };
    Texture::releaseGpu = [](uint32_t id, uint32_t context) {
        if (context == S().context) S().deadTextures.push_back(id);
    };
    glFrontFace(GL_CW);  // front faces wind clockwise, seen from outside
    s.ready = true;
    return true;
}

bool Renderer::initialised() { return S().ready; }

void Renderer::Shutdown() {
    State& s = S();
    if (!s.ready) return;
    // Buffers die with the context; forget the handles so nothing frees them later.
    Mesh::releaseGpu = nullptr;
    // Both hooks are cleared before State is replaced, because that drops its references to the
    // default materials and the particle texture.
    Texture::releaseGpu = nullptr;
    s = State();
}

// Refers to the live counters, which RenderFrame resets at its start; copy them to keep a frame's
// values.
const RenderStats& Renderer::stats() { return S().stats; }

// Renders one complete frame into the output image; nothing reaches the window until Present. Does
// nothing before Init or for an empty size, such as a minimised window.
void Renderer::RenderFrame(int width, int height) {
    State& s = S();
    if (!s.ready || width <= 0 || height <= 0) return;
    s.stats = RenderStats();
    FreeDead();
    EnsureFbo(width, height);

    std::vector<const UIDrawList*> canvases, overlay, world;
    UIRenderBridge::Collect(canvases);
    for (const UIDrawList* l : canvases) (l->worldSpace ? world : overlay).push_back(l);
    // A stable sort keeps canvases with equal sortingOrder in the order they were collected.
    std::stable_sort(overlay.begin(), overlay.end(),
                     [](const UIDrawList* a, const UIDrawList* b) { return a->sortingOrder < b->sortingOrder; });

    glBindFramebuffer(GL_FRAMEBUFFER, s.fbo);
    glViewport(0, 0, width, height);
    // Sorted as a copy, which leaves the camera list itself untouched. Lower depth draws first,
    // and cameras of equal depth keep their order.
    std::vector<Camera*> cams(Camera::allCameras().begin(), Camera::allCameras().end());
    std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    // With no camera there is nobody to clear the image, so the old frame would otherwise remain.
    if (cams.empty()) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    for (size_t i = 0; i < cams.size(); ++i)
        RenderCamera(*cams[i], i == 0, cams[i] == Camera::main() ? world : std::vector<const UIDrawList*>{});

    // Grey-scale pass into the output image.
    float gray = 0;
    if (Camera* main = Camera::main())
        if (auto* g = main->GetComponent<GrayscaleEffect>()) gray = g->appliedStrength();
    // From here on drawing goes to the output image. The overlay follows the grey-scale pass and
    // so keeps its full colour.
    glBindFramebuffer(GL_FRAMEBUFFER, s.outFbo);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(s.post.id);
    glUniform1i(s.post.tex, 0);
    glUniform1f(s.post.gray, gray);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, s.fboColor);
    glBindVertexArray(s.emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);

    // Overlay canvases are laid out in screen pixels; the framebuffer may be larger (high-DPI).
    if (!overlay.empty()) {
        // The projection uses screen units and the scales convert clip rectangles: with a
        // framebuffer 2560 wide and a screen 1280 wide, the scale is 2 and a clip x of 10 becomes
        // pixel 20.
        float sw = float(Screen::width()), sh = float(Screen::height());
        Matrix4x4 ortho = glm::ortho(0.f, sw, 0.f, sh, -10000.f, 10000.f);
        for (const UIDrawList* l : overlay) DrawUIList(*l, ortho, float(width) / sw, float(height) / sh);
    }
    glBindVertexArray(0);
    glUseProgram(0);
}

// Copies the output image to the window's framebuffer, stretching it with nearest sampling if the
// sizes differ. Before the first RenderFrame there is no image and the window is left alone.
void Renderer::Present(int width, int height) {
    State& s = S();
    if (!s.ready || !s.outFbo) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.outFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, s.fboW, s.fboH, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Fills rgba with four bytes per pixel, bottom row first as GL delivers it. The buffer is sized
// and zeroed before the check, so without an image the caller still gets a full buffer of
// transparent black. Pass a size within the last rendered one, because GL leaves pixels outside
// the image undefined.
void Renderer::ReadPixels(int width, int height, std::vector<uint8_t>& rgba) {
    State& s = S();
    rgba.assign(static_cast<size_t>(width) * height * 4, 0);
    if (!s.ready || !s.outFbo) return;
    glBindFramebuffer(GL_FRAMEBUFFER, s.outFbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
}

}  // namespace engine
