#include "game/Framework/UI/KeyboardShortcuts.h"

#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/os/Platform.h"
#include "engine/ui/Selectable.h"
#include "game/Framework/UI/BasePanel.h"
#include "game/Framework/UI/UIMgr.h"

namespace {

// The panels the keys act on and the button each key presses there (nullptr: none). A panel in this
// table that stands on top takes the keys even where it has no button for one, so a key never reaches
// a panel under a dialog or the loading cover; panels not listed (the pills, the bars) are passed over.
struct PanelKeys {
    const char* panel;
    const char* escape;
    const char* enter;
    const char* space;
};
constexpr PanelKeys kPanelKeys[] = {
    {"LoadingPanel", nullptr, nullptr, nullptr},
    {"SaveNoticePanel", nullptr, nullptr, nullptr},
    {"TipPanel", "btnSure", "btnSure", nullptr},
    {"PrivacyPanel", nullptr, "btnAccept", nullptr},
    {"BattleReturnPanel", "btnContinue", "btnQuit", nullptr},
    {"BattleOverPanel", "btnQuit", "btnQuit", nullptr},
    {"BattlePanel", "btnQuit", nullptr, nullptr},
    {"SetFocusPanel", "btnBK", "btuSetAccomplish", nullptr},
    {"FocusStatsPanel", "btnBack", nullptr, nullptr},
    {"StartFocusPanel", "btnFold", nullptr, "btuStartFocus"},
    {"RoleIntensifyPanel", "btnQuit", nullptr, nullptr},
    {"SceneSwitchPanel", "btnQuit", nullptr, nullptr},
    {"TeamPanel", "btnQuit", nullptr, nullptr},
};

const PanelKeys* KeysOf(const engine::GameObject& panel)
{
    for (const PanelKeys& keys : kPanelKeys)
        if (panel.name() == keys.panel)
            return &keys;
    return nullptr;
}

// The listed panel drawn on top: the last shown child of the highest layer that holds one.
const engine::GameObject* TopPanel(const PanelKeys*& keys)
{
    UIMgr* ui = UIMgr::Instance();
    for (E_UILayer layer : {E_UILayer::System, E_UILayer::Top, E_UILayer::Middle, E_UILayer::Bottom}) {
        engine::GameObject* father = ui->GetLayerFather(layer);
        if (!father)
            continue;
        engine::Transform* t = father->transform();
        for (int i = t->childCount(); i-- > 0;) {
            engine::GameObject* child = t->child(i)->gameObject();
            if (!child->activeSelf() || !child->GetComponent<BasePanel>())
                continue;
            if ((keys = KeysOf(*child)))
                return child;
        }
    }
    return nullptr;
}

// The active button `name` at or below `t`, depth first.
engine::Button* FindButton(engine::Transform* t, std::string_view name)
{
    engine::GameObject* object = t->gameObject();
    if (!object->activeInHierarchy())
        return nullptr;
    if (object->name() == name)
        if (engine::Button* button = object->GetComponent<engine::Button>())
            return button;
    for (int i = 0; i < t->childCount(); ++i)
        if (engine::Button* button = FindButton(t->child(i), name))
            return button;
    return nullptr;
}

// Presses the button `name` of `panel` as a tap would (nothing when it is not interactable).
void Press(const engine::GameObject& panel, const char* name)
{
    if (!name)
        return;
    if (engine::Button* button = FindButton(panel.transform(), name))
        button->press();
}

} // namespace

void KeyboardShortcuts::update()
{
    using engine::Input;
    using engine::KeyCode;
    if (Input::GetKeyDown(KeyCode::F11))
        engine::Platform::toggleFullscreen();
    const bool escape = Input::GetKeyDown(KeyCode::Escape);
    const bool enter = Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter);
    const bool space = Input::GetKeyDown(KeyCode::Space);
    if (!escape && !enter && !space)
        return;
    const PanelKeys* keys = nullptr;
    const engine::GameObject* panel = TopPanel(keys);
    if (!panel)
        return;
    // One key a frame: the button it presses may open or close the panels the others would find.
    if (escape)
        Press(*panel, keys->escape);
    else if (enter)
        Press(*panel, keys->enter);
    else
        Press(*panel, keys->space);
}
