// The frame-update hub: plain managers and panels register zero-argument callbacks for each frame,
// each physics step and late in each frame; its persistent object also hosts their routines.
#pragma once

#include <string_view>

#include "engine/core/ListenerList.h"
#include "game/Framework/Singleton/SingletonAutoMono.h"

class MonoMgr : public SingletonAutoMono<MonoMgr> {
public:
    /// Also the name of its scene object and of its registered type.
    static constexpr std::string_view kTypeName = "MonoMgr";
    using UnityAction = engine::Delegate<>;

    void AddUpdateListener(UnityAction updateFun) { updateEvent.add(std::move(updateFun)); }
    void RemoveUpdateListener(const UnityAction& updateFun) { updateEvent.remove(updateFun); }
    void AddFixedUpdateListener(UnityAction updateFun) { fixedUpdateEvent.add(std::move(updateFun)); }
    void RemoveFixedUpdateListener(const UnityAction& updateFun) { fixedUpdateEvent.remove(updateFun); }
    void AddLateUpdateListener(UnityAction updateFun) { lateUpdateEvent.add(std::move(updateFun)); }
    void RemoveLateUpdateListener(const UnityAction& updateFun) { lateUpdateEvent.remove(updateFun); }

    void update() override { updateEvent.invoke(); }
    void fixedUpdate() override { fixedUpdateEvent.invoke(); }
    void lateUpdate() override { lateUpdateEvent.invoke(); }

private:
    engine::ListenerList<> updateEvent;
    engine::ListenerList<> fixedUpdateEvent;
    engine::ListenerList<> lateUpdateEvent;
};
