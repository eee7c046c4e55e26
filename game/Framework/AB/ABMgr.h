// The asset package loader: reads the main package and its dependency manifest on first need, then
// each package once (with its dependencies first), and takes assets out of them. Its request routines
// run on its own persistent object.
//
// A package that cannot be read is reported and forgotten, so a later request reads it afresh; the
// request that needed it (and any waiting for the same read) gets an empty result.
#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/assets/Asset.h"
#include "engine/assets/Manifest.h"
#include "engine/assets/Package.h"
#include "engine/core/Delegate.h"
#include "engine/core/Routine.h"
#include "game/Framework/Singleton/SingletonAutoMono.h"

class ABMgr : public SingletonAutoMono<ABMgr> {
public:
    /// Also the name of its scene object.
    static constexpr std::string_view kTypeName = "ABMgr";
    template <typename T> using CallBack = engine::Delegate<std::shared_ptr<T>>;
    using UntypedCallBack = engine::Delegate<engine::Asset>;

    /// The read-only application data folder followed by "/".
    std::string PathUrl() const;
    /// The main package's file name.
    std::string MainName() const { return "Android"; }

    /// Loads `resName` of type T from package `abName` and hands it to `callBack` (empty if missing). With
    /// `isSync` false the callback runs in a later frame; with `isSync` true before returning, unless a
    /// package it needs is being read by an earlier request.
    template <typename T>
    void LoadResAsync(const std::string& abName, const std::string& resName, CallBack<T> callBack, bool isSync = false)
    {
        StartCoroutine(ReallyLoadResAsync(
            abName, resName, engine::assetTypeName<T>(),
            [callBack = std::move(callBack)](const engine::Asset& asset) {
                if (callBack)
                    callBack(asset.as<T>());
            },
            isSync));
    }
    /// `LoadResAsync` with any callable taking a `std::shared_ptr<T>`.
    template <typename T, typename F>
    requires(!std::same_as<std::remove_cvref_t<F>, CallBack<T>>) &&
        std::invocable<F&, std::shared_ptr<T>> void LoadResAsync(const std::string& abName, const std::string& resName,
                                                                 F&& callBack, bool isSync = false)
    {
        LoadResAsync<T>(abName, resName, CallBack<T>(std::forward<F>(callBack)), isSync);
    }
    /// `LoadResAsync` with the asset type chosen at run time.
    void LoadResAsync(const std::string& abName, const std::string& resName, const engine::AssetType& type,
                      UntypedCallBack callBack, bool isSync = false);
    /// `LoadResAsync` of the asset named `resName`, as the type it was stored as.
    void LoadResAsync(const std::string& abName, const std::string& resName, UntypedCallBack callBack,
                      bool isSync = false);

    /// Reads the main package and its manifest now, unless already read.
    void LoadMainAB();
    /// Reads now every dependency of `abName` that has not been requested yet (not `abName` itself).
    void LoadDependencies(const std::string& abName);
    /// Forgets package `name`: `callBackResult(true)`; false while it is being read; not called if never requested.
    void UnLoadAB(const std::string& name, engine::Delegate<bool> callBackResult);
    /// Stops every request (their callbacks never run) and forgets every package and the main package.
    void ClearAB();

    /// The package requested as `name`, or empty (not requested, or still being read).
    std::shared_ptr<engine::AssetPackage> GetAB(const std::string& name) const;

    void awake() override;

private:
    // One request: `type` empty takes the asset as stored.
    engine::Routine ReallyLoadResAsync(std::string abName, std::string resName, std::string type,
                                       std::function<void(const engine::Asset&)> callBack, bool isSync);
    std::shared_ptr<engine::AssetPackage> ReadNow(const std::string& name);

    std::shared_ptr<engine::AssetPackage> mainAB;
    std::optional<engine::PackageManifest> manifest;
    // An empty value claims a package whose asynchronous read is in progress.
    std::unordered_map<std::string, std::shared_ptr<engine::AssetPackage>> abDic;
};
