// Ogg Vorbis through stb_vorbis; its implementation is compiled here and nowhere else.
#include "engine/audio/detail/Decoders.h"

#include <limits>
#include <string>
#include <vector>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace engine::audio_detail {

Result<ConvertedSound> decodeOggVorbis(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() > std::size_t(std::numeric_limits<int>::max()))
        return Error{"the file is too large"};
    int error = 0;
    stb_vorbis* vorbis = stb_vorbis_open_memory(bytes.data(), int(bytes.size()), &error, nullptr);
    if (!vorbis)
        return Error{"not a readable Ogg Vorbis stream (decoder error " + std::to_string(error) + ")"};
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
    if (info.sample_rate > unsigned(std::numeric_limits<int>::max())) {
        stb_vorbis_close(vorbis);
        return Error{"unsupported sample rate " + std::to_string(info.sample_rate)};
    }
    const int rate = int(info.sample_rate);
    // The length comes from the last page's header, which anyone can write; all ones means "unknown".
    const unsigned claimed = stb_vorbis_stream_length_in_samples(vorbis);
    const std::uint64_t expected = claimed == std::numeric_limits<unsigned>::max() ? 0 : claimed;
    const std::string tooLong = "longer than the " + std::to_string(kMaxClipMinutes) + " minutes a clip may last";
    if (expected > maxClipFrames(rate)) {
        stb_vorbis_close(vorbis);
        return Error{"the stream claims " + std::to_string(expected) + " frames at " + std::to_string(rate) + " Hz, " +
                     tooLong};
    }
    ClipConverter converter(info.channels, rate, std::size_t(expected));
    std::vector<float> chunk(kDecodeChunkFrames * std::size_t(info.channels));
    for (;;) {
        int frames = stb_vorbis_get_samples_float_interleaved(vorbis, info.channels, chunk.data(), int(chunk.size()));
        if (frames <= 0)
            break;
        converter.push(std::span(chunk).first(std::size_t(frames) * std::size_t(info.channels)));
        if (converter.framesIn() > maxClipFrames(rate)) {
            stb_vorbis_close(vorbis);
            return Error{"the stream decodes to more samples, " + tooLong};
        }
    }
    stb_vorbis_close(vorbis);
    if (converter.framesIn() == 0)
        return Error{"the Ogg Vorbis stream holds no samples"};
    return converter.finish();
}

} // namespace engine::audio_detail

// Defined after our code so the decoder's short macro names (L, C, R) cannot reach it.
#undef STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>
