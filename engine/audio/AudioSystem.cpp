/*
 * Decides which device pulls from the mixer and when it runs. Each frame adopts a finished
 * background open, frees retired clips, matches the device's pause state to what is audible, then
 * lets time pass. While the device is paused, frame() moves the voices itself. An open in progress
 * is held in m_opening and m_opened, and ends through opened() whether adopted or abandoned.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

AudioSystem& AudioSystem::get()
{
    static auto* system = new AudioSystem();
    return *system;
}

AudioSystem::AudioSystem() : m_device(std::make_unique<NullAudioDevice>())
{
    m_device->open(m_mixer);
}

void AudioSystem::setDevice(std::unique_ptr<AudioDevice> device)
{
    abandonOpening();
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

void AudioSystem::setDeviceInBackground(std::unique_ptr<AudioDevice> device)
{
    abandonOpening();
    if (!device)
        return;
    m_opening = std::move(device);
    // The device and the mixer outlive the job: abandonOpening waits for it before letting either go.
    m_opened = runAsync<bool>(
        "the audio device",
        [device = m_opening.get(), mixer = &m_mixer]() -> Result<bool> { return device->open(*mixer); },
        JobDelivery::WhenReady);
}

void AudioSystem::abandonOpening()
{
    if (!m_opened)
        return;
    // The job uses the device through a raw pointer, so opened() must wait for it before m_opening
    // is reset.
    if (opened())
        m_opening->close();
    m_opening.reset();
}

bool AudioSystem::opened()
{
    Result<bool> outcome = std::move(m_opened->result());
    m_opened.reset();
    if (!outcome) {
        Log::warning("audio: ", outcome.error());
        return false;
    }
    return outcome.value();
}

void AudioSystem::adoptOpenedDevice()
{
    // Checking isDone() first keeps opened() from blocking the frame.
    if (!m_opened || !m_opened->isDone())
        return;
    bool ok = opened();
    std::unique_ptr<AudioDevice> device = std::move(m_opening);
    if (!ok) {
        Log::warning("audio: no output device (", device->name(), "); playing silently");
        return;
    }
    // The new device opened paused, so closing the old one before wake() leaves a single caller of
    // the mixer.
    m_device->close();
    m_device = std::move(device);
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
    adoptOpenedDevice();
    m_mixer.collectRetired();
    bool audible = m_mixer.anyAudible();
    // Equal flags mean a mismatch: audible but paused, or silent but running.
    if (audible == m_device->paused())
        m_device->setPaused(!audible);
    m_device->advance(seconds);
    if (!m_device->paused())
        return;
    // Nothing pulls samples now, so voices that play silently are moved on here.
    m_pendingSkip += seconds * kMixRate;
    // Only whole frames are skipped and the fraction carries over: 0.0167 s gives 801.6, so 801
    // now and, after another such frame, 802.
    auto frames = std::size_t(m_pendingSkip);
    m_pendingSkip -= double(frames);
    if (frames > 0)
        m_mixer.skip(frames);
}

void AudioSystem::afterLateUpdate()
{
    frame(Time::unscaledDeltaTime());
}

} // namespace engine
