#include "engine/audio/AudioClip.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/audio/Decoders.h"

namespace engine {
namespace {

using ClipResult = Result<std::shared_ptr<const AudioClip>>;

// To stereo: mono is doubled; beyond two channels the first two (front left, front right) are kept.
std::vector<float> toStereo(std::span<const float> in, int channels)
{
    std::size_t frames = in.size() / std::size_t(channels);
    std::vector<float> out(frames * 2);
    for (std::size_t i = 0; i < frames; ++i) {
        const float* f = &in[i * std::size_t(channels)];
        out[2 * i] = f[0];
        out[2 * i + 1] = channels == 1 ? f[0] : f[1];
    }
    return out;
}

// Linear interpolation: enough for short effects and a music loop generated at or near the mix rate.
std::vector<float> resampleStereo(const std::vector<float>& in, int fromRate)
{
    std::size_t inFrames = in.size() / 2;
    if (fromRate == kMixRate || inFrames == 0)
        return in;
    auto outFrames = std::size_t(std::llround(double(inFrames) * kMixRate / fromRate));
    std::vector<float> out(outFrames * 2);
    double step = double(fromRate) / kMixRate;
    for (std::size_t i = 0; i < outFrames; ++i) {
        double pos = double(i) * step;
        auto a = std::size_t(pos);
        std::size_t b = a + 1 < inFrames ? a + 1 : inFrames - 1;
        auto t = float(pos - double(a));
        for (int c = 0; c < 2; ++c)
            out[2 * i + std::size_t(c)]
                = in[2 * a + std::size_t(c)] + (in[2 * b + std::size_t(c)] - in[2 * a + std::size_t(c)]) * t;
    }
    return out;
}

} // namespace

ClipResult AudioClip::fromSamples(std::string name, std::span<const float> interleaved, int channels, int sampleRate)
{
    if (channels < 1)
        return Error { "audio clip \"" + name + "\": " + std::to_string(channels) + " channels, expected at least 1" };
    if (sampleRate < 1)
        return Error { "audio clip \"" + name + "\": sample rate " + std::to_string(sampleRate)
            + ", expected a positive rate" };
    if (interleaved.size() % std::size_t(channels) != 0)
        return Error { "audio clip \"" + name + "\": " + std::to_string(interleaved.size())
            + " samples do not make whole frames of " + std::to_string(channels) + " channels" };
    auto clip = std::shared_ptr<AudioClip>(new AudioClip());
    clip->m_name = std::move(name);
    clip->m_sourceChannels = channels;
    clip->m_sourceRate = sampleRate;
    clip->m_samples = resampleStereo(toStereo(interleaved, channels), sampleRate);
    return std::shared_ptr<const AudioClip>(std::move(clip));
}

ClipResult AudioClip::decode(std::string name, std::span<const std::uint8_t> bytes)
{
    audio_detail::DecodedSound sound;
    std::string err;
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0)
        err = audio_detail::decodeWav(bytes, sound);
    else if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0)
        err = audio_detail::decodeOggVorbis(bytes, sound);
    else
        err = "neither a WAV (RIFF) nor an Ogg Vorbis file";
    if (!err.empty())
        return Error { "audio clip \"" + name + "\": " + err };
    return fromSamples(std::move(name), sound.samples, sound.channels, sound.sampleRate);
}

ClipResult AudioClip::load(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return Error { "audio clip: cannot open " + file.string() };
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return Error { "audio clip: cannot read " + file.string() };
    return decode(file.stem().string(), bytes);
}

} // namespace engine
