// Particle effects: a component that emits, moves and ages particles and draws them as camera-facing
// quads in one batch (one mesh, one material) per system. Settings come from templates:
//
//   { "type": "ParticleSystem", "duration": 1, "looping": false, "playOnAwake": true,
//     "startLifetime": [0.4, 0.8], "startSpeed": [2, 5], "startSize": 0.3, "startColor": "#ffb040",
//     "rateOverTime": 0, "bursts": [ { "time": 0, "count": 40 } ],
//     "shape": { "type": "sphere", "radius": 0.2 }, "gravity": 0.5, "drag": 2,
//     "sizeOverLifetime": [ [0, 1], [1, 0] ], "colorOverLifetime": [ [0, 1, 1, 1, 1], [1, 1, 0.3, 0, 0] ],
//     "simulationSpace": "world", "blend": "additive" }
//
// A range is a number or [min, max]; a colour range one colour or [colourA, colourB] (a random mix).
// Curves are [t, value] keys over the normalised lifetime, gradients [t, r, g, b, a] keys; both
// multiply the particle's start value.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/FieldCodecFwd.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistryFwd.h"
#include "engine/render/Mesh.h"

namespace engine {

class Camera;
class GameObject;
class Material;

/// A value drawn uniformly from [min, max].
struct FloatRange {
    float min = 0.0f;
    float max = 0.0f;
};

struct ColorRange {
    glm::vec4 a{1.0f};
    glm::vec4 b{1.0f};
};

/// Keys over normalised lifetime, linearly interpolated; empty means "1 throughout".
struct LifetimeCurve {
    std::vector<glm::vec2> keys;
    float evaluate(float t) const;
};

struct LifetimeGradient {
    std::vector<std::pair<float, glm::vec4>> keys;
    glm::vec4 evaluate(float t) const;
};

struct ParticleBurst {
    float time = 0.0f;
    int count = 0;
    /// How often the burst fires per cycle of the system, `interval` seconds apart.
    int cycles = 1;
    float interval = 0.0f;
};

enum class EmitShape { Point, Sphere, Hemisphere, Cone, Circle };

struct ParticleShape {
    EmitShape type = EmitShape::Point;
    float radius = 0.0f;
    /// Cone: half-angle of the spread in degrees (around the local +Y axis).
    float angle = 25.0f;
    /// Emit from the surface (sphere) or the rim (circle) only.
    bool shell = false;
    /// Circle and cone: the part of the turn about local +Y that emits, in degrees from local +X.
    float arc = 360.0f;
};

enum class SimulationSpace { Local, World };
enum class ParticleBlend { Alpha, Additive };

template <> struct FieldCodec<FloatRange> {
    static std::string read(const nlohmann::json& j, FloatRange& out, BuildContext&);
};
template <> struct FieldCodec<ColorRange> {
    static std::string read(const nlohmann::json& j, ColorRange& out, BuildContext&);
};
template <> struct FieldCodec<LifetimeCurve> {
    static std::string read(const nlohmann::json& j, LifetimeCurve& out, BuildContext&);
};
template <> struct FieldCodec<LifetimeGradient> {
    static std::string read(const nlohmann::json& j, LifetimeGradient& out, BuildContext&);
};
template <> struct FieldCodec<ParticleBurst> {
    static std::string read(const nlohmann::json& j, ParticleBurst& out, BuildContext&);
};
template <> struct FieldCodec<ParticleShape> {
    static std::string read(const nlohmann::json& j, ParticleShape& out, BuildContext&);
};

struct Particle {
    glm::vec3 position{0.0f}; // in the simulation space
    glm::vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 1.0f;
    float rotation = 0.0f;        // degrees, in the view plane
    float angularVelocity = 0.0f; // degrees per second
    glm::vec4 color{1.0f};
};

class ParticleSystem : public Component {
public:
    static void describe(TypeBuilder<ParticleSystem>& type);

