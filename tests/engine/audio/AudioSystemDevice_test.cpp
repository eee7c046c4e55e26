// Opening the output device in the background: start-up does not wait for a slow sound server, and the
// sounds already playing carry on through the switch.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "support/LogCapture.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {

// A device whose open() blocks until the test lets it finish, with the answer the test chose.
struct GatedDevice : NullAudioDevice {
    GatedDevice(std::shared_future<void> gate, bool succeeds, bool* closed)
        : gate(std::move(gate)), succeeds(succeeds), closed(closed)
    {
    }
    bool open(Mixer& mixer) override
    {
        // The gate comes first, so an open that is going to fail also stays pending until the test
        // lets it go.
        gate.wait();
        return succeeds && NullAudioDevice::open(mixer);
    }
    void close() override
    {
        *closed = true;
        NullAudioDevice::close();
    }
    const char* name() const override { return "gated"; }

    std::shared_future<void> gate;
    bool succeeds;
    // Points into the fixture, because the audio system owns the device and may have destroyed it
    // by the time the test looks.
    bool* closed;
};

class BackgroundDeviceTest : public testsupport::WorldFixture {
protected:
    BackgroundDeviceTest() { AudioSystem::get().shutdown(); }
    // Runs before the members below are destroyed, so a close() from here still finds `closed`.
    // Shutting down waits for an unfinished open, so a test that started one must have set the
    // gate by now, or this hangs.
    ~BackgroundDeviceTest() override { AudioSystem::get().shutdown(); }

    void openInBackground(bool succeeds)
    {
        // A promise hands out its future only once, so a second call in the same test would throw.
        AudioSystem::get().setDeviceInBackground(
            std::make_unique<GatedDevice>(gate.get_future().share(), succeeds, &closed));
    }
    // Frames until the background open has been taken up or dropped (it finishes on its own thread).
    void framesUntilSettled()
    {
        // Bounded to 2000 rounds of at least a millisecond each; an open still pending after that
        // is reported by the assertion below.
        for (int i = 0; i < 2000 && AudioSystem::get().openingDevice(); ++i) {
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // A failed ASSERT returns from this helper only; the calling test still runs its remaining
        // lines.
        ASSERT_FALSE(AudioSystem::get().openingDevice());
    }
    AudioSource* playingTone(double seconds)
    {
        // A constant non-zero level is audible wherever the voice stands; 2.0 seconds at 48000 Hz
        // make 96000 samples.
        std::vector<float> samples(std::size_t(seconds * kMixRate), 0.25f);
        auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        source->setClip(AudioClip::fromSamples("tone", samples, 1, kMixRate).value());
        source->Play();
        return source;
    }

    std::promise<void> gate;
    bool closed = false;
};

TEST_F(BackgroundDeviceTest, TheOldDevicePlaysUntilTheNewOneHasOpenedThenSoundsCarryOn)
{
    AudioSource* tone = playingTone(2.0);
    openInBackground(true);
    frames(3);
    EXPECT_STREQ(AudioSystem::get().device().name(), "null") << "no frame waits for the open";
    EXPECT_TRUE(AudioSystem::get().openingDevice());

    gate.set_value();
    framesUntilSettled();
    EXPECT_STREQ(AudioSystem::get().device().name(), "gated");
    EXPECT_TRUE(tone->isPlaying());
    EXPECT_FALSE(AudioSystem::get().device().paused()) << "an audible voice wakes the new device";
}

TEST_F(BackgroundDeviceTest, ADeviceThatCannotOpenIsDroppedWithAWarning)
{
    testsupport::LogCapture log;
    openInBackground(false);
    gate.set_value();
    framesUntilSettled();
    EXPECT_STREQ(AudioSystem::get().device().name(), "null");
    EXPECT_TRUE(log.contains(LogLevel::Warning, "gated"));
}

TEST_F(BackgroundDeviceTest, ShuttingDownWhileOpeningWaitsAndClosesWhatWasOpened)
{
    openInBackground(true);
    // shutdown() blocks the test's own thread, so another one has to open the gate. The delay
    // gives shutdown() time to start while the open is still pending.
    std::thread release([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        gate.set_value();
    });
    AudioSystem::get().shutdown();
    release.join();
    EXPECT_TRUE(closed);
    EXPECT_FALSE(AudioSystem::get().openingDevice());
    EXPECT_STREQ(AudioSystem::get().device().name(), "null");
}

} // namespace
