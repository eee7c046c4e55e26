/*
 * Builds immutable clips from a file, from encoded bytes or from raw float samples. load reads the
 * file and hands its bytes to decode, which picks a decoder by the first four bytes; fromSamples
 * runs its input through a ClipConverter instead. Both routes end in make, which takes over the
 * converted samples, and input that fails a check comes back as an Error instead of a clip.
 */
#include "engine/audio/AudioClip.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/audio/detail/ClipConverter.h"
#include "engine/audio/detail/Decoders.h"

namespace engine {
namespace {

using ClipResult = Result<std::shared_ptr<const AudioClip>>;

Result<audio_detail::ConvertedSound> decodeByHeader(std::span<const std::uint8_t> bytes)
{
    // The size test comes first so that memcmp never reads past the end of a short or empty input.
    auto startsWith = [&](const char* magic) { return bytes.size() >= 4 && std::memcmp(bytes.data(), magic, 4) == 0; };
    if (startsWith("RIFF"))
        return audio_detail::decodeWav(bytes);
    if (startsWith("OggS"))
        return audio_detail::decodeOggVorbis(bytes);
    return Error{"neither a WAV (RIFF) nor an Ogg Vorbis file"};
}

} // namespace

std::shared_ptr<const AudioClip> AudioClip::make(std::string name, audio_detail::ConvertedSound sound)
{
    // The constructor is private, which std::make_shared could not call. The clip is filled
    // through a non-const pointer and becomes const on return.
    auto clip = std::shared_ptr<AudioClip>(new AudioClip());
    clip->m_name = std::move(name);
    clip->m_samples = std::move(sound.samples);
    // The stored and source rates differ for fast sources: fromSamples at 96000 Hz stores 48000
    // here and keeps 96000 as the source rate.
    clip->m_rate = sound.rate;
    clip->m_sourceChannels = sound.sourceChannels;
    clip->m_sourceRate = sound.sourceRate;
    return clip;
}

ClipResult AudioClip::fromSamples(std::string name, std::span<const float> interleaved, int channels, int sampleRate)
{
    if (channels < 1)
        return Error{"audio clip \"" + name + "\": " + std::to_string(channels) + " channels, expected at least 1"};
    if (sampleRate < 1)
        return Error{"audio clip \"" + name + "\": sample rate " + std::to_string(sampleRate) +
                     ", expected a positive rate"};
    // The converter would silently drop an incomplete last frame, so 7 samples for 2 channels are
    // refused here. The channel check above also keeps this divisor from being zero.
    if (interleaved.size() % std::size_t(channels) != 0)
        return Error{"audio clip \"" + name + "\": " + std::to_string(interleaved.size()) +
                     " samples do not make whole frames of " + std::to_string(channels) + " channels"};
    audio_detail::ClipConverter converter(channels, sampleRate, interleaved.size() / std::size_t(channels));
    converter.push(interleaved);
    return make(std::move(name), converter.finish());
}

ClipResult AudioClip::decode(std::string name, std::span<const std::uint8_t> bytes)
{
    Result<audio_detail::ConvertedSound> sound = decodeByHeader(bytes);
    if (!sound)
        return Error{"audio clip \"" + name + "\": " + sound.error()};
    return make(std::move(name), std::move(sound.value()));
}

ClipResult AudioClip::load(const std::filesystem::path& file)
{
    // Checked before opening: opening a FIFO to read waits for a writer, forever.
    std::error_code ec;
    // With the error code overload a missing file yields false instead of an exception.
    if (!std::filesystem::is_regular_file(file, ec))
        return Error{"audio clip: " + file.string() + " is not an ordinary file"};
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return Error{"audio clip: cannot open " + file.string()};
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return Error{"audio clip: cannot read " + file.string()};
    return decode(file.stem().string(), bytes);
}

} // namespace engine