    // Settings (template fields of the same names).
    float duration = 5.0f;
    bool looping = true;
    bool playOnAwake = true;
    float startDelay = 0.0f;
    int maxParticles = 1000;
    FloatRange startLifetime{5.0f, 5.0f};
    FloatRange startSpeed{5.0f, 5.0f};
    FloatRange startSize{1.0f, 1.0f};
    FloatRange startRotation{0.0f, 0.0f};
    FloatRange angularVelocity{0.0f, 0.0f};
    ColorRange startColor;
    float rateOverTime = 10.0f;
    std::vector<ParticleBurst> bursts;
    ParticleShape shape;
    /// Multiplies the standard downward gravity (9.81 units/s²) applied to each particle.
    float gravity = 0.0f;
    /// Fraction of its speed a particle loses per second.
    float drag = 0.0f;
    /// A constant velocity added to every particle, in the simulation space.
    glm::vec3 velocityOverLifetime{0.0f};
    /// Degrees per second that particles circle the system's local up axis (a swirl).
    float orbitalSpeed = 0.0f;
    LifetimeCurve sizeOverLifetime;
    LifetimeGradient colorOverLifetime;
    SimulationSpace simulationSpace = SimulationSpace::Local;
    ParticleBlend blend = ParticleBlend::Alpha;
    float simulationSpeed = 1.0f;
    /// Seed of this system's own generator; 0 draws one from the shared generator at each Play.
    std::uint32_t seed = 0;
    /// Whether the system draws its particles in the scene for the main camera; off when something
    /// else draws them (a canvas).
    bool drawInScene = true;

    /// Starts emitting from time 0 unless already playing (a paused system goes on).
    void Play();
    /// Stops emitting; the particles alive live out their lifetimes.
    void Stop();
    /// Removes every particle and plays from time 0.
    void Restart();
    /// Removes every particle (keeps playing if it was).
    void Clear();
    /// Emits `count` particles now, playing or not.
    void Emit(int count);

    /// Playing until stopped, or for a non-looping system until its duration has passed and its last
    /// particle has died.
    bool isPlaying() const { return m_playing; }
    bool isEmitting() const { return m_emitting; }
    int particleCount() const { return int(m_particles.size()); }
    const std::vector<Particle>& particles() const { return m_particles; }
    /// Seconds into the current cycle.
    float time() const { return m_time; }
    /// A particle's size and colour now: its start values through the lifetime curves.
    float sizeOf(const Particle& p) const;
    glm::vec4 colorOf(const Particle& p) const;

    /// Scene-file setters by name: "local"/"world"; "alpha"/"additive".
    void setSimulationSpaceName(const std::string& name);
    void setBlendName(const std::string& name);

    /// Moves the system on by `deltaTime` seconds (lateUpdate calls it with the frame time).
    void simulate(float deltaTime);
    /// Rebuilds the batch mesh facing `camera` (lateUpdate does this for the main camera).
    void buildMesh(const Camera& camera);
    /// The batch mesh as last built (nullptr before the first).
    const Mesh* batchMesh() const { return m_mesh.get(); }

    void awake() override;
    void lateUpdate() override;
    void onDestroy() override;

private:
    void emitOne(const glm::mat4& emitter, float age);
    void emitAt(int count, const glm::mat4& from, const glm::mat4& to, float deltaTime);
    void ensureRenderer();
    std::uint32_t nextRandom();
    float random01();
    float range(const FloatRange& r) { return r.min + (r.max - r.min) * random01(); }

    std::vector<Particle> m_particles;
    float m_time = 0.0f;
    float m_delayLeft = 0.0f;
    float m_emitCarry = 0.0f;
    std::vector<int> m_burstsDone; // per burst: cycles fired in the current loop
    bool m_playing = false;
    bool m_emitting = false;
    bool m_hasLastEmitter = false;
    glm::mat4 m_lastEmitter{1.0f};
    std::uint32_t m_state = 1;
    MeshPtr m_mesh;
    Ref<GameObject> m_batch;
    std::vector<Vertex> m_vertices;
    std::vector<std::uint32_t> m_indices;
};

/// Registers ParticleSystem and ParticleCue for scene files (idempotent).
void registerFxTypes();

} // namespace engine
