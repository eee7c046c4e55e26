// A decoded sound held in the mixer's format: interleaved stereo 16-bit samples at kMixRate (half the
// memory of floats; the mixer converts as it mixes). Clips are shared (std::shared_ptr) between the
// sources that play them and the mixer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Result.h"

namespace engine {

namespace audio_detail {
struct ConvertedSound;
}

/// The mixer's sample rate and channel count; every clip is converted to them once, at load.
inline constexpr int kMixRate = 48000;
inline constexpr int kMixChannels = 2;
/// A clip sample s stands for s / kSampleFullScale; +1.0 itself is kept as 32767.
inline constexpr float kSampleFullScale = 32768.0f;

class AudioClip {
public:
    /// Decodes a WAV (PCM 8/16/24/32-bit or float) or Ogg Vorbis file, told apart by its header.
    static Result<std::shared_ptr<const AudioClip>> decode(std::string name, std::span<const std::uint8_t> bytes);
    /// Reads and decodes a file; the clip is named after the file's stem.
    static Result<std::shared_ptr<const AudioClip>> load(const std::filesystem::path& file);
    /// Converts interleaved samples of `channels` channels at `sampleRate` (generated sounds, tests);
    /// values beyond -1 .. 1 clip.
    static Result<std::shared_ptr<const AudioClip>> fromSamples(
        std::string name, std::span<const float> interleaved, int channels, int sampleRate);

    const std::string& name() const { return m_name; }
    /// Length in sample frames at kMixRate.
    std::size_t frames() const { return m_samples.size() / kMixChannels; }
    /// Length in seconds.
    double length() const { return double(frames()) / kMixRate; }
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
    int m_sourceChannels = 0;
    int m_sourceRate = 0;
};

} // namespace engine
