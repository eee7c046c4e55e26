// A decoded sound held as interleaved stereo 16-bit samples (half the memory of floats) at its own rate,
// or at kMixRate when it came faster: the mixer converts to float and resamples as it mixes, so a slow
// source is not stored inflated to the mix rate. Clips are shared (std::shared_ptr) between the sources
// that play them and the mixer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

namespace engine {

namespace audio_detail {
struct ConvertedSound;
}

/// The mixer's sample rate and channel count. Every clip is converted to kMixChannels at load, and to
/// kMixRate only when its rate is higher.
inline constexpr int kMixRate = 48000;
inline constexpr int kMixChannels = 2;
/// A clip sample s stands for s / kSampleFullScale; +1.0 itself is kept as 32767.
inline constexpr float kSampleFullScale = 32768.0f;

class AudioClip {
public:
    /// The type this is stored under in packages and keyed by in caches.
    static constexpr std::string_view kTypeName = "AudioClip";
    /// Decodes a WAV (PCM 8/16/24/32-bit or float) or Ogg Vorbis file, told apart by its header.
    static Result<std::shared_ptr<const AudioClip>> decode(std::string name, std::span<const std::uint8_t> bytes);
    /// Reads and decodes a file; the clip is named after the file's stem.
    static Result<std::shared_ptr<const AudioClip>> load(const std::filesystem::path& file);
    /// Converts interleaved samples of `channels` channels at `sampleRate` (generated sounds, tests);
    /// values beyond -1 .. 1 clip.
    static Result<std::shared_ptr<const AudioClip>> fromSamples(std::string name, std::span<const float> interleaved,
                                                                int channels, int sampleRate);

    const std::string& name() const { return m_name; }
    /// Length in stored sample frames, at rate().
    std::size_t frames() const { return m_samples.size() / kMixChannels; }
    /// The rate of the stored frames: the source's own, at most kMixRate.
    int rate() const { return m_rate; }
    /// Length in seconds.
    double length() const { return double(frames()) / m_rate; }
    /// kMixChannels interleaved samples per frame.
    const std::int16_t* samples() const { return m_samples.data(); }
    /// The channel count and rate of the decoded source, before conversion.
    int sourceChannels() const { return m_sourceChannels; }
    int sourceRate() const { return m_sourceRate; }

private:
    AudioClip() = default;
    static std::shared_ptr<const AudioClip> make(std::string name, audio_detail::ConvertedSound sound);

    std::string m_name;
    std::vector<std::int16_t> m_samples;
    int m_rate = kMixRate;
    int m_sourceChannels = 0;
    int m_sourceRate = 0;
};

} // namespace engine
