/*
 * Looks the animator up once in awake; PlantTrees, also registered by name with the type registry,
 * does nothing while that reference is empty.
 */
#include "game/CultivateScene/Object/Farmer.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

void Farmer::awake()
{
    animator = gameObject()->GetComponent<engine::Animator>();
}

void Farmer::PlantTrees()
{
    if (engine::Animator* a = animator.get())
        a->SetTrigger("PickUp");
}

void Farmer::describe(engine::TypeBuilder<Farmer>& type)
{
    type.method("PlantTrees", &Farmer::PlantTrees);
}
