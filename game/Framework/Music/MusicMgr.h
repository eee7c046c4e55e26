// Background music (one looping track from package "music") and sound effects (from package "sound"),
// with their two volumes. Effect players live on one persistent "Sound" object until they finish.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Delegate.h"
#include "engine/core/GameObject.h"
#include "game/Framework/Singleton/BaseManager.h"

class MusicMgr : public BaseManager<MusicMgr> {
    friend class BaseManager<MusicMgr>;

public:
    using SoundCallBack = engine::Delegate<engine::AudioSource*>;

    /// Loads `name` from "music" and, when it arrives, plays it looping, replacing the current track.
    void PlayBKMusic(const std::string& name);
    void StopBKMusic();
    void PauseBKMusic();
    /// Stores the music volume and applies it at once to the background player if there is one.
    void ChangeBKMusicValue(float v);

    /// While effects are allowed, loads `name` from "sound" and plays it on a new player.
    void PlaySound(const std::string& name, bool isLoop = false, bool isSync = false, SoundCallBack callBack = {});
    /// Stops and destroys `source` if it is one of the effect players.
    void StopSound(engine::AudioSource* source);
    void ChangeSoundValue(float v);
    /// Allows effects and resumes every player (true), or drops new ones and pauses every player (false).
    void PlayOrPauseSound(bool isPlay);
    /// Destroys every effect player; volumes, the switch and the music stay.
    void ClearSound();

    float BKMusicValue() const { return bkMusicValue; }
    float SoundValue() const { return soundValue; }
    std::size_t SoundCount() const { return soundList.size(); }

private:
    MusicMgr();
    void Update();
    static engine::GameObject* PersistentObject(const char* name);

    engine::Ref<engine::AudioSource> bkMusic;
    float bkMusicValue = 0.1f;
    engine::Ref<engine::GameObject> soundObj;
    std::vector<engine::Ref<engine::AudioSource>> soundList;
    float soundValue = 0.1f;
    bool soundIsPlay = true;
};
