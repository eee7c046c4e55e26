#include "game/Framework/Res/ResMgr.h"

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Template.h"
#include "game/Framework/Res/AssetDecoderSetup.h"

void ResInfoBase::SubRefCount()
{
    --refCount;
    if (refCount < 0)
        engine::Log::error("引用计数小于0了，请检查使用和卸载是否配对执行");
}

ResMgr::ResMgr()
{
    RegisterAssetDecoders();
    RegisterType<engine::Template>();
    RegisterType<engine::TextAsset>();
    RegisterType<engine::AudioClip>();
}

void ResMgr::LoadAsync(const std::string& path, const engine::AssetType& type, UntypedCallBack callBack)
{
    auto it = untypedOps.find(type.name);
    if (it == untypedOps.end()) {
        engine::Log::error("ResMgr: \"", path, "\": assets of type ", type.name, " cannot be loaded by type name");
        if (callBack)
            callBack(engine::Asset{});
        return;
    }
    (this->*it->second.loadAsync)(path, std::move(callBack));
}

void ResMgr::UnloadAsset(const std::string& path, const engine::AssetType& type, bool isDel, UntypedCallBack callBack,
                         bool isSub)
{
    auto it = untypedOps.find(type.name);
    if (it == untypedOps.end())
        return;
    (this->*it->second.unload)(path, isDel, callBack, isSub);
}

void ResMgr::UnloadUnusedAssets(UnityAction CallBack)
{
    MonoMgr::Instance()->StartCoroutine(ReallyUnloadUnusedAssets(std::move(CallBack)));
}

void ResMgr::ClearDic(UnityAction callBack)
{
    MonoMgr::Instance()->StartCoroutine(ReallyClearDic(std::move(callBack)));
}

engine::Routine ResMgr::ReallyUnloadUnusedAssets(UnityAction CallBack)
{
    // Keys first, removal after: the dictionary must not change while it is walked.
    std::vector<std::string> unused;
    for (const auto& [key, info] : resDic)
        if (info->refCount == 0)
            unused.push_back(key);
    for (const auto& key : unused)
        resDic.erase(key);
    // Assets are shared and freed by their last holder, so there is no sweep to wait for; the frame
    // keeps the callback in a later frame as callers expect.
    co_await engine::NextFrame{};
    if (CallBack)
        CallBack();
}

engine::Routine ResMgr::ReallyClearDic(UnityAction callBack)
{
    resDic.clear();
    co_await engine::NextFrame{};
    if (callBack)
        callBack();
}
