#include "game/Framework/UI/UIMgr.h"

#include "engine/core/Log.h"
#include "game/Framework/Res/ResMgr.h"

namespace {

// Copies a built-in UI template and keeps it for the whole process.
engine::GameObject* persistentCopy(const std::string& path)
{
    std::shared_ptr<engine::Template> templ = ResMgr::Instance()->Load<engine::Template>(path);
    engine::GameObject* copy = templ ? engine::Instantiate(*templ) : nullptr;
    if (!copy) {
        engine::Log::error("UIMgr: the built-in template \"", path, "\" is missing or broken");
        return nullptr;
    }
    engine::Object::DontDestroyOnLoad(copy);
    return copy;
}

} // namespace

UIMgr::UIMgr()
{
    if (engine::GameObject* camera = persistentCopy("UI/UICamera"))
        uiCamera = camera->GetComponent<engine::Camera>();
    if (engine::GameObject* canvas = persistentCopy("UI/Canvas")) {
        uiCanvas = canvas->GetComponent<engine::Canvas>();
        if (uiCanvas)
            uiCanvas->setWorldCamera(uiCamera.get());
        auto layer = [canvas](const char* name) -> engine::GameObject* {
            engine::Transform* t = canvas->transform()->find(name);
            return t ? t->gameObject() : nullptr;
        };
        bottomLayer = layer("Bottom");
        middleLayer = layer("Middle");
        topLayer = layer("Top");
        systemLayer = layer("System");
    }
    if (engine::GameObject* events = persistentCopy("UI/EventSystem"))
        uiEventSystem = events->GetComponent<engine::EventSystem>();
}

engine::GameObject* UIMgr::GetLayerFather(E_UILayer layer) const
{
    switch (layer) {
    case E_UILayer::Bottom: return bottomLayer.get();
    case E_UILayer::Middle: return middleLayer.get();
    case E_UILayer::Top: return topLayer.get();
    case E_UILayer::System: return systemLayer.get();
    }
    return nullptr;
}

void UIMgr::HideShownPanels()
{
    if (InstanceIsNull())
        return;
    UIMgr* ui = Instance();
    for (E_UILayer layer : {E_UILayer::System, E_UILayer::Top, E_UILayer::Middle, E_UILayer::Bottom}) {
        engine::GameObject* father = ui->GetLayerFather(layer);
        // A hook may show another panel: it lands at the end, past the walk, and stays as it is.
        for (int i = father ? father->childCount() - 1 : -1; i >= 0; --i) {
            engine::GameObject* child = father->child(i);
            auto* panel = child->GetComponent<BasePanel>();
            if (!panel || !child->activeSelf())
                continue;
            panel->HideMe();
            child->SetActive(false);
        }
    }
}

void UIMgr::AddCustomEventListener(engine::Component* control, engine::EventTriggerType type,
                                   engine::Delegate<const engine::PointerEventData&> callBack)
{
    engine::GameObject* object = control->gameObject();
    auto* trigger = object->GetComponent<engine::EventTrigger>();
    if (!trigger)
        trigger = object->AddComponent<engine::EventTrigger>();
    trigger->add(type, std::move(callBack));
}
