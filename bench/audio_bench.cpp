#include <benchmark/benchmark.h>

#include <vector>

#include "engine/audio/Mixer.h"
#include "support/WavWriter.h"

using namespace engine;

namespace {

// Sixteen looping voices (clips of different lengths, so their seams fall apart) at `rate`, mixed 10 ms
// at a time.
void mixSixteenVoicesTenMs(benchmark::State& state, int rate)
{
    Mixer mixer;
    for (int i = 0; i < 16; ++i) {
        std::vector<float> samples(std::size_t(rate / 2 + i * 1000) * 2, 0.01f * float(i + 1));
        VoiceId v = mixer.acquire();
        mixer.setLoop(v, true);
        mixer.setVolume(v, 0.5f);
        mixer.play(v, AudioClip::fromSamples("voice", samples, 2, rate).value());
    }
    constexpr std::size_t kFrames = kMixRate / 100;
    std::vector<float> out(kFrames * kMixChannels);
    for (auto _ : state) {
        mixer.mix(out.data(), kFrames);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * 16 * std::int64_t(kFrames));
}

void BM_MixSixteenVoicesTenMs(benchmark::State& state)
{
    mixSixteenVoicesTenMs(state, kMixRate);
}
BENCHMARK(BM_MixSixteenVoicesTenMs);

// The same at the music loop's rate: every voice resamples while it mixes.
void BM_MixSixteenVoicesAt22kHzTenMs(benchmark::State& state)
{
    mixSixteenVoicesTenMs(state, 22050);
}
BENCHMARK(BM_MixSixteenVoicesAt22kHzTenMs);

// Ten seconds of the music loop's format (16-bit stereo at 22.05 kHz), decoded; it is kept at its rate.
void BM_DecodeTenSecondsOfStereoWav(benchmark::State& state)
{
    constexpr int kRate = 22050;
    std::vector<float> stereo;
    for (float s : testsupport::sine(440.0, 10.0, kRate)) {
        stereo.push_back(s);
        stereo.push_back(-s);
    }
    const auto wav = testsupport::makeWav({1, 2, kRate, 16}, stereo);
    for (auto _ : state) {
        auto clip = AudioClip::decode("music", wav);
        benchmark::DoNotOptimize(clip.value()->samples());
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(stereo.size() / 2));
}
BENCHMARK(BM_DecodeTenSecondsOfStereoWav)->Unit(benchmark::kMillisecond);

} // namespace
