// Sections: helpers; template fields; settings; playback; emission; simulation; drawing and
// teardown.
#include "engine/fx/ParticleSystem.h"
#include "engine/core/TypeRegistry.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRecipe.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"

namespace engine {

using json = nlohmann::json;

namespace {

// The `gravity` setting multiplies this: 1 falls at 9.81 units per second squared, 0 floats and a
// negative value rises.
constexpr float kGravity = 9.81f;
constexpr float kDegrees = 0.017453292519943295f;
// A frame longer than this (a stalled app) is simulated as this long, so a burst of emission after a
// stall stays bounded.
constexpr float kMaxStep = 0.25f;

// --- helpers -------------------------------------------------------------------------------------

// A soft round spot: white, alpha falling off from the centre, so quads read as glows and puffs.
TexturePtr softSpot()
{
    // Built on first use and then shared by both particle materials.
    static TexturePtr texture = [] {
        constexpr int kSize = 64;
        std::vector<std::uint8_t> rgba(kSize * kSize * 4);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                // Pixel centres mapped to -1..1: x = 0 gives -0.984 and x = 63 gives 0.984, so the
                // spot is symmetric about the texture's middle.
                float dx = (float(x) + 0.5f) / kSize * 2.0f - 1.0f;
                float dy = (float(y) + 0.5f) / kSize * 2.0f - 1.0f;
                // Clamped because the corners lie beyond the unit circle; there r = 1 makes alpha
                // exactly 0.
                float r = std::min(1.0f, std::sqrt(dx * dx + dy * dy));
                // At r = 0.5 this is 0.25 * 2 = 0.5, stored as 128.
                float a = (1.0f - r) * (1.0f - r) * (1.0f + 2.0f * r); // smooth fall-off to 0 at the rim
                std::uint8_t* p = &rgba[std::size_t((y * kSize + x) * 4)];
                p[0] = p[1] = p[2] = 255;
                p[3] = std::uint8_t(std::lround(a * 255.0f));
            }
        auto t = std::make_shared<Texture>(kSize, kSize, std::move(rgba));
        // Without wrapping, filtering at one edge does not pull in texels from the opposite one.
        t->repeat = false;
        return t;
    }();
    return texture;
}

// Hands out one of two materials that all systems share, so changing a returned material changes
// every system with that blend.
MaterialPtr particleMaterial(ParticleBlend blend)
{
    auto make = [](bool additive) {
        MaterialDesc desc;
        desc.transparent = true;
        desc.unlit = true;
        desc.vertexColors = true;
        auto m = std::make_shared<Material>(desc);
        m->texture = softSpot();
        m->additive = additive;
        return m;
    };
    static MaterialPtr alpha = make(false);
    static MaterialPtr additive = make(true);
    return blend == ParticleBlend::Additive ? additive : alpha;
}

// A single number becomes a range whose two ends are equal. Like the other readers here it returns
// an empty string on success and the error text otherwise; a failed read leaves `out` as it was.
std::string readRangeValue(const json& j, FloatRange& out)
{
    if (j.is_number()) {
        out.min = out.max = j.get<float>();
        return {};
    }
    float v[2];
    if (std::string err = readFloats(j, v, 2); !err.empty())
        return "expected a number or [min, max]: " + err;
    out = {v[0], v[1]};
    return {};
}

// Normalizing the three axes takes the scale out, since a quaternion can only be made from a pure
// rotation. Each axis must have a length above zero.
glm::quat rotationOf(const glm::mat4& m)
{
    return glm::quat_cast(
        glm::mat3(glm::normalize(glm::vec3(m[0])), glm::normalize(glm::vec3(m[1])), glm::normalize(glm::vec3(m[2]))));
}

} // namespace

// --- template fields -----------------------------------------------------------------------------

std::string FieldCodec<FloatRange>::read(const json& j, FloatRange& out, BuildContext&)
{
    return readRangeValue(j, out);
}

