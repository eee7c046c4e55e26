/*
 * Advances input frames and passes waiting time without window events.
 */
#include "engine/display/NullDisplay.h"

#include <chrono>
#include <thread>

#include "engine/input/Input.h"

namespace engine {

void NullDisplay::pumpEvents()
{
    Input::beginFrame();
}

void NullDisplay::waitForEvents(double seconds)
{
    // Zero or negative seconds return without sleeping.
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

} // namespace engine
