// Leaving the battle for the cultivation scene it was entered from, behind the loading panel.
#pragma once

namespace BattleLeaving {

/// Hides the battle's panels, the joystick and the money panel, clears the battle, shows the loading
/// panel and loads the current cultivation scene, whose panels come back once it has loaded.
/// `fromLeaveDialog` keeps the battle given up through the scene change.
void Leave(bool fromLeaveDialog);

} // namespace BattleLeaving
