#include <algorithm>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/audio/detail/ClipConverter.h"

using engine::audio_detail::ClipConverter;

namespace {

// Chunks of any size, down to single frames, give the samples of one push: the resampler's position
// and its left neighbour carry across every border, also when a chunk yields no output frame at all.
TEST(ClipConverter, ChunkSizeLeavesNoTrace)
{
    constexpr int kChannels = 3; // a third channel, dropped, shows frame-indexing slips
    for (int rate : {8000, 22050, 44100, 48000, 96000, 384000}) {
        std::vector<float> source(std::size_t(rate / 4) * kChannels);
        for (std::size_t i = 0; i < source.size(); ++i)
            source[i] = 0.8f * float(std::sin(0.003 * double(i) * double(1 + i % kChannels)));
        ClipConverter whole(kChannels, rate, source.size() / kChannels);
        whole.push(source);
        const auto expected = whole.finish();
        for (std::size_t chunkFrames : {1u, 3u, 4097u}) {
            SCOPED_TRACE(testing::Message() << rate << " Hz in chunks of " << chunkFrames);
            ClipConverter pieces(kChannels, rate, 0);
            for (std::size_t at = 0; at < source.size(); at += chunkFrames * kChannels)
                pieces.push(std::span(source).subspan(at, std::min(chunkFrames * kChannels, source.size() - at)));
            const auto got = pieces.finish();
            EXPECT_EQ(got.samples, expected.samples);
            EXPECT_EQ(got.sourceChannels, kChannels);
            EXPECT_EQ(got.sourceRate, rate);
            EXPECT_EQ(got.rate, std::min(rate, engine::kMixRate));
        }
    }
}

// Up to the mix rate a source keeps its rate and its frames, one for one: each frame only loses the
// channels past the first two (or has its one channel doubled), clips and rounds. Faster sources are
// converted down to the mix rate.
TEST(ClipConverter, OnlyFasterSourcesAreResampled)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Frames of three channels, the third dropped; values beyond full scale clip, NaN is silence.
    const std::vector<float> source = {0.25f, -0.5f,           0.9f,  1.5f, -2.0f, 0.0f, nan, 1.0f,
                                       -1.0f, 0.5f / 32768.0f, -1.0f, 0.3f};
    const std::vector<std::int16_t> expected = {8192, -16384, 32767, -32768, 0, 32767, 1, -32768};
    for (int rate : {1, 8000, 22050, 44100, engine::kMixRate}) {
        SCOPED_TRACE(testing::Message() << rate << " Hz");
        ClipConverter converter(3, rate, 4);
        converter.push(source);
        const auto got = converter.finish();
        EXPECT_EQ(got.rate, rate);
        EXPECT_EQ(got.samples, expected);
    }
    ClipConverter mono(1, 22050, 0);
    mono.push(std::vector<float>{0.25f, -0.5f});
    EXPECT_EQ(mono.finish().samples, (std::vector<std::int16_t>{8192, 8192, -16384, -16384}));

    for (int rate : {48001, 96000, 384000}) {
        SCOPED_TRACE(testing::Message() << rate << " Hz");
        const std::size_t frames = std::size_t(rate) / 10;
        ClipConverter converter(1, rate, frames);
        converter.push(std::vector<float>(frames, 0.5f));
        const auto got = converter.finish();
        EXPECT_EQ(got.rate, engine::kMixRate);
        EXPECT_EQ(got.sourceRate, rate);
        EXPECT_EQ(got.samples, std::vector<std::int16_t>(std::size_t(engine::kMixRate / 10) * 2, 16384));
    }
}

} // namespace
