// A fresh world per test, stepped on a virtual clock at the target frame rate.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace testsupport {

class WorldFixture : public ::testing::Test {
protected:
    WorldFixture()
    {
        engine::World::reset();
        engine::Application::setVirtualTime(true);
    }
    ~WorldFixture() override { engine::World::reset(); }

    engine::World& world() { return engine::World::get(); }

    /// Runs `n` frames of one target frame interval each.
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            world().step(m_pacer.waitNextFrame(engine::Time::targetFrameRate()));
    }
    /// Runs frames until `seconds` of game time have passed.
    void seconds(double s)
    {
        double end = engine::Time::time() + s - 1e-9;
        while (engine::Time::time() < end)
            frames(1);
    }

private:
    engine::VirtualClock m_clock;
    engine::FramePacer m_pacer{m_clock};
};

} // namespace testsupport
