// The object pool. Scene objects are copies of templates from the built-in resource folders,
// pooled by template path and bounded by the template's PoolObj limit; plain objects implement
// IPoolObject, declare their kTypeName and are pooled by name space and that name, without a limit.
#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/TypeIdentity.h"
#include "game/Framework/Pool/IPoolObject.h"
#include "game/Framework/Pool/PoolData.h"
#include "game/Framework/Pool/PoolObject.h"
#include "game/Framework/Singleton/BaseManager.h"

/// A plain object the pool can make and recycle.
template <typename T>
concept Poolable = std::derived_from<T, IPoolObject> && std::default_initializable<T>;

class PoolMgr : public BaseManager<PoolMgr> {
    friend class BaseManager<PoolMgr>;

public:
    /// Where templates come from: the built-in resource folders, loaded blocking.
    using TemplateSource = std::function<std::shared_ptr<engine::Template>(const std::string& path)>;

    /// When true, idle objects wait under one holder per pool inside the "Pool" root.
    static inline bool isOpenLayout = true;
    /// The template loader; empty: the resource loader's blocking load. Tools and tests may serve
    /// templates from memory instead.
    static TemplateSource templateSource;

    /// An active object made from the template at `name` (and named so), at the scene's top level:
    /// an idle one if any, a new copy while under the limit, else the longest-used one.
    /// Null, with a logged error, when there is no such template.
    engine::GameObject* GetObj(const std::string& name);
    /// Returns an object from GetObj to its pool (found by the object's name).
    void PushObj(engine::GameObject* obj);

    /// The longest-stored idle T of `nameSpace`, or a new T when there is none.
    template <Poolable T> std::unique_ptr<T> GetObj(const std::string& nameSpace = "")
    {
        auto pool = poolObjectDic.find(PoolKey<T>(nameSpace));
        if (pool != poolObjectDic.end()) {
            auto& queue = Typed<T>(*pool->second).poolObjs;
            if (!queue.empty()) {
                std::unique_ptr<T> obj = std::move(queue.front());
                queue.pop();
                return obj;
            }
        }
        return std::make_unique<T>();
    }

    /// Clears `obj` (ResetInfo) and stores it at the back of its pool; an absent obj is ignored.
    template <Poolable T> void PushObj(std::unique_ptr<T> obj, const std::string& nameSpace = "")
    {
        if (!obj)
            return;
        auto& slot = poolObjectDic[PoolKey<T>(nameSpace)];
        if (!slot)
            slot = std::make_unique<PoolObject<T>>();
        obj->ResetInfo();
        Typed<T>(*slot).poolObjs.push(std::move(obj));
    }

    /// Forgets every pool and the "Pool" root; nothing is destroyed (the scene takes its objects).
    void ClearPool();

private:
    PoolMgr() = default;

    template <typename T> static std::string PoolKey(const std::string& nameSpace)
    {
        return nameSpace + "_" + std::string(engine::typeNameOf<T>());
    }
    // The key holds the type's name, so the pool under it holds that type.
    template <typename T> static PoolObject<T>& Typed(PoolObjectBase& pool)
    {
        GROVE_ASSERT(dynamic_cast<PoolObject<T>*>(&pool), "two pooled types share a type name");
        return static_cast<PoolObject<T>&>(pool);
    }

    std::unordered_map<std::string, std::unique_ptr<PoolData>> poolDic;
    std::unordered_map<std::string, std::unique_ptr<PoolObjectBase>> poolObjectDic;
    engine::Ref<engine::GameObject> poolObj;
};