std::string FieldCodec<ColorRange>::read(const json& j, ColorRange& out, BuildContext&)
{
    // Two elements whose first is not a number mean a pair of colours: [[1,0,0,1],[0,0,1,1]] is a
    // range from red to blue, while [1,0,0,1] goes on to be read as one colour for both ends.
    if (j.is_array() && j.size() == 2 && !j[0].is_number()) {
        if (std::string err = readColor(j[0], out.a); !err.empty())
            return "[0]: " + err;
        if (std::string err = readColor(j[1], out.b); !err.empty())
            return "[1]: " + err;
        return {};
    }
    if (std::string err = readColor(j, out.a); !err.empty())
        return err;
    out.b = out.a;
    return {};
}

std::string FieldCodec<LifetimeCurve>::read(const json& j, LifetimeCurve& out, BuildContext&)
{
    if (!j.is_array())
        return "expected an array of [t, value] keys";
    // Keys are replaced, not appended to, and stay in the order given. evaluate() walks them front
    // to back, so their times must ascend. On an error the keys read so far remain in `out`.
    out.keys.clear();
    for (std::size_t i = 0; i < j.size(); ++i) {
        glm::vec2 k;
        if (std::string err = readFloats(j[i], &k[0], 2); !err.empty())
            return "[" + std::to_string(i) + "]: " + err + " ([t, value])";
        out.keys.push_back(k);
    }
    return {};
}

std::string FieldCodec<LifetimeGradient>::read(const json& j, LifetimeGradient& out, BuildContext&)
{
    if (!j.is_array())
        return "expected an array of [t, r, g, b, a] keys";
    // Follows the same rules as the curve: old keys dropped, times expected to ascend.
    out.keys.clear();
    for (std::size_t i = 0; i < j.size(); ++i) {
        float k[5];
        if (std::string err = readFloats(j[i], k, 5); !err.empty())
            return "[" + std::to_string(i) + "]: " + err + " ([t, r, g, b, a])";
        out.keys.push_back({k[0], {k[1], k[2], k[3], k[4]}});
    }
    return {};
}

std::string FieldCodec<ParticleBurst>::read(const json& j, ParticleBurst& out, BuildContext&)
{
    // The count must be written as an integer; 3.0 is refused.
    if (!j.is_object() || !j.contains("count") || !j["count"].is_number_integer())
        return "expected { \"time\": seconds, \"count\": n, \"cycles\": n, \"interval\": seconds }";
    out.count = j["count"].get<int>();
    out.time = j.value("time", 0.0f);
    out.cycles = j.value("cycles", 1);
    out.interval = j.value("interval", 0.0f);
    // A count of 10 at time 0.5 with 3 cycles and an interval of 0.2 gives ten particles each at
    // 0.5, 0.7 and 0.9. With an interval of 0 all cycles fire at the same moment.
    if (out.count < 0 || out.cycles < 1 || out.interval < 0.0f)
        return "a burst needs a count of at least 0, at least one cycle and an interval of at least 0";
    return {};
}

std::string FieldCodec<ParticleShape>::read(const json& j, ParticleShape& out, BuildContext&)
{
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
        return "expected { \"type\": \"point\" | \"sphere\" | \"hemisphere\" | \"cone\" | \"circle\", ... }";
    std::string type = j["type"].get<std::string>();
    if (type == "point")
        out.type = EmitShape::Point;
    else if (type == "sphere")
        out.type = EmitShape::Sphere;
    else if (type == "hemisphere")
        out.type = EmitShape::Hemisphere;
    else if (type == "cone")
        out.type = EmitShape::Cone;
    else if (type == "circle")
        out.type = EmitShape::Circle;
    else
        return "unknown shape \"" + type + "\"";
    // Every setting is written, so a key left out gets the default here and not the value `out`
    // held before.
    out.radius = j.value("radius", 0.0f);
    out.angle = j.value("angle", 25.0f);
    out.shell = j.value("shell", false);
    out.arc = j.value("arc", 360.0f);
    return {};
}

