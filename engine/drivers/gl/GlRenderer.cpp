// Sections: shader programs; GPU copies of meshes, targets and textures; renderer state; sky;
// set-up and frame start; shadow pass; cameras and the scene; overlays; frame end and read-back.
#include "engine/drivers/gl/GlRenderer.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <vector>

#include <GLES3/gl3.h>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/drivers/gl/detail/GlShaders.h"
#include "engine/render/DamageRegion.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {
namespace {

// Desktop GL's fragment counter; GLES 3.0 has only "any passed", so measuring is off there.
constexpr GLenum kSamplesPassed = 0x8914;
// GPU copies unused for this many frames are freed (meshes and textures that were destroyed).
constexpr std::uint64_t kEvictAfterFrames = 240;

// --- shader programs -----------------------------------------------------------------------------

GLuint compile(GLenum kind, const char* header, const char* body, const char* name, std::string& error)
{
    GLuint shader = glCreateShader(kind);
    const char* sources[] = {header, body};
    glShaderSource(shader, 2, sources, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string("the ") + name + (kind == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                " shader does not compile: " + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

class Program {
public:
    bool build(const char* header, const char* vertex, const char* fragment, const char* name, std::string& error)
    {
        GLuint vs = compile(GL_VERTEX_SHADER, header, vertex, name, error);
        GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, header, fragment, name, error) : 0;
        if (!fs) {
            glDeleteShader(vs);
            return false;
        }
        m_id = glCreateProgram();
        glAttachShader(m_id, vs);
        glAttachShader(m_id, fs);
        glLinkProgram(m_id);
        glDeleteShader(vs);
        glDeleteShader(fs);
        GLint ok = 0;
        glGetProgramiv(m_id, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[2048] = {};
            glGetProgramInfoLog(m_id, sizeof log, nullptr, log);
            error = std::string("the ") + name + " shaders do not link: " + log;
            return false;
        }
        return true;
    }
    ~Program()
    {
        if (m_id)
            glDeleteProgram(m_id);
    }
    void use() const { glUseProgram(m_id); }
    GLint at(const char* uniform)
    {
        auto it = m_locations.find(uniform);
        if (it == m_locations.end())
            it = m_locations.emplace(uniform, glGetUniformLocation(m_id, uniform)).first;
        return it->second;
    }
    void set(const char* u, float v) { glUniform1f(at(u), v); }
    void set(const char* u, int v) { glUniform1i(at(u), v); }
    void set(const char* u, const glm::vec2& v) { glUniform2fv(at(u), 1, glm::value_ptr(v)); }
    void set(const char* u, const glm::vec3& v) { glUniform3fv(at(u), 1, glm::value_ptr(v)); }
    void set(const char* u, const glm::vec4& v) { glUniform4fv(at(u), 1, glm::value_ptr(v)); }
    void set(const char* u, const glm::mat4& v) { glUniformMatrix4fv(at(u), 1, GL_FALSE, glm::value_ptr(v)); }

private:
    GLuint m_id = 0;
    std::unordered_map<std::string, GLint> m_locations;
};

// --- GPU copies of meshes, targets and textures --------------------------------------------------

struct GpuMesh {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ibo = 0;
    std::uint64_t version = 0;
    GLsizei indexCount = 0;
    std::uint64_t lastUsed = 0;
};

// A square depth-only render target, resized to each frame's shadow map.
struct DepthTarget {
    GLuint texture = 0;
    GLuint fbo = 0;
    int size = 0;

    void resize(int side)
    {
        if (side == size)
            return;
        size = side;
        glBindTexture(GL_TEXTURE_2D, texture);
        // 16 bits span the light's depth range in steps of millimetres, at half the memory of 24.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT,
                     nullptr);
    }

    bool create(std::string& error)
    {
        glGenTextures(1, &texture);
        resize(1024);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
        GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (status != GL_FRAMEBUFFER_COMPLETE) {
            error = "the shadow map framebuffer is incomplete (status " + std::to_string(status) + ")";
            return false;
        }
        return true;
    }
    void release()
    {
        glDeleteTextures(1, &texture);
        glDeleteFramebuffers(1, &fbo);
    }
};

// Copies the whole depth of one target into the other.
void copyDepth(const DepthTarget& from, const DepthTarget& to)
{
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to.fbo);
    glBlitFramebuffer(0, 0, from.size, from.size, 0, 0, to.size, to.size, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, to.fbo);
}

// The own target frames are drawn into, kept from one frame to the next so a frame redraws only what
// changed, then copied whole to the window (resolved when multisampled): after a swap the window's
// back buffer holds no earlier frame. Without it (another store, or a context that cannot draw into
// one) the frame is drawn straight into the window.
struct KeptPicture {
    int samples = 0;
    bool own = false;
    GLuint fbo = 0;
    GLuint color = 0;
    GLuint depth = 0;
    glm::ivec2 size{0};
    bool failed = false;

