// The user's focus settings, saved as FocusTimeData.json.
#pragma once

#include <cstdint>

#include "game/Framework/Json/JsonFields.h"

class FocusTimeData {
public:
    /// The shortest and longest focus or rest length the settings panel offers, in seconds.
    static constexpr int32_t kShortestTime = 60;
    static constexpr int32_t kLongestTime = 86400;

    /// Length of a focus session in seconds.
    int32_t focusTime = 1500;
    /// Length of a rest period in seconds.
    int32_t restTime = 300;
    /// Start the next focus session by itself when a rest period ends.
    bool autoFocus = false;
    /// Background music on (volume 0.1) or off (volume 0).
    bool playBGM = true;
    /// Privacy consent still outstanding.
    bool isPrivacy = true;

    /// JSON members, in file order.
    static constexpr auto fields()
    {
        return std::tuple{
            JsonField("focusTime", &FocusTimeData::focusTime), JsonField("restTime", &FocusTimeData::restTime),
            JsonField("autoFocus", &FocusTimeData::autoFocus), JsonField("playBGM", &FocusTimeData::playBGM),
            JsonField("isPrivacy", &FocusTimeData::isPrivacy),
        };
    }
};
