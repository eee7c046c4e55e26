// The base of every panel: at creation it collects the panel's controls by object name, wires
// buttons, sliders, toggles and scroll views to four handlers, and hands out controls by name.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <unordered_map>

#include <glm/vec2.hpp>

#include "engine/core/Assert.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/TypeIdentity.h"

class BasePanel : public engine::Component {
public:
    /// Object names of the toolkit's inner parts of composite controls: never collected.
    static const std::array<std::string_view, 14> defaultNameList;

    /// The panel fills and wires itself each time it is shown.
    virtual void ShowMe() = 0;
    /// The panel detaches itself each time it is hidden.
    virtual void HideMe() = 0;

    /// The collected control named `name` if it is of kind T; otherwise logs why and returns nullptr.
    template <typename T> T* GetControl(const std::string& name) const;

    void awake() override;

protected:
    virtual void ClickBtn(const std::string& btnName) { (void)btnName; }
    virtual void SliderValueChange(const std::string& sliderName, float value) { (void)sliderName, (void)value; }
    virtual void ToggleValueChange(const std::string& sliderName, bool value) { (void)sliderName, (void)value; }
    virtual void ScrollRectValueChange(const std::string& sliderName, glm::vec2 value)
    {
        (void)sliderName, (void)value;
    }

    std::unordered_map<std::string, engine::Ref<engine::Component>> controlDic;

private:
    template <typename T> void FindChildrenControl();
    void Wire(engine::Component* control, const std::string& name);
};

template <typename T> T* BasePanel::GetControl(const std::string& name) const
{
    auto it = controlDic.find(name);
    GROVE_CHECK_OR_RETURN(it != controlDic.end(), nullptr, "不存在对应名字", name, "的组件");
    T* control = dynamic_cast<T*>(it->second.get());
    GROVE_CHECK_OR_RETURN(control, nullptr, "不存在对应名字", name, "类型为", engine::typeNameOf<T>(), "的组件");
    return control;
}
