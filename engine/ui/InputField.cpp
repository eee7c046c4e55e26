/*
 * Edits a line of text while the field has focus. A click takes focus and selects the object;
 * update() then gathers typed characters each frame and hands them to setText(), which filters,
 * redraws and reports changes. Editing ends on Return, Escape, disabling, or loss of selection or
 * interactability, and each of these goes through endEdit().
 */
#include "engine/ui/InputField.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// Drops the last UTF-8 character.
void popCharacter(std::string& s)
{
    while (!s.empty()) {
        // Continuation bytes have the form 10xxxxxx, so popping stops after the first byte that
        // does not: "é" (C3 A9) loses A9, then C3.
        bool lead = (static_cast<unsigned char>(s.back()) & 0xC0) != 0x80;
        s.pop_back();
        if (lead)
            break;
    }
}

} // namespace

// Rebuilds the text one UTF-8 character at a time, dropping what the content type refuses. As a
// decimal, "-3.5.1" becomes "-3.51"; as an integer, "1-2" becomes "12".
std::string InputField::filtered(const std::string& text) const
{
    std::string out;
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        std::size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        std::string ch = text.substr(i, len);
        i += len;
        // The limit counts accepted characters, not bytes; zero or less means no limit.
        if (characterLimit > 0 && count >= std::size_t(characterLimit))
            break;
        bool ok = true;
        if (contentType == ContentType::IntegerNumber)
            ok = (ch[0] >= '0' && ch[0] <= '9') || (ch[0] == '-' && out.empty());
        else if (contentType == ContentType::DecimalNumber)
            ok = (ch[0] >= '0' && ch[0] <= '9') || (ch[0] == '-' && out.empty()) ||
                 (ch[0] == '.' && out.find('.') == std::string::npos);
        if (ch[0] == '\n' || ch[0] == '\r')
            ok = false;
        if (ok) {
            out += ch;
            ++count;
        }
    }
    return out;
}

void InputField::setText(const std::string& text)
{
    std::string value = filtered(text);
    // Compared after filtering, so a refused keystroke raises no onValueChanged.
    if (value == m_text)
        return;
    m_text = std::move(value);
    show();
    onValueChanged.invoke(m_text);
}

void InputField::show()
{
    // The caret exists only in the displayed string; m_text never contains it.
    if (TextBase* t = textComponent.get())
        t->setText(m_focused ? m_text + "|" : m_text);
    if (Graphic* p = placeholder.get())
        p->setEnabled(m_text.empty() && !m_focused);
}

unsigned InputField::handledEvents() const
{
    return Selectable::handledEvents() | bit(PointerEventKind::Click);
}

void InputField::onPointerClick(PointerEventData&)
{
    if (!isInteractable())
        return;
    m_focused = true;
    if (EventSystem* es = EventSystem::current())
        es->setSelectedGameObject(gameObject());
    show();
}

void InputField::awake()
{
    Selectable::awake();
    // The "text" field is bound straight to m_text, so its value is filtered here, without raising
    // onValueChanged.
    m_text = filtered(m_text);
    show();
}

void InputField::update()
{
    if (!m_focused)
        return;
    EventSystem* es = EventSystem::current();
    if (!isInteractable() || (es && es->currentSelectedGameObject() != gameObject())) {
        endEdit();
        return;
    }
    std::string next = m_text;
    for (char c : Input::inputString())
        next += c;
    // Backspace applies after this frame's typed characters, so it removes the newest one.
    if (Input::GetKeyDown(KeyCode::Backspace))
        popCharacter(next);
    // Runs before the check for Return, so onEndEdit receives this frame's typing as well.
    setText(next);
    if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::Escape))
        endEdit();
}

void InputField::onDisable()
{
    Selectable::onDisable();
    if (m_focused)
        endEdit();
}

void InputField::endEdit()
{
    // Cleared before show() so the caret disappears, and before the callback so listeners find the
    // edit already over.
    m_focused = false;
    show();
    onEndEdit.invoke(m_text);
}

void InputField::describe(TypeBuilder<InputField>& type)
{
    type.base<Selectable>()
        .field("textComponent", &InputField::textComponent)
        .field("placeholder", &InputField::placeholder)
        .field("characterLimit", &InputField::characterLimit)
        .field("contentType", &InputField::contentType)
        .field("text", &InputField::m_text);
}

} // namespace engine
