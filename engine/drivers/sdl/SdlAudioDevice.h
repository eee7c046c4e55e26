// Audio output through SDL. SDL calls the mixer on its own thread in blocks of about 21 ms. When no
// sound device can be opened, open() fails with a logged warning and the caller plays silently.
// open() may run on another thread than the rest (the audio system opens devices in the background).
// A device paused for a few seconds is closed, so its thread stops waking up; it reopens on demand.
#pragma once

#include <cstdint>
#include <string>

#include "engine/audio/AudioDevice.h"

namespace engine {

class SdlAudioDevice : public AudioDevice {
public:
    SdlAudioDevice() = default;
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    bool open(Mixer& mixer) override;
    void close() override;
    void setPaused(bool paused) override;
    bool paused() const override { return m_paused; }
    void advance(double seconds) override;
    const char* name() const override { return m_driver.c_str(); }

    /// Seconds a paused device stays open before it is closed.
    static constexpr double kCloseAfterIdle = 3.0;

private:
    bool openDevice();
    void closeDevice();

    Mixer* m_mixer = nullptr;
    std::uint32_t m_device = 0;
    std::string m_driver = "sdl";
    bool m_subsystem = false;
    bool m_paused = true;
    double m_idle = 0.0;
};

} // namespace engine