    bool ownTarget() const { return own && !failed; }
    void fit(glm::ivec2 target)
    {
        if (!ownTarget() || (fbo && target == size))
            return;
        release();
        size = target;
        glGenRenderbuffers(1, &color);
        glBindRenderbuffer(GL_RENDERBUFFER, color);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, size.x, size.y);
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE)
            return;
        release();
        if (samples > 0) {
            Log::warning("multisampling: ", samples, " samples cannot be drawn into; edges stay unsmoothed");
            samples = 0;
            fit(target);
            return;
        }
        Log::warning("renderer: no picture can be kept between frames; every frame is drawn whole");
        failed = true;
    }
    void present() const
    {
        if (!fbo)
            return;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    void release()
    {
        if (!fbo)
            return;
        glDeleteFramebuffers(1, &fbo);
        glDeleteRenderbuffers(1, &color);
        glDeleteRenderbuffers(1, &depth);
        fbo = color = depth = 0;
    }
};

struct GpuTexture {
    GLuint id = 0;
    std::uint64_t version = 0;
    std::uint64_t lastUsed = 0;
    // The mip levels past the first, kept for textures that change a region at a time (the glyph
    // atlas), so a change rebuilds and sends only the blocks it touched.
    std::vector<std::vector<std::uint8_t>> levels;
};

// Sends `r` of a level held in `pixels` (`width` pixels a row).
void uploadRegion(int level, const std::vector<std::uint8_t>& pixels, int width, PixelRect r)
{
    if (r.empty())
        return;
    glPixelStorei(GL_UNPACK_ROW_LENGTH, width);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, r.x);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, r.y);
    glTexSubImage2D(GL_TEXTURE_2D, level, r.x, r.y, r.width, r.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
}

} // namespace

// --- renderer state ------------------------------------------------------------------------------

struct GlRenderer::Impl {
    Program surface;
    Program shadowProgram;
    Program sky;
    Program skyGrid;
    Program overlay;
    GLuint instanceBuffer = 0;
    GLuint emptyVao = 0;
    GLuint shadowMap = 0;
    DepthTarget shadowTarget;
    // The static casters' depth alone, kept for the walk (storeStaticShadows / restoreStaticShadows).
    DepthTarget staticShadowTarget;
    GLuint whiteTexture = 0;
    std::unordered_map<std::uint64_t, GpuMesh> meshes;
    std::unordered_map<std::uint64_t, GpuTexture> textures;
    std::uint64_t frame = 0;
    glm::ivec2 size{0};
    glm::ivec4 viewport{0};
    glm::mat4 viewProjection{1.0f};
    // Per-pass fragment counts while measuring: one query per run of draws of the same kind.
    bool gles = false;
    bool measuring = false; // this frame counts its fragments
    std::optional<PassKind> phase;
    std::vector<std::pair<PassKind, GLuint>> queries;
    std::vector<GLuint> spareQueries;
    std::int64_t uploaded = 0;
    KeptPicture picture;
    // The damaged rectangle being drawn: every scissor stays inside it.
    glm::ivec4 region{0};

    void scissor(const glm::ivec4& pixels) const
    {
        glm::ivec4 r = intersectPixels(pixels, region);
        glScissor(r.x, r.y, r.z, r.w);
    }
    std::int64_t scissoredArea(const glm::ivec4& pixels) const
    {
        glm::ivec4 r = intersectPixels(pixels, region);
        return std::int64_t(r.z) * r.w;
    }