// Linear interpolation between the keys around t, held flat before the first and after the last.
// Keys (0, 1) and (0.5, 3) give 2 at t = 0.25. No keys give 1, which leaves the multiplied size
// unchanged. Two keys at the same time make a step: t exactly there takes the first one's value,
// later t starts from the second.
float LifetimeCurve::evaluate(float t) const
{
    if (keys.empty())
        return 1.0f;
    if (t <= keys.front().x)
        return keys.front().y;
    for (std::size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].x) {
            float span = keys[i].x - keys[i - 1].x;
            float u = span > 0.0f ? (t - keys[i - 1].x) / span : 1.0f;
            return glm::mix(keys[i - 1].y, keys[i].y, u);
        }
    return keys.back().y;
}

// Works as the curve does, with all four channels mixed together; no keys give opaque white, which
// leaves the particle's own colour unchanged.
glm::vec4 LifetimeGradient::evaluate(float t) const
{
    if (keys.empty())
        return glm::vec4(1.0f);
    if (t <= keys.front().first)
        return keys.front().second;
    for (std::size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].first) {
            float span = keys[i].first - keys[i - 1].first;
            float u = span > 0.0f ? (t - keys[i - 1].first) / span : 1.0f;
            return glm::mix(keys[i - 1].second, keys[i].second, u);
        }
    return keys.back().second;
}

// --- settings ------------------------------------------------------------------------------------

void ParticleSystem::setSimulationSpaceName(const std::string& name)
{
    // An unknown name is logged and the space set before stays in force.
    if (name == "local")
        simulationSpace = SimulationSpace::Local;
    else if (name == "world")
        simulationSpace = SimulationSpace::World;
    else
        Log::error("ParticleSystem: unknown simulation space \"", name, "\" (local or world)");
}

void ParticleSystem::setBlendName(const std::string& name)
{
    if (name == "alpha")
        blend = ParticleBlend::Alpha;
    else if (name == "additive")
        blend = ParticleBlend::Additive;
    else
        Log::error("ParticleSystem: unknown blend \"", name, "\" (alpha or additive)");
}

void ParticleSystem::awake()
{
    if (playOnAwake)
        Play();
}

// --- playback ------------------------------------------------------------------------------------

void ParticleSystem::Play()
{
    // Playing again while already playing changes nothing; starting over needs Stop() first, as
    // Restart() does.
    if (m_playing)
        return;
    m_playing = true;
    m_emitting = true;
    m_time = 0.0f;
    m_delayLeft = startDelay;
    m_emitCarry = 0.0f;
    // One counter of fired cycles per burst. simulate() indexes this by burst, so `bursts` must
    // not grow until the next Play().
    m_burstsDone.assign(bursts.size(), 0);
    // Forgets the old placement, so a system moved between two plays does not leave a trail from
    // where it last was.
    m_hasLastEmitter = false;
    // A seed of 0 means a different sequence at each play. The random range starts at 1 because a
    // zero state would make nextRandom() return zero forever.
    m_state = seed ? seed : std::uint32_t(Random::Range(1, 0x7fffffff));
}

// Ends emission but keeps the living particles, which lateUpdate() goes on moving until they
// expire.
void ParticleSystem::Stop()
{
    m_playing = false;
    m_emitting = false;
}

void ParticleSystem::Clear()
{
    m_particles.clear();
}

void ParticleSystem::Restart()
{
    // Stop() has to come before Play(), which returns at once while the system is playing.
    Clear();
    Stop();
    Play();
}

// --- emission ------------------------------------------------------------------------------------

std::uint32_t ParticleSystem::nextRandom()
{
    // xorshift32: small, fast, and each system's sequence is its own.
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    return m_state;
}

float ParticleSystem::random01()
{
    // The top 24 bits over 2^24: a float holds each such value exactly, so the result is at least
    // 0 and stays below 1. Converting all 32 bits could round up to 1.
    return float(nextRandom() >> 8) * (1.0f / 16777216.0f);
}

// Emits at the present placement with age 0, whether or not the system is playing. Passing the
// same matrix twice with no time step switches off the spreading in emitAt().
void ParticleSystem::Emit(int count)
{
    glm::mat4 emitter = transform()->localToWorld();
    emitAt(count, emitter, emitter, 0.0f);
}

