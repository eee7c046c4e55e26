// A message a program shows before (or instead of) its window, for a person who started it from
// the menu and would never see standard error.
#pragma once

#include <string>

namespace engine::SdlMessageBox {

/// Shows `text` in a small window titled `title` and waits until it is closed; false when no
/// window could be shown (no display).
bool show(const std::string& title, const std::string& text);

} // namespace engine::SdlMessageBox
