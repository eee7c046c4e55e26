// Mixes the playing voices into the output buffer. Voices are controlled from the main thread; mix()
// runs on the audio device's thread. The two meet in short critical sections only: mix() copies the
// playing voices under the lock, mixes without it, and writes the new positions back under it. The
// mix path allocates nothing; clips a voice let go of are freed on the main thread once no mix can
// still be reading them.
//
// A voice reads its clip at the clip's own rate, interpolating linearly between neighbouring frames;
// a looping voice's last frame leads into its first. Its place in the clip is an integer count of
// kMixRate-ths of a source frame, so one output frame moves it by exactly the clip's rate and it never
// drifts, however long the clip plays. A clip at kMixRate is copied frame for frame.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

/// A voice slot; stale ids (after release) are ignored by every call.
struct VoiceId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0; // 0: no voice
    bool valid() const { return generation != 0; }
    friend bool operator==(VoiceId, VoiceId) = default;
};

class Mixer {
public:
    static constexpr int kMaxVoices = 64;

    Mixer();
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // --- main thread ------------------------------------------------------------------------------
    /// A free, stopped voice at volume 1; an invalid id when all kMaxVoices are taken.
    VoiceId acquire();
    /// Stops the voice and frees its slot.
    void release(VoiceId voice);
    /// Plays `clip` on the voice from its start (the voice keeps the clip alive).
    void play(VoiceId voice, std::shared_ptr<const AudioClip> clip);
    /// Stops the voice and rewinds it; it keeps its clip.
    void stop(VoiceId voice);
    /// A paused voice keeps its place and continues from there when unpaused.
    void setPaused(VoiceId voice, bool paused);
    void setLoop(VoiceId voice, bool loop);
    /// Gain of the voice, clamped to 0 .. 1.
    void setVolume(VoiceId voice, float volume);
    /// Started, not stopped, not ended and not paused.
    bool isPlaying(VoiceId voice) const;
    bool isPaused(VoiceId voice) const;
    /// Seconds into the clip.
    double time(VoiceId voice) const;
    /// True when some playing voice would make a sound (a clip with samples and a volume above 0).
    bool anyAudible() const;
    int voicesInUse() const;
    /// Advances playing voices by `frames` output frames without output, as if mixed: used while the
    /// device is paused, so silent voices still reach their end.
    void skip(std::size_t frames);
    /// Frees clips let go of that no mix is reading any more.
    void collectRetired();

    // --- the device (one caller at a time, any thread) -------------------------------------------
    /// Writes `frames` frames of interleaved stereo into `out` (overwritten, clamped to -1 .. 1).
    void mix(float* out, std::size_t frames);
    /// Frames written by mix() since construction.
    std::uint64_t framesMixed() const;

private:
    struct Voice {
        const AudioClip* clip = nullptr;
        std::uint64_t position = 0; // in kMixRate-ths of a frame of the clip
        std::uint32_t generation = 0;
        // Bumped whenever the main thread moves the position or changes what is played, so a mix that
        // snapshotted the old state does not write its stale position back.
        std::uint32_t serial = 0;
        float volume = 1.0f;
        bool inUse = false;
        bool loop = false;
        bool playing = false;
        bool paused = false;
    };
    struct Job {
        const AudioClip* clip;
        std::uint64_t position;
        std::uint32_t serial;
        float volume;
        int index;
        bool loop;
        bool ended;
    };
    struct Retired {
        std::shared_ptr<const AudioClip> clip;
        std::uint64_t freeAfterMix;
    };

    // Mixing thread only: adds the job's voice to `frames` frames of `out` and moves it on.
    static void mixVoice(Job& job, float* out, std::size_t frames);

    Voice* find(VoiceId id);
    const Voice* find(VoiceId id) const;
    // Called under the lock: the mix count after which a clip dropped now is unused (0: now).
    std::uint64_t retireHorizon() const;
    void retire(std::shared_ptr<const AudioClip> clip, std::uint64_t horizon);

    mutable std::mutex m_lock;
    std::array<Voice, kMaxVoices> m_voices;
    std::uint64_t m_mixStarted = 0;
    std::uint64_t m_mixFinished = 0;
    std::uint64_t m_framesMixed = 0;
    std::uint32_t m_nextGeneration = 0;
    // Main thread only: the owners of the clips the voices play, and clips waiting for a mix to end.
    std::array<std::shared_ptr<const AudioClip>, kMaxVoices> m_owners;
    std::vector<Retired> m_retired;
    // Mixing thread only.
    std::array<Job, kMaxVoices> m_jobs;
};

} // namespace engine
