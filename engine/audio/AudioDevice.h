// What an audio output must provide: pull samples from the mixer, and stop pulling while paused.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class Mixer;

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    /// Starts paused, ready to pull samples from `mixer` (from any thread); false when no output can be had.
    virtual bool open(Mixer& mixer) = 0;
    /// Stops pulling; once it returns the mixer is not called any more.
    virtual void close() = 0;
    /// A paused device does not call the mixer; resuming starts the calls again.
    virtual void setPaused(bool paused) = 0;
    virtual bool paused() const = 0;
    /// Once per frame on the main thread with the real seconds the frame took.
    virtual void advance(double seconds) = 0;
    /// For the log: "null", or the platform driver's name.
    virtual const char* name() const = 0;
};

/// An output with no sound: while running it mixes, on the main thread, as many frames as time passed,
/// so voices end on time in tests and headless runs.
class NullAudioDevice : public AudioDevice {
public:
    bool open(Mixer& mixer) override;
    void close() override;
    void setPaused(bool paused) override { m_paused = paused; }
    bool paused() const override { return m_paused; }
    void advance(double seconds) override;
    const char* name() const override { return "null"; }

    /// How many times the mixer was called: the wake-ups a real device would have had.
    std::uint64_t mixCalls() const { return m_mixCalls; }

private:
    Mixer* m_mixer = nullptr;
    bool m_paused = true;
    double m_pendingFrames = 0.0;
    std::uint64_t m_mixCalls = 0;
    std::vector<float> m_buffer;
};

} // namespace engine