void ParticleSystem::emitAt(int count, const glm::mat4& from, const glm::mat4& to, float deltaTime)
{
    for (int i = 0; i < count; ++i) {
        // At the limit the rest of the batch is dropped, not put off to a later step.
        if (int(m_particles.size()) >= maxParticles)
            return;
        // Spread over the step: earlier births are older and were emitted nearer the old placement,
        // so a moving world-space system leaves an even trail at any frame rate.
        float f = count > 1 ? (float(i) + 0.5f) / float(count) : 1.0f;
        // Only the position is interpolated; rotation and scale are those at the end of the step.
        // With count 4 and a step of 0.1 s, f runs 0.125, 0.375, 0.625, 0.875 and the ages are
        // 0.0875, 0.0625, 0.0375, 0.0125. A single particle gets f = 1, so it is born at the end
        // with age 0.
        glm::mat4 emitter = to;
        emitter[3] = glm::mix(from[3], to[3], f);
        emitOne(emitter, deltaTime * (1.0f - f));
    }
}

// Draws a start position and direction in the emitter's own space, with +Y as its axis, then
// brings them into the simulation space. The draws come from one sequence, so reordering them
// changes how an effect with a fixed seed looks.
void ParticleSystem::emitOne(const glm::mat4& emitter, float age)
{
    float phi = random01() * 6.2831853f;
    if (shape.type == EmitShape::Circle || shape.type == EmitShape::Cone)
        phi *= shape.arc / 360.0f;
    glm::vec3 position(0.0f);
    glm::vec3 direction(0.0f, 1.0f, 0.0f);
    // A height drawn evenly from -1 to 1 with an even angle spreads directions evenly over the
    // sphere; drawing two angles would crowd them at the poles.
    auto unitSphere = [&] {
        float z = random01() * 2.0f - 1.0f;
        float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        return glm::vec3(r * std::cos(phi), z, r * std::sin(phi));
    };
    switch (shape.type) {
    case EmitShape::Point:
        direction = unitSphere();
        break;
    case EmitShape::Sphere:
    case EmitShape::Hemisphere:
        direction = unitSphere();
        // Folds the lower half up, which keeps the spread even.
        if (shape.type == EmitShape::Hemisphere)
            direction.y = std::abs(direction.y);
        // The cube root fills the volume evenly: half the radius encloses one eighth of it, and a
        // draw of 0.125 gives exactly 0.5. With `shell` every particle starts on the surface.
        position = direction * shape.radius * (shape.shell ? 1.0f : std::cbrt(random01()));
        break;
    case EmitShape::Cone: {
        // The square root does the same for a disc's area: a draw of 0.25 lands at half the
        // radius, which encloses a quarter of it.
        float rho = shape.shell ? 1.0f : std::sqrt(random01());
        glm::vec2 ring(std::cos(phi), std::sin(phi));
        position = glm::vec3(ring.x, 0.0f, ring.y) * shape.radius * rho;
        // Wider at the rim: particles from the edge leave at the full angle.
        float theta = shape.angle * kDegrees * (shape.radius > 0.0f ? rho : std::sqrt(random01()));
        // The angle is measured from +Y: with a radius of 2, an angle of 30 and rho 0.5, the
        // particle starts 1 unit out and leans outwards by 15 degrees. With no radius there is no
        // rim to go by, so the lean comes from a draw of its own.
        direction = glm::vec3(std::sin(theta) * ring.x, std::cos(theta), std::sin(theta) * ring.y);
        break;
    }
    case EmitShape::Circle: {
        glm::vec2 ring(std::cos(phi), std::sin(phi));
        direction = glm::vec3(ring.x, 0.0f, ring.y);
        position = direction * shape.radius * (shape.shell ? 1.0f : std::sqrt(random01()));
        break;
    }
    }

    Particle p;
    // The floor keeps age / lifetime in sizeOf() and colorOf() from dividing by zero.
    p.lifetime = std::max(1e-3f, range(startLifetime));
    p.size = range(startSize);
    p.rotation = range(startRotation);
    p.angularVelocity = range(angularVelocity);
    p.color = glm::mix(startColor.a, startColor.b, random01());
    glm::vec3 velocity = direction * range(startSpeed);
    if (simulationSpace == SimulationSpace::World) {
        // The position takes the emitter's whole matrix, but the velocity only its rotation, so
        // scaling the object moves the place of birth and leaves the speed alone.
        p.position = glm::vec3(emitter * glm::vec4(position, 1.0f));
        p.velocity = rotationOf(emitter) * velocity;
    } else {
        p.position = position;
        p.velocity = velocity;
    }
    // Catches up on the part of the step since birth, in a straight line: gravity, drag and orbit
    // act from the next step on.
    p.position += (p.velocity + velocityOverLifetime) * age;
    p.age = age;
    // A particle whose life is shorter than its age at birth is never stored.
    if (p.age < p.lifetime)
        m_particles.push_back(p);
}

