// Private to engine/audio: file decoders producing interleaved float samples at the file's own rate.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine::audio_detail {

struct DecodedSound {
    std::vector<float> samples; // interleaved, -1 .. 1
    int channels = 0;
    int sampleRate = 0;
};

/// Fills `out` from a RIFF/WAVE file; returns an error message, empty on success.
std::string decodeWav(std::span<const std::uint8_t> bytes, DecodedSound& out);
/// Fills `out` from an Ogg Vorbis file; returns an error message, empty on success.
std::string decodeOggVorbis(std::span<const std::uint8_t> bytes, DecodedSound& out);

} // namespace engine::audio_detail
