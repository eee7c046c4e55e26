// Switches the active scene by name. The asynchronous form reports its progress on the event bus
// (E_SceneLoadChange) each frame and calls back once the new scene's objects exist.
#pragma once

#include <string>

#include "engine/core/Delegate.h"
#include "engine/core/Routine.h"
#include "game/Framework/Singleton/BaseManager.h"

class SceneMgr : public BaseManager<SceneMgr> {
    friend class BaseManager<SceneMgr>;

public:
    using UnityAction = engine::Delegate<>;

    /// Loads `name` now in place of the current scene, then calls `callBack` (may be empty). A scene that
    /// cannot be loaded is reported by the engine and `callBack` is not called.
    void LoadScene(const std::string& name, UnityAction callBack = {});
    /// Starts loading `name` and returns; raises the progress each frame until the load is done, then 1,
    /// then calls `callBack` (may be empty). A failed load is reported by the engine and then calls
    /// `failed` (may be empty) instead, the current scene staying as it was.
    void LoadSceneAsync(const std::string& name, UnityAction callBack = {}, UnityAction failed = {});

private:
    SceneMgr() = default;
    engine::Routine ReallyLoadSceneAsync(std::string name, UnityAction callBack, UnityAction failed);
};
