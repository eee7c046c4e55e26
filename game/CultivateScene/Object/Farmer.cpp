/*
 * Finds the object's animator on creation and triggers its pick-up animation on request.
 */
#include "game/CultivateScene/Object/Farmer.h"

#include "engine/core/GameObject.h"

void Farmer::awake()
{
    animator = gameObject()->GetComponent<engine::Animator>();
}

void Farmer::PlantTrees()
{
    if (engine::Animator* a = animator.get())
        a->SetTrigger("PickUp");
}
