// The two points a trail shader reads, handed to every existing renderer of a list.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Object.h"
#include "engine/render/MeshRenderer.h"

/// Sets "_PrePos" and "_CurPos" (fourth component 0) on the own material of each renderer that exists.
void SetTrailPoints(const std::vector<engine::Ref<engine::MeshRenderer>>& renderers, const glm::vec3& prePos,
                    const glm::vec3& curPos);
