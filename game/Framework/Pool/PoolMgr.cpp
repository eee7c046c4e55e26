/*
 * Hands out scene objects by template path and takes them back by object name. GetObj first tries
 * the path's pool, and only loads and copies the template when that pool cannot serve. PushObj
 * relies on the name GetObj gave the object.
 */
#include "game/Framework/Pool/PoolMgr.h"

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "game/Framework/Res/ResMgr.h"

using engine::GameObject;

PoolMgr::TemplateSource PoolMgr::templateSource;

GameObject* PoolMgr::GetObj(const std::string& name)
{
    if (!poolObj && isOpenLayout)
        poolObj = GameObject::Create("Pool");

    auto pool = poolDic.find(name);
    if (pool != poolDic.end()) {
        PoolData& data = *pool->second;
        // Runs before the counts below are read, since they decide between reuse and a new copy.
        data.DropDestroyed();
        // Idle objects first; at the limit the longest-used one is handed out again.
        if (data.Count() > 0 || (!data.NeedCreate() && data.UsedCount() > 0))
            return data.Pop();
    }

    std::shared_ptr<engine::Template> templ =
        templateSource ? templateSource(name) : ResMgr::Instance()->Load<engine::Template>(name);
    GROVE_CHECK_OR_RETURN(templ, nullptr, "PoolMgr.GetObj: no template \"", name, "\" in the built-in resources");
    GameObject* obj = engine::Instantiate(*templ);
    if (!obj)
        return nullptr; // Instantiate has reported the faulty template
    // PushObj looks the pool up by this name, so a renamed object no longer finds its pool.
    obj->setName(name);
    // The first successful copy creates the pool, so a failed load leaves no entry.
    if (pool != poolDic.end())
        pool->second->PushUsedList(obj);
    else
        poolDic.emplace(name, std::make_unique<PoolData>(poolObj.get(), name, obj));
    return obj;
}

void PoolMgr::PushObj(GameObject* obj)
{
    if (!obj)
        return;
    auto pool = poolDic.find(obj->name());
    GROVE_CHECK_OR_RETURN(pool != poolDic.end(), , "PoolMgr.PushObj: \"", obj->name(), "\" did not come from a pool");
    pool->second->Push(obj);
}

void PoolMgr::ClearPool()
{
    poolDic.clear();
    poolObj = {};
    poolObjectDic.clear();
}
