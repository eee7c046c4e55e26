// A one-line text field: pressing it takes the keyboard; typed text (Input::inputString) is appended,
// Backspace removes the last character, Return or pressing elsewhere ends the edit.
#pragma once

#include <string>

#include "engine/core/ListenerList.h"
#include "engine/ui/Selectable.h"

namespace engine {

class TextBase;

enum class ContentType { Standard, IntegerNumber, DecimalNumber };

class InputField : public Selectable {
public:
    /// Shows the text.
    Ref<TextBase> textComponent;
    /// Shown while the text is empty.
    Ref<Graphic> placeholder;
    /// Most characters kept; 0 for no limit.
    int characterLimit = 0;
    ContentType contentType = ContentType::Standard;
    ListenerList<std::string> onValueChanged;
    ListenerList<std::string> onEndEdit;

    static void describe(TypeBuilder<InputField>& type);

    const std::string& text() const { return m_text; }
    /// Sets the text (filtered and limited); reports it when it changes.
    void setText(const std::string& text);

    unsigned handledEvents() const override;
    void onPointerClick(PointerEventData&) override;

    void awake() override;
    void update() override;
    void onDisable() override;

private:
    std::string filtered(const std::string& text) const;
    void show();
    void endEdit();

    std::string m_text;
    bool m_focused = false;
};

} // namespace engine

GROVE_UI_ENUM_NAMES(engine::ContentType, "Standard", "IntegerNumber", "DecimalNumber")
