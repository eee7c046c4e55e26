// The battle scene's first ground piece: in its first frame it asks for the next piece (when it lies
// at or behind the squad), and once the squad is a whole piece past its start it opens the squad's
// gate and switches itself off.
#pragma once

#include "engine/core/Component.h"

class GroundOrigin : public engine::Component {
public:
    /// Armed to request the next piece; it asks only in its first frame.
    bool isTrigger = true;

    void start() override;
    void lateUpdate() override;
};
