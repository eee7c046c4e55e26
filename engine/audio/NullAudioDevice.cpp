#include "engine/audio/AudioDevice.h"

#include "engine/audio/Mixer.h"

namespace engine {
namespace {

// The block size of a typical device, so tests see the same pattern of mixer calls.
constexpr std::size_t kBlockFrames = 1024;

} // namespace

bool NullAudioDevice::open(Mixer& mixer)
{
    m_mixer = &mixer;
    m_paused = true;
    m_pendingFrames = 0.0;
    m_buffer.assign(kBlockFrames * kMixChannels, 0.0f);
    return true;
}

void NullAudioDevice::close()
{
    m_mixer = nullptr;
}

void NullAudioDevice::advance(double seconds)
{
    if (!m_mixer || m_paused || seconds <= 0.0)
        return;
    m_pendingFrames += seconds * kMixRate;
    while (m_pendingFrames >= 1.0) {
        auto frames = std::size_t(m_pendingFrames) < kBlockFrames ? std::size_t(m_pendingFrames) : kBlockFrames;
        m_mixer->mix(m_buffer.data(), frames);
        m_pendingFrames -= double(frames);
        ++m_mixCalls;
    }
}

} // namespace engine
