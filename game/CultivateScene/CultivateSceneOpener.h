// Opens a cultivation scene of the saved list behind the loading panel, and never leaves the game
// on the loading panel: a scene that cannot be loaded (a save or a table naming a scene that is
// not there or is broken) is logged, and the first unlocked scene of the list that loads is opened
// instead, becoming the saved current scene. When none loads, a message box says so.
#pragma once

#include "engine/core/Delegate.h"

namespace CultivateSceneOpener {

/// Loads scene `index` of GameDataMgr's scene list, or the fallback, and then calls `onLoaded`.
void Open(int index, engine::Delegate<> onLoaded);

/// The usual `onLoaded`: sets the loaded scene up, shows the joystick, money and bottom-bar panels and
/// hides the loading panel.
void ShowLoadedScene();

} // namespace CultivateSceneOpener
