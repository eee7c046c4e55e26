// The team building panel.
#pragma once

#include "game/Framework/UI/BasePanel.h"

class TeamPanel : public BasePanel { };
