/*
 * Fills the name table that GetControl reads and connects control events to the panel's virtual
 * handlers. awake runs one search per kind of control; each search stores the controls whose
 * object name is neither taken nor on the default list, then passes each newly stored one to Wire.
 * A control that is skipped can neither be looked up nor raise a handler from here, so an object
 * the panel has to react to needs a name of its own.
 */
#include "game/Framework/UI/BasePanel.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

// Names are compared whole and with case, so "Image" is skipped while "Image1" is collected.
const std::array<std::string_view, 14> BasePanel::defaultNameList = {"Image",
                                                                     "Text (Rich)",
                                                                     "RawImage",
                                                                     "Background",
                                                                     "Checkmark",
                                                                     "Label",
                                                                     "Text (Legacy)",
                                                                     "Arrow",
                                                                     "Placeholder",
                                                                     "Fill",
                                                                     "Handle",
                                                                     "Viewport",
                                                                     "Scrollbar Horizontal",
                                                                     "Scrollbar Vertical"};

void BasePanel::awake()
{
    // The order matters: the first control registered under a name wins across all kinds.
    FindChildrenControl<engine::Button>();
    FindChildrenControl<engine::Toggle>();
    FindChildrenControl<engine::Slider>();
    FindChildrenControl<engine::InputField>();
    FindChildrenControl<engine::ScrollRect>();
    FindChildrenControl<engine::Dropdown>();
    FindChildrenControl<engine::Text>();
    FindChildrenControl<engine::TextMesh>();
    FindChildrenControl<engine::RichText>();
    // An object with both a Button and an Image is stored as the Button, because this search comes
    // last and finds the name taken. GetControl for an Image of that name then logs an error and
    // returns nullptr.
    FindChildrenControl<engine::Image>();
}

// The definition is visible only in this file, so searches for further kinds have to be started
// from here.
template <typename T> void BasePanel::FindChildrenControl()
{
    for (T* control : gameObject()->GetComponentsInChildren<T>(true)) {
        const std::string& name = control->gameObject()->name();
        // With two buttons named "Close", only the first one found is stored and wired; the second
        // is passed over without a message.
        if (controlDic.contains(name) ||
            std::find(defaultNameList.begin(), defaultNameList.end(), name) != defaultNameList.end())
            continue;
        controlDic.emplace(name, control);
        Wire(control, name);
    }
}

// Stops at the first kind that matches. Kinds without a branch, such as InputField and Dropdown,
// are stored but send nothing to the panel.
void BasePanel::Wire(engine::Component* control, const std::string& name)
{
    // The handlers keep their own copy of the name, so renaming the object later does not change
    // what they report.
    if (auto* button = dynamic_cast<engine::Button*>(control))
        button->onClick.add(engine::Delegate<>([this, name] { ClickBtn(name); }));
    else if (auto* slider = dynamic_cast<engine::Slider*>(control))
        slider->onValueChanged.add(engine::Delegate<float>([this, name](float v) { SliderValueChange(name, v); }));
    else if (auto* toggle = dynamic_cast<engine::Toggle*>(control))
        toggle->onValueChanged.add(engine::Delegate<bool>([this, name](bool v) { ToggleValueChange(name, v); }));
    else if (auto* scroll = dynamic_cast<engine::ScrollRect*>(control))
        scroll->onValueChanged.add(
            engine::Delegate<glm::vec2>([this, name](glm::vec2 v) { ScrollRectValueChange(name, v); }));
}
