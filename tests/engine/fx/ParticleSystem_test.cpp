/*
 * Runs particle systems in a stepped world and checks what they emit, how particles move and die,
 * and the mesh they are drawn with. makeSystem gives each test a stopped system with neutral
 * settings; the test changes what it needs, calls Play and steps frames, then reads particleCount
 * and particles. Frames here are 1/24 s long. The last tests build systems from templates instead,
 * one of them started by an animation event.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "support/LogCapture.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {

class ParticleSystemTest : public testsupport::WorldFixture {
protected:
    ParticleSystemTest()
    {
        registerRenderTypes();
        registerFxTypes();
        // Gives every test the same starting state of the shared random generator.
        Random::InitState(7);
    }

    // A system that does not play by itself, so each test sets it up before it starts.
    ParticleSystem* makeSystem(const glm::vec3& at = glm::vec3(0.0f))
    {
        GameObject* o = GameObject::Create("Fx");
        o->transform()->setPosition(at);
        auto* ps = o->AddComponent<ParticleSystem>();
        ps->Stop();
        // With no rate, no speed and a life of 10 s, counts and positions change only through what
        // a test sets itself.
        ps->rateOverTime = 0.0f;
        ps->startLifetime = {10.0f, 10.0f};
        ps->startSpeed = {0.0f, 0.0f};
        ps->seed = 42;
        return ps;
    }
};

TEST_F(ParticleSystemTest, BurstsEmitTheirCountsAtTheirTimes)
{
    ParticleSystem* ps = makeSystem();
    // The second entry emits 5 particles three times, 0.25 s apart: at 0.5, 0.75 and 1.0 s. The
    // checks fall after the first of these (30 + 5) and, at about 1.09 s, after the third (30 +
    // 15).
    ps->bursts = {{0.0f, 30}, {0.5f, 5, 3, 0.25f}};
    ps->Play();
    frames(1);
    EXPECT_EQ(ps->particleCount(), 30);
    seconds(0.5);
    EXPECT_EQ(ps->particleCount(), 35);
    seconds(0.55);
    EXPECT_EQ(ps->particleCount(), 45);
}

TEST_F(ParticleSystemTest, RateOverTimeEmitsEvenlyAndLoopingRepeatsBursts)
{
    ParticleSystem* ps = makeSystem();
    ps->duration = 1.0f;
    ps->rateOverTime = 12.0f;
    ps->bursts = {{0.0f, 10}};
    ps->Play();
    seconds(2.5);
    // 12 a second for 2.5 s, plus the burst of each of the three cycles begun.
    EXPECT_NEAR(ps->particleCount(), 30 + 30, 1);
}

TEST_F(ParticleSystemTest, ParticlesExpireAfterTheirLifetime)
{
    ParticleSystem* ps = makeSystem();
    ps->startLifetime = {0.5f, 0.5f};
    ps->looping = false;
    ps->duration = 0.2f;
    ps->bursts = {{0.0f, 10}};
    ps->Play();
    seconds(0.45);
    EXPECT_EQ(ps->particleCount(), 10);
    // Emission ended at 0.2 s, but the system counts as playing as long as particles live. They
    // were born at the start with 0.5 s to live, so by about 0.55 s both are over.
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());
    seconds(0.1);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleSystemTest, LocalParticlesFollowTheSystemWorldParticlesStayBehind)
{
    for (SimulationSpace space : {SimulationSpace::Local, SimulationSpace::World}) {
        ParticleSystem* ps = makeSystem({1, 0, 0});
        ps->simulationSpace = space;
        ps->bursts = {{0.0f, 1}};
        ps->Play();
        frames(1);
        ps->transform()->setPosition({6, 0, 0});
        frames(1);
        ASSERT_EQ(ps->particleCount(), 1);
        glm::vec3 p = ps->particles()[0].position;
        // In local space the stored position is relative to the system and has to go through its
        // transform; in world space it is already the final place. The particle has no speed, so a
        // change of place can come only from moving the system.
        glm::vec3 world = space == SimulationSpace::Local ? ps->transform()->transformPoint(p) : p;
        EXPECT_NEAR(world.x, space == SimulationSpace::Local ? 6.0f : 1.0f, 1e-4f);
    }
}

TEST_F(ParticleSystemTest, MovingWorldSpaceEmitterLeavesAnEvenTrail)
{
    ParticleSystem* ps = makeSystem();
    ps->simulationSpace = SimulationSpace::World;
    ps->rateOverTime = 240.0f; // ten a frame
    ps->Play();
    frames(1);
    // No particle dies during this test, so the entries from this index on are taken as those born
    // in the next step.
    int before = ps->particleCount();
    ps->transform()->setPosition({1, 0, 0});
    frames(1);
    // The newborn of the step lie spread between the old and the new place, not piled at the new one.
    float minX = 1.0f, maxX = 0.0f;
    // The two extremes start at the opposite ends, so if nothing were born both checks below would
    // fail.
    for (int i = before; i < ps->particleCount(); ++i) {
        minX = std::min(minX, ps->particles()[std::size_t(i)].position.x);
        maxX = std::max(maxX, ps->particles()[std::size_t(i)].position.x);
    }
    EXPECT_LT(minX, 0.2f);
    EXPECT_GT(maxX, 0.8f);
}

TEST_F(ParticleSystemTest, StopEndsEmissionAndRestartBeginsAgain)
{
    ParticleSystem* ps = makeSystem();
    ps->rateOverTime = 24.0f;
    ps->startLifetime = {1.0f, 1.0f};
    ps->bursts = {{0.0f, 5}};
    ps->Play();
    seconds(0.5);
    int alive = ps->particleCount();
    // 5 from the burst and about 12 from the rate, so well above 10.
    EXPECT_GT(alive, 10);
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    frames(1);
    // Stop ends emission but leaves living particles to run out their time, so the count may fall
    // but not rise.
    EXPECT_LE(ps->particleCount(), alive);
    // Longer than the lifetime of 1 s, so even the youngest particle is gone.
    seconds(1.1);
    EXPECT_EQ(ps->particleCount(), 0);
    ps->Restart();
    EXPECT_TRUE(ps->isPlaying());
    frames(1);
    EXPECT_EQ(ps->particleCount(), 6); // the burst again, and one from the rate
    ps->Restart();
    // Restart clears the particles within the call; the new burst waits for the next frame.
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FLOAT_EQ(ps->time(), 0.0f);
}

TEST_F(ParticleSystemTest, PlayWhilePlayingGoesOnAndMaxParticlesCaps)
{
    ParticleSystem* ps = makeSystem();
    ps->maxParticles = 50;
    ps->bursts = {{0.0f, 80}};
    ps->Play();
    frames(1);
    EXPECT_EQ(ps->particleCount(), 50);
    ps->Play();
    frames(1);
    EXPECT_EQ(ps->particleCount(), 50);
    // The count stands at the cap either way, so the time is what tells: two frames give 0.083 s,
    // while a second Play that began again would leave one frame, 0.042 s.
    EXPECT_GT(ps->time(), 0.05f);
}

TEST_F(ParticleSystemTest, GravityDragAndLifetimeCurvesShapeTheMotion)
{
    ParticleSystem* ps = makeSystem();
    ps->gravity = 1.0f;
    ps->bursts = {{0.0f, 1}};
    ps->Play();
    seconds(1.0);
    ASSERT_EQ(ps->particleCount(), 1);
    // Free fall for 1 s covers half of 9.81, about 4.9; the tolerance leaves room for the error of
    // moving in frame-long steps.
    EXPECT_NEAR(ps->particles()[0].position.y, -4.9f, 0.4f);

    ParticleSystem* slowed = makeSystem();
    slowed->startSpeed = {10.0f, 10.0f};
    slowed->drag = 2.0f;
    slowed->bursts = {{0.0f, 1}};
    slowed->Play();
    seconds(1.0);
    // Exponential decay at rate 2 leaves about 10 · e⁻² = 1.35 after one second.
    EXPECT_LT(glm::length(slowed->particles()[0].velocity), 2.0f);

    LifetimeCurve shrink{{{0.0f, 1.0f}, {1.0f, 0.0f}}};
    // Values between keys are interpolated linearly: a quarter of the way from 1 to 0 is 0.75.
    // Beyond the last key its value holds, as the gradient's alpha at 2.0 shows.
    EXPECT_FLOAT_EQ(shrink.evaluate(0.25f), 0.75f);
    LifetimeGradient fade{{{0.0f, glm::vec4(1.0f)}, {1.0f, glm::vec4(1, 0, 0, 0)}}};
    EXPECT_FLOAT_EQ(fade.evaluate(0.5f).g, 0.5f);
    EXPECT_FLOAT_EQ(fade.evaluate(2.0f).a, 0.0f);
}

TEST_F(ParticleSystemTest, ShapesPlaceParticlesWithinTheirBounds)
{
    struct Case {
        EmitShape shape;
        bool shell;
    };
    for (Case c : {Case{EmitShape::Sphere, false}, Case{EmitShape::Sphere, true}, Case{EmitShape::Circle, false},
                   Case{EmitShape::Cone, false}, Case{EmitShape::Hemisphere, false}}) {
        ParticleSystem* ps = makeSystem();
        ps->shape = {c.shape, 2.0f, 30.0f, c.shell};
        ps->startSpeed = {1.0f, 1.0f};
        // Emit adds particles at once, even on a stopped system. No frame passes, so the positions
        // read below are the places of birth.
        ps->Emit(200);
        for (const Particle& p : ps->particles()) {
            float r = glm::length(p.position);
            EXPECT_LE(r, 2.0f + 1e-4f);
            if (c.shell) {
                EXPECT_NEAR(r, 2.0f, 1e-4f);
            }
            if (c.shape == EmitShape::Circle || c.shape == EmitShape::Cone) {
                EXPECT_NEAR(p.position.y, 0.0f, 1e-5f);
            }
            if (c.shape == EmitShape::Cone) {
                // At speed 1 the y velocity is the cosine of the angle to the up axis, so staying
                // within 30 degrees means at least 0.866.
                EXPECT_GE(p.velocity.y, std::cos(glm::radians(30.0f)) - 1e-4f);
            }
            if (c.shape == EmitShape::Hemisphere) {
                EXPECT_GE(p.velocity.y, 0.0f);
            }
        }
    }
}

TEST_F(ParticleSystemTest, SameSeedGivesTheSameParticles)
{
    // The lambda returns the particle list by value, so the first result is not touched by the
    // second run. The first system goes on playing during that run, so equal results have to come
    // from the seed set in makeSystem, not from a shared sequence of random numbers.
    auto run = [this] {
        ParticleSystem* ps = makeSystem();
        ps->startSpeed = {1.0f, 5.0f};
        ps->shape = {EmitShape::Sphere, 1.0f};
        ps->bursts = {{0.0f, 20}};
        ps->Play();
        frames(3);
        return ps->particles();
    };
    auto a = run();
    auto b = run();
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        EXPECT_EQ(a[i].position, b[i].position);
}

TEST_F(ParticleSystemTest, DrawsOneCameraFacingBatch)
{
    GameObject* cam = GameObject::Create("Main Camera");
    cam->setTag("MainCamera");
    cam->AddComponent<Camera>();
    // Placed before the frame that builds the batch, and looking down at a slant, so quads that
    // merely lie in the XY plane would fail the checks below.
    cam->transform()->setPosition({0, 5, -10});
    cam->transform()->lookAt({0, 0, 0});

    ParticleSystem* ps = makeSystem();
    ps->shape = {EmitShape::Sphere, 1.0f};
    ps->startSize = {0.5f, 0.5f};
    ps->startRotation = {0.0f, 90.0f};
    ps->bursts = {{0.0f, 25}};
    ps->Play();
    frames(1);

    auto renderers = ps->gameObject()->GetComponentsInChildren<MeshRenderer>();
    ASSERT_EQ(renderers.size(), 1u);
    EXPECT_TRUE(renderers[0]->sharedMaterial()->transparent);
    const Mesh* mesh = ps->batchMesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(renderers[0]->mesh(), mesh);
    // Each particle is a quad of 4 vertices and 6 indices: 25 particles make 100 and 150.
    ASSERT_EQ(mesh->vertices().size(), 100u);
    EXPECT_EQ(mesh->indices().size(), 150u);
    glm::vec3 forward = cam->transform()->forward();
    for (std::size_t q = 0; q < 25; ++q) {
        const auto& v = mesh->vertices();
        // Corners 1 and 3 are the neighbours of corner 0. If both edges from it are at right
        // angles to the view direction, the quad faces the camera, and an edge keeps the start
        // size of 0.5 whatever the particle's rotation.
        glm::vec3 a = v[q * 4].position, b = v[q * 4 + 1].position, c = v[q * 4 + 3].position;
        EXPECT_NEAR(glm::dot(b - a, forward), 0.0f, 1e-4f);
        EXPECT_NEAR(glm::dot(c - a, forward), 0.0f, 1e-4f);
        EXPECT_NEAR(glm::length(b - a), 0.5f, 1e-4f);
        // Front faces are wound so their normal (right-hand rule) points back at the camera.
        const auto& idx = mesh->indices();
        glm::vec3 n = glm::cross(v[idx[q * 6 + 1]].position - v[idx[q * 6]].position,
                                 v[idx[q * 6 + 2]].position - v[idx[q * 6]].position);
        EXPECT_LT(glm::dot(n, forward), 0.0f);
    }
}

TEST_F(ParticleSystemTest, TemplateSettingsAndPlayOnCreation)
{
    auto templ = Template::parse(R"({ "name": "Spark", "components": [ { "type": "ParticleSystem",
        "duration": 1, "looping": false, "startLifetime": [0.2, 0.4], "startSpeed": 3,
        "startColor": ["#ff8000", [1, 1, 0, 1]], "bursts": [ { "time": 0, "count": 12 } ], "rateOverTime": 0,
        "shape": { "type": "cone", "radius": 0.1, "angle": 20 }, "simulationSpace": "world", "blend": "additive",
        "sizeOverLifetime": [[0, 1], [1, 0]], "colorOverLifetime": [[0, 1, 1, 1, 1], [1, 1, 1, 1, 0]] } ] })",
                                 "spark.json");
    ASSERT_TRUE(templ) << templ.error();
    GameObject* spark = Instantiate(templ.value());
    ASSERT_NE(spark, nullptr);
    auto* ps = spark->GetComponent<ParticleSystem>();
    // Nothing called Play: a system from a template starts by itself unless "playOnAwake" is
    // false, as in the Knight template below.
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->simulationSpace, SimulationSpace::World);
    EXPECT_EQ(ps->blend, ParticleBlend::Additive);
    EXPECT_FLOAT_EQ(ps->startLifetime.max, 0.4f);
    // A single number in the template fills both ends of the range; a pair sets the minimum and
    // the maximum.
    EXPECT_FLOAT_EQ(ps->startSpeed.min, 3.0f);
    EXPECT_EQ(ps->shape.type, EmitShape::Cone);
    frames(1);
    EXPECT_EQ(ps->particleCount(), 12);
    // Emission lasts 1 s and a particle at most 0.4 s, so the system has run out by now.
    seconds(1.5);
    EXPECT_FALSE(ps->isPlaying());

    testsupport::LogCapture log;
    // A list of three numbers is valid JSON, so the parse succeeds; the error comes when
    // Instantiate reads it as a range.
    auto bad = Template::parse(R"({ "components": [ { "type": "ParticleSystem", "startSize": [1, 2, 3] } ] })", "b");
    EXPECT_EQ(Instantiate(bad.value()), nullptr);
    EXPECT_TRUE(log.contains(LogLevel::Error, "startSize"));
}

TEST_F(ParticleSystemTest, CueRestartsTheEffectAtTheAnimationEvent)
{
    // Supplies the animation data from memory: "C" is the controller, and any other name gets the
    // clip with its event at 0.3 s.
    AnimationLibrary::setReader([](const std::string& name) -> Result<std::string> {
        if (name == "C")
            return std::string(R"({ "parameters": [ { "name": "Atk", "type": "trigger" } ],
                "states": [ { "name": "Idle" }, { "name": "Attack", "clip": "A" } ],
                "transitions": [ { "from": "Idle", "to": "Attack", "conditions": [ { "parameter": "Atk" } ] } ] })");
        return std::string(R"({ "length": 1, "events": [ { "time": 0.3, "function": "AtkEvent" } ] })");
    });
    auto templ = Template::parse(R"({ "name": "Knight",
        "components": [ { "type": "Animator", "controller": "C" },
                        { "type": "ParticleCue", "event": "AtkEvent", "effect": "Slash" } ],
        "children": [ { "name": "Slash", "components": [ { "type": "ParticleSystem", "playOnAwake": false,
            "looping": false, "duration": 0.1, "rateOverTime": 0, "bursts": [ { "count": 8 } ] } ] } ] })",
                                 "knight.json");
    ASSERT_TRUE(templ) << templ.error();
    testsupport::LogCapture log;
    GameObject* knight = Instantiate(templ.value());
    auto* slash = knight->transform()->find("Slash")->gameObject()->GetComponent<ParticleSystem>();
    frames(2);
    EXPECT_EQ(slash->particleCount(), 0);
    knight->GetComponent<Animator>()->SetTrigger("Atk");
    // The trigger takes the Animator from Idle to Attack, whose clip reaches its event after 0.3
    // s. The cue then restarts the system on the child "Slash", and half a second is enough to see
    // its burst of 8 still alive.
    seconds(0.5);
    EXPECT_TRUE(slash->isPlaying());
    EXPECT_EQ(slash->particleCount(), 8);
    EXPECT_EQ(log.count(LogLevel::Error), 0);
    // The reader is set through a static call and would otherwise serve later tests as well.
    AnimationLibrary::setReader(nullptr);
}

} // namespace
