#include "engine/audio/detail/ClipConverter.h"

#include <algorithm>
#include <cmath>

namespace engine::audio_detail {
namespace {

// Sources up to the mix rate are kept at their own rate; the mixer resamples them as it plays.
int storedRate(int rate)
{
    return std::min(rate, kMixRate);
}

// The stored length of `frames` source frames at `rate`.
std::uint64_t storedFrames(std::uint64_t frames, int rate)
{
    return rate <= kMixRate ? frames : std::uint64_t(std::llround(double(frames) * kMixRate / rate));
}

// Float sources may go beyond full scale: they clip here, once. NaN is taken as silence.
float clipToFullScale(float x)
{
    return std::isnan(x) ? 0.0f : std::clamp(x, -1.0f, 1.0f);
}

// Rounds -1 .. 1 to the nearest step, shifted to be positive so that truncation rounds; +1.0 lands one
// past the largest sample and is kept at it.
std::int16_t quantize(float x)
{
    const int shifted = int(x * kSampleFullScale + (kSampleFullScale + 0.5f));
    return std::int16_t(std::min(shifted - 32768, 32767));
}

} // namespace

ClipConverter::ClipConverter(int channels, int rate, std::size_t expectedFrames) : m_channels(channels), m_rate(rate)
{
    if (expectedFrames > 0)
        m_out.reserve(std::size_t(storedFrames(expectedFrames, rate)) * kMixChannels);
}

ClipConverter::Stereo ClipConverter::stereoAt(const float* frame) const
{
    // Mono plays on both sides; beyond two channels the first two (front left, front right) are kept.
    float left = clipToFullScale(frame[0]);
    return {left, m_channels == 1 ? left : clipToFullScale(frame[1])};
}

void ClipConverter::write(Stereo s)
{
    m_out.push_back(quantize(s.left));
    m_out.push_back(quantize(s.right));
    ++m_framesOut;
}

void ClipConverter::push(std::span<const float> interleaved)
{
    const std::size_t channels = std::size_t(m_channels);
    for (std::size_t at = 0; at + channels <= interleaved.size(); at += channels) {
        const Stereo next = stereoAt(&interleaved[at]);
        if (m_rate <= kMixRate)
            write(next);
        else
            downsample(next);
        ++m_framesIn;
    }
}

void ClipConverter::downsample(Stereo next)
{
    // Linear interpolation: every output frame that lies between the previous source frame and this
    // one (none before the first). The position comes from the output index alone, in integers, so it
    // neither drifts over a long source nor depends on where the chunks were cut.
    for (;;) {
        const std::uint64_t position = m_framesOut * std::uint64_t(m_rate);
        if (position / kMixRate >= m_framesIn)
            break;
        const float t = float(std::uint32_t(position % kMixRate)) * (1.0f / kMixRate);
        write({m_last.left + (next.left - m_last.left) * t, m_last.right + (next.right - m_last.right) * t});
    }
    m_last = next;
}

ConvertedSound ClipConverter::finish()
{
    const std::uint64_t total = storedFrames(m_framesIn, m_rate);
    // Downsampled output frames still missing lie past the last source frame, which they hold.
    while (m_framesOut < total)
        write(m_last);
    // Downsampling may have run one frame past the rounded length; a reservation from a length the
    // source overstated is given back.
    m_out.resize(std::size_t(total) * kMixChannels);
    m_out.shrink_to_fit();
    return {std::move(m_out), storedRate(m_rate), m_channels, m_rate};
}

} // namespace engine::audio_detail