    ~Impl()
    {
        picture.release();
        for (auto& [id, m] : meshes)
            release(m);
        for (auto& [id, t] : textures)
            glDeleteTextures(1, &t.id);
        glDeleteBuffers(1, &instanceBuffer);
        glDeleteVertexArrays(1, &emptyVao);
        shadowTarget.release();
        staticShadowTarget.release();
        glDeleteTextures(1, &whiteTexture);
        for (auto& [kind, q] : queries)
            spareQueries.push_back(q);
        if (!spareQueries.empty())
            glDeleteQueries(GLsizei(spareQueries.size()), spareQueries.data());
    }

    // Starts counting the fragments of `kind` (nothing: stops) when measuring.
    void enterPhase(std::optional<PassKind> kind)
    {
        if (!measuring || phase == kind)
            return;
        if (phase)
            glEndQuery(kSamplesPassed);
        phase = kind;
        if (!kind)
            return;
        GLuint q = 0;
        if (spareQueries.empty()) {
            glGenQueries(1, &q);
        } else {
            q = spareQueries.back();
            spareQueries.pop_back();
        }
        glBeginQuery(kSamplesPassed, q);
        queries.push_back({*kind, q});
    }

    // Waits for the frame's counts: measuring is for benchmarks and checks, never for play.
    void collectPhases(RenderStats& stats)
    {
        enterPhase(std::nullopt);
        for (auto& [kind, q] : queries) {
            GLuint passed = 0;
            glGetQueryObjectuiv(q, GL_QUERY_RESULT, &passed);
            stats.shadedPixels[int(kind)] += passed;
            spareQueries.push_back(q);
        }
        queries.clear();
    }

    static void release(GpuMesh& m)
    {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }

