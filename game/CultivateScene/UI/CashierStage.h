// Start-up of the cashier's automation scene: puts the UI over the scene's camera and shows the money
// panel and the bottom bar, as the cultivation scene shows them once loaded.
#pragma once

#include "engine/core/Component.h"

class CashierStage : public engine::Component {
public:
    void start() override;
};
