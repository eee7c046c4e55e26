// The panels format a duration and several amounts every second; these measure one call each.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

#include "game/Framework/Util/TextUtil.h"

namespace {

void BM_SecondToHMS(benchmark::State& state)
{
    // Cycles through each shape of the result: seconds only, minutes, hours.
    constexpr std::array<int32_t, 4> kSeconds{59, 1500, 3600, 90061};
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(TextUtil::SecondToHMS(kSeconds[i], true));
        i = (i + 1) % kSeconds.size();
    }
}
BENCHMARK(BM_SecondToHMS);

void BM_GetBigDataToStringInt(benchmark::State& state)
{
    constexpr std::array<int32_t, 4> kAmounts{9999, 123456, 150000000, 2147483647};
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(TextUtil::GetBigDataToString(kAmounts[i]));
        i = (i + 1) % kAmounts.size();
    }
}
BENCHMARK(BM_GetBigDataToStringInt);

void BM_GetBigDataToStringLong(benchmark::State& state)
{
    constexpr std::array<int64_t, 4> kAmounts{10000, 1'500'000'000'000, 25'300'000'000'000'000, INT64_MAX};
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(TextUtil::GetBigDataToString(kAmounts[i]));
        i = (i + 1) % kAmounts.size();
    }
}
BENCHMARK(BM_GetBigDataToStringLong);

} // namespace
