// The focus panels' lengths and countdowns, in hours, minutes and seconds.
#pragma once

#include <string>

#include "game/Captions.h"
#include "game/Framework/Util/TextUtil.h"

inline std::string FocusTimeText(int seconds)
{
    return TextUtil::SecondToHMS(seconds, true, false, Caption::kHour, Caption::kMinute, Caption::kSecond);
}