    GpuMesh& upload(const Mesh& mesh)
    {
        GpuMesh& gpu = meshes[mesh.id()];
        gpu.lastUsed = frame;
        if (gpu.vao && gpu.version == mesh.version())
            return gpu;
        if (!gpu.vao) {
            glGenVertexArrays(1, &gpu.vao);
            glGenBuffers(1, &gpu.vbo);
            glGenBuffers(1, &gpu.ibo);
            glBindVertexArray(gpu.vao);
            glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
            auto attribute = [](GLuint index, GLint n, std::size_t offset) {
                glEnableVertexAttribArray(index);
                glVertexAttribPointer(index, n, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                                      reinterpret_cast<const void*>(offset));
            };
            attribute(0, 3, offsetof(Vertex, position));
            attribute(1, 3, offsetof(Vertex, normal));
            attribute(2, 4, offsetof(Vertex, color));
            attribute(3, 2, offsetof(Vertex, uv));
            // The model matrix comes from the shared instance buffer, one column per attribute.
            glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
            for (GLuint c = 0; c < 4; ++c) {
                glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, sizeof(glm::mat4),
                                      reinterpret_cast<const void*>(sizeof(glm::vec4) * c));
                glVertexAttribDivisor(4 + c, 1);
            }
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
        } else {
            glBindVertexArray(gpu.vao);
        }
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh.vertices().size() * sizeof(Vertex)), mesh.vertices().data(),
                     GL_STATIC_DRAW);
        uploaded +=
            std::int64_t(mesh.vertices().size() * sizeof(Vertex) + mesh.indices().size() * sizeof(std::uint32_t));
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices().size() * sizeof(std::uint32_t)),
                     mesh.indices().data(), GL_STATIC_DRAW);
        gpu.version = mesh.version();
        gpu.indexCount = GLsizei(mesh.indices().size());
        return gpu;
    }

    GLuint texture(const Texture* tex)
    {
        if (!tex)
            return whiteTexture;
        GpuTexture& gpu = textures[tex->id()];
        gpu.lastUsed = frame;
        if (gpu.id && gpu.version == tex->version())
            return gpu.id;
        std::optional<PixelRect> changed = gpu.id ? tex->changedSince(gpu.version) : std::nullopt;
        if (changed && (!tex->smooth || !gpu.levels.empty())) {
            glBindTexture(GL_TEXTURE_2D, gpu.id);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            uploadChanges(*tex, *changed, gpu.levels);
            gpu.version = tex->version();
            return gpu.id;
        }
        if (!gpu.id)
            glGenTextures(1, &gpu.id);
        glBindTexture(GL_TEXTURE_2D, gpu.id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex->width(), tex->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     tex->pixels().data());
        uploaded += std::int64_t(tex->pixels().size());
        // A texture whose last change was a region will likely change so again: keep its levels.
        gpu.levels.clear();
        bool regional = tex->changedSince(tex->version() - 1).has_value();
        uploaded += uploadMipLevels(*tex, regional ? &gpu.levels : nullptr);
        GLint wrap = tex->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, tex->smooth ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, tex->smooth ? GL_LINEAR : GL_NEAREST);
        gpu.version = tex->version();
        return gpu.id;
    }

    // Built on the CPU: a software driver would compile blit shaders for glGenerateMipmap on first use,
    // which costs more than the box filter itself.
    // Sends the rectangle `changed` of level 0 and the blocks of the kept levels it touches.
    void uploadChanges(const Texture& tex, PixelRect changed, std::vector<std::vector<std::uint8_t>>& levels)
    {
        int w = tex.width(), h = tex.height();
        uploadRegion(0, tex.pixels(), w, changed);
        uploaded += std::int64_t(changed.width) * changed.height * 4;
        const std::vector<std::uint8_t>* above = &tex.pixels();
        for (std::size_t k = 0; k < levels.size() && !changed.empty(); ++k) {
            changed = updateHalfSize(*above, w, h, changed, levels[k]);
            w = std::max(1, w / 2);
            h = std::max(1, h / 2);
            uploadRegion(int(k + 1), levels[k], w, changed);
            uploaded += std::int64_t(changed.width) * changed.height * 4;
            above = &levels[k];
        }
    }

    // Returns the bytes sent; `keep` receives the levels past the first.
    static std::int64_t uploadMipLevels(const Texture& tex, std::vector<std::vector<std::uint8_t>>* keep)
    {
        int w = tex.width(), h = tex.height();
        if (!tex.smooth) {
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
            return 0;
        }
        std::vector<std::uint8_t> level = tex.pixels();
        int count = 0;
        std::int64_t bytes = 0;
        while (w > 1 || h > 1) {
            level = halfSize(level, w, h);
            w = std::max(1, w / 2);
            h = std::max(1, h / 2);
            glTexImage2D(GL_TEXTURE_2D, ++count, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
            bytes += std::int64_t(level.size());
            if (keep)
                keep->push_back(level);
        }
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, count);
        return bytes;
    }

    // One instance: constant attributes instead of a buffer upload; more: stream the matrices.
    void bindInstances(const std::vector<glm::mat4>& instances)
    {
        if (instances.size() == 1) {
            for (GLuint c = 0; c < 4; ++c) {
                glDisableVertexAttribArray(4 + c);
                glVertexAttrib4fv(4 + c, glm::value_ptr(instances[0][int(c)]));
            }
            return;
        }
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances.size() * sizeof(glm::mat4)), instances.data(),
                     GL_STREAM_DRAW);
        uploaded += std::int64_t(instances.size() * sizeof(glm::mat4));
        for (GLuint c = 0; c < 4; ++c)
            glEnableVertexAttribArray(4 + c);
    }

    void draw(const Mesh& mesh, const std::vector<glm::mat4>& instances)
    {
        GpuMesh& gpu = upload(mesh);
        glBindVertexArray(gpu.vao);
        bindInstances(instances);
        glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(instances.size()));
    }

    // The overlay program has no lighting uniforms: setting those there is a no-op.
    void setMaterial(Program& program, const Material& m, bool receiveShadows)
    {
        program.set("uColor", m.color());
        program.set("uVertexColors", m.vertexColors ? 1.0f : 0.0f);
        program.set("uUnlit", m.unlit ? 1.0f : 0.0f);
        program.set("uReceiveShadows", receiveShadows ? 1.0f : 0.0f);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture(m.texture.get()));
        if (m.transparent) {
            glEnable(GL_BLEND);
            if (m.additive)
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            else
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
        } else {
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
        }
    }

    void evict()
    {
        for (auto it = meshes.begin(); it != meshes.end();) {
            if (frame - it->second.lastUsed > kEvictAfterFrames) {
                release(it->second);
                it = meshes.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = textures.begin(); it != textures.end();) {
            if (frame - it->second.lastUsed > kEvictAfterFrames) {
                glDeleteTextures(1, &it->second.id);
                it = textures.erase(it);
            } else {
                ++it;
            }
        }
    }
};

