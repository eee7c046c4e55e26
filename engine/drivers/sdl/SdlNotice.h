// A short notice in a small window of its own, for a program that stops before its main window
// opens (a second copy of the game) and whose player would never see standard error. The text is
// drawn with the game's font, so Chinese shows wherever the game itself does.
#pragma once

#include <filesystem>
#include <string>

namespace engine::SdlNotice {

/// Shows `text` (UTF-8) with the font found in `fontFolder` in a window titled `title` until it is
/// closed, a key is pressed or the window is clicked, or `seconds` pass; false when no window or
/// font could be had (no display), after which nothing was shown.
bool show(const std::string& title, const std::string& text, const std::filesystem::path& fontFolder,
          double seconds = 20.0);

} // namespace engine::SdlNotice
