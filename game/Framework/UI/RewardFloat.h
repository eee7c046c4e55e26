// The short-lived "+N" that rises over what paid it: a copy of the built-in template
// "UI/FloatingReward" placed beside a panel in its layer.
#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "engine/core/Transform.h"

namespace RewardFloat {

/// The built-in template of every "+N".
inline constexpr const char* kTemplate = "UI/FloatingReward";

/// Shows `text` rising from `windowPoint` (window pixels) in `layer`, after its other children, so it is
/// drawn over them and outlives a panel that closes.
void Show(engine::Transform* layer, const std::string& text, glm::vec2 windowPoint);

} // namespace RewardFloat
