/*
 * Writes the two trail points into each renderer's material, passing over renderers that no longer
 * exist or have no material; w is set to 0.
 */
#include "game/BattleScene/Object/TrailParameters.h"

void SetTrailPoints(const std::vector<engine::Ref<engine::MeshRenderer>>& renderers, const glm::vec3& prePos,
                    const glm::vec3& curPos)
{
    for (const auto& ref : renderers)
        if (engine::MeshRenderer* renderer = ref.get())
            if (engine::Material* material = renderer->material()) {
                material->setVector("_PrePos", glm::vec4(prePos, 0.0f));
                material->setVector("_CurPos", glm::vec4(curPos, 0.0f));
            }
}