// --- simulation ----------------------------------------------------------------------------------

void ParticleSystem::simulate(float deltaTime)
{
    // The cap comes before the speed factor, so at a simulation speed of 4 one step can still
    // cover a full second.
    float dt = std::min(deltaTime, kMaxStep) * simulationSpeed;
    // With time stopped nothing changes, not even the remembered emitter placement.
    if (dt <= 0.0f)
        return;
    const glm::mat4 emitter = transform()->localToWorld();
    const bool world = simulationSpace == SimulationSpace::World;

    // Move the living first; the newborn of this step are placed by emitAt at their own age.
    glm::vec3 down(0.0f, -kGravity * gravity, 0.0f);
    glm::vec3 axis(0.0f, 1.0f, 0.0f);
    glm::vec3 centre(0.0f);
    // Particles in world space orbit the emitter's own up axis through its position. Local ones
    // orbit +Y through the origin, and gravity is turned into the emitter's frame instead, so it
    // still pulls down in the world when the object is tilted.
    if (world) {
        axis = glm::normalize(glm::vec3(emitter[1]));
        centre = glm::vec3(emitter[3]);
    } else {
        down = glm::inverse(rotationOf(emitter)) * down;
    }
    // A drag of 2 over 0.25 s keeps half the velocity. Without the floor, strong drag on a long
    // step would turn particles around.
    float keep = std::max(0.0f, 1.0f - drag * dt);
    glm::quat orbit = glm::angleAxis(orbitalSpeed * kDegrees * dt, axis);
    for (std::size_t i = 0; i < m_particles.size();) {
        Particle& p = m_particles[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap and is examined next, so the index does not advance.
            // This makes removal cheap but does not keep the particles in order of birth.
            p = m_particles.back();
            m_particles.pop_back();
            continue;
        }
        // Velocity is updated first and the position then uses the new value;
        // `velocityOverLifetime` is added only to the movement, so drag never wears it down.
        p.velocity = p.velocity * keep + down * dt;
        if (orbitalSpeed != 0.0f)
            p.position = centre + orbit * (p.position - centre);
        p.position += (p.velocity + velocityOverLifetime) * dt;
        p.rotation += p.angularVelocity * dt;
        ++i;
    }

    if (m_emitting) {
        float step = dt;
        // Only what the delay leaves of the step emits: a delay of 0.1 s in a step of 0.25 s
        // leaves 0.15 s.
        if (m_delayLeft > 0.0f) {
            float used = std::min(m_delayLeft, step);
            m_delayLeft -= used;
            step -= used;
        }
        // On the first step after Play() there is no earlier placement, so both ends are the
        // present one.
        glm::mat4 from = m_hasLastEmitter ? m_lastEmitter : emitter;
        float t0 = m_time;
        float t1 = m_time + step;
        // One pass per cycle the step touches (a looping system may wrap within a step).
        for (int guard = 0; step > 0.0f && guard < 64; ++guard) {
            // This pass covers t0 to `end` within the current cycle. For a looping system of
            // duration 1 at time 0.9, a step of 0.2 is handled as 0.9 to 1.0 and then 0 to 0.1.
            float end = std::min(t1, duration);
            for (std::size_t b = 0; b < bursts.size(); ++b) {
                const ParticleBurst& burst = bursts[b];
                // Fires every cycle that has come due, several in one step if need be. The counter
                // goes up before emitting, so a cycle cut short by `maxParticles` still counts as
                // fired.
                while (m_burstsDone[b] < burst.cycles) {
                    float at = burst.time + float(m_burstsDone[b]) * burst.interval;
                    if (at > end || at > duration)
                        break;
                    ++m_burstsDone[b];
                    for (int k = 0; k < burst.count && int(m_particles.size()) < maxParticles; ++k)
                        emitOne(emitter, std::max(0.0f, end - at));
                }
            }
            // The fraction carries over between steps: at 10 per second and 0.016 s a step, the
            // carry grows by 0.16 and reaches 1.12 on the seventh step, which emits one particle
            // and keeps 0.12.
            m_emitCarry += rateOverTime * (end - t0);
            int n = int(m_emitCarry);
            m_emitCarry -= float(n);
            emitAt(n, from, emitter, end - t0);
            if (t1 < duration)
                break;
            if (!looping) {
                m_emitting = false;
                t1 = duration;
                break;
            }
            // The overshoot becomes the time in the next cycle, and every burst may fire again.
            t1 -= duration;
            t0 = 0.0f;
            std::fill(m_burstsDone.begin(), m_burstsDone.end(), 0);
            if (duration <= 0.0f)
                break;
        }
        m_time = t1;
    }
    // Recorded after emission, which needs the previous placement, and also while the start delay
    // runs.
    m_lastEmitter = emitter;
    m_hasLastEmitter = true;
    // A finished one-shot system is done once its last particle has gone.
    if (m_playing && !m_emitting && m_particles.empty())
        m_playing = false;
}

