#include <cmath>

#include <gtest/gtest.h>

#include "engine/audio/ClipConverter.h"

using engine::audio_detail::ClipConverter;

namespace {

// Chunks of any size, down to single frames, give the samples of one push: the resampler's position
// and its left neighbour carry across every border, also when a chunk yields no output frame at all.
TEST(ClipConverter, ChunkSizeLeavesNoTrace)
{
    constexpr int kChannels = 3; // a third channel, dropped, shows frame-indexing slips
    for (int rate : { 8000, 22050, 44100, 48000, 96000, 384000 }) {
        std::vector<float> source(std::size_t(rate / 4) * kChannels);
        for (std::size_t i = 0; i < source.size(); ++i)
            source[i] = 0.8f * float(std::sin(0.003 * double(i) * double(1 + i % kChannels)));
        ClipConverter whole(kChannels, rate, source.size() / kChannels);
        whole.push(source);
        const auto expected = whole.finish();
        for (std::size_t chunkFrames : { 1u, 3u, 4097u }) {
            SCOPED_TRACE(testing::Message() << rate << " Hz in chunks of " << chunkFrames);
            ClipConverter pieces(kChannels, rate, 0);
            for (std::size_t at = 0; at < source.size(); at += chunkFrames * kChannels)
                pieces.push(std::span(source).subspan(at, std::min(chunkFrames * kChannels, source.size() - at)));
            const auto got = pieces.finish();
            EXPECT_EQ(got.samples, expected.samples);
            EXPECT_EQ(got.sourceChannels, kChannels);
            EXPECT_EQ(got.sourceRate, rate);
        }
    }
}

} // namespace
