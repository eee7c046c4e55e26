// A small RIFF/WAVE reader: the fmt and data chunks, PCM integers of 8 to 32 bits and floats.
#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/audio/detail/Decoders.h"

namespace engine::audio_detail {
namespace {

// Walks the chunks of a RIFF/WAVE file held in memory and turns its samples into a ConvertedSound.
// decodeWav steps from chunk to chunk and hands the fmt chunk to readFormat, which checks it and
// fills a Format. That must happen before the data chunk is met, because the frame size and the
// length limit are computed from the Format. The first data chunk ends the walk: convertData reads
// its samples through sampleAt and pushes them to a ClipConverter in blocks. Failures come back as
// an Error with a message.
constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
constexpr int kMaxChannels = 8;
constexpr int kMaxRate = 384000;

std::uint16_t u16(const std::uint8_t* p)
{
    // Put together from single bytes, so neither alignment nor the host's byte order matters: 0x44
    // 0xAC gives 0xAC44, which is 44100.
    return std::uint16_t(p[0] | (p[1] << 8));
}
std::uint32_t u32(const std::uint8_t* p)
{
    // Each byte is widened to unsigned before its shift; as an int, a top byte of 0x80 or more
    // would be shifted into the sign bit.
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}

struct Format {
    std::uint16_t tag = 0;
    int channels = 0;
    int rate = 0;
    int bytesPerSample = 0; // the container size; extensible files may use fewer valid bits
};

// Relies on readFormat having accepted `f`: a float that is not 4 bytes wide is read as 8, and an
// integer that is not 1 to 3 bytes wide as 4.
float sampleAt(const std::uint8_t* p, const Format& f)
{
    if (f.tag == kFormatFloat) {
        if (f.bytesPerSample == 4) {
            float v;
            std::memcpy(&v, p, 4);
            return v;
        }
        double v;
        std::memcpy(&v, p, 8);
        return float(v);
    }
    switch (f.bytesPerSample) {
    case 1:
        // 0 becomes -1, 128 becomes 0 and 255 becomes about 0.992.
        return (float(p[0]) - 128.0f) / 128.0f; // 8-bit WAV is unsigned
    case 2:
        // The cast to a signed type makes 0x8000 come out as -1 rather than +1.
        return float(std::int16_t(u16(p))) / 32768.0f;
    case 3:
        // Placed in the top three bytes so the sign comes along.
        return float(std::int32_t((std::uint32_t(p[0]) << 8) | (std::uint32_t(p[1]) << 16) |
                                  (std::uint32_t(p[2]) << 24))) /
               2147483648.0f;
    default:
        return float(std::int32_t(u32(p))) / 2147483648.0f;
    }
}

std::string readFormat(const std::uint8_t* p, std::uint32_t size, Format& f)
{
    if (size < 16)
        return "the fmt chunk is " + std::to_string(size) + " bytes, expected at least 16";
    f.tag = u16(p);
    f.channels = u16(p + 2);
    // A value too large for int turns negative here and is turned away by the range check on the
    // rate below.
    f.rate = int(u32(p + 4));
    int blockAlign = u16(p + 12);
    int bits = u16(p + 14);
    if (f.tag == kFormatExtensible) {
        if (size < 40)
            return "the extensible fmt chunk is " + std::to_string(size) + " bytes, expected 40";
        f.tag = u16(p + 24); // the sub-format GUID starts with the plain format tag
    }
    if (f.tag != kFormatPcm && f.tag != kFormatFloat)
        return "unsupported sample format " + std::to_string(f.tag) + " (expected PCM or float)";
    if (f.channels < 1 || f.channels > kMaxChannels)
        return "unsupported channel count " + std::to_string(f.channels);
    if (f.rate < 1 || f.rate > kMaxRate)
        return "unsupported sample rate " + std::to_string(f.rate);
    // The channel count is known to be at least 1 by now, so the remainder is well defined.
    if (blockAlign <= 0 || blockAlign % f.channels != 0)
        return "block size " + std::to_string(blockAlign) + " does not fit " + std::to_string(f.channels) + " channels";
    // The width follows from the block size, not from `bits`: a stereo block of 6 bytes gives 3
    // bytes a sample.
    f.bytesPerSample = blockAlign / f.channels;
    bool pcmOk = f.tag == kFormatPcm && f.bytesPerSample >= 1 && f.bytesPerSample <= 4;
    bool floatOk = f.tag == kFormatFloat && (f.bytesPerSample == 4 || f.bytesPerSample == 8);
    if ((!pcmOk && !floatOk) || bits > f.bytesPerSample * 8)
        return "unsupported sample size of " + std::to_string(bits) + " bits";
    // An empty string means the format was accepted.
    return {};
}

// Converts `frames` frames of samples in `format`, starting at `p`.
ConvertedSound convertData(const std::uint8_t* p, std::size_t frames, const Format& format)
{
    ClipConverter converter(format.channels, format.rate, frames);
    // Sized for the largest block needed: 10000 frames pass through as 4096, 4096 and 1808, while
    // a short sound gets a buffer of just its own length.
    std::vector<float> chunk(std::min(frames, kDecodeChunkFrames) * std::size_t(format.channels));
    for (std::size_t done = 0; done < frames;) {
        std::size_t n = std::min(frames - done, kDecodeChunkFrames);
        std::span<float> samples(chunk.data(), n * std::size_t(format.channels));
        for (float& s : samples) {
            s = sampleAt(p, format);
            p += format.bytesPerSample;
        }
        converter.push(samples);
        done += n;
    }
    return converter.finish();
}

} // namespace

Result<ConvertedSound> decodeWav(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return Error{"not a RIFF/WAVE file"};
    Format format;
    bool haveFormat = false;
    std::size_t at = 12;
    // A chunk header takes 8 bytes; fewer left over at the end are ignored. This also keeps the
    // subtraction for `available` from wrapping.
    while (at + 8 <= bytes.size()) {
        const std::uint8_t* chunk = bytes.data() + at;
        std::uint32_t size = u32(chunk + 4);
        std::size_t body = at + 8;
        std::size_t available = bytes.size() - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // readFormat sees only the claimed size, so that size must be proven to lie within the
            // file first.
            if (size > available)
                return Error{"the fmt chunk is cut short"};
            if (std::string err = readFormat(chunk + 8, size, format); !err.empty())
                return Error{std::move(err)};
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat)
                return Error{"the data chunk comes before the fmt chunk"};
            // Streaming writers leave the size unknown (0xFFFFFFFF) or too large: take what is there.
            std::size_t frameBytes = std::size_t(format.bytesPerSample) * std::size_t(format.channels);
            // An accepted format has at least one channel and one byte a sample, so the divisor is
            // not zero. The division drops a partial last frame: 10 bytes of 4-byte frames give 2.
            std::size_t frames = std::min<std::size_t>(size, available) / frameBytes;
            // Checked before convertData, which passes the frame count to the converter as the
            // length to expect.
            if (frames > maxClipFrames(format.rate))
                return Error{"the data chunk holds " + std::to_string(frames) + " frames at " +
                             std::to_string(format.rate) + " Hz, longer than the " + std::to_string(kMaxClipMinutes) +
                             " minutes a clip may last"};
            return convertData(bytes.data() + body, frames, format);
        }
        // Chunks are padded to an even length.
        at = body + std::size_t(size) + (size & 1u);
    }
    return Error{haveFormat ? "no data chunk" : "no fmt chunk"};
}

} // namespace engine::audio_detail
