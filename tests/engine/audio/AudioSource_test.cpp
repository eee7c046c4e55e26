/*
 * Checks that an AudioSource plays, pauses, stops and ends by the world's frame clock, and that
 * the audio device runs only while something is audible. Each test makes a source on a new object,
 * moves time with frames(), and reads the state back from the source, the mixer or the null
 * device. A frame lasts 1/24 second, so a clip of 0.5 seconds ends on the twelfth frame. The
 * AudioSystem is shared by the tests, so the fixture resets it before each one.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "support/LogCapture.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {

// Makes a mono clip of a constant level, loud enough to count as audible. Its rate is the mix
// rate, so the sample count is simply seconds * kMixRate.
std::shared_ptr<const AudioClip> toneClip(double seconds, const char* name = "tone")
{
    std::vector<float> s(std::size_t(seconds * kMixRate), 0.25f);
    return AudioClip::fromSamples(name, s, 1, kMixRate).value();
}

class AudioSourceTest : public testsupport::WorldFixture {
protected:
    AudioSourceTest()
    {
        // The shutdown has to come before the device is fetched, so that the pointer refers to the
        // device this test will use. The cast gives null for any other kind of device.
        AudioSystem::get().shutdown();
        device = dynamic_cast<NullAudioDevice*>(&AudioSystem::get().device());
    }

    // The clip is set after the component is added, so playing on awake finds no clip and the
    // source is still stopped when it is returned.
    AudioSource* makeSource(std::shared_ptr<const AudioClip> clip)
    {
        auto* go = GameObject::Create("Speaker");
        auto* source = go->AddComponent<AudioSource>();
        source->setClip(std::move(clip));
        return source;
    }

    NullAudioDevice* device = nullptr;
};

TEST_F(AudioSourceTest, PlaysUntilTheClipEndsOnTheFrameClock)
{
    ASSERT_TRUE(device);
    AudioSource* s = makeSource(toneClip(0.5));
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FALSE(device->paused()) << "playing wakes the device at once";
    frames(11);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 11.0 / 24.0, 1e-3);
    frames(1);
    EXPECT_FALSE(s->isPlaying());
    // Nothing audible any more: the device is paused and is not called again.
    frames(1);
    EXPECT_TRUE(device->paused());
    // A paused device must not be asked to mix, so the count has to stay the same over a whole
    // second of frames.
    auto calls = device->mixCalls();
    frames(24);
    EXPECT_EQ(device->mixCalls(), calls);
}

TEST_F(AudioSourceTest, LoopingPlaysOn)
{
    AudioSource* s = makeSource(toneClip(0.25));
    s->setLoop(true);
    s->Play();
    // 48 frames are two seconds, eight times the clip's length.
    frames(48);
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioSourceTest, PauseAndPlayContinueWhereItStopped)
{
    AudioSource* s = makeSource(toneClip(1.0));
    s->Play();
    frames(6);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    float at = s->time();
    frames(24);
    EXPECT_EQ(s->time(), at);
    EXPECT_TRUE(device->paused());
    s->Play(); // continues a paused source rather than restarting it
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->time(), at);
    frames(6);
    s->Pause();
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    // 6 + 6 + 12 frames make up the clip's 24, so it ends here only if the paused frames did not
    // count and neither Play nor UnPause started it over.
    frames(12);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, PlayRestartsAPlayingSourceAndStopRewinds)
{
    AudioSource* s = makeSource(toneClip(1.0));
    s->Play();
    frames(12);
    s->Play();
    EXPECT_EQ(s->time(), 0.0f);
    frames(12);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0f);
    s->UnPause(); // a stopped source is not paused
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, ChangingTheClipStops)
{
    AudioSource* s = makeSource(toneClip(1.0));
    s->Play();
    s->setClip(toneClip(2.0, "other"));
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    // 30 frames are 1.25 seconds: past the end of the first clip but within the second, so the new
    // clip must be the one playing.
    frames(30);
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioSourceTest, SilentSourceKeepsTimeWithTheDevicePaused)
{
    AudioSource* s = makeSource(toneClip(0.5));
    s->setVolume(0.0f);
    s->Play();
    frames(1);
    EXPECT_TRUE(device->paused());
    EXPECT_TRUE(s->isPlaying());
    auto calls = device->mixCalls();
    // With the frame before, this makes 13 frames, one more than the clip lasts. Time therefore
    // advances without the device mixing anything.
    frames(12);
    EXPECT_EQ(device->mixCalls(), calls);
    EXPECT_FALSE(s->isPlaying()) << "a muted clip still ends on time";
}

TEST_F(AudioSourceTest, RaisingTheVolumeWakesTheDeviceWithoutRestarting)
{
    AudioSource* s = makeSource(toneClip(2.0));
    s->setLoop(true);
    s->setVolume(0.0f);
    s->Play();
    frames(12);
    ASSERT_TRUE(device->paused());
    float at = s->time();
    s->setVolume(0.1f);
    // No frame runs between the change and this check, so setVolume itself has to wake the device.
    EXPECT_FALSE(device->paused());
    EXPECT_EQ(s->time(), at);
}

TEST_F(AudioSourceTest, PlayWithoutAClipDoesNothing)
{
    AudioSource* s = makeSource(nullptr);
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    // Without a clip no voice may be taken, or it would stay in use with nothing to end it.
    EXPECT_EQ(AudioSystem::get().mixer().voicesInUse(), 0);
}

TEST_F(AudioSourceTest, DestroyingOrDisablingFreesTheVoice)
{
    AudioSource* a = makeSource(toneClip(1.0));
    AudioSource* b = makeSource(toneClip(1.0));
    a->Play();
    b->Play();
    EXPECT_EQ(AudioSystem::get().mixer().voicesInUse(), 2);
    Object::Destroy(a->gameObject());
    b->setEnabled(false);
    frames(1);
    EXPECT_EQ(AudioSystem::get().mixer().voicesInUse(), 0);
    EXPECT_FALSE(b->isPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenEnabled)
{
    auto* go = GameObject::Create("Speaker");
    // The object is inactive while the component is added and given its clip, so SetActive(true)
    // is the moment that starts it. playOnAwake is left untouched, which also shows that it is on
    // by default.
    go->SetActive(false);
    auto* s = go->AddComponent<AudioSource>();
    s->setClip(toneClip(1.0));
    go->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioSourceTest, RegisteredFieldsSetLoopAndVolume)
{
    registerAudioTypes();
    const TypeInfo* type = TypeRegistry::find("AudioSource");
    ASSERT_TRUE(type);
    auto component = type->create();
    BuildContext ctx([](const std::string&) { return nullptr; });
    // read() returns an error text, and an empty one means the value was accepted.
    EXPECT_EQ(type->findField("loop")->read(*component, true, ctx), "");
    // A volume above the range is no error but is limited, so 3.0 is stored as 1.0. The text
    // "loud" below is refused and leaves that value in place.
    EXPECT_EQ(type->findField("volume")->read(*component, 3.0, ctx), "");
    EXPECT_EQ(type->findField("playOnAwake")->read(*component, false, ctx), "");
    EXPECT_NE(type->findField("volume")->read(*component, "loud", ctx), "");
    auto& s = static_cast<AudioSource&>(*component);
    EXPECT_TRUE(s.loop());
    EXPECT_EQ(s.volume(), 1.0f);
    EXPECT_FALSE(s.playOnAwake);
    EXPECT_TRUE(type->findMethod("Play"));
}

TEST_F(AudioSourceTest, ARealDeviceThatCannotOpenFallsBackToSilence)
{
    // Differs from the null device only in its name and in failing to open, so the warning can be
    // matched by "broken" and the replacement by "null".
    struct Broken : NullAudioDevice {
        bool open(Mixer&) override { return false; }
        const char* name() const override { return "broken"; }
    };
    testsupport::LogCapture log;
    AudioSystem::get().setDevice(std::make_unique<Broken>());
    EXPECT_STREQ(AudioSystem::get().device().name(), "null");
    EXPECT_TRUE(log.contains(LogLevel::Warning, "broken"));
    AudioSource* s = makeSource(toneClip(0.2));
    s->Play();
    // Six frames are 0.25 seconds, enough for the 0.2 second clip to end, so sources still keep
    // time on the replacement device.
    frames(6);
    EXPECT_FALSE(s->isPlaying());
}

} // namespace
