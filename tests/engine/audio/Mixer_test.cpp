#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "engine/audio/Mixer.h"
#include "tests/engine/audio/AllocationCounter.h"

using namespace engine;

namespace {

std::shared_ptr<const AudioClip> constantClip(float value, std::size_t frames, const char* name = "c")
{
    std::vector<float> s(frames * 2, value);
    return AudioClip::fromSamples(name, s, 2, kMixRate).value();
}

// A clip whose left channel counts frames 1, 2, 3, … so a buffer shows where the voice was.
std::shared_ptr<const AudioClip> rampClip(std::size_t frames)
{
    std::vector<float> s(frames * 2);
    for (std::size_t i = 0; i < frames; ++i)
        s[2 * i] = float(i + 1) / 1024.0f;
    return AudioClip::fromSamples("ramp", s, 2, kMixRate).value();
}

class MixerTest : public ::testing::Test {
protected:
    std::vector<float> mix(std::size_t frames)
    {
        std::vector<float> out(frames * 2, 99.0f);
        mixer.mix(out.data(), frames);
        return out;
    }
    static float left(const std::vector<float>& b, std::size_t frame) { return b[2 * frame]; }

    Mixer mixer;
};

TEST_F(MixerTest, SilenceWithoutVoices)
{
    auto out = mix(64);
    for (float s : out)
        EXPECT_EQ(s, 0.0f);
    EXPECT_FALSE(mixer.anyAudible());
}

TEST_F(MixerTest, VolumeScalesAndVoicesAdd)
{
    VoiceId a = mixer.acquire();
    VoiceId b = mixer.acquire();
    mixer.setVolume(a, 0.5f);
    mixer.play(a, constantClip(0.5f, 100));
    mixer.play(b, constantClip(0.125f, 100));
    auto out = mix(10);
    EXPECT_FLOAT_EQ(left(out, 0), 0.375f);
    EXPECT_FLOAT_EQ(out[1], 0.375f);
    EXPECT_FLOAT_EQ(left(out, 9), 0.375f);

    mixer.setVolume(b, 2.0f); // clamped to 1
    mixer.setVolume(a, -1.0f);
    out = mix(1);
    EXPECT_FLOAT_EQ(left(out, 0), 0.125f);
}

TEST_F(MixerTest, LoudSumsAreClampedToFullScale)
{
    for (int i = 0; i < 3; ++i)
        mixer.play(mixer.acquire(), constantClip(i == 0 ? -0.9f : 0.9f, 10));
    mixer.play(mixer.acquire(), constantClip(0.9f, 10));
    auto out = mix(4);
    EXPECT_EQ(left(out, 0), 1.0f);
}

TEST_F(MixerTest, NonLoopingVoiceEndsAndRewinds)
{
    VoiceId v = mixer.acquire();
    mixer.play(v, rampClip(6));
    auto out = mix(4);
    EXPECT_FLOAT_EQ(left(out, 3), 4.0f / 1024);
    EXPECT_TRUE(mixer.isPlaying(v));
    EXPECT_NEAR(mixer.time(v), 4.0 / kMixRate, 1e-12);
    out = mix(4);
    EXPECT_FLOAT_EQ(left(out, 1), 6.0f / 1024);
    EXPECT_EQ(left(out, 2), 0.0f);
    EXPECT_FALSE(mixer.isPlaying(v));
    EXPECT_EQ(mixer.time(v), 0.0);
    EXPECT_FALSE(mixer.anyAudible());
}

TEST_F(MixerTest, ClipEndingExactlyAtTheBufferEndStopsThen)
{
    VoiceId v = mixer.acquire();
    mixer.play(v, rampClip(8));
    mix(8);
    EXPECT_FALSE(mixer.isPlaying(v));
}

TEST_F(MixerTest, LoopWrapsEvenWithinOneBuffer)
{
    VoiceId v = mixer.acquire();
    mixer.setLoop(v, true);
    mixer.play(v, rampClip(3));
    auto out = mix(8);
    float expected[] = { 1, 2, 3, 1, 2, 3, 1, 2 };
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_FLOAT_EQ(left(out, i), expected[i] / 1024) << i;
    EXPECT_TRUE(mixer.isPlaying(v));
    // Turning looping off lets it end at the clip's end.
    mixer.setLoop(v, false);
    out = mix(4);
    EXPECT_FLOAT_EQ(left(out, 0), 3.0f / 1024);
    EXPECT_EQ(left(out, 1), 0.0f);
    EXPECT_FALSE(mixer.isPlaying(v));
}

TEST_F(MixerTest, PauseKeepsThePlaceStopRewinds)
{
    VoiceId v = mixer.acquire();
    mixer.play(v, rampClip(100));
    mix(5);
    mixer.setPaused(v, true);
    EXPECT_FALSE(mixer.isPlaying(v));
    EXPECT_TRUE(mixer.isPaused(v));
    EXPECT_FALSE(mixer.anyAudible());
    EXPECT_EQ(left(mix(3), 0), 0.0f);
    mixer.setPaused(v, false);
    EXPECT_FLOAT_EQ(left(mix(1), 0), 6.0f / 1024);

    mixer.stop(v);
    EXPECT_FALSE(mixer.isPlaying(v));
    EXPECT_FALSE(mixer.isPaused(v));
    EXPECT_EQ(left(mix(1), 0), 0.0f);
    // Pausing a stopped voice is nothing; playing again starts at the beginning.
    mixer.setPaused(v, true);
    EXPECT_FALSE(mixer.isPaused(v));
    mixer.play(v, rampClip(100));
    EXPECT_FLOAT_EQ(left(mix(1), 0), 1.0f / 1024);
}

TEST_F(MixerTest, AudibleNeedsAPlayingVoiceWithVolumeAndSamples)
{
    VoiceId v = mixer.acquire();
    mixer.play(v, constantClip(0.5f, 10));
    EXPECT_TRUE(mixer.anyAudible());
    mixer.setVolume(v, 0.0f);
    EXPECT_FALSE(mixer.anyAudible());
    EXPECT_TRUE(mixer.isPlaying(v));
    mixer.setVolume(v, 0.1f);
    EXPECT_TRUE(mixer.anyAudible());
    mixer.play(v, constantClip(0.5f, 0));
    EXPECT_FALSE(mixer.anyAudible());
    mixer.play(v, nullptr);
    EXPECT_FALSE(mixer.isPlaying(v));
}

TEST_F(MixerTest, SkipMovesSilentVoicesToTheirEnd)
{
    VoiceId once = mixer.acquire();
    VoiceId looping = mixer.acquire();
    mixer.setVolume(once, 0.0f);
    mixer.play(once, rampClip(1000));
    mixer.setLoop(looping, true);
    mixer.play(looping, rampClip(300));
    mixer.skip(999);
    EXPECT_TRUE(mixer.isPlaying(once));
    EXPECT_NEAR(mixer.time(looping), 99.0 / kMixRate, 1e-12);
    mixer.skip(1);
    EXPECT_FALSE(mixer.isPlaying(once));
    EXPECT_TRUE(mixer.isPlaying(looping));
}

TEST_F(MixerTest, StaleAndInvalidIdsAreIgnored)
{
    VoiceId v = mixer.acquire();
    mixer.release(v);
    VoiceId w = mixer.acquire(); // likely the same slot, another generation
    mixer.play(v, constantClip(0.5f, 10));
    EXPECT_FALSE(mixer.isPlaying(v));
    EXPECT_FALSE(mixer.isPlaying(w));
    mixer.play(VoiceId {}, constantClip(0.5f, 10));
    mixer.release(VoiceId {});
    mixer.stop(VoiceId { 1000, 1 });
    EXPECT_EQ(mixer.voicesInUse(), 1);
}

TEST_F(MixerTest, VoicesRunOutThenFreeUp)
{
    std::vector<VoiceId> ids;
    for (int i = 0; i < Mixer::kMaxVoices; ++i)
        ids.push_back(mixer.acquire());
    EXPECT_FALSE(mixer.acquire().valid());
    mixer.release(ids[10]);
    EXPECT_TRUE(mixer.acquire().valid());
}

TEST_F(MixerTest, ReleasedClipsAreFreedWhenNoMixUsesThem)
{
    auto clip = constantClip(0.5f, 10);
    std::weak_ptr<const AudioClip> watch = clip;
    VoiceId v = mixer.acquire();
    mixer.play(v, std::move(clip));
    mix(4);
    EXPECT_FALSE(watch.expired());
    mixer.release(v);
    EXPECT_TRUE(watch.expired());
}

TEST_F(MixerTest, MixingSixteenVoicesAllocatesNothing)
{
    std::vector<VoiceId> ids;
    for (int i = 0; i < 16; ++i) {
        ids.push_back(mixer.acquire());
        mixer.setLoop(ids.back(), i % 2 == 0);
        mixer.setVolume(ids.back(), 0.05f);
        mixer.play(ids.back(), constantClip(0.5f, 700 + std::size_t(i) * 37));
    }
    std::vector<float> out(480 * 2);
    testsupport::countAllocations(true);
    // Enough buffers for the one-shot voices to end inside the counted region.
    for (int i = 0; i < 10; ++i)
        mixer.mix(out.data(), 480);
    testsupport::countAllocations(false);
    EXPECT_EQ(testsupport::allocationCount(), 0);
    EXPECT_FALSE(mixer.isPlaying(ids[1]));
    EXPECT_TRUE(mixer.isPlaying(ids[0]));
}

// The device thread mixes while the main thread plays, replaces and releases clips: under the
// sanitizers this shows that no mix reads a clip after it was freed.
TEST_F(MixerTest, MainThreadChangesWhileTheDeviceMixes)
{
    std::atomic<bool> run { true };
    std::thread device([&] {
        std::vector<float> out(256 * 2);
        while (run)
            mixer.mix(out.data(), 256);
    });
    // Keep going until the device has mixed a good many buffers, so the two really overlapped.
    for (int round = 0; round < 2000 || mixer.framesMixed() < 256 * 100; ++round) {
        VoiceId v = mixer.acquire();
        mixer.setLoop(v, round % 3 == 0);
        mixer.play(v, constantClip(0.01f, 64 + std::size_t(round % 200)));
        if (round % 2)
            mixer.play(v, constantClip(0.02f, 128));
        if (round % 5 == 0)
            mixer.setPaused(v, true);
        mixer.release(v);
        mixer.collectRetired();
    }
    run = false;
    device.join();
    mixer.collectRetired();
    EXPECT_EQ(mixer.voicesInUse(), 0);
}

} // namespace