// --- sky -----------------------------------------------------------------------------------------

namespace {

// Where the grid sky can stand in for the exact one, the horizon's height on the screen (-1 bottom
// to 1 top); nothing where the sun or its glow may show, or the view is rolled.
std::optional<float> gridSkyHorizon(const glm::mat4& inverseViewProjection, const glm::vec3& eye,
                                    const std::optional<SunLight>& sun)
{
    auto ray = [&](float x, float y) {
        glm::vec4 far = inverseViewProjection * glm::vec4(x, y, 1.0f, 1.0f);
        return (glm::vec3(far) - eye * far.w) * (far.w < 0.0f ? -1.0f : 1.0f);
    };
    glm::vec3 centre = glm::normalize(ray(0, 0));
    float spread = 1.0f;
    for (glm::vec2 corner : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(-1, 1), glm::vec2(1, 1)})
        spread = std::min(spread, glm::dot(centre, glm::normalize(ray(corner.x, corner.y))));
    // The sun's glow adds less than a quarter of a colour step beyond 50 degrees from it.
    if (sun && sun->intensity > 0.0f) {
        float toCentre = std::acos(std::clamp(glm::dot(centre, -sun->direction), -1.0f, 1.0f));
        if (toCentre < std::acos(spread) + glm::radians(50.0f))
            return std::nullopt;
    }
    // A rolled view tilts the horizon across the rows.
    glm::vec3 bottomLeft = ray(-1, -1), bottomRight = ray(1, -1), topLeft = ray(-1, 1), topRight = ray(1, 1);
    float tilt = std::max(std::abs(bottomLeft.y - bottomRight.y), std::abs(topLeft.y - topRight.y));
    if (tilt > 1e-4f * (glm::length(bottomLeft) + glm::length(topLeft)))
        return std::nullopt;
    // The rays' height is linear across the screen before normalising: its zero is the horizon.
    float below = bottomLeft.y, above = topLeft.y;
    if (below >= 0.0f && above >= 0.0f)
        return -1.0f;
    if (below <= 0.0f && above <= 0.0f)
        return 1.0f;
    return -1.0f + 2.0f * below / (below - above);
}

} // namespace

// --- set-up and frame start ----------------------------------------------------------------------

GlRenderer::GlRenderer(PictureStore store, const FrameMeasuring* measuring, std::unique_ptr<Impl> impl)
    : SceneRenderer(store, measuring), m_impl(std::move(impl))
{
}

GlRenderer::~GlRenderer() = default;

std::unique_ptr<GlRenderer> GlRenderer::create(const GlRendererDesc& desc, std::string& error)
{
    auto impl = std::make_unique<Impl>();
    Impl& g = *impl;
    g.gles = desc.gles;
    std::string name = reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + (" " + desc.deviceName);
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    PictureAbilities can{.software = name.find("llvmpipe") != std::string::npos ||
                                     name.find("softpipe") != std::string::npos ||
                                     name.find("SwiftShader") != std::string::npos,
                         .offscreen = desc.offscreen,
                         .windowKeepsPicture = desc.windowKeepsPicture,
                         .maxSamples = int(most)};
    std::optional<PictureChoice> choice = choosePicture(desc.picture, can, error);
    if (!choice)
        return nullptr;
    if (choice->store == PictureStore::OwnTarget) {
        g.picture.own = true;
        g.picture.samples = choice->samples;
        // Made now, where the window has a size, so a context that cannot give one keeps another store.
        if (desc.size.x > 0 && desc.size.y > 0)
            g.picture.fit(desc.size);
        if (g.picture.failed) {
            g.picture.own = g.picture.failed = false;
            choice->store = can.windowKeepsPicture ? PictureStore::WindowBackBuffer : PictureStore::None;
        }
    }
    std::unique_ptr<GlRenderer> r(new GlRenderer(choice->store, desc.measuring, std::move(impl)));
    const char* header = desc.gles ? glsl::kHeaderEs : glsl::kHeaderCore;
    if (!g.surface.build(header, glsl::kSurfaceVertex, glsl::kSurfaceFragment, "surface", error) ||
        !g.shadowProgram.build(header, glsl::kShadowVertex, glsl::kShadowFragment, "shadow", error) ||
        !g.sky.build(header, glsl::kSkyVertex, glsl::kSkyFragment, "sky", error) ||
        !g.skyGrid.build(header, glsl::kSkyGridVertex, glsl::kSkyGridFragment, "sky grid", error) ||
        !g.overlay.build(header, glsl::kOverlayVertex, glsl::kOverlayFragment, "overlay", error))
        return nullptr;

    glGenBuffers(1, &g.instanceBuffer);
    glGenVertexArrays(1, &g.emptyVao);

    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &g.whiteTexture);
    glBindTexture(GL_TEXTURE_2D, g.whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    if (!g.shadowTarget.create(error) || !g.staticShadowTarget.create(error))
        return nullptr;
    g.shadowMap = g.shadowTarget.texture;
    // Linear filtering on a comparison sampler gives a 2x2 blend per tap.
    glBindTexture(GL_TEXTURE_2D, g.shadowMap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    g.surface.use();
    g.surface.set("uTexture", 0);
    g.surface.set("uShadowMap", 1);
    g.overlay.use();
    g.overlay.set("uTexture", 0);
    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
        error = "GL error " + std::to_string(e) + " while preparing the renderer";
        return nullptr;
    }
    Log::info("renderer: ", reinterpret_cast<const char*>(glGetString(GL_VERSION)), " on ",
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
              desc.deviceName.empty() ? std::string() : " (" + desc.deviceName + ")");
    return r;
}

