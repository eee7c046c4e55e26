// What a header needs to declare how its own types are read from template fields (a FieldCodec
// specialisation) without the JSON library's definitions; engine/core/FieldCodec.h has the readers
// of plain values and is for the files that register fields.
#pragma once

#include <nlohmann/json_fwd.hpp>

namespace engine {

class BuildContext;

/// Reads a template field of type V: `static std::string read(const nlohmann::json&, V&, BuildContext&)`
/// returns an error message, empty on success.
template <typename V, typename Enable = void> struct FieldCodec;

} // namespace engine
