// The one way asset formats read JSON text: never throws, and refuses nesting deeper than the save
// files allow, so a hostile scene or template can neither exhaust the stack of the tree builders nor
// build a huge tree only to be rejected.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Result.h"

namespace engine {

/// The deepest nesting of objects and arrays a file may have; the save files use the same limit.
inline constexpr int kMaxJsonDepth = 64;

/// Parses `text`; an error names `origin` ("Scenes/Login.json: nested deeper than 64 levels").
Result<nlohmann::json> parseJsonText(std::string_view text, const std::string& origin, int maxDepth = kMaxJsonDepth);

} // namespace engine
