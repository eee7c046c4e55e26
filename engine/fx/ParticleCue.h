// Plays a particle effect when the Animator on the same object fires an animation event: a strike's
// flash at the attack's hit frame, dust at a footfall, without game code.
//
//   { "type": "ParticleCue", "event": "AtkEvent", "effect": "Slash", "action": "restart" }
//
// "effect" is the path of the effect's object: every ParticleSystem on it and below it is acted on.
// "action" is "restart" (default), "play" or "stop".
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistryFwd.h"

namespace engine {

class Animator;
class GameObject;

class ParticleCue : public Component {
public:
    static void describe(TypeBuilder<ParticleCue>& type);

    std::string event;
    Ref<GameObject> effect;
    std::string action = "restart";

    void awake() override;
    void onDestroy() override;

private:
    void fire(const std::string& name);

    Ref<Animator> m_animator;
    int m_listener = 0;
};

} // namespace engine