void GlRenderer::beginFrame(glm::ivec2 size)
{
    Impl& g = *m_impl;
    ++g.frame;
    g.size = size;
    g.uploaded = 0;
    g.measuring = !g.gles && measuring() && measuring()->countFragments;
    g.picture.fit(size);
    // An own target that cannot be had at a new size (it could at the first): from then on every
    // frame is drawn whole into the window.
    if (g.picture.failed)
        invalidate();
    glBindFramebuffer(GL_FRAMEBUFFER, g.picture.fbo);
    glFrontFace(GL_CW); // the view's Z flip mirrors the outward (counter-clockwise) winding
    glCullFace(GL_BACK);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
}

void GlRenderer::beginRegion(const glm::ivec4& pixels)
{
    Impl& g = *m_impl;
    g.region = pixels;
    glBindFramebuffer(GL_FRAMEBUFFER, g.picture.fbo);
    glEnable(GL_SCISSOR_TEST);
    g.scissor(pixels);
    glDepthMask(GL_TRUE);
    // A defined picture even where no camera clears (none at all, or one that keeps the old colour);
    // a first pass that paints the whole window clears its own depth.
    if (firstPassCovers(g.size))
        return;
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    frameStats().clearedPixels += std::int64_t(pixels.z) * pixels.w;
}

// --- shadow pass ---------------------------------------------------------------------------------

void GlRenderer::beginShadowPass(const ShadowView& shadow, bool clear)
{
    Impl& g = *m_impl;
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    g.shadowTarget.resize(shadow.resolution);
    g.staticShadowTarget.resize(shadow.resolution);
    glBindFramebuffer(GL_FRAMEBUFFER, g.shadowTarget.fbo);
    if (clear)
        glClear(GL_DEPTH_BUFFER_BIT);
    glViewport(0, 0, shadow.resolution, shadow.resolution);
    frameStats().shadowTexels += std::int64_t(shadow.resolution) * shadow.resolution;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Both faces cast, so thin quads and open shapes still shade; the offset keeps surfaces off their own shadow.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    g.shadowProgram.use();
    g.shadowProgram.set("uViewProjection", shadow.viewProjection);
}

void GlRenderer::storeStaticShadows()
{
    Impl& g = *m_impl;
    copyDepth(g.shadowTarget, g.staticShadowTarget);
    glBindFramebuffer(GL_FRAMEBUFFER, g.shadowTarget.fbo);
}

void GlRenderer::restoreStaticShadows()
{
    // Before the first caster, so the copy is not counted among the pass's fragments.
    Impl& g = *m_impl;
    copyDepth(g.staticShadowTarget, g.shadowTarget);
}

void GlRenderer::drawShadowCaster(const DrawItem& item)
{
    Impl& g = *m_impl;
    g.enterPhase(PassKind::Shadow);
    g.draw(*item.mesh, item.instances);
}

