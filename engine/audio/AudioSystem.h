// The process's audio: one mixer and the output device it plays through (the null device until the
// platform sets a real one). While no voice is audible the device is paused, so a silent program
// causes no audio wake-ups; silent voices still advance with time and end when their clip does.
#pragma once

#include <memory>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/Mixer.h"
#include "engine/core/AsyncJob.h"
#include "engine/core/World.h"

namespace engine {

class AudioSystem : public System {
public:
    /// Lives for the whole process (never destroyed, so components freed late can still reach it).
    static AudioSystem& get();

    AudioSystem();

    Mixer& mixer() { return m_mixer; }
    AudioDevice& device() { return *m_device; }
    /// Plays through `device` from now on; one that cannot open is replaced by the null device, with a warning.
    void setDevice(std::unique_ptr<AudioDevice> device);
    /// Opens `device` on the job queue (a sound server can take a tenth of a second to answer, which
    /// start-up should not wait for) and plays through it from the first frame after it opened; the
    /// current device plays until then. One that cannot open is dropped, with a warning.
    void setDeviceInBackground(std::unique_ptr<AudioDevice> device);
    /// True while a device given to setDeviceInBackground has not been taken up or dropped yet.
    bool openingDevice() const { return m_opened != nullptr; }
    /// Closes the device and goes back to the null one (before the platform shuts down).
    void shutdown();
    /// Resumes the device at once if a voice became audible, so a sound need not wait for the frame's end.
    void wake();
    /// Lets `seconds` of real time pass: pauses the device when nothing is audible and advances the voices
    /// of a paused device. Runs each frame, after late update.
    void frame(double seconds);
    void afterLateUpdate() override;

private:
    // Waits for a background open to finish and closes what it opened.
    void abandonOpening();
    // Takes the background open's outcome (waiting for it), leaving no open in progress.
    bool opened();
    // Switches to the background device once its open has finished.
    void adoptOpenedDevice();

    Mixer m_mixer;
    std::unique_ptr<AudioDevice> m_device;
    std::unique_ptr<AudioDevice> m_opening;
    std::shared_ptr<AsyncJob<bool>> m_opened;
    double m_pendingSkip = 0.0;
};

} // namespace engine
