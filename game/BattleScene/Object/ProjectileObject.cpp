/*
 * Moves a projectile forward each frame until a monster contact, the lifetime timer or the end of
 * the battle stops it. All three endings share m_ended, so whichever comes first shuts out the
 * others.
 */
#include "game/BattleScene/Object/ProjectileObject.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "game/BattleScene/BattleSceneMgr.h"
#include "game/BattleScene/Object/MonsterObject.h"
#include "game/Framework/Res/ResMgr.h"

void ProjectileObject::start()
{
    // Found by name, so "Hit" must stay registered in describe. At the default 30 units per second
    // the flight covers at most about 150 units.
    Invoke("Hit", kLifetime);
}

void ProjectileObject::update()
{
    if (m_ended)
        return;
    // The battle has been left: nothing of it may sound or show in the next scene.
    if (BattleSceneMgr::Instance()->Left()) {
        // Set before Destroy, so a contact or the timer arriving before the object is gone makes
        // no impact.
        m_ended = true;
        engine::Object::Destroy(gameObject());
        return;
    }
    transform()->translate(transform()->forward() * (moveSpeed * engine::Time::deltaTime()));
}

void ProjectileObject::onTriggerEnter(engine::Collider* other)
{
    // Other layers are ignored, so the projectile flies on through them.
    if (m_ended || other->gameObject()->layer() != engine::Layers::NameToLayer("Monster"))
        return;
    if (auto* monster = other->gameObject()->GetComponent<MonsterObject>())
        monster->GetHit(aTK);
    Hit();
}

void ProjectileObject::Hit()
{
    // Two monsters touched in one physics step still make one impact.
    if (m_ended)
        return;
    m_ended = true;
    // Loaded synchronously, so the effect is placed while this object's position can still be
    // read.
    std::shared_ptr<engine::Template> templ = ResMgr::Instance()->Load<engine::Template>("VFX/FireMagicHit");
    if (templ)
        engine::Instantiate(*templ, transform()->position(), transform()->rotation());
    engine::Object::Destroy(gameObject());
}

void ProjectileObject::describe(engine::TypeBuilder<ProjectileObject>& type)
{
    type.field("moveSpeed", &ProjectileObject::moveSpeed)
        .field("aTK", &ProjectileObject::aTK)
        .method("Hit", &ProjectileObject::Hit);
}