void GlRenderer::endShadowPass()
{
    Impl& g = *m_impl;
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, g.picture.fbo);
    g.enterPhase(std::nullopt);
}

// --- cameras and the scene -----------------------------------------------------------------------

void GlRenderer::beginCamera(const CameraView& view, const FrameLighting& lighting, const ShadowView& shadow)
{
    Impl& g = *m_impl;
    g.viewport = view.viewport;
    glBindFramebuffer(GL_FRAMEBUFFER, g.picture.fbo);
    glViewport(view.viewport.x, view.viewport.y, view.viewport.z, view.viewport.w);
    g.scissor(view.viewport);
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    GLbitfield clear = 0;
    if (view.clearColor) {
        glClearColor(view.clearColorValue.r, view.clearColorValue.g, view.clearColorValue.b, view.clearColorValue.a);
        clear |= GL_COLOR_BUFFER_BIT;
    }
    if (view.clearDepth)
        clear |= GL_DEPTH_BUFFER_BIT;
    if (clear) {
        glClear(clear);
        frameStats().clearedPixels += g.scissoredArea(view.viewport);
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);

    g.viewProjection = view.projection * view.view;
    const std::optional<SunLight>& sun = lighting.sun;
    const EnvironmentSettings& env = lighting.environment;
    glm::vec3 lightDirection = sun ? sun->direction : glm::normalize(glm::vec3(0.3f, -1.0f, 0.4f));
    glm::vec3 lightColor = sun ? glm::vec3(sun->color) * sun->intensity : glm::vec3(0.0f);
    Program& s = g.surface;
    s.use();
    s.set("uViewProjection", g.viewProjection);
    // Maps world space to the shadow map's clip space; the shader moves it to 0..1.
    s.set("uShadowMatrix", shadow.viewProjection);
    s.set("uShadowOn", shadow.enabled ? 1.0f : 0.0f);
    s.set("uShadowStrength", sun ? sun->shadowStrength : 0.0f);
    s.set("uShadowTexel", glm::vec2(1.0f / float(shadow.resolution)));
    // Within this distance the filter widens, softening the shadows the camera sees up close.
    s.set("uShadowSoftRange", env.shadowDistance * 0.5f);
    s.set("uLightDirection", lightDirection);
    s.set("uLightColor", lightColor);
    s.set("uAmbientSky", glm::vec3(env.ambientSky) * env.ambientIntensity);
    s.set("uAmbientGround", glm::vec3(env.ambientGround) * env.ambientIntensity);
    s.set("uFogColor", glm::vec3(env.fogColor));
    s.set("uFog", glm::vec3(env.fogStart, env.fogEnd, env.fog ? 1.0f : 0.0f));
    s.set("uCameraPosition", view.position);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, g.shadowMap);
}

