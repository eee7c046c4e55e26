// The built-in resource store's loader: one record per path and asset type (key: path + "_" + the
// type's declared name) with a reference count, blocking and asynchronous loads, and coalesced waiting
// callbacks: one read serves every request for a record made while it runs.
//
// A path that is not in the store is logged once, when its record is made; the record keeps an empty
// asset, and later requests for it are answered with that empty result at once.
#pragma once

#include <concepts>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/core/Assert.h"
#include "engine/core/Delegate.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "game/Framework/Mono/MonoMgr.h"
#include "game/Framework/Res/ResInfo.h"
#include "game/Framework/Singleton/BaseManager.h"

class ResMgr : public BaseManager<ResMgr> {
    friend class BaseManager<ResMgr>;

public:
    template <typename T> using CallBack = engine::Delegate<std::shared_ptr<T>>;
    using UntypedCallBack = engine::Delegate<engine::Asset>;
    using UnityAction = engine::Delegate<>;

    /// The asset of type T at `path`, read now if it is not loaded yet; empty if there is none. Adds 1 to the count.
    template <typename T> std::shared_ptr<T> Load(const std::string& path);

    /// Hands the asset to `callBack` before returning if it is loaded, else in a later frame. Adds 1 to the count.
    template <typename T> void LoadAsync(const std::string& path, CallBack<T> callBack);
    /// `LoadAsync` with any callable taking a `std::shared_ptr<T>`.
    template <typename T, typename F>
    requires(!std::same_as<std::remove_cvref_t<F>, CallBack<T>>) &&
        std::invocable<F&, std::shared_ptr<T>> void LoadAsync(const std::string& path, F&& callBack)
    {
        LoadAsync<T>(path, CallBack<T>(std::forward<F>(callBack)));
    }
    /// `LoadAsync` with the type given at run time.
    void LoadAsync(const std::string& path, const engine::AssetType& type, UntypedCallBack callBack);

    /// Lowers the count (when `isSub`) and records `isDel`; a loaded record at count 0 with `isDel` is dropped.
    /// While the load still runs, `callBack` is taken off the waiting list.
    template <typename T>
    void UnloadAsset(const std::string& path, bool isDel = false, CallBack<T> callBack = {}, bool isSub = true);
    /// `UnloadAsset` with the type given at run time.
    void UnloadAsset(const std::string& path, const engine::AssetType& type, bool isDel = false,
                     UntypedCallBack callBack = {}, bool isSub = true);

    /// Drops every record whose count is 0, then calls `CallBack` in a later frame.
    void UnloadUnusedAssets(UnityAction CallBack);
    /// Drops every record, then calls `callBack` in a later frame.
    void ClearDic(UnityAction callBack);

    /// The record's count, or 0 when there is no record.
    template <typename T> int GetRefCount(const std::string& path) const;

    /// Makes T loadable through the untyped forms (done for Template, TextAsset and AudioClip).
    template <typename T> void RegisterType();

private:
    ResMgr();

    struct UntypedOps {
        void (ResMgr::*loadAsync)(const std::string&, UntypedCallBack);
        void (ResMgr::*unload)(const std::string&, bool, const UntypedCallBack&, bool);
    };

    template <typename T> static std::string Key(const std::string& path)
    {
        return path + "_" + engine::assetTypeName<T>();
    }
    template <typename T> ResInfo<T>* Find(const std::string& key) const;
    template <typename T> static std::shared_ptr<T> ReadNow(const std::string& path);
    template <typename T> void LoadAsyncWith(const std::string& path, typename ResInfo<T>::Waiter waiter);
    template <typename T>
    void UnloadWith(const std::string& path, bool isDel, const typename ResInfo<T>::Waiter* waiter, bool isSub);
    template <typename T> void LoadAsyncUntyped(const std::string& path, UntypedCallBack callBack);
    template <typename T>
    void UnloadUntyped(const std::string& path, bool isDel, const UntypedCallBack& callBack, bool isSub);

    template <typename T> engine::Routine ReallyLoadAsync(std::string path, std::uint64_t ticket);
    engine::Routine ReallyUnloadUnusedAssets(UnityAction CallBack);
    engine::Routine ReallyClearDic(UnityAction callBack);

    std::unordered_map<std::string, std::unique_ptr<ResInfoBase>> resDic;
    std::unordered_map<std::string, UntypedOps> untypedOps;
    std::uint64_t lastTicket = 0;
};

template <typename T> ResInfo<T>* ResMgr::Find(const std::string& key) const
{
    auto it = resDic.find(key);
    if (it == resDic.end())
        return nullptr;
    // Declared names are unique (checked at first use), so a record always holds its key's type; the
    // checked cast keeps a wrong record from being read as T all the same.
    auto* info = dynamic_cast<ResInfo<T>*>(it->second.get());
    if (!info)
        engine::Log::error("ResMgr: the record \"", key, "\" holds another type of the same name");
    return info;
}

template <typename T> std::shared_ptr<T> ResMgr::ReadNow(const std::string& path)
{
    engine::Result<engine::Asset> read = engine::Resources::load(path, engine::AssetType::of<T>());
    GROVE_CHECK_OR_RETURN(read, nullptr, "ResMgr: ", read.error());
    return read->template as<T>();
}

