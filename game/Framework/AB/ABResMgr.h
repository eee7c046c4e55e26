// The one entry point the rest of the game uses for asset packages.
#pragma once

#include <concepts>
#include <memory>
#include <string>
#include <utility>

#include "game/Framework/AB/ABMgr.h"
#include "game/Framework/Singleton/BaseManager.h"

class ABResMgr : public BaseManager<ABResMgr> {
    friend class BaseManager<ABResMgr>;

public:
    /// Passes its arguments unchanged to `ABMgr::LoadResAsync<T>`.
    template <typename T>
    void LoadResAsync(const std::string& abName, const std::string& resName, ABMgr::CallBack<T> callBack,
                      bool isSync = false)
    {
        ABMgr::Instance()->LoadResAsync<T>(abName, resName, std::move(callBack), isSync);
    }
    /// `LoadResAsync` with any callable taking a `std::shared_ptr<T>`.
    template <typename T, typename F>
    requires(!std::same_as<std::remove_cvref_t<F>, ABMgr::CallBack<T>>) &&
        std::invocable<F&, std::shared_ptr<T>> void LoadResAsync(const std::string& abName, const std::string& resName,
                                                                 F&& callBack, bool isSync = false)
    {
        LoadResAsync<T>(abName, resName, ABMgr::CallBack<T>(std::forward<F>(callBack)), isSync);
    }

    /// Kept for the authoring-time path; this build always loads from packages.
    bool isDebug = true;

private:
    ABResMgr() = default;
};
