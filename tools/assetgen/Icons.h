// The item icon atlas: a portrait badge for every role of the role table, the currency icons and the
// scene pictures, packed on a grid with transparent gutters.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tools/assetgen/Canvas.h"

namespace assetgen {

/// Edge length of one icon in pixels.
inline constexpr int kIconSize = 128;

/// A named rectangle of an atlas, in pixels from the top-left corner.
struct AtlasSprite {
    std::string name;
    int x = 0, y = 0, w = 0, h = 0;
};

struct Atlas {
    Canvas image;
    std::vector<AtlasSprite> sprites;
};

/// The icon names of the role table in table order. A missing table yields eight stand-in names
/// ("Icon_Role_1".."Icon_Role_8"); an unreadable one is logged and yields nothing.
std::optional<std::vector<std::string>> readRoleIcons(const std::filesystem::path& roleTable);

/// Draws one icon: a known role or currency name gets its own design, any other name a portrait
/// whose style and colours follow from the name.
Canvas drawIcon(const std::string& name);

/// The role icons followed by "Icon_Money", "Icon_Focus", "Icon_Key" and the scene pictures
/// ("Icon_Scene_CultivateScene1", …), packed in one image.
Atlas makeIconAtlas(const std::vector<std::string>& roleIcons);

/// The atlas description: image size and each sprite's rectangle, as JSON text.
std::string atlasJson(const Atlas& atlas, const std::string& imageFile);

} // namespace assetgen
