/*
 * Serves asset requests as coroutines that share one table of packages, `abDic`. A request makes
 * sure the manifest is loaded, brings in the package's dependencies and then the package, and
 * finally takes the asset out. An entry with an empty value is a claim: it tells other requests
 * that the read is under way, so they wait instead of opening the file again. A request that fails
 * still runs its callback, with an empty asset.
 */
#include "game/Framework/AB/ABMgr.h"

#include <vector>

#include "engine/assets/AssetName.h"
#include "engine/core/Application.h"
#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "game/Framework/Res/AssetDecoderSetup.h"

void ABMgr::awake()
{
    RegisterAssetDecoders();
}

std::string ABMgr::PathUrl() const
{
    return engine::Application::dataPath().string() + "/";
}

void ABMgr::LoadResAsync(const std::string& abName, const std::string& resName, const engine::AssetType& type,
                         UntypedCallBack callBack, bool isSync)
{
    // The delegate is moved into the lambda because the routine can outlive this call. An empty
    // delegate is accepted, and the result is then dropped.
    StartCoroutine(ReallyLoadResAsync(
        abName, resName, type.name,
        [callBack = std::move(callBack)](const engine::Asset& asset) {
            if (callBack)
                callBack(asset);
        },
        isSync));
}

void ABMgr::LoadResAsync(const std::string& abName, const std::string& resName, UntypedCallBack callBack, bool isSync)
{
    LoadResAsync(abName, resName, engine::AssetType{}, std::move(callBack), isSync);
}

std::shared_ptr<engine::AssetPackage> ABMgr::ReadNow(const std::string& name)
{
    auto package = engine::AssetPackage::open(PathUrl() + name, name);
    GROVE_CHECK_OR_RETURN(package, nullptr, "ABMgr: ", package.error());
    return package.value();
}

// Does nothing once `mainAB` is set. Callers test `manifest` afterwards, since a failure is not
// returned to them.
void ABMgr::LoadMainAB()
{
    if (mainAB)
        return;
    auto main = ReadNow(MainName());
    if (!main)
        return;
    auto read = main->loadAsset(engine::PackageManifest::kAssetName, engine::assetTypeName<engine::PackageManifest>());
    // Ends up null in two cases, a failed read and an asset of another type; the message below
    // tells them apart.
    auto loaded = read ? read->as<engine::PackageManifest>() : nullptr;
    GROVE_CHECK_OR_RETURN(loaded, ,
                          "ABMgr: the main package has no readable manifest: ", read ? "wrong type" : read.error());
    // Kept only with its manifest, so a failed manifest read is retried by the next request.
    mainAB = std::move(main);
    manifest = *loaded;
}

void ABMgr::LoadDependencies(const std::string& abName)
{
    LoadMainAB();
    if (!manifest)
        return;
    // A claimed name counts as present, so a read in progress is left to its own request. A failed
    // read stores nothing, which leaves the name free for another try.
    for (const auto& d : manifest->GetAllDependencies(abName))
        if (!abDic.contains(d))
            if (auto package = ReadNow(d))
                abDic[d] = std::move(package);
}

void ABMgr::UnLoadAB(const std::string& name, engine::Delegate<bool> callBackResult)
{
    auto it = abDic.find(name);
    if (it == abDic.end())
        return;
    // Removing a claim would make the requests waiting on it take the read for failed, so it stays
    // and the caller is told false.
    if (!it->second) {
        if (callBackResult)
            callBackResult(false);
        return;
    }
    // Assets already taken out are separate objects and stay with their holders.
    abDic.erase(it);
    // Called after the erase, so a callback that asks GetAB for this name already gets nothing.
    if (callBackResult)
        callBackResult(true);
}

void ABMgr::ClearAB()
{
    // Stopped before the table is cleared; a suspended request resuming later would otherwise put
    // its package back. Claims of the stopped requests go with the table, so no later request
    // waits on them.
    StopAllCoroutines();
    abDic.clear();
    mainAB.reset();
}

std::shared_ptr<engine::AssetPackage> ABMgr::GetAB(const std::string& name) const
{
    auto it = abDic.find(name);
    return it == abDic.end() ? nullptr : it->second;
}

// The strings are taken by value because the coroutine may still need them after the caller's
// references are gone.
engine::Routine ABMgr::ReallyLoadResAsync(std::string abName, std::string resName, std::string type,
                                          std::function<void(const engine::Asset&)> callBack, bool isSync)
{
    // The result is the description of what is wrong with the name, empty when it is acceptable.
    // Tested before the name becomes part of a file path.
    if (std::string bad = engine::checkAssetName(abName); !bad.empty()) {
        engine::Log::error("ABMgr: package ", bad);
        callBack({});
        co_return;
    }
    LoadMainAB();
    if (!manifest) {
        callBack({});
        co_return;
    }
    if (!manifest->contains(abName)) {
        engine::Log::error("ABMgr: \"", abName, "\" is not a package of the application (not in the manifest)");
        callBack({});
        co_return;
    }
    // The package itself goes last, so its dependencies are in place first: if A needs B and C, A
    // is read after both.
    std::vector<std::string> needed = manifest->GetAllDependencies(abName);
    needed.push_back(abName);
    for (const std::string& name : needed) {
        // The wait loop asks `contains` before using [], because [] on a name that was given up
        // would insert an empty value, a claim that no request would ever resolve.
        if (abDic.contains(name)) {
            // Another request is reading it: look again every frame until it is stored or given up.
            while (abDic.contains(name) && !abDic[name])
                co_await engine::NextFrame{};
            if (!abDic.contains(name)) {
                // That read failed and was reported by its request.
                callBack({});
                co_return;
            }
            continue;
        }
        // No claim is needed here: nothing suspends between the lookup and the store, so no other
        // routine can start the same read in between.
        if (isSync) {
            auto package = ReadNow(name);
            if (!package) {
                callBack({});
                co_return;
            }
            abDic[name] = std::move(package);
            continue;
        }
        // Claimed before the first suspension; without it, a request running during the wait would
        // open the same package a second time.
        abDic[name] = nullptr;
        auto read = engine::AssetPackage::openAsync(PathUrl() + name, name);
        co_await engine::WaitFor(read);
        auto& opened = read->result();
        if (!opened) {
            engine::Log::error("ABMgr: ", opened.error());
            // Forget the claim so a later request can retry the read.
            abDic.erase(name);
            callBack({});
            co_return;
        }
        abDic[name] = opened.value();
    }

    std::shared_ptr<engine::AssetPackage> package = abDic[abName];
    // Taken without suspending, so the callback runs before control returns, provided no package
    // had to be waited for above.
    if (isSync) {
        auto loaded = package->loadAsset(resName, type);
        if (!loaded)
            engine::Log::error("ABMgr: ", loaded.error());
        callBack(loaded ? loaded.value() : engine::Asset{});
        co_return;
    }
    auto read = package->loadAssetAsync(resName, type);
    co_await engine::WaitFor(read);
    auto& loaded = read->result();
    if (!loaded)
        engine::Log::error("ABMgr: ", loaded.error());
    callBack(loaded ? loaded.value() : engine::Asset{});
}
