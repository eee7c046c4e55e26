/*
 * Draws every number from one process-wide generator, seeded from the random device until
 * InitState restarts its sequence.
 */
#include "engine/core/Random.h"

#include <random>

namespace engine {
namespace {

std::mt19937& generator()
{
    static std::mt19937 g{std::random_device{}()};
    return g;
}

} // namespace

void Random::InitState(std::uint32_t seed)
{
    generator().seed(seed);
}

int Random::Range(int min, int maxExclusive)
{
    if (maxExclusive <= min)
        return min;
    // The distribution includes both ends, hence the minus one: Range(0, 3) gives 0, 1 or 2.
    return std::uniform_int_distribution<int>(min, maxExclusive - 1)(generator());
}

float Random::Range(float min, float max)
{
    if (max < min)
        std::swap(min, max);
    return min + (max - min) * value();
}

float Random::value()
{
    return float(generator()() - generator().min()) / float(generator().max() - generator().min());
}

} // namespace engine
