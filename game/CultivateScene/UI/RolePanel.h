// The role roster, opened from the bottom bar.
#pragma once

#include "game/Framework/UI/BasePanel.h"

class RolePanel : public BasePanel { };
