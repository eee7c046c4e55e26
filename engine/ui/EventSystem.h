// Pointer routing. Each frame the event system finds the topmost raycast-target graphic under the
// pointer (inactive and disabled graphics are never hit) and sends enter/exit, down, up, click and
// drag begin/drag/end to the nearest object at or above it that handles each kind; a drag starts
// once the pointer has moved past a small threshold.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/ListenerList.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistryFwd.h"

namespace engine {

/// What a pointer handler is told.
struct PointerEventData {
    /// Window pixels, origin bottom-left.
    glm::vec2 position{0.0f};
    /// Movement since the previous frame.
    glm::vec2 delta{0.0f};
    glm::vec2 pressPosition{0.0f};
    int button = 0;
    bool dragging = false;
    /// Still a click if released now (no drag took the pointer over).
    bool eligibleForClick = false;
    int clickCount = 0;
    /// The objects the pointer is over, was pressed on, and drags.
    Ref<GameObject> pointerEnter;
    Ref<GameObject> pointerPress;
    Ref<GameObject> pointerDrag;
    /// Whether the drag waits for the threshold (a slider's handle turns this off when pressed).
    bool useDragThreshold = true;
};

/// The kinds of pointer event, as bits of PointerHandler::handledEvents.
enum class PointerEventKind : std::uint16_t {
    Enter = 1 << 0,
    Exit = 1 << 1,
    Down = 1 << 2,
    Up = 1 << 3,
    Click = 1 << 4,
    InitializeDrag = 1 << 5,
    BeginDrag = 1 << 6,
    Drag = 1 << 7,
    EndDrag = 1 << 8,
    Scroll = 1 << 9,
};
constexpr unsigned bit(PointerEventKind k)
{
    return unsigned(k);
}

/// Mixed into components that take pointer events; handledEvents says which ones.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual unsigned handledEvents() const = 0;
    virtual void onPointerEnter(PointerEventData&) {}
    virtual void onPointerExit(PointerEventData&) {}
    virtual void onPointerDown(PointerEventData&) {}
    virtual void onPointerUp(PointerEventData&) {}
    virtual void onPointerClick(PointerEventData&) {}
    /// At the press, on the object that would be dragged (before any threshold).
    virtual void onInitializePotentialDrag(PointerEventData&) {}
    virtual void onBeginDrag(PointerEventData&) {}
    virtual void onDrag(PointerEventData&) {}
    virtual void onEndDrag(PointerEventData&) {}
    /// Wheel movement in `data.delta`.
    virtual void onScroll(PointerEventData&) {}
};

/// Runs the handlers of `kind` on the components of `target`; returns true if there was one.
bool executePointerEvent(GameObject* target, PointerEventKind kind, PointerEventData& data);
/// The object at or above `start` with a component handling `kind`, or nullptr.
GameObject* findPointerHandler(GameObject* start, PointerEventKind kind);

class EventSystem : public Component {
public:
    static void describe(TypeBuilder<EventSystem>& type);

    /// Pointer movement in window pixels before a press becomes a drag.
    float pixelDragThreshold = 10.0f;

    /// The most recently enabled event system, or nullptr.
    static EventSystem* current();

    /// The selected object (the last pressed control, for keyboard and text input), or nullptr.
    GameObject* currentSelectedGameObject() const { return m_selected.get(); }
    void setSelectedGameObject(GameObject* object);
    /// Where the pointer last went down, in window pixels with the origin bottom-left.
    glm::vec2 pressPosition() const { return m_data.pressPosition; }

    /// The topmost raycast-target graphic's object under `windowPoint` across every canvas, or nullptr.
    static GameObject* raycast(glm::vec2 windowPoint);

    /// Reads the pointer (Input) and sends this frame's events.
    void update() override;
    /// Delivers a pointer state directly; update() calls it with Input's state.
    void process(glm::vec2 position, bool pressed, bool released, glm::vec2 scroll);

    void onEnable() override;
    void onDisable() override;

private:
    void hover(GameObject* hit);
    void press(GameObject* hit);
    void release(GameObject* hit);

    PointerEventData m_data;
    Ref<GameObject> m_clickTarget;
    Ref<GameObject> m_selected;
    std::vector<Ref<GameObject>> m_hoverChain;
    bool m_pressed = false;
    bool m_hasPosition = false;
};

enum class EventTriggerType {
    PointerEnter,
    PointerExit,
    PointerDown,
    PointerUp,
    PointerClick,
    Drag,
    Scroll,
    BeginDrag,
    EndDrag
};

/// Pointer events as callback lists: panels attach pointer-down, pointer-up and drag callbacks to any
/// control through it. Entries run in the order they were added; several may share a kind.
class EventTrigger : public Component, public PointerHandler {
public:
    struct Entry {
        EventTriggerType eventID = EventTriggerType::PointerDown;
        ListenerList<const PointerEventData&> callback;
    };
    std::vector<Entry> triggers;

    /// Appends a new entry for `type` holding `callback`.
    void add(EventTriggerType type, Delegate<const PointerEventData&> callback);

    unsigned handledEvents() const override;
    void onPointerEnter(PointerEventData& d) override { run(EventTriggerType::PointerEnter, d); }
    void onPointerExit(PointerEventData& d) override { run(EventTriggerType::PointerExit, d); }
    void onPointerDown(PointerEventData& d) override { run(EventTriggerType::PointerDown, d); }
    void onPointerUp(PointerEventData& d) override { run(EventTriggerType::PointerUp, d); }
    void onPointerClick(PointerEventData& d) override { run(EventTriggerType::PointerClick, d); }
    void onBeginDrag(PointerEventData& d) override { run(EventTriggerType::BeginDrag, d); }
    void onDrag(PointerEventData& d) override { run(EventTriggerType::Drag, d); }
    void onEndDrag(PointerEventData& d) override { run(EventTriggerType::EndDrag, d); }
    void onScroll(PointerEventData& d) override { run(EventTriggerType::Scroll, d); }

private:
    void run(EventTriggerType type, const PointerEventData& data);
};

} // namespace engine
