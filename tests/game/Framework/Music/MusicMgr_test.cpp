/*
 * Plays generated wave data through the music manager and checks its player components across
 * simulated frames. Clips arrive some frames after the request, so most checks follow a frames()
 * call. Background music lives on an object named "BKMusic" and effects on one named "Sound"; the
 * helpers look both up afresh each time, because players come and go. The clip lengths matter:
 * half a second ends within a test, thirty seconds does not.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "game/Framework/Music/MusicMgr.h"
#include "support/WavWriter.h"
#include "support/WorldFixture.h"
#include "support/packer/PackedData.h"

using engine::AudioSource;

namespace {

std::string wav(double seconds)
{
    // A constant signal at 8000 samples per second, so wav(0.5) holds 4000 samples.
    std::vector<float> samples(std::size_t(seconds * 8000), 0.2f);
    auto bytes = testsupport::makeWav({.rate = 8000}, samples);
    return std::string(bytes.begin(), bytes.end());
}

// Packages with a short and a long effect and a music track, on the null audio device.
class MusicMgrTest : public testsupport::WorldFixture {
protected:
    MusicMgrTest()
    {
        data.generatedSource("Packages/sound/SFX_Short.wav", wav(0.5));
        data.generatedSource("Packages/sound/SFX_Long.wav", wav(30.0));
        data.generatedSource("Packages/music/LOOP_Test.wav", wav(2.0));
        EXPECT_EQ(data.pack(), "");
        engine::AudioSystem::get().shutdown();
        music = MusicMgr::Instance();
    }
    // Before the holder object exists this gives an empty list, so tests can count players without
    // checking for the holder first.
    std::vector<AudioSource*> players()
    {
        engine::GameObject* sound = engine::GameObject::Find("Sound");
        return sound ? sound->GetComponents<AudioSource>() : std::vector<AudioSource*>{};
    }
    // Null until the first music request has created the object, which is why tests assert on it
    // before reading from it.
    AudioSource* background()
    {
        engine::GameObject* bk = engine::GameObject::Find("BKMusic");
        return bk ? bk->GetComponent<AudioSource>() : nullptr;
    }

    testsupport::PackedData data;
    MusicMgr* music = nullptr;
};

} // namespace

TEST_F(MusicMgrTest, MusicLoopsAndItsVolumeChangesWithoutARestart)
{
    music->PlayBKMusic("LOOP_Test");
    ASSERT_NE(background(), nullptr);
    EXPECT_FALSE(background()->isPlaying()) << "the clip arrives in a later frame";
    frames(2);
    ASSERT_TRUE(background()->isPlaying());
    EXPECT_TRUE(background()->loop());
    // This test has set no volume yet, so the 0.1 comes from the manager.
    EXPECT_FLOAT_EQ(background()->volume(), 0.1f);
    // Moves the position away from the start, so that a restart would show as a smaller time. The
    // two-second loop must not wrap before the comparison below, or the time would drop without a
    // restart.
    frames(30);
    float at = background()->time();
    music->ChangeBKMusicValue(0.0f);
    frames(1);
    EXPECT_TRUE(background()->isPlaying()) << "volume 0 keeps the track playing";
    music->ChangeBKMusicValue(0.1f);
    EXPECT_FLOAT_EQ(background()->volume(), 0.1f);
    EXPECT_GT(background()->time(), at) << "not restarted";
    frames(48);
    EXPECT_TRUE(background()->isPlaying()) << "a loop plays past its end";
}

TEST_F(MusicMgrTest, EffectsPlayOnTheirOwnPlayersAndAreCleanedUpWhenDone)
{
    music->ChangeSoundValue(0.5f);
    music->PlaySound("SFX_Short");
    music->PlaySound("SFX_Short");
    frames(2);
    ASSERT_EQ(players().size(), 2u) << "two calls, two independent players";
    EXPECT_FLOAT_EQ(players()[0]->volume(), 0.5f);
    frames(24);
    // By now 26 frames have passed since the requests and both half-second clips are over. The
    // list entries and the components go, not just the sound.
    EXPECT_EQ(music->SoundCount(), 0u);
    EXPECT_TRUE(players().empty());
    EXPECT_NE(engine::GameObject::Find("Sound"), nullptr) << "the holder stays";
}

TEST_F(MusicMgrTest, PausingDropsNewEffectsAndKeepsPausedOnesWhereTheyWere)
{
    music->PlaySound("SFX_Long");
    music->PlaySound("SFX_Long");
    frames(12);
    music->PlayOrPauseSound(false);
    music->PlaySound("SFX_Short"); // dropped, not queued
    // A clean-up that took a paused player for a finished one would drop both within these frames.
    frames(48);
    ASSERT_EQ(music->SoundCount(), 2u) << "paused players survive the clean-up";
    float at = players()[0]->time();
    music->PlayOrPauseSound(true);
    frames(2);
    EXPECT_EQ(music->SoundCount(), 2u);
    EXPECT_TRUE(players()[0]->isPlaying());
    EXPECT_TRUE(players()[1]->isPlaying());
    EXPECT_GT(players()[0]->time(), at);
    // The two bounds work together: a restart would fall below the old position, and a player that
    // ran on while paused would be far beyond it.
    EXPECT_LT(players()[0]->time(), at + 1.0f) << "continued, not restarted";
}

// Clearing reaches the players already listed, not a request whose clip is still on its way: the
// count is 0 right after the clear and 1 once the clip has arrived.
TEST_F(MusicMgrTest, ClearRightAfterARequestStillLetsThatEffectStart)
{
    music->PlaySound("SFX_Long");
    music->ClearSound();
    EXPECT_EQ(music->SoundCount(), 0u);
    frames(2);
    EXPECT_EQ(music->SoundCount(), 1u);
}

TEST_F(MusicMgrTest, StopSoundOnlyTouchesListedPlayers)
{
    AudioSource* got = nullptr;
    // Copies the delivered player into a local of the test through out, so got has to outlive the
    // request.
    struct Catcher {
        AudioSource** out;
        void Take(AudioSource* s) { *out = s; }
    } catcher{&got};
    music->PlaySound("SFX_Long", false, true, MusicMgr::SoundCallBack(&catcher, &Catcher::Take));
    music->PlaySound("SFX_Long");
    frames(2);
    ASSERT_NE(got, nullptr) << "a synchronous request hands over its player";
    auto* stranger = engine::GameObject::Create("Other")->AddComponent<AudioSource>();
    // This player was never started by the manager, so the count stays at 2.
    music->StopSound(stranger);
    EXPECT_EQ(music->SoundCount(), 2u);
    music->StopSound(got);
    frames(1);
    EXPECT_EQ(music->SoundCount(), 1u);
    // The count covers the manager's list; this covers the components on the holder, which must
    // shrink along with it.
    EXPECT_EQ(players().size(), 1u);
}

TEST_F(MusicMgrTest, AMissingClipLeavesASilentPlayerThatIsCleanedUp)
{
    // The request does add a player, but without a clip it never plays and is removed like a
    // finished one. The background player below stays, silent.
    music->PlaySound("SFX_Nope");
    frames(3);
    EXPECT_EQ(music->SoundCount(), 0u);
    music->PlayBKMusic("LOOP_Nope");
    frames(3);
    ASSERT_NE(background(), nullptr);
    EXPECT_FALSE(background()->isPlaying());
}
