// A bought item rising into its place: it comes up out of the ground, turning and growing, with a
// soft chime and sparkles, while the camera eases so that it is seen. The motion is a transform
// effector of its own that holds only this item; the scene's effector keeps the item where it
// belongs once the rise is over. Nothing here touches what was paid or saved.
#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Tween.h"
#include "game/CultivateScene/Object/TransformEffector.h"

class ItemRise : public engine::Component {
public:
    /// Seconds from below the ground to in place.
    static constexpr float kSeconds = 1.2f;
    /// How deep below its place the item starts.
    static constexpr float kDepth = 3.0f;
    /// The sparkles around the item, a built-in template, and the chime, a sound of the "sound" package.
    static constexpr const char* kEffect = "VFX/ItemSettle";
    static constexpr const char* kChime = "SFX_Item_Chime";

    /// Starts the rise of `item` (already active) to the place `scenery` keeps it at, and eases the
    /// scene's camera until that place shows at `viewport` (0..1 across and up the window). Returns the
    /// object that runs the rise, or nullptr for no item.
    static engine::GameObject* Play(engine::GameObject* item, TransformEffector* scenery, glm::vec2 viewport);

    void update() override;

private:
    engine::Ref<TransformEffector> m_effector;
    engine::Ref<engine::GameObject> m_item;
    engine::Tween m_rise;
};
