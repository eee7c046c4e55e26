/*
 * Registers the AudioClip decoder; call_once makes repeated calls, even from several threads, add
 * it a single time.
 */
#include "game/Framework/Res/AssetDecoderSetup.h"

#include <mutex>

#include "engine/assets/AssetDecoders.h"
#include "engine/audio/AudioClip.h"

void RegisterAssetDecoders()
{
    static std::once_flag once;
    std::call_once(once, [] {
        engine::AssetDecoders::add<engine::AudioClip>([](const std::string& name, std::span<const std::uint8_t> bytes) {
            return engine::AudioClip::decode(name, bytes);
        });
    });
}
