// The panel manager: owns the UI camera, the canvas with its four layers and the event system, and
// shows, hides and looks up panels by type. A panel type's registered name is its key and its asset
// name in "ui".
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/core/Delegate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/TypeIdentity.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "game/Framework/AB/ABResMgr.h"
#include "game/Framework/Singleton/BaseManager.h"
#include "game/Framework/UI/BasePanel.h"

enum class E_UILayer { Bottom = 0, Middle = 1, Top = 2, System = 3 };

class BasePanelInfo {
public:
    virtual ~BasePanelInfo() = default;
};

template <typename T> class PanelInfo : public BasePanelInfo {
public:
    explicit PanelInfo(engine::Delegate<T*> callBack)
    {
        if (callBack)
            CallBack.push_back(std::move(callBack));
    }
    engine::Ref<T> panel;
    std::vector<engine::Delegate<T*>> CallBack;
    bool isHide = false;
};

class UIMgr : public BaseManager<UIMgr> {
    friend class BaseManager<UIMgr>;

public:
    engine::Ref<engine::Camera> uiCamera;

    /// Shows panel T, creating it on `layer` the first time; `callBack` gets the panel once it exists.
    template <typename T>
    void ShowPanel(E_UILayer layer = E_UILayer::Middle, engine::Delegate<T*> callBack = {}, bool isSync = false);
    /// Hides panel T; with `isDestroy` it is destroyed and forgotten.
    template <typename T> void HidePanel(bool isDestroy = false);
    /// Hands the existing panel T to `callBack`, now or once it finishes loading.
    template <typename T> void GetPanel(engine::Delegate<T*> callBack);
    /// The layer's object, or nullptr for a value outside the enumeration.
    engine::GameObject* GetLayerFather(E_UILayer layer) const;
    /// What keeps the built-in "UI/UICamera", "UI/Canvas" (with its four layers) and "UI/EventSystem"
    /// from serving the panel manager, or "" when they can. Checked before the first scene, since no
    /// panel can be shown without them.
    static std::string CheckBuiltIns();
    /// Hides every shown panel, from the System layer down and the newest first, running each HideMe.
    /// For quitting; does nothing while no panel manager exists.
    static void HideShownPanels();
    /// Attaches a pointer-event callback of kind `type` to `control`'s object (a new entry each call).
    static void AddCustomEventListener(engine::Component* control, engine::EventTriggerType type,
                                       engine::Delegate<const engine::PointerEventData&> callBack);

private:
    UIMgr();
    template <typename T> PanelInfo<T>* Entry();
    template <typename T> void OnTemplate(E_UILayer layer, std::shared_ptr<engine::Template> templ);

    engine::Ref<engine::Canvas> uiCanvas;
    engine::Ref<engine::EventSystem> uiEventSystem;
    engine::Ref<engine::GameObject> bottomLayer;
    engine::Ref<engine::GameObject> middleLayer;
    engine::Ref<engine::GameObject> topLayer;
    engine::Ref<engine::GameObject> systemLayer;
    std::unordered_map<std::string, std::unique_ptr<BasePanelInfo>> panelDic;
};

template <typename T> PanelInfo<T>* UIMgr::Entry()
{
    auto it = panelDic.find(std::string(engine::typeNameOf<T>()));
    if (it == panelDic.end())
        return nullptr;
    auto* info = dynamic_cast<PanelInfo<T>*>(it->second.get());
    GROVE_ASSERT(info != nullptr, "two panel types are registered under one name");
    return info;
}

template <typename T> void UIMgr::ShowPanel(E_UILayer layer, engine::Delegate<T*> callBack, bool isSync)
{
    static_assert(std::is_base_of_v<BasePanel, T>);
    const std::string key(engine::typeNameOf<T>());
    PanelInfo<T>* info = Entry<T>();
    if (!info) {
        panelDic.emplace(key, std::make_unique<PanelInfo<T>>(std::move(callBack)));
        ABResMgr::Instance()->LoadResAsync<engine::Template>(
            "ui", key,
            [this, layer](std::shared_ptr<engine::Template> templ) { OnTemplate<T>(layer, std::move(templ)); }, isSync);
        return;
    }
    if (!info->panel) {
        info->isHide = false;
        if (callBack)
            info->CallBack.push_back(std::move(callBack));
        return;
    }
    T* panel = info->panel.get();
    if (!panel->gameObject()->activeSelf())
        panel->gameObject()->SetActive(true);
    panel->ShowMe();
    if (callBack)
        callBack(panel);
}

template <typename T> void UIMgr::OnTemplate(E_UILayer layer, std::shared_ptr<engine::Template> templ)
{
    PanelInfo<T>* info = Entry<T>();
    if (!info)
        return;
    if (info->isHide) {
        panelDic.erase(std::string(engine::typeNameOf<T>()));
        return;
    }
    // A missing template was logged by the loader; the entry stays loading, as for any absent panel.
    if (!templ)
        return;
    engine::GameObject* parent = GetLayerFather(layer);
    if (!parent)
        parent = middleLayer.get();
    // Without the built-in canvas there is nowhere to show a panel; start-up refuses that case first.
    GROVE_CHECK_OR_RETURN(parent, , "panel \"", engine::typeNameOf<T>(),
                          "\" cannot be shown: the canvas has no layers");
    engine::GameObject* copy = engine::Instantiate(*templ, parent->transform(), false);
    T* panel = copy ? copy->GetComponent<T>() : nullptr;
    if (!panel) {
        engine::Log::error("panel template \"", engine::typeNameOf<T>(), "\" has no ", engine::typeNameOf<T>(),
                           " component on its root");
        if (copy)
            engine::Object::Destroy(copy);
        return;
    }
    panel->ShowMe();
    // Callbacks queued from inside this walk are dropped with the list, as the panel counts as loading.
    auto waiting = std::move(info->CallBack);
    info->CallBack.clear();
    for (auto& cb : waiting)
        cb(panel);
    info->panel = panel;
}

template <typename T> void UIMgr::HidePanel(bool isDestroy)
{
    PanelInfo<T>* info = Entry<T>();
    if (!info)
        return;
    if (!info->panel) {
        info->CallBack.clear();
        info->isHide = true;
        return;
    }
    T* panel = info->panel.get();
    panel->HideMe();
    if (isDestroy) {
        engine::Object::Destroy(panel->gameObject());
        panelDic.erase(std::string(engine::typeNameOf<T>()));
    } else {
        panel->gameObject()->SetActive(false);
    }
}

template <typename T> void UIMgr::GetPanel(engine::Delegate<T*> callBack)
{
    PanelInfo<T>* info = Entry<T>();
    if (!info)
        return;
    if (!info->panel) {
        info->CallBack.push_back(std::move(callBack));
        return;
    }
    if (callBack && !info->isHide)
        callBack(info->panel.get());
}
