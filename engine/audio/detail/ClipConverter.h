// Private to engine/audio: turns a source's interleaved float samples, fed in chunks of any size, into
// the clip format (stereo 16-bit, at the source's rate or at kMixRate when the source is faster) as they
// come, so no full-length float copy of the source is held.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine::audio_detail {

/// A converted sound and the shape it had before.
struct ConvertedSound {
    std::vector<std::int16_t> samples; // interleaved stereo at `rate`
    int rate = 0;                      // the source's rate, at most kMixRate
    int sourceChannels = 0;
    int sourceRate = 0;
};

class ClipConverter {
public:
    /// A source of `channels` (>= 1) at `rate` (>= 1) Hz; `expectedFrames`, when known (else 0), lets
    /// the output be reserved once.
    ClipConverter(int channels, int rate, std::size_t expectedFrames);

    /// Converts whole frames of interleaved samples: maps the channels to stereo, clips and rounds them,
    /// and resamples only a source faster than kMixRate. Where one chunk ends and the next begins leaves
    /// no trace in the output.
    void push(std::span<const float> interleaved);
    /// Source frames pushed so far.
    std::uint64_t framesIn() const { return m_framesIn; }
    /// The output once the source has ended; the converter is spent afterwards.
    ConvertedSound finish();

private:
    struct Stereo {
        float left = 0.0f;
        float right = 0.0f;
    };
    Stereo stereoAt(const float* frame) const;
    void write(Stereo s);
    void downsample(Stereo next);

    int m_channels;
    int m_rate;
    std::uint64_t m_framesIn = 0;
    std::uint64_t m_framesOut = 0;
    // Downsampling only. The last source frame pushed, carried across chunk borders: the left
    // neighbour of the output frames that the next source frame completes.
    Stereo m_last;
    std::vector<std::int16_t> m_out;
};

} // namespace engine::audio_detail
