// Private to engine/audio: file decoders that convert to the clip format as they decode, a chunk at a
// time, so a file's samples are never held whole as floats.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/audio/detail/ClipConverter.h"
#include "engine/core/Result.h"

namespace engine::audio_detail {

/// Source frames decoded and converted at a time: small beside a clip, large enough to keep calls few.
inline constexpr std::size_t kDecodeChunkFrames = 4096;

/// The longest a decoded clip may last. A file claiming or decoding to more is a bad asset rather than
/// an allocation of gigabytes on the asset worker.
inline constexpr int kMaxClipMinutes = 30;
inline std::uint64_t maxClipFrames(int rate)
{
    return std::uint64_t(rate) * 60u * kMaxClipMinutes;
}

/// Decodes a RIFF/WAVE file; the error says what is wrong with it.
Result<ConvertedSound> decodeWav(std::span<const std::uint8_t> bytes);
/// Decodes an Ogg Vorbis file; the error says what is wrong with it.
Result<ConvertedSound> decodeOggVorbis(std::span<const std::uint8_t> bytes);

} // namespace engine::audio_detail
