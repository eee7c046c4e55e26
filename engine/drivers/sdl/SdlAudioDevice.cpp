#include "engine/drivers/sdl/SdlAudioDevice.h"

#include <SDL2/SDL.h>

#include "engine/audio/Mixer.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// About 21 ms at 48 kHz: short enough for effects to feel immediate, long enough for few wake-ups.
constexpr Uint16 kBlockFrames = 1024;

void fill(void* user, Uint8* stream, int bytes)
{
    auto frames = std::size_t(bytes) / (sizeof(float) * kMixChannels);
    static_cast<Mixer*>(user)->mix(reinterpret_cast<float*>(stream), frames);
}

} // namespace

SdlAudioDevice::~SdlAudioDevice()
{
    close();
}

bool SdlAudioDevice::open(Mixer& mixer)
{
    m_mixer = &mixer;
    m_paused = true;
    m_idle = 0.0;
    if (!m_subsystem && SDL_InitSubSystem(SDL_INIT_AUDIO) == 0)
        m_subsystem = true;
    if (m_subsystem && openDevice())
        return true;
    Log::warning("audio: cannot open an audio device (", SDL_GetError(), ")");
    close();
    return false;
}

bool SdlAudioDevice::openDevice()
{
    SDL_AudioSpec want{};
    want.freq = kMixRate;
    want.format = AUDIO_F32SYS;
    want.channels = kMixChannels;
    want.samples = kBlockFrames;
    want.callback = fill;
    want.userdata = m_mixer;
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts from the mixer's format to whatever the hardware takes.
    m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (m_device == 0)
        return false;
    const char* driver = SDL_GetCurrentAudioDriver();
    m_driver = driver ? driver : "sdl";
    SDL_PauseAudioDevice(m_device, m_paused ? 1 : 0);
    return true;
}

void SdlAudioDevice::closeDevice()
{
    if (m_device != 0)
        SDL_CloseAudioDevice(m_device);
    m_device = 0;
}

void SdlAudioDevice::close()
{
    closeDevice();
    if (m_subsystem)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m_subsystem = false;
    m_mixer = nullptr;
}

void SdlAudioDevice::setPaused(bool paused)
{
    m_paused = paused;
    m_idle = 0.0;
    if (!paused && m_device == 0 && m_subsystem && !openDevice()) {
        Log::warning("audio: cannot reopen the audio device (", SDL_GetError(), ")");
        return;
    }
    // Once this returns, SDL is not inside the callback and does not enter it while paused.
    if (m_device != 0)
        SDL_PauseAudioDevice(m_device, paused ? 1 : 0);
}

void SdlAudioDevice::advance(double seconds)
{
    if (!m_paused || m_device == 0)
        return;
    m_idle += seconds;
    // A paused SDL device still runs a thread that feeds the hardware silence; closing it stops that.
    if (m_idle >= kCloseAfterIdle)
        closeDevice();
}

} // namespace engine
