/*
 * Builds the fixed UI root from three built-in templates and gives access to its layers. The
 * constructor copies camera, canvas and event system once and caches references to them and to the
 * four layer objects; GetLayerFather then serves those references to the panel templates in the
 * header, the keyboard handling and HideShownPanels. CheckBuiltIns inspects the same templates
 * without copying them, so a broken one can be reported before the constructor depends on it.
 */
#include "game/Framework/UI/UIMgr.h"

#include <nlohmann/json.hpp>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "game/Framework/Res/ResMgr.h"
#include "game/Framework/UI/KeyboardShortcuts.h"

namespace {

// Copies a built-in UI template and keeps it for the whole process.
engine::GameObject* persistentCopy(const std::string& path)
{
    std::shared_ptr<engine::Template> templ = ResMgr::Instance()->Load<engine::Template>(path);
    engine::GameObject* copy = templ ? engine::Instantiate(*templ) : nullptr;
    GROVE_CHECK_OR_RETURN(copy, nullptr, "UIMgr: the built-in template \"", path, "\" is missing or broken");
    // The constructor fetches its references once and nothing here renews them, so the copy has to
    // survive scene loads.
    engine::Object::DontDestroyOnLoad(copy);
    return copy;
}

// The layers' object names under the canvas, in E_UILayer order.
constexpr const char* kLayerNames[] = {"Bottom", "Middle", "Top", "System"};

// True when the template node's list `list` holds an object whose `field` is `value`.
bool listHolds(const nlohmann::json& node, const char* list, const char* field, const char* value)
{
    auto entries = node.find(list);
    if (entries == node.end() || !entries->is_array())
        return false;
    // value() throws when called on a JSON value that is not an object, hence the is_object() test
    // before it.
    for (const nlohmann::json& e : *entries)
        if (e.is_object() && e.value(field, std::string()) == value)
            return true;
    return false;
}

} // namespace

std::string UIMgr::CheckBuiltIns()
{
    struct BuiltIn {
        const char* path;
        const char* component;
    };
    for (BuiltIn b :
         {BuiltIn{"UI/UICamera", "Camera"}, BuiltIn{"UI/Canvas", "Canvas"}, BuiltIn{"UI/EventSystem", "EventSystem"}}) {
        std::shared_ptr<engine::Template> templ = ResMgr::Instance()->Load<engine::Template>(b.path);
        std::string what = std::string("the built-in resource \"") + b.path + "\"";
        if (!templ)
            return what + " is missing or broken (see the log above)";
        if (!listHolds(templ->root(), "components", "type", b.component))
            return what + " has no " + b.component + " component on its root";
        // Compared as a string_view because == on two const char* would compare addresses, not
        // text.
        if (std::string_view(b.path) == "UI/Canvas")
            for (const char* layer : kLayerNames)
                if (!listHolds(templ->root(), "children", "name", layer))
                    return what + " has no layer object \"" + layer + "\"";
    }
    return {};
}

UIMgr::UIMgr()
{
    // The camera comes before the canvas, which is handed uiCamera below; if its copy fails,
    // uiCamera stays empty and the canvas gets a null camera.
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
        // The keys act on the panels as long as the canvas lives, which is the whole process.
        canvas->AddComponent<KeyboardShortcuts>();
        // Indices follow E_UILayer, so a change to the enumeration or to kLayerNames must be
        // carried through here and in GetLayerFather.
        bottomLayer = layer(kLayerNames[0]);
        middleLayer = layer(kLayerNames[1]);
        topLayer = layer(kLayerNames[2]);
        systemLayer = layer(kLayerNames[3]);
    }
    if (engine::GameObject* events = persistentCopy("UI/EventSystem"))
        uiEventSystem = events->GetComponent<engine::EventSystem>();
}

engine::GameObject* UIMgr::GetLayerFather(E_UILayer layer) const
{
    switch (layer) {
    case E_UILayer::Bottom:
        return bottomLayer.get();
    case E_UILayer::Middle:
        return middleLayer.get();
    case E_UILayer::Top:
        return topLayer.get();
    case E_UILayer::System:
        return systemLayer.get();
    }
    // Reached only by a value cast from outside the enumeration; OnTemplate treats this null like
    // an absent layer and falls back to the middle one.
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
            // With three children the walk visits 2, 1, 0; a panel appended meanwhile gets index 3
            // and is not visited.
            engine::GameObject* child = father->child(i);
            auto* panel = child->GetComponent<BasePanel>();
            if (!panel || !child->activeSelf())
                continue;
            // HideMe runs while the object is still active, the same order as in HidePanel. The
            // panelDic entry stays, so a later ShowPanel reactivates this object instead of
            // loading a new one.
            panel->HideMe();
            child->SetActive(false);
        }
    }
}

void UIMgr::AddCustomEventListener(engine::Component* control, engine::EventTriggerType type,
                                   engine::Delegate<const engine::PointerEventData&> callBack)
{
    engine::GameObject* object = control->gameObject();
    // An existing trigger is reused, so callbacks for several event types on one object gather in
    // a single component. `control` must not be null.
    auto* trigger = object->GetComponent<engine::EventTrigger>();
    if (!trigger)
        trigger = object->AddComponent<engine::EventTrigger>();
    trigger->add(type, std::move(callBack));
}
