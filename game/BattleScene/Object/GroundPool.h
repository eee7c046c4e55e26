// A streamed ground piece, taken from the object pool. Each time it is taken out it is placed 138
// units beyond the latest piece and hands its scenery parts tagged "ProceduralAnimation" to the
// scene's transform effector; it asks for the next piece when the squad reaches its start and goes
// back to the pool when the squad is a whole piece past its start, putting its parts back as built.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/CultivateScene/Object/TransformEffector.h"

class GroundPool : public engine::Component {
public:
    /// The tag of the parts the effector animates.
    static constexpr const char* kPartTag = "ProceduralAnimation";

    /// Armed to request the next piece.
    bool isTrigger = true;
    /// Armed to return itself to the pool.
    bool isPushobj = true;
    /// The piece's parts tagged "ProceduralAnimation", depth first.
    std::vector<engine::Ref<engine::Transform>> groundList;
    /// The scene's effector.
    engine::Ref<TransformEffector> transformEffector;
    /// Each part's position, Euler rotation and local scale when the piece was placed (parallel lists).
    std::vector<glm::vec3> originLocationList;
    std::vector<glm::vec3> originRotationsList;
    std::vector<glm::vec3> originScalesList;

    void onEnable() override;
    void lateUpdate() override;
    void onDisable() override;
    void onDestroy() override;

private:
    void CollectGround(engine::Transform* ground);
    void ReleaseParts();
};
