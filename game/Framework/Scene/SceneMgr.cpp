/*
 * Both loads go to the engine's scene manager; the asynchronous one polls its load once a frame
 * from a coroutine and publishes the progress on the event bus.
 */
#include "game/Framework/Scene/SceneMgr.h"

#include "engine/core/SceneManager.h"
#include "game/Framework/EventCenter/EventCenter.h"
#include "game/Framework/Mono/MonoMgr.h"

void SceneMgr::LoadScene(const std::string& name, UnityAction callBack)
{
    if (engine::SceneManager::LoadScene(name) && callBack)
        callBack();
}

void SceneMgr::LoadSceneAsync(const std::string& name, UnityAction callBack, UnityAction failed)
{
    // On the update hub's persistent object, so the routine outlives the scene it replaces.
    MonoMgr::Instance()->StartCoroutine(ReallyLoadSceneAsync(name, std::move(callBack), std::move(failed)));
}

// Parameters are taken by value because the coroutine still needs them after LoadSceneAsync has
// returned.
engine::Routine SceneMgr::ReallyLoadSceneAsync(std::string name, UnityAction callBack, UnityAction failed)
{
    auto load = engine::SceneManager::LoadSceneAsync(name);
    while (!load->isDone()) {
        EventCenter::Instance()->EventTrigger<E_EventType::E_SceneLoadChange>(load->progress());
        co_await engine::NextFrame{};
    }
    // Checked before the closing 1 is raised, so a failed load ends without that event.
    if (load->failed()) {
        if (failed)
            failed();
        co_return;
    }
    EventCenter::Instance()->EventTrigger<E_EventType::E_SceneLoadChange>(1.0f);
    if (callBack)
        callBack();
}
