/*
 * Maps file extensions to stored asset types from one constant table, from which the list of
 * resource extensions is also built at compile time, so the two cannot drift apart.
 */
#include "engine/assets/Asset.h"

#include <array>
#include <cstdlib>

namespace engine {
namespace {

struct ExtensionType {
    std::string_view extension;
    std::string_view type;
};

// Row order is also the resource lookup order, so moving a row changes which extension comes
// first.
constexpr std::array<ExtensionType, 7> kExtensionTypes = {{
    {".json", "Template"},
    {".txt", "TextAsset"},
    {".bytes", "TextAsset"},
    {".wav", "AudioClip"},
    {".ogg", "AudioClip"},
    {".png", "Texture"},
    {".jpg", "Texture"},
}};

constexpr std::array<std::string_view, kExtensionTypes.size()> kResourceExtensions = [] {
    std::array<std::string_view, kExtensionTypes.size()> out{};
    for (std::size_t i = 0; i < kExtensionTypes.size(); ++i)
        out[i] = kExtensionTypes[i].extension;
    return out;
}();

} // namespace

// The match is exact and includes the dot: ".PNG" falls through to "TextAsset".
std::string_view storedTypeForExtension(std::string_view extension)
{
    for (const auto& e : kExtensionTypes)
        if (e.extension == extension)
            return e.type;
    return "TextAsset";
}

std::span<const std::string_view> resourceExtensions()
{
    return kResourceExtensions;
}

} // namespace engine
