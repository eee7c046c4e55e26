// A component that plays an AudioClip through the process's mixer. Its voice is taken on the first
// Play and given back when the component is disabled or destroyed (which stops the sound).
#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistryFwd.h"

namespace engine {

class AudioSource : public Component {
public:
    static void describe(TypeBuilder<AudioSource>& type);

    ~AudioSource() override;

    const std::shared_ptr<const AudioClip>& clip() const { return m_clip; }
    /// Changing the clip stops the sound; Play starts the new one.
    void setClip(std::shared_ptr<const AudioClip> clip);
    bool loop() const { return m_loop; }
    void setLoop(bool loop);
    float volume() const { return m_volume; }
    /// 0 .. 1; applies at once to a playing sound.
    void setVolume(float volume);
    /// Play when the component becomes enabled on an active object.
    bool playOnAwake = true;

    /// Plays from the start; a paused sound continues from where it stopped instead.
    void Play();
    /// Keeps the sound's place; Play or UnPause continue it.
    void Pause();
    void UnPause();
    /// Stops and rewinds.
    void Stop();
    /// Playing and not paused; false once a clip that does not loop has ended.
    bool isPlaying() const;
    /// Seconds into the clip.
    float time() const;

    void onEnable() override;
    void onDisable() override;

private:
    void releaseVoice();

    std::shared_ptr<const AudioClip> m_clip;
    VoiceId m_voice;
    float m_volume = 1.0f;
    bool m_loop = false;
};

/// Registers AudioSource with the type registry. Safe to call more than once.
void registerAudioTypes();

} // namespace engine
