#include "engine/audio/AudioSystem.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

AudioSystem& AudioSystem::get()
{
    static auto* system = new AudioSystem();
    return *system;
}

AudioSystem::AudioSystem()
    : m_device(std::make_unique<NullAudioDevice>())
{
    m_device->open(m_mixer);
}

void AudioSystem::setDevice(std::unique_ptr<AudioDevice> device)
{
    m_device->close();
    m_device = std::move(device);
    if (!m_device || !m_device->open(m_mixer)) {
        Log::warning("audio: no output device", m_device ? std::string(" (") + m_device->name() + ")" : std::string(),
            "; playing silently");
        m_device = std::make_unique<NullAudioDevice>();
        m_device->open(m_mixer);
    }
    wake();
}

void AudioSystem::shutdown()
{
    setDevice(std::make_unique<NullAudioDevice>());
}

void AudioSystem::wake()
{
    if (m_device->paused() && m_mixer.anyAudible())
        m_device->setPaused(false);
}

void AudioSystem::frame(double seconds)
{
    m_mixer.collectRetired();
    bool audible = m_mixer.anyAudible();
    if (audible == m_device->paused())
        m_device->setPaused(!audible);
    m_device->advance(seconds);
    if (!m_device->paused())
        return;
    // Nothing pulls samples now, so voices that play silently are moved on here.
    m_pendingSkip += seconds * kMixRate;
    auto frames = std::size_t(m_pendingSkip);
    m_pendingSkip -= double(frames);
    if (frames > 0)
        m_mixer.skip(frames);
}

void AudioSystem::render()
{
    frame(Time::unscaledDeltaTime());
}

void AudioSystem::attach()
{
    World& world = World::get();
    if (!world.hasSystem(this))
        world.addSystem(this);
}

} // namespace engine
