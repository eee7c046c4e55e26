#include "game/Framework/Pool/PoolData.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/Framework/Pool/PoolMgr.h"
#include "game/Framework/Pool/PoolObj.h"

using engine::GameObject;

PoolData::PoolData(GameObject* root, const std::string& name, GameObject* usedObj)
{
    if (PoolMgr::isOpenLayout) {
        GameObject* holder = GameObject::Create(name);
        holder->transform()->setParent(root ? root->transform() : nullptr);
        rootObj = holder;
    }
    PushUsedList(usedObj);
    if (auto* limit = usedObj->GetComponent<PoolObj>())
        maxNum = limit->maxNum;
    else
        engine::Log::error("请为使用缓存池功能的预设体，挂载PoolObj脚本，用于设置数量上限");
}

GameObject* PoolData::Pop()
{
    GameObject* obj = nullptr;
    if (!dataStack.empty()) {
        obj = dataStack.back().get();
        dataStack.pop_back();
    } else {
        // At the limit: the longest-used object is taken from its holder and handed out again.
        obj = usedList.front().get();
        usedList.erase(usedList.begin());
    }
    usedList.push_back(obj);
    obj->SetActive(true);
    if (PoolMgr::isOpenLayout)
        obj->transform()->setParent(nullptr, true);
    return obj;
}

void PoolData::Push(GameObject* obj)
{
    // At the limit one object can have two holders; only the first return counts, so the object
    // never sits on the stack twice.
    auto used = std::find(usedList.begin(), usedList.end(), engine::Ref<GameObject>(obj));
    if (used == usedList.end())
        return;
    usedList.erase(used);
    obj->SetActive(false);
    if (PoolMgr::isOpenLayout)
        obj->transform()->setParent(rootObj ? rootObj->transform() : nullptr);
    dataStack.push_back(obj);
}

void PoolData::PushUsedList(GameObject* obj)
{
    usedList.push_back(obj);
}

void PoolData::DropDestroyed()
{
    auto gone = [](const engine::Ref<GameObject>& ref) { return !ref; };
    std::erase_if(dataStack, gone);
    std::erase_if(usedList, gone);
}
