/*
 * Keeps a chosen index, mirrors it in the caption and builds the open list anew at each opening.
 * setValue() and setValueWithoutNotify() both go through set(), which clamps, stores, redraws the
 * caption and then reports. show() hangs a blocker under the canvas with the rows inside it and
 * keeps a reference to that blocker alone, which doubles as the open state. A row's click sets the
 * value and hides the list; a click on the blocker or disabling the component just hides it.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

GameObject* makeChild(const char* name, Transform* parent)
{
    GameObject* o = GameObject::CreateWith<RectTransform>(name);
    o->transform()->setParent(parent, false);
    return o;
}

} // namespace

void Dropdown::setValue(int index)
{
    set(index, true);
}
void Dropdown::setValueWithoutNotify(int index)
{
    set(index, false);
}

void Dropdown::set(int index, bool notify)
{
    // With three options, 7 becomes 2 and -1 becomes 0. The empty case is split off because
    // std::clamp needs its upper bound not to be below its lower one, and here it would be -1.
    index = options.empty() ? 0 : std::clamp(index, 0, int(options.size()) - 1);
    if (index == m_value)
        return;
    // Stored and shown before listeners run, so a listener that reads value() or the caption meets
    // the new choice.
    m_value = index;
    refreshShownValue();
    if (notify)
        onValueChanged.invoke(index);
}

void Dropdown::refreshShownValue()
{
    // Clamped again because options can shrink after the choice was made: with m_value 4 and two
    // options the caption shows options[1], while value() still returns 4.
    if (TextBase* t = captionText.get())
        t->setText(options.empty() ? std::string()
                                   : options[std::size_t(std::clamp(m_value, 0, int(options.size()) - 1))]);
}

void Dropdown::awake()
{
    Selectable::awake();
    refreshShownValue();
}

void Dropdown::onDisable()
{
    Selectable::onDisable();
    // The open list hangs under the canvas, not under this object, so it has to be closed
    // explicitly.
    hide();
}

unsigned Dropdown::handledEvents() const
{
    return Selectable::handledEvents() | bit(PointerEventKind::Click);
}

void Dropdown::onPointerClick(PointerEventData&)
{
    if (isInteractable())
        isExpanded() ? hide() : show();
}

void Dropdown::show()
{
    Canvas* canvas = gameObject()->GetComponentInParent<Canvas>();
    auto* self = dynamic_cast<RectTransform*>(transform());
    if (isExpanded() || !canvas || !self)
        return;
    canvas->ensureLayout();
    // A full-window blocker as the canvas's last child: it draws on top and closes the list when pressed.
    GameObject* blocker = makeChild("Blocker", canvas->transform());
    auto* blockerRect = static_cast<RectTransform*>(blocker->transform());
    blockerRect->stretchToParent();
    auto* shield = blocker->AddComponent<Image>();
    shield->setColor({0, 0, 0, 0});
    // The canvas root is the safe area; a press beside it closes the list too.
    shield->setFillWindow(true);
    blocker->AddComponent<Button>()->onClick.add(Delegate<>(this, &Dropdown::hide));
    // The list is a child of the blocker, so this one reference covers everything that show()
    // creates.
    m_list = blocker;

    GameObject* list = makeChild("Dropdown List", blocker->transform());
    auto* listRect = static_cast<RectTransform*>(list->transform());
    list->AddComponent<Image>()->setColor({1, 1, 1, 1});
    // Place the list's upper-left corner at the drop-down's lower-left corner, as wide as the drop-down.
    auto* canvasRect = static_cast<RectTransform*>(canvas->transform());
    // The drop-down may sit at any depth, so its corner is taken through world space into the
    // canvas's own space.
    glm::vec2 corner(canvasRect->worldToLocal() * glm::vec4(self->worldCorners()[0], 0, 1));
    float height = itemHeight * float(options.size());
    listRect->setAnchorMin({0.5f, 0.5f});
    listRect->setAnchorMax({0.5f, 0.5f});
    listRect->setPivot({0.0f, 1.0f});
    listRect->setSizeDelta({self->rect().width, height});
    listRect->setAnchoredPosition(corner);
    for (std::size_t i = 0; i < options.size(); ++i) {
        std::string name = "Item " + std::to_string(i) + ": " + options[i];
        GameObject* item = makeChild(name.c_str(), list->transform());
        auto* r = static_cast<RectTransform*>(item->transform());
        // Each row spans the list's top edge and hangs below it: at an itemHeight of 80, row 2
        // starts at -160.
        r->setAnchorMin({0, 1});
        r->setAnchorMax({1, 1});
        r->setPivot({0.5f, 1.0f});
        r->setSizeDelta({0, itemHeight});
        r->setAnchoredPosition({0, -itemHeight * float(i)});
        auto* bg = item->AddComponent<Image>();
        bg->setColor(int(i) == m_value ? Color{0.85f, 0.92f, 1, 1} : Color{1, 1, 1, 1});
        int index = int(i);
        // The callback holds a Ref instead of a bare this, so a click after the drop-down is gone
        // does nothing.
        Ref<Dropdown> owner(this);
        item->AddComponent<Button>()->onClick.add(Delegate<>([owner, index] {
            if (Dropdown* d = owner.get()) {
                // Listeners run inside setValue(), so they still see isExpanded() as true.
                d->setValue(index);
                d->hide();
            }
        }));
        GameObject* label = makeChild("Item Label", item->transform());
        static_cast<RectTransform*>(label->transform())->stretchToParent();
        auto* text = label->AddComponent<Text>();
        text->setText(options[i]);
        text->setRaycastTarget(false);
        text->setAlignment(TextAnchor::MiddleCenter);
        text->setColor({0.2f, 0.2f, 0.2f, 1});
        if (TextBase* caption = captionText.get())
            text->setFontSize(caption->fontSize());
    }
}

void Dropdown::hide()
{
    if (GameObject* list = m_list.get())
        Object::Destroy(list);
    // Dropped at once, so isExpanded() is false as soon as hide() returns and show() can build a
    // new list.
    m_list = Ref<GameObject>();
}

void Dropdown::describe(TypeBuilder<Dropdown>& type)
{
    // "value" is bound to m_value itself, so writing it this way skips the clamp and the
    // listeners; awake() then brings the caption in line.
    type.base<Selectable>()
        .field("captionText", &Dropdown::captionText)
        .field("options", &Dropdown::options)
        .field("itemHeight", &Dropdown::itemHeight)
        .field("value", &Dropdown::m_value);
}

} // namespace engine
