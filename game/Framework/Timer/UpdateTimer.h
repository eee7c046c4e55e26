// A single countdown that moves one step per rendered frame (one second while the frame rate is
// held at 1). It lives on its own persistent object and steps in that object's per-frame call.
// A countdown created or resumed during a frame takes its first step on the next frame, whether or not
// this frame's step has run yet, so a session lasts its full length from the press.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/Delegate.h"
#include "game/Framework/Singleton/SingletonAutoMono.h"

class UpdateTimer : public SingletonAutoMono<UpdateTimer> {
public:
    /// Also the name of its scene object and of its registered type.
    static constexpr std::string_view kTypeName = "UpdateTimer";
    /// Replaces any countdown with one of `allTime` steps, running at once; returns its key.
    int CreateTimer(int allTime, engine::Delegate<> overCallBack = {}, engine::Delegate<> callBack = {});
    /// Resumes, or restarts after an end or a reset.
    void StartTimer();
    /// Pauses; everything else stays.
    void StopTimer();
    /// Stops and rewinds to the full count, forgetting the key; the callbacks stay.
    void ResetTimer();

    /// One step: `callBack` with the count already lowered; at 0 a rewind to idle, then `overCallBack`.
    void update() override;

    int TIMER_KEY = 0;
    int allTime = 0;
    int maxAllTime = 0;
    engine::Delegate<> overCallBack;
    engine::Delegate<> callBack;
    bool isCountingDown = false;

private:
    // The frame in which the countdown was last created or resumed: it takes no step in that frame.
    std::uint64_t m_startFrame = 0;
};