float ParticleSystem::sizeOf(const Particle& p) const
{
    return p.size * sizeOverLifetime.evaluate(p.age / p.lifetime);
}

glm::vec4 ParticleSystem::colorOf(const Particle& p) const
{
    return p.color * colorOverLifetime.evaluate(p.age / p.lifetime);
}

// --- drawing and teardown ------------------------------------------------------------------------

void ParticleSystem::lateUpdate()
{
    // Once a mesh exists the update goes on even with no particles, so the quads of the last one
    // are cleared from it.
    if (!m_playing && m_particles.empty() && !m_mesh)
        return;
    simulate(Time::deltaTime());
    // Such a system is simulated but never gets a batch or a mesh of its own.
    if (!drawInScene)
        return;
    const Camera* camera = Camera::main();
    // Without a main camera the quads face the first one there is; with none the mesh keeps its
    // last geometry.
    if (!camera && !Camera::allCameras().empty())
        camera = Camera::allCameras().front();
    if (camera)
        buildMesh(*camera);
}

void ParticleSystem::ensureRenderer()
{
    // The layer and blend are read only when the batch is made; changing them later does not reach
    // an existing one.
    if (m_batch)
        return;
    // The batch lives on a child so the system's object may keep a renderer of its own (a fireball's core).
    GameObject* batch = GameObject::Create("ParticleBatch");
    // buildMesh() writes vertices in this object's space, so the batch must sit on it without an
    // offset.
    batch->transform()->setParent(transform(), false);
    batch->setLayer(gameObject()->layer());
    m_mesh = std::make_shared<Mesh>();
    batch->AddComponent<MeshFilter>()->setMesh(m_mesh);
    auto* renderer = batch->AddComponent<MeshRenderer>();
    renderer->castShadows = false;
    renderer->receiveShadows = false;
    renderer->setSharedMaterial(particleMaterial(blend));
    m_batch = batch;
}

