// A fire projectile: it flies along its facing and ends with its impact effect on the first monster it
// touches (which takes `aTK`), or where it is after five seconds. Once the team has left the battle,
// a projectile still in flight ends without an impact.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeRegistryFwd.h"
#include "engine/physics/TriggerListener.h"

class ProjectileObject : public engine::Component, public engine::TriggerListener {
public:
    static void describe(engine::TypeBuilder<ProjectileObject>& type);

    /// The longest flight, in seconds.
    static constexpr float kLifetime = 5.0f;

    /// Units per second (template setting).
    float moveSpeed = 30.0f;
    /// Damage to the monster it touches (template setting).
    int aTK = 4;

    /// Ends the flight with the impact effect; also called by name after the longest flight.
    void Hit();

    void start() override;
    void update() override;
    void onTriggerEnter(engine::Collider* other) override;

private:
    bool m_ended = false;
};
