// Sections: clips and fixture; mixing and ending; resampling and seams; time, pause and skip;
// voices, ids and clips; the device thread.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

#include <gtest/gtest.h>

#include "engine/audio/Mixer.h"
#include "support/audio/AllocationCounter.h"

using namespace engine;

namespace {

// --- clips and fixture ---------------------------------------------------------------------------

std::shared_ptr<const AudioClip> constantClip(float value, std::size_t frames, int rate = kMixRate)
{
    std::vector<float> s(frames * 2, value);
    return AudioClip::fromSamples("c", s, 2, rate).value();
}

// A clip whose left channel counts frames 1, 2, 3, … so a buffer shows where the voice was.
std::shared_ptr<const AudioClip> rampClip(std::size_t frames, int rate = kMixRate)
{
    std::vector<float> s(frames * 2);
    for (std::size_t i = 0; i < frames; ++i)
        s[2 * i] = float(i + 1) / 1024.0f;
    return AudioClip::fromSamples("ramp", s, 2, rate).value();
}

constexpr double kAmplitude = 0.5;

// `frames` frames at `rate` of a sine of `hz`, mono (so it plays on both sides).
std::shared_ptr<const AudioClip> sineClip(int rate, std::size_t frames, double hz)
{
    std::vector<float> s(frames);
    for (std::size_t i = 0; i < frames; ++i)
        s[i] = float(kAmplitude * std::sin(2.0 * M_PI * hz * double(i) / rate));
    return AudioClip::fromSamples("sine", s, 1, rate).value();
}

// The most that linear interpolation between the 16-bit frames of a sine at `rate` may miss it by:
// amplitude * (angle per source frame)^2 / 8, plus the rounding of the stored samples.
double interpolationTolerance(double hz, int rate)
{
    const double angle = 2.0 * M_PI * hz / rate;
    return kAmplitude * angle * angle / 8.0 + 1.0 / kSampleFullScale;
}

// Output frames a one-shot clip sounds for: every one whose position lies within the clip's frames.
std::size_t soundedFrames(std::size_t frames, int rate)
{
    return (frames * std::size_t(kMixRate) + std::size_t(rate) - 1) / std::size_t(rate);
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

// --- mixing and ending ---------------------------------------------------------------------------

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
    float expected[] = {1, 2, 3, 1, 2, 3, 1, 2};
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

// --- resampling and seams ------------------------------------------------------------------------

// A clip slower than the mix rate is resampled as it plays: the output follows the ideal tone, and
// the voice sounds for the clip's length.
TEST_F(MixerTest, ResampledToneMatchesTheIdealToneForItsLength)
{
    constexpr double kHz = 1000.0;
    for (int rate : {8000, 11025, 22050, 44100}) {
        SCOPED_TRACE(testing::Message() << rate << " Hz");
        auto clip = sineClip(rate, std::size_t(rate) / 4, kHz);
        ASSERT_EQ(clip->rate(), rate);
        VoiceId v = mixer.acquire();
        mixer.play(v, clip);
        std::vector<float> out;
        while (mixer.isPlaying(v)) {
            auto buffer = mix(479);
            out.insert(out.end(), buffer.begin(), buffer.end());
        }
        std::size_t sounded = out.size() / 2;
        while (sounded > 0 && out[2 * sounded - 2] == 0.0f && out[2 * sounded - 1] == 0.0f)
            --sounded;
        EXPECT_NEAR(double(sounded) / kMixRate, clip->length(), 1.0 / kMixRate);
        // Up to the last frame, where a one-shot clip holds its last sample.
        const double tolerance = interpolationTolerance(kHz, rate);
        for (std::size_t j = 0; j * std::size_t(rate) < (clip->frames() - 1) * std::size_t(kMixRate); ++j) {
            const double ideal = kAmplitude * std::sin(2.0 * M_PI * kHz * double(j) / kMixRate);
            ASSERT_NEAR(left(out, j), ideal, tolerance) << j;
            ASSERT_EQ(out[2 * j + 1], out[2 * j]) << j;
        }
        mixer.release(v);
    }
}

// A looped clip of whole periods is one unbroken tone: the last frame leads into the first, and the
// part of a frame that runs past the end carries into the next round.
TEST_F(MixerTest, LoopSeamLeavesNoClick)
{
    constexpr std::size_t kFrames = 2000;
    for (int rate : {8000, 22050, 44100}) {
        SCOPED_TRACE(testing::Message() << rate << " Hz");
        // 45 periods in the clip, and a loop that is no whole number of output frames.
        const double hz = 45.0 * rate / double(kFrames);
        VoiceId v = mixer.acquire();
        mixer.setLoop(v, true);
        mixer.play(v, sineClip(rate, kFrames, hz));
        const std::size_t total = 3 * soundedFrames(kFrames, rate) + 100;
        const double tolerance = interpolationTolerance(hz, rate);
        for (std::size_t j = 0; j < total;) {
            auto out = mix(333);
            for (std::size_t k = 0; k < 333; ++k, ++j) {
                const double ideal = kAmplitude * std::sin(2.0 * M_PI * hz * double(j) / kMixRate);
                ASSERT_NEAR(left(out, k), ideal, tolerance) << j;
            }
        }
        EXPECT_TRUE(mixer.isPlaying(v));
        mixer.release(v);
    }
}

// A one-shot voice sounds on every output frame whose position lies within the clip and stops right
// after the last, also when that is the last frame of a buffer.
TEST_F(MixerTest, VoiceEndsOnTheRightOutputFrame)
{
    struct Case {
        int rate;
        std::size_t frames;
        std::size_t buffer;
        std::size_t sounded;
    } cases[] = {
        {kMixRate, 8, 8, 8},                                 // ends exactly at the buffer's end
        {kMixRate, 5, 3, 5},         {44100, 441, 480, 480}, // exactly at the buffer's end
        {44100, 1000, 100, 1089},    {22050, 147, 64, 320},  // exactly at a later buffer's end
        {22050, 100, 64, 218},       {11025, 1, 7, 5},       {8000, 3, 18, 18},
        {47999, 47999, 4096, 48000}, {1, 1, 4096, 48000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frames << " frames at " << c.rate << " Hz, buffers of " << c.buffer);
        ASSERT_EQ(soundedFrames(c.frames, c.rate), c.sounded);
        VoiceId v = mixer.acquire();
        mixer.play(v, constantClip(0.5f, c.frames, c.rate));
        std::size_t mixed = 0;
        while (mixed < c.sounded + c.buffer) {
            auto out = mix(c.buffer);
            for (std::size_t k = 0; k < c.buffer; ++k)
                ASSERT_EQ(left(out, k), mixed + k < c.sounded ? 0.5f : 0.0f) << mixed + k;
            mixed += c.buffer;
            ASSERT_EQ(mixer.isPlaying(v), mixed < c.sounded) << "after " << mixed << " frames";
        }
        mixer.release(v);
    }
}

// --- time, pause and skip ------------------------------------------------------------------------

// Skipping while the device is paused leaves a voice where mixing would have: the same time() and
// the same next samples, pausing included.
TEST_F(MixerTest, SkipAndTimeAgreeWithMixing)
{
    constexpr std::size_t kFrames = 1000;
    for (int rate : {kMixRate, 44100, 22050, 8000}) {
        for (bool loop : {false, true}) {
            SCOPED_TRACE(testing::Message() << rate << " Hz, " << (loop ? "looping" : "once"));
            Mixer skipped;
            VoiceId m = mixer.acquire();
            VoiceId s = skipped.acquire();
            mixer.setLoop(m, loop);
            skipped.setLoop(s, loop);
            auto clip = rampClip(kFrames, rate);
            mixer.play(m, clip);
            skipped.play(s, clip);
            // Into the clip's last third, or well into its second round.
            const std::size_t at = soundedFrames(kFrames, rate) * (loop ? 5 : 2) / 3;
            std::size_t done = 0;
            for (std::size_t buffer = 1; done + buffer <= at; buffer = buffer * 3 % 1024 + 1) {
                mix(buffer);
                done += buffer;
                if (buffer % 5 == 0) {
                    mixer.setPaused(m, true);
                    mix(buffer);
                    mixer.setPaused(m, false);
                }
            }
            mix(at - done);
            skipped.skip(at / 2);
            skipped.skip(at - at / 2);

            const double clipFrames = double(at) * rate / kMixRate;
            const double expected = std::fmod(clipFrames, double(kFrames)) / rate;
            EXPECT_NEAR(mixer.time(m), expected, 1e-12);
            EXPECT_DOUBLE_EQ(skipped.time(s), mixer.time(m));
            auto fromMixing = mix(64);
            std::vector<float> fromSkipping(64 * 2);
            skipped.mix(fromSkipping.data(), 64);
            EXPECT_EQ(fromSkipping, fromMixing);
            EXPECT_GT(left(fromMixing, 0), 0.0f);
            mixer.release(m);
        }
    }
}

// Ten minutes and a quarter second of play, in odd-sized steps, lands a looping 44.1 kHz voice on the
// frame that the elapsed time says, exactly: its position does not drift.
TEST_F(MixerTest, PositionDoesNotDriftOverLongPlay)
{
    constexpr int kRate = 44100;
    constexpr std::size_t kFrames = 30000;
    // Frame i holds i steps, so the output names the frame it came from.
    std::vector<float> counting(kFrames);
    for (std::size_t i = 0; i < kFrames; ++i)
        counting[i] = float(i) / kSampleFullScale;
    VoiceId v = mixer.acquire();
    mixer.setLoop(v, true);
    mixer.play(v, AudioClip::fromSamples("counting", counting, 1, kRate).value());
    const std::size_t total = std::size_t(kMixRate) * 600 + kMixRate / 4;
    for (std::size_t done = 0; done < total;) {
        const std::size_t step = std::min<std::size_t>(1021, total - done);
        mixer.skip(step);
        done += step;
    }
    // 600.25 s are 26 471 025 frames: 882 rounds of the clip and 11 025 frames, a quarter second.
    EXPECT_DOUBLE_EQ(mixer.time(v), 0.25);
    // On that frame exactly, so no neighbour is mixed in.
    EXPECT_EQ(left(mix(1), 0), 11025.0f / kSampleFullScale);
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

// --- voices, ids and clips -----------------------------------------------------------------------

TEST_F(MixerTest, StaleAndInvalidIdsAreIgnored)
{
    VoiceId v = mixer.acquire();
    mixer.release(v);
    VoiceId w = mixer.acquire(); // likely the same slot, another generation
    mixer.play(v, constantClip(0.5f, 10));
    EXPECT_FALSE(mixer.isPlaying(v));
    EXPECT_FALSE(mixer.isPlaying(w));
    mixer.play(VoiceId{}, constantClip(0.5f, 10));
    mixer.release(VoiceId{});
    mixer.stop(VoiceId{1000, 1});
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
        // Clips at the mix rate and resampled ones, looping across their seams and ending.
        mixer.play(ids.back(), constantClip(0.5f, 700 + std::size_t(i) * 37, i % 4 < 2 ? kMixRate : 22050));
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

// --- the device thread ---------------------------------------------------------------------------

// The device thread mixes while the main thread plays, replaces and releases clips: under the
// sanitizers this shows that no mix reads a clip after it was freed.
TEST_F(MixerTest, MainThreadChangesWhileTheDeviceMixes)
{
    std::atomic<bool> run{true};
    std::thread device([&] {
        std::vector<float> out(256 * 2);
        while (run)
            mixer.mix(out.data(), 256);
    });
    // Keep going until the device has mixed a good many buffers, so the two really overlapped.
    for (int round = 0; round < 2000 || mixer.framesMixed() < 256 * 100; ++round) {
        VoiceId v = mixer.acquire();
        mixer.setLoop(v, round % 3 == 0);
        mixer.play(v, constantClip(0.01f, 64 + std::size_t(round % 200), round % 4 < 2 ? kMixRate : 22050));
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
