// One scene-object pool: idle copies of a template on a stack, copies in use in a list.
#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"

class PoolData {
public:
    /// A pool for template `name` whose first copy `usedObj` is in use; its limit comes from the
    /// copy's PoolObj (a missing one is logged and gives the limit 0). With the layout on, a holder
    /// object named `name` is made under `root`.
    PoolData(engine::GameObject* root, const std::string& name, engine::GameObject* usedObj);

    /// Idle objects.
    int Count() const { return int(dataStack.size()); }
    /// Objects handed out and not returned.
    int UsedCount() const { return int(usedList.size()); }
    /// True while the pool may still create objects.
    bool NeedCreate() const { return UsedCount() < maxNum; }

    /// Hands out the most recently returned idle object or, when none is idle, the longest used one;
    /// it comes back active and at the scene's top level. The pool must hold at least one object.
    engine::GameObject* Pop();
    /// Takes back an object in use: deactivated and, with the layout on, under the holder.
    /// An object that is not in use (already returned) is left alone.
    void Push(engine::GameObject* obj);
    /// Records a newly created object as in use.
    void PushUsedList(engine::GameObject* obj);
    /// Forgets objects that were destroyed behind the pool's back (with their scene, for example).
    void DropDestroyed();

    std::vector<engine::Ref<engine::GameObject>> dataStack; // top at the back
    std::vector<engine::Ref<engine::GameObject>> usedList;  // oldest first
    int maxNum = 0;
    engine::Ref<engine::GameObject> rootObj;
};
