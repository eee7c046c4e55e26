/*
 * Builds five shipped effect templates from the source tree, runs each for a few frames and counts
 * the live particles in all its systems. The types must be registered and the random state seeded
 * before a template is instantiated, which the fixture's constructor does.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "engine/fx/ParticleSystem.h"
#include "game/GameSetup.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {

class ParticleSystemTest : public testsupport::WorldFixture {
protected:
    ParticleSystemTest()
    {
        // The projectile and impact templates also carry the game's own components.
        GameSetup::registerTypes();
        // A fixed seed keeps the particle counts the same from run to run.
        Random::InitState(7);
    }
};

// The shipped effect templates build, play by themselves and stay within a sane particle count.
TEST_F(ParticleSystemTest, ShippedEffectsPlayWhenCreated)
{
    const std::filesystem::path folder = std::filesystem::path(GROVE_SOURCE_DIR) / "assets/Resources/VFX";
    int effects = 0;
    for (const char* name : {"HealCast", "SlashFire", "FireMagicProjectile", "BasicAttack", "FireMagicHit"}) {
        std::ifstream in(folder / (std::string(name) + ".json"));
        ASSERT_TRUE(in) << name;
        std::stringstream text;
        text << in.rdbuf();
        auto templ = Template::parse(text.str(), name);
        ASSERT_TRUE(templ) << templ.error();
        GameObject* fx = Instantiate(templ.value());
        ASSERT_NE(fx, nullptr) << name;
        // An effect may spread its particles over several children, so the limits apply to their
        // sum.
        auto systems = fx->GetComponentsInChildren<ParticleSystem>();
        ASSERT_FALSE(systems.empty()) << name;
        // Nothing calls play, so particles alive after these frames show that the effect started
        // by itself.
        frames(6);
        int alive = 0;
        for (ParticleSystem* ps : systems)
            alive += ps->particleCount();
        EXPECT_GT(alive, 0) << name;
        EXPECT_LT(alive, 2000) << name;
        ++effects;
    }
    EXPECT_EQ(effects, 5);
}

} // namespace
