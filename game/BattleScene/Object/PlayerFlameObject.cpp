/*
 * Fights at a reach of 30 each frame; AtkEvent, registered by name, adds a projectile to the blow
 * around the fighter.
 */
#include "game/BattleScene/Object/PlayerFlameObject.h"

#include <memory>

#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "game/Framework/Music/MusicMgr.h"
#include "game/Framework/Res/ResMgr.h"

void PlayerFlameObject::update()
{
    Fight(kReach);
}

void PlayerFlameObject::AtkEvent()
{
    MusicMgr::Instance()->PlaySound("SFX_Slash_Fire");
    PlayEffect(atkVFX, "VFX/SlashFire");
    LaunchProjectile();
    // The strike sphere has a radius of 4, so a target standing 20 units away can be hurt only by
    // the projectile.
    StrikeMonsters();
}

void PlayerFlameObject::LaunchProjectile()
{
    engine::Ref<PlayerFlameObject> self(this);
    ResMgr::Instance()->LoadAsync<engine::Template>(
        "VFX/FireMagicProjectile", [self](std::shared_ptr<engine::Template> templ) {
            PlayerFlameObject* fighter = self.get();
            if (!fighter || !templ)
                return;
            // Position and facing are read when the template arrives, so the projectile starts
            // where the fighter is then.
            engine::Transform* t = fighter->transform();
            engine::Instantiate(*templ, t->position() + glm::vec3(0.0f, 1.0f, 0.0f), t->rotation());
        });
}

void PlayerFlameObject::describe(engine::TypeBuilder<PlayerFlameObject>& type)
{
    type.base<PlayerBaseObject>().method("AtkEvent", &PlayerFlameObject::AtkEvent);
}
