// Asset and package names are keys inside a store, never file paths: a name taken from a table or a
// save file must not reach outside the store it names.
#pragma once

#include <string>
#include <string_view>

namespace engine {

/// "" when `name` is a well-formed key ("UI/Canvas", "SFX_PickUp"); otherwise why it is not, for example
/// "\"../x\" climbs out of the store". Slash-separated segments; no empty, "." or ".." segment, no
/// leading slash, backslash, colon or control character.
std::string checkAssetName(std::string_view name);

} // namespace engine
