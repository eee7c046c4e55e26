/*
 * Drives one mixer voice on behalf of a component. The clip, loop flag and volume are kept here as
 * well as in the mixer, so they can be set before a voice exists and are handed over by Play.
 * Calls made without a voice reach the mixer with an invalid id, which it ignores. Calls that can
 * make a voice audible are followed by wake, as the device may be paused.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

AudioSource::~AudioSource()
{
    // After onDisable the id is already cleared, and this second release does nothing.
    releaseVoice();
}

void AudioSource::setClip(std::shared_ptr<const AudioClip> clip)
{
    Stop();
    m_clip = std::move(clip);
}

void AudioSource::setLoop(bool loop)
{
    m_loop = loop;
    AudioSystem::get().mixer().setLoop(m_voice, loop);
}

void AudioSource::setVolume(float volume)
{
    // NaN is caught first because std::clamp would let it through; 1.7 becomes 1.
    m_volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    AudioSystem& audio = AudioSystem::get();
    audio.mixer().setVolume(m_voice, m_volume);
    audio.wake();
}

void AudioSource::Play()
{
    AudioSystem& audio = AudioSystem::get();
    Mixer& mixer = audio.mixer();
    if (mixer.isPaused(m_voice)) {
        UnPause();
        return;
    }
    if (!m_clip) {
        Log::debug("audio source on \"", gameObject() ? gameObject()->name() : std::string(), "\": no clip to play");
        return;
    }
    // A voice is kept after Stop or the clip's end, so replaying reuses it.
    if (!m_voice.valid()) {
        m_voice = mixer.acquire();
        if (!m_voice.valid()) {
            Log::warning("audio source on \"", gameObject() ? gameObject()->name() : std::string(), "\": all ",
                         Mixer::kMaxVoices, " voices are playing; \"", m_clip->name(), "\" is not played");
            return;
        }
    }
    // Set before play: a newly acquired voice has default settings, and the mixing thread may pick
    // it up as soon as it plays.
    mixer.setLoop(m_voice, m_loop);
    mixer.setVolume(m_voice, m_volume);
    mixer.play(m_voice, m_clip);
    audio.wake();
}

void AudioSource::Pause()
{
    // The mixer ignores this unless the voice is playing, so a stopped source does not become
    // paused and the next Play starts from the beginning.
    AudioSystem::get().mixer().setPaused(m_voice, true);
}

void AudioSource::UnPause()
{
    AudioSystem& audio = AudioSystem::get();
    audio.mixer().setPaused(m_voice, false);
    audio.wake();
}

void AudioSource::Stop()
{
    AudioSystem::get().mixer().stop(m_voice);
}

bool AudioSource::isPlaying() const
{
    return AudioSystem::get().mixer().isPlaying(m_voice);
}

float AudioSource::time() const
{
    return float(AudioSystem::get().mixer().time(m_voice));
}

void AudioSource::onEnable()
{
    // Testing the clip here avoids Play's log message for sources that have none.
    if (playOnAwake && m_clip)
        Play();
}

void AudioSource::onDisable()
{
    releaseVoice();
}

void AudioSource::releaseVoice()
{
    // The id must be cleared after the release, which needs it; the next Play then acquires a new
    // voice.
    AudioSystem::get().mixer().release(m_voice);
    m_voice = {};
}

void AudioSource::describe(TypeBuilder<AudioSource>& type)
{
    // Loop and volume go through their setters, so values set this way are clamped and reach a
    // playing voice.
    type.field("playOnAwake", &AudioSource::playOnAwake)
        .property("loop", &AudioSource::setLoop)
        .property("volume", &AudioSource::setVolume)
        .method("Play", &AudioSource::Play)
        .method("Pause", &AudioSource::Pause)
        .method("UnPause", &AudioSource::UnPause)
        .method("Stop", &AudioSource::Stop);
}

void registerAudioTypes()
{
    if (TypeRegistry::of<AudioSource>())
        return;
    TypeRegistry::add<AudioSource>("AudioSource");
}

} // namespace engine
