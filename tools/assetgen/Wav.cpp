/*
 * Builds a WAV file in memory by appending fields in file order, so the order of the put calls is
 * the layout itself. The header goes first, with sizes computed from the frame count, then the
 * interleaved samples.
 */
#include "tools/assetgen/Wav.h"

#include <algorithm>
#include <cmath>

namespace assetgen {
namespace {

// Low byte first, as RIFF requires: 0x1234 becomes 34 12.
void put16(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

void putTag(std::vector<std::uint8_t>& out, const char* tag)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(std::uint8_t(tag[i]));
}

} // namespace

std::vector<std::uint8_t> encodeWav(const Sound& sound)
{
    constexpr std::uint32_t kBytesPerSample = 2;
    auto channels = std::uint32_t(sound.channels);
    auto dataBytes = std::uint32_t(sound.frames() * channels * kBytesPerSample);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    putTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field: 44 - 8 = 36.
    put32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    // Format 1 is plain PCM.
    put16(out, 1);
    put16(out, channels);
    put32(out, std::uint32_t(sound.sampleRate));
    put32(out, std::uint32_t(sound.sampleRate) * channels * kBytesPerSample);
    put16(out, channels * kBytesPerSample);
    put16(out, kBytesPerSample * 8);
    putTag(out, "data");
    put32(out, dataBytes);
    // Triangular dither keeps quiet reverb tails from turning into buzzing quantisation steps.
    Rng dither(0xD17E);
    std::size_t count = sound.frames() * channels;
    for (std::size_t i = 0; i < count; ++i) {
        double noise = (double(dither.uniform()) - double(dither.uniform()));
        // Clamping comes after the noise, which could push a full-scale sample past 32767 and make
        // it wrap to a loud negative value.
        double scaled = std::clamp(double(sound.samples[i]) * 32767.0 + noise, -32768.0, 32767.0);
        put16(out, std::uint32_t(std::uint16_t(std::int16_t(std::lround(scaled)))));
    }
    return out;
}

} // namespace assetgen
