// Builds small WAV files in memory for the audio tests.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace testsupport {

// `bits` sets the sizes in the header, while format 3 writes four bytes per sample regardless, so
// format 3 needs `bits` = 32.
struct WavLayout {
    std::uint16_t format = 1; // 1 PCM, 3 float
    int channels = 1;
    int rate = 48000;
    int bits = 16;
};

// Low byte first, as WAV requires; bits above 16 are dropped, so 0x1234 becomes 34 12.
inline void put16(std::vector<std::uint8_t>& b, std::uint32_t v)
{
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
}
inline void put32(std::vector<std::uint8_t>& b, std::uint32_t v)
{
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}
inline void putTag(std::vector<std::uint8_t>& b, const char* tag)
{
    // Byte by byte: g++ 12 warns falsely (stringop-overflow) on a range insert from a char pointer.
    for (int i = 0; i < 4; ++i)
        b.push_back(std::uint8_t(tag[i]));
}

/// Encodes interleaved samples (-1 .. 1) in `layout`; `extra` chunks go between fmt and data.
inline std::vector<std::uint8_t> makeWav(const WavLayout& layout, const std::vector<float>& samples,
                                         const std::vector<std::uint8_t>& extra = {})
{
    int bytesPerSample = layout.bits / 8;
    std::vector<std::uint8_t> data;
    for (float s : samples) {
        if (layout.format == 3) {
            // Copies the float's bit pattern unchanged, without scaling.
            std::uint32_t v;
            std::memcpy(&v, &s, 4);
            put32(data, v);
            continue;
        }
        switch (bytesPerSample) {
        case 1:
            // Eight-bit WAV is unsigned around 128: -1 gives 1, 0 gives 128 and 1 gives 255.
            data.push_back(std::uint8_t(std::lround(s * 127.0f) + 128));
            break;
        case 2:
            put16(data, std::uint32_t(std::int16_t(std::lround(s * 32767.0f))));
            // Passing through int16_t keeps the sign in two's complement: -1 becomes -32767,
            // stored as 01 80.
            break;
        case 3: {
            auto v = std::uint32_t(std::int32_t(std::lround(s * 8388607.0f)));
            data.push_back(std::uint8_t(v));
            data.push_back(std::uint8_t(v >> 8));
            data.push_back(std::uint8_t(v >> 16));
            break;
        }
        default:
            // Scaled in double because a float cannot hold 2147483647 exactly.
            put32(data, std::uint32_t(std::int32_t(std::llround(double(s) * 2147483647.0))));
        }
    }
    std::vector<std::uint8_t> b;
    putTag(b, "RIFF");
    // Counts everything after this field: "WAVE", the 24-byte fmt chunk, the extras, the data
    // header and the data. 100 mono 16-bit samples give 4 + 24 + 0 + 8 + 200 = 236.
    put32(b, std::uint32_t(4 + 24 + extra.size() + 8 + data.size()));
    putTag(b, "WAVE");
    putTag(b, "fmt ");
    put32(b, 16);
    put16(b, layout.format);
    put16(b, std::uint32_t(layout.channels));
    put32(b, std::uint32_t(layout.rate));
    // Bytes per second: 48000 * 1 * 2 = 96000 with the default layout.
    put32(b, std::uint32_t(layout.rate * layout.channels * bytesPerSample));
    put16(b, std::uint32_t(layout.channels * bytesPerSample));
    put16(b, std::uint32_t(layout.bits));
    // Copied as it is, so `extra` must already hold whole chunks with their own tags and sizes.
    b.insert(b.end(), extra.begin(), extra.end());
    putTag(b, "data");
    put32(b, std::uint32_t(data.size()));
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

/// A sine of `hz` for `seconds`, mono.
inline std::vector<float> sine(double hz, double seconds, int rate, float amplitude = 0.5f)
{
    // A fractional sample is cut off; 0.5 s at 48000 gives 24000.
    std::vector<float> out(std::size_t(seconds * rate));
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = amplitude * float(std::sin(2.0 * M_PI * hz * double(i) / rate));
    return out;
}

} // namespace testsupport
