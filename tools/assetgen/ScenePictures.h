// Small pictures of the cultivation scenes for the scene list: the scene's island under its sky,
// with the landmark that tells it apart.
#pragma once

#include <string>
#include <vector>

#include "tools/assetgen/Canvas.h"

namespace assetgen {

/// The scenes that have a picture, by their scene file name ("CultivateScene1", …).
const std::vector<std::string>& pictureScenes();

/// The atlas name of a scene's picture: "Icon_Scene_" and the scene file name.
std::string scenePictureName(const std::string& scene);

/// Draws the picture of `scene`, one of pictureScenes(), as a round badge of the icon size.
Canvas drawScenePicture(const std::string& scene);

} // namespace assetgen
