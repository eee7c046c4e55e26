// Ogg Vorbis through stb_vorbis; its implementation is compiled here and nowhere else.
#include "engine/audio/Decoders.h"

#include <limits>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace engine::audio_detail {

std::string decodeOggVorbis(std::span<const std::uint8_t> bytes, DecodedSound& out)
{
    if (bytes.size() > std::size_t(std::numeric_limits<int>::max()))
        return "the file is too large";
    int error = 0;
    stb_vorbis* vorbis = stb_vorbis_open_memory(bytes.data(), int(bytes.size()), &error, nullptr);
    if (!vorbis)
        return "not a readable Ogg Vorbis stream (decoder error " + std::to_string(error) + ")";
    stb_vorbis_info info = stb_vorbis_get_info(vorbis);
    out.channels = info.channels;
    out.sampleRate = int(info.sample_rate);
    out.samples.clear();
    unsigned length = stb_vorbis_stream_length_in_samples(vorbis);
    out.samples.reserve(std::size_t(length) * std::size_t(info.channels));
    constexpr int kChunkFrames = 4096;
    std::vector<float> chunk(std::size_t(kChunkFrames) * std::size_t(info.channels));
    for (;;) {
        int frames = stb_vorbis_get_samples_float_interleaved(vorbis, info.channels, chunk.data(), int(chunk.size()));
        if (frames <= 0)
            break;
        out.samples.insert(out.samples.end(), chunk.begin(), chunk.begin() + std::ptrdiff_t(frames) * info.channels);
    }
    stb_vorbis_close(vorbis);
    if (out.samples.empty())
        return "the Ogg Vorbis stream holds no samples";
    return {};
}

} // namespace engine::audio_detail

// Defined after our code so the decoder's short macro names (L, C, R) cannot reach it.
#undef STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>
