#include <benchmark/benchmark.h>

#include <vector>

#include "engine/audio/Mixer.h"

using namespace engine;

namespace {

// Sixteen voices (half of them looping, clips of different lengths) mixed 10 ms at a time.
void BM_MixSixteenVoicesTenMs(benchmark::State& state)
{
    Mixer mixer;
    for (int i = 0; i < 16; ++i) {
        std::vector<float> samples(std::size_t(kMixRate / 2 + i * 1000) * 2, 0.01f * float(i + 1));
        VoiceId v = mixer.acquire();
        mixer.setLoop(v, true);
        mixer.setVolume(v, 0.5f);
        mixer.play(v, AudioClip::fromSamples("voice", samples, 2, kMixRate).value());
    }
    constexpr std::size_t kFrames = kMixRate / 100;
    std::vector<float> out(kFrames * kMixChannels);
    for (auto _ : state) {
        mixer.mix(out.data(), kFrames);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * 16 * std::int64_t(kFrames));
}
BENCHMARK(BM_MixSixteenVoicesTenMs);

} // namespace
