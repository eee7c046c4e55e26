// The battle entry panel, opened from the bottom bar.
#pragma once

#include "game/Framework/UI/BasePanel.h"

class ChangeBattlePanel : public BasePanel { };