void GlRenderer::drawSky(const CameraView& view, const FrameLighting& lighting)
{
    Impl& g = *m_impl;
    const std::optional<SunLight>& sun = lighting.sun;
    const EnvironmentSettings& env = lighting.environment;
    glm::mat4 inverse = glm::inverse(view.projection * view.view);
    std::optional<float> horizon = gridSkyHorizon(inverse, view.position, sun);
    Program& p = horizon ? g.skyGrid : g.sky;
    p.use();
    p.set("uInverseViewProjection", inverse);
    p.set("uCameraPosition", view.position);
    p.set("uTop", glm::vec3(env.skyTop));
    p.set("uHorizon", glm::vec3(env.skyHorizon));
    p.set("uBottom", glm::vec3(env.skyBottom));
    p.set("uLightDirection", sun ? sun->direction : glm::vec3(0, -1, 0));
    p.set("uLightColor", sun ? glm::vec3(sun->color) * sun->intensity : glm::vec3(0.0f));
    // At the far plane, behind everything already drawn; it writes no depth.
    g.enterPhase(PassKind::Sky);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glBindVertexArray(g.emptyVao);
    if (horizon) {
        p.set("uHorizonY", *horizon);
        p.set("uColumns", glsl::kSkyGridColumns);
        p.set("uRowsPerSide", glsl::kSkyGridRowsPerSide);
        glDrawArrays(GL_TRIANGLES, 0, glsl::kSkyGridVertices);
    } else {
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    g.surface.use();
}

void GlRenderer::drawItem(const DrawItem& item, const CameraView&)
{
    Impl& g = *m_impl;
    g.enterPhase(item.material->transparent ? PassKind::Transparent : PassKind::Opaque);
    g.setMaterial(g.surface, *item.material, item.receiveShadows);
    g.draw(*item.mesh, item.instances);
}

// --- overlays ------------------------------------------------------------------------------------

void GlRenderer::beginOverlays(const CameraView&)
{
    Impl& g = *m_impl;
    g.enterPhase(PassKind::Overlay);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    g.overlay.use();
    g.overlay.set("uViewProjection", g.viewProjection);
}

void GlRenderer::drawOverlayMesh(const Mesh& mesh, const Material& material, const glm::mat4& model)
{
    Impl& g = *m_impl;
    // Overlays blend unless marked opaque (anti-aliased text and rounded panels), and never write depth.
    g.setMaterial(g.overlay, material, false);
    glDepthMask(GL_FALSE);
    g.draw(mesh, {model});
}

void GlRenderer::drawOverlayModel(const OverlayModel& model)
{
    Impl& g = *m_impl;
    glViewport(model.viewport.x, model.viewport.y, model.viewport.z, model.viewport.w);
    g.scissor(model.clip);
    // The model's own depth, inside its rectangle only: the overlays never wrote any.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    frameStats().clearedPixels += g.scissoredArea(model.clip);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    Program& s = g.surface;
    s.use();
    s.set("uViewProjection", model.projection * model.view);
    s.set("uShadowOn", 0.0f);
    s.set("uLightDirection", glm::normalize(model.lightDirection));
    s.set("uLightColor", model.lightColor);
    s.set("uAmbientSky", model.ambientSky);
    s.set("uAmbientGround", model.ambientGround);
    s.set("uFog", glm::vec3(0.0f));
    s.set("uCameraPosition", glm::vec3(glm::inverse(model.view)[3]));
    for (const DrawItem& item : model.items) {
        g.setMaterial(s, *item.material, false);
        g.draw(*item.mesh, item.instances);
    }
    // Back to the overlays' state for what the canvas draws after the model.
    glViewport(g.viewport.x, g.viewport.y, g.viewport.z, g.viewport.w);
    g.scissor(g.viewport);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    g.overlay.use();
    // The next scene pass sets the surface program's frame uniforms again in beginCamera.
}

void GlRenderer::clipOverlays(const glm::ivec4* pixels)
{
    Impl& g = *m_impl;
    g.scissor(pixels ? *pixels : g.viewport);
}

void GlRenderer::maskCovered(const std::vector<glm::ivec4>& pixels)
{
    Impl& g = *m_impl;
    // Depth at the near plane: the scene and the sky fail the depth test there before any shading.
    glDepthMask(GL_TRUE);
    glClearDepthf(0.0f);
    for (const glm::ivec4& r : pixels) {
        glm::ivec4 inView = intersectPixels(r, g.viewport);
        if (g.scissoredArea(inView) == 0)
            continue;
        g.scissor(inView);
        glClear(GL_DEPTH_BUFFER_BIT);
        frameStats().clearedPixels += g.scissoredArea(inView);
    }
    glClearDepthf(1.0f);
    g.scissor(g.viewport);
}

// --- frame end and read-back ---------------------------------------------------------------------

void GlRenderer::endFrame()
{
    Impl& g = *m_impl;
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    if (g.frame % 60 == 0)
        g.evict();
    g.collectPhases(frameStats());
    frameStats().uploadedBytes = g.uploaded;
    g.picture.present();
}

int GlRenderer::samples() const
{
    return m_impl->picture.samples;
}

bool GlRenderer::readPixels(std::vector<std::uint8_t>& rgba, glm::ivec2& size)
{
    Impl& g = *m_impl;
    if (g.size.x <= 0 || g.size.y <= 0)
        return false;
    size = g.size;
    rgba.resize(std::size_t(size.x) * size.y * 4);
    // The kept picture still holds the last frame after the window's buffers swapped; a multisampled
    // one is read through its resolved copy in the window, as is a picture kept in the window.
    glBindFramebuffer(GL_FRAMEBUFFER, g.picture.samples == 0 ? g.picture.fbo : 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return glGetError() == GL_NO_ERROR;
}

} // namespace engine