template <typename T> std::shared_ptr<T> ResMgr::Load(const std::string& path)
{
    std::string key = Key<T>(path);
    if (!resDic.contains(key)) {
        auto info = std::make_unique<ResInfo<T>>();
        info->asset = ReadNow<T>(path);
        info->AddRefCount();
        std::shared_ptr<T> asset = info->asset;
        resDic.emplace(key, std::move(info));
        return asset;
    }
    ResInfo<T>* info = Find<T>(key);
    if (!info)
        return nullptr;
    info->AddRefCount();
    if (info->asset || !info->loadRoutine)
        return info->asset;
    // A read is running: take over, read now, and serve its waiters before returning.
    MonoMgr::Instance()->StopCoroutine(info->loadRoutine);
    info->loadRoutine = {};
    info->asset = ReadNow<T>(path);
    std::shared_ptr<T> asset = info->asset;
    // Moved out first: a waiter may unload or clear, dropping the record.
    ResInfo<T>::Serve(std::exchange(info->callBack, {}), asset);
    return asset;
}

template <typename T> void ResMgr::LoadAsync(const std::string& path, CallBack<T> callBack)
{
    LoadAsyncWith<T>(path, typename ResInfo<T>::Waiter(std::in_place_index<0>, std::move(callBack)));
}

template <typename T> void ResMgr::LoadAsyncWith(const std::string& path, typename ResInfo<T>::Waiter waiter)
{
    auto present = [](const typename ResInfo<T>::Waiter& w) {
        return std::visit([](const auto& d) { return bool(d); }, w);
    };
    std::string key = Key<T>(path);
    if (!resDic.contains(key)) {
        auto owned = std::make_unique<ResInfo<T>>();
        ResInfo<T>* info = owned.get();
        info->AddRefCount();
        if (present(waiter))
            info->callBack.push_back(std::move(waiter));
        info->loadTicket = ++lastTicket;
        resDic.emplace(key, std::move(owned));
        // Runs up to its first wait here; the record is in place before that.
        std::uint64_t ticket = info->loadTicket;
        engine::RoutineHandle handle = MonoMgr::Instance()->StartCoroutine(ReallyLoadAsync<T>(path, ticket));
        // The routine always waits at least a frame, so the record is still the one made here.
        info->loadRoutine = handle;
        return;
    }
    ResInfo<T>* info = Find<T>(key);
    if (!info) {
        ResInfo<T>::Serve({std::move(waiter)}, nullptr);
        return;
    }
    info->AddRefCount();
    if (!info->asset && info->loadRoutine) {
        if (present(waiter))
            info->callBack.push_back(std::move(waiter));
        return;
    }
    // Loaded, or known to be missing: answered at once.
    if (present(waiter))
        ResInfo<T>::Serve({std::move(waiter)}, info->asset);
}

template <typename T> engine::Routine ResMgr::ReallyLoadAsync(std::string path, std::uint64_t ticket)
{
    auto read = engine::Resources::loadAsync(path, engine::AssetType::of<T>());
    co_await engine::WaitFor(read);
    std::string key = Key<T>(path);
    ResInfo<T>* info = Find<T>(key);
    // Cleared meanwhile (and perhaps requested again, which started a read of its own).
    if (!info || info->loadTicket != ticket)
        co_return;
    engine::Result<engine::Asset>& result = read->result();
    if (!result)
        engine::Log::error("ResMgr: ", result.error());
    info->asset = result ? result->template as<T>() : nullptr;
    info->loadRoutine = {};
    if (info->refCount == 0) {
        // Every requester unloaded before the read finished: their callbacks are not called.
        info->callBack.clear();
        UnloadAsset<T>(path, info->isDel, {}, false);
        co_return;
    }
    std::shared_ptr<T> asset = info->asset;
    ResInfo<T>::Serve(std::exchange(info->callBack, {}), asset);
}

template <typename T> void ResMgr::UnloadAsset(const std::string& path, bool isDel, CallBack<T> callBack, bool isSub)
{
    typename ResInfo<T>::Waiter waiter(std::in_place_index<0>, std::move(callBack));
    UnloadWith<T>(path, isDel, &waiter, isSub);
}

template <typename T>
void ResMgr::UnloadWith(const std::string& path, bool isDel, const typename ResInfo<T>::Waiter* waiter, bool isSub)
{
    std::string key = Key<T>(path);
    ResInfo<T>* info = Find<T>(key);
    if (!info)
        return;
    if (isSub)
        info->SubRefCount();
    info->isDel = isDel;
    if (info->asset) {
        if (info->refCount == 0 && info->isDel)
            resDic.erase(key);
        return;
    }
    if (waiter && std::visit([](const auto& d) { return bool(d); }, *waiter))
        info->RemoveCallBack(*waiter);
}

template <typename T> int ResMgr::GetRefCount(const std::string& path) const
{
    auto it = resDic.find(Key<T>(path));
    return it == resDic.end() ? 0 : it->second->refCount;
}

template <typename T> void ResMgr::LoadAsyncUntyped(const std::string& path, UntypedCallBack callBack)
{
    LoadAsyncWith<T>(path, typename ResInfo<T>::Waiter(std::in_place_index<1>, std::move(callBack)));
}

template <typename T>
void ResMgr::UnloadUntyped(const std::string& path, bool isDel, const UntypedCallBack& callBack, bool isSub)
{
    typename ResInfo<T>::Waiter waiter(std::in_place_index<1>, callBack);
    UnloadWith<T>(path, isDel, &waiter, isSub);
}

template <typename T> void ResMgr::RegisterType()
{
    untypedOps[engine::assetTypeName<T>()] = {&ResMgr::LoadAsyncUntyped<T>, &ResMgr::UnloadUntyped<T>};
}