void ParticleSystem::buildMesh(const Camera& camera)
{
    ensureRenderer();
    const glm::mat4 toWorld = transform()->localToWorld();
    const glm::mat4 toLocal = glm::inverse(toWorld);
    // Taking the camera's axes into local space also divides out the object's scale: at scale 2
    // `right` is 0.5 long, and drawing doubles it again. Particles therefore keep their size in
    // world units, while local positions do scale with the object.
    const glm::mat3 localLinear(toLocal);
    const glm::vec3 right = localLinear * camera.transform()->right();
    const glm::vec3 up = localLinear * camera.transform()->up();
    const glm::vec3 normal = glm::normalize(localLinear * -camera.transform()->forward());
    const bool world = simulationSpace == SimulationSpace::World;
    const bool spin = startRotation.min != 0.0f || startRotation.max != 0.0f || angularVelocity.min != 0.0f ||
                      angularVelocity.max != 0.0f;

    // Clearing keeps the capacity, so a steady effect does not allocate here each frame.
    m_vertices.clear();
    m_indices.clear();
    m_vertices.reserve(m_particles.size() * 4);
    m_indices.reserve(m_particles.size() * 6);
    static constexpr glm::vec2 kCorners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    static constexpr glm::vec2 kUv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const Particle& p : m_particles) {
        float half = 0.5f * sizeOf(p);
        glm::vec4 color = colorOf(p);
        glm::vec3 centre = world ? glm::vec3(toLocal * glm::vec4(p.position, 1.0f)) : p.position;
        glm::vec3 r = right * half;
        glm::vec3 u = up * half;
        if (spin) {
            float c = std::cos(p.rotation * kDegrees), s = std::sin(p.rotation * kDegrees);
            // Both new axes need the old `r`, hence the temporary. At 90 degrees `r` becomes the
            // old `u`, and `u` the old `r` negated.
            glm::vec3 r2 = r * c + u * s;
            u = u * c - r * s;
            r = r2;
        }
        // Indices count from the particle's first vertex: the second particle has base 4 and uses
        // 4, 6, 5 and 4, 7, 6.
        auto base = std::uint32_t(m_vertices.size());
        for (int k = 0; k < 4; ++k)
            m_vertices.push_back({centre + r * kCorners[k].x + u * kCorners[k].y, normal, color, kUv[k]});
        // Clockwise as the camera sees it: the renderer's front faces after its view mirror.
        for (std::uint32_t k : {0u, 2u, 1u, 0u, 3u, 2u})
            m_indices.push_back(base + k);
    }
    // Also runs with empty lists, which is how the picture of the last particle goes away.
    m_mesh->setGeometry(m_vertices, m_indices);
}

void ParticleSystem::onDestroy()
{
    // The reference is empty when nothing was ever drawn or the child is already gone.
    if (GameObject* batch = m_batch.get())
        Object::Destroy(batch);
}

void ParticleSystem::describe(TypeBuilder<ParticleSystem>& type)
{
    // These names are the keys templates use, so renaming one breaks the data that holds it. The
    // space and the blend go through setters because they are written as words that must be
    // checked.
    type.field("duration", &ParticleSystem::duration)
        .field("looping", &ParticleSystem::looping)
        .field("playOnAwake", &ParticleSystem::playOnAwake)
        .field("startDelay", &ParticleSystem::startDelay)
        .field("maxParticles", &ParticleSystem::maxParticles)
        .field("startLifetime", &ParticleSystem::startLifetime)
        .field("startSpeed", &ParticleSystem::startSpeed)
        .field("startSize", &ParticleSystem::startSize)
        .field("startRotation", &ParticleSystem::startRotation)
        .field("angularVelocity", &ParticleSystem::angularVelocity)
        .field("startColor", &ParticleSystem::startColor)
        .field("rateOverTime", &ParticleSystem::rateOverTime)
        .field("bursts", &ParticleSystem::bursts)
        .field("shape", &ParticleSystem::shape)
        .field("gravity", &ParticleSystem::gravity)
        .field("drag", &ParticleSystem::drag)
        .field("velocityOverLifetime", &ParticleSystem::velocityOverLifetime)
        .field("orbitalSpeed", &ParticleSystem::orbitalSpeed)
        .field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime)
        .field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
        .property("simulationSpace", &ParticleSystem::setSimulationSpaceName)
        .property("blend", &ParticleSystem::setBlendName)
        .field("simulationSpeed", &ParticleSystem::simulationSpeed)
        .field("seed", &ParticleSystem::seed)
        .field("drawInScene", &ParticleSystem::drawInScene)
        .method("Play", &ParticleSystem::Play)
        .method("Stop", &ParticleSystem::Stop)
        .method("Restart", &ParticleSystem::Restart);
}

} // namespace engine
