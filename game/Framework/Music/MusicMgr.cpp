/*
 * Plays one looping background track and a varying set of effects through AudioSource components
 * on objects that survive scene changes. Clips come from ABResMgr through callbacks, which fetch
 * the player or its holder again on arrival and apply the volume stored by then. Started effects
 * are kept in soundList, where Update finds the finished ones and destroys them. The soundIsPlay
 * switch gates both new effects and that sweep.
 */
#include "game/Framework/Music/MusicMgr.h"

#include <algorithm>

#include "game/Framework/AB/ABResMgr.h"
#include "game/Framework/Mono/MonoMgr.h"

using engine::AudioClip;
using engine::AudioSource;

MusicMgr::MusicMgr()
{
    MonoMgr::Instance()->AddUpdateListener(MonoMgr::UnityAction(this, &MusicMgr::Update));
}

engine::GameObject* MusicMgr::PersistentObject(const char* name)
{
    engine::GameObject* object = engine::GameObject::Create(name);
    engine::Object::DontDestroyOnLoad(object);
    return object;
}

void MusicMgr::PlayBKMusic(const std::string& name)
{
    if (!bkMusic) {
        bkMusic = PersistentObject("BKMusic")->AddComponent<AudioSource>();
        bkMusic->playOnAwake = false;
    }
    // The player exists before the load starts, so a null one in the callback means it was
    // destroyed meanwhile, and the clip is dropped.
    ABResMgr::Instance()->LoadResAsync<AudioClip>("music", name, [this](std::shared_ptr<AudioClip> clip) {
        AudioSource* player = bkMusic.get();
        if (!player)
            return;
        player->setClip(std::move(clip));
        player->setLoop(true);
        player->setVolume(bkMusicValue);
        player->Play();
    });
}

void MusicMgr::StopBKMusic()
{
    if (bkMusic)
        bkMusic->Stop();
}

void MusicMgr::PauseBKMusic()
{
    if (bkMusic)
        bkMusic->Pause();
}

void MusicMgr::ChangeBKMusicValue(float v)
{
    bkMusicValue = v;
    if (bkMusic)
        bkMusic->setVolume(v);
}

void MusicMgr::PlaySound(const std::string& name, bool isLoop, bool isSync, SoundCallBack callBack)
{
    if (!soundIsPlay)
        return;
    if (!soundObj)
        soundObj = PersistentObject("Sound");
    ABResMgr::Instance()->LoadResAsync<AudioClip>(
        "sound", name,
        [this, isLoop, callBack](std::shared_ptr<AudioClip> clip) {
            engine::GameObject* holder = soundObj.get();
            if (!holder)
                return;
            auto* source = holder->AddComponent<AudioSource>();
            source->playOnAwake = false;
            source->setClip(std::move(clip));
            source->setLoop(isLoop);
            source->setVolume(soundValue);
            source->Play();
            // Listed before callBack runs, so the callback can already pass this source to
            // StopSound.
            soundList.push_back(source);
            if (callBack)
                callBack(source);
        },
        isSync);
}

void MusicMgr::StopSound(AudioSource* source)
{
    // A source missing from the list, the background player included, is neither stopped nor
    // destroyed.
    auto it = std::find(soundList.begin(), soundList.end(), engine::Ref<AudioSource>(source));
    if (!source || it == soundList.end())
        return;
    source->Stop();
    soundList.erase(it);
    engine::Object::Destroy(source);
}

void MusicMgr::ChangeSoundValue(float v)
{
    soundValue = v;
    for (auto& source : soundList)
        if (source)
            source->setVolume(v);
}

void MusicMgr::PlayOrPauseSound(bool isPlay)
{
    soundIsPlay = isPlay;
    for (auto& source : soundList) {
        if (!source)
            continue;
        if (isPlay)
            source->Play();
        else
            source->Pause();
    }
}

void MusicMgr::ClearSound()
{
    for (auto it = soundList.rbegin(); it != soundList.rend(); ++it)
        if (AudioSource* source = it->get())
            engine::Object::Destroy(source);
    soundList.clear();
}

void MusicMgr::Update()
{
    // While effects are paused, a player that reports isPlaying() as false must stay listed, or
    // PlayOrPauseSound(true) could not resume it.
    if (!soundIsPlay)
        return;
    // From the end, so removing while walking is safe.
    for (std::size_t i = soundList.size(); i-- > 0;) {
        AudioSource* source = soundList[i].get();
        if (source && source->isPlaying())
            continue;
        if (source)
            engine::Object::Destroy(source);
        // Also drops entries whose source was destroyed elsewhere. With three entries and index 1
        // finished, the last one moves to index 1, already checked, and the walk goes on at 0.
        soundList.erase(soundList.begin() + std::ptrdiff_t(i));
    }
}
