// Values read from the save files, held to what the game itself could have written: a hand-edited
// or damaged file cannot start the game with negative money, a focus session of minus 68 years or
// a scene with minus three items bought. Each function changes out-of-range members in place,
// logs one line for each, and returns true when it changed any.
#pragma once

#include <vector>

#include "game/Data/FocusTimeData.h"
#include "game/Data/MoneyData.h"
#include "game/Data/RoleData.h"
#include "game/Data/SceneData.h"

namespace SaveLimits {

/// Currencies and earning rates at 0 or above.
bool Clamp(MoneyData& money);
/// Focus and rest lengths within the settings panel's range.
bool Clamp(FocusTimeData& settings);
/// Items bought and income multipliers at 0 or above.
bool Clamp(std::vector<SceneData>& scenes);
/// Levels at 1 or above and upgrade prices at 0 or above, so an upgrade never pays the player.
bool Clamp(std::vector<RoleData>& roles);
/// Gives each entry of a table row the row's own name, scene and prices where its saved copy
/// differs: they come from the table by id, and a wrong copy (a scene that is not there) would stay
/// in the save for good.
bool RepairTableCopies(std::vector<SceneData>& scenes, const std::vector<SceneInfo>& table);
/// Points entry 0's `nowSceneId` at scene 0 unless it names an unlocked scene of the list: the one
/// repair the login, the scene manager and the unlock panel all rely on.
bool RepairCurrentScene(std::vector<SceneData>& scenes);

} // namespace SaveLimits
