// Whether a player's hand could act on a widget now, and where, as browser test drivers check an
// element before they click it: the widget is active and interactable, in view inside the window and
// its clipping masks, and the topmost receiver of the pointer at the point pressed. A widget that a
// scroll view holds out of view is brought into view first by dragging that scroll view.
#pragma once

#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "engine/ui/EventSystem.h"

namespace engine {

class GameObject;

struct Aim {
    enum class Kind { Ready, Scroll, Refused };
    Kind kind = Kind::Refused;
    /// Ready: where to press, in window pixels; Scroll: where the drag on the scroll view starts.
    glm::vec2 point{0.0f};
    /// Ready: window pixels per reference unit of the widget's canvas.
    float scale = 1.0f;
    /// Scroll: how far the list must move, in window pixels; the pointer travels the drag threshold
    /// first.
    glm::vec2 shift{0.0f};
    /// Scroll: the scroll view dragged.
    GameObject* view = nullptr;
    /// Refused: what stops the hand ("covered by \"btnBattle\" at (270, 150)", …).
    std::string refusal;
};

/// How the hand reaches `target` with a pointer event of `kind` (Click, Down, Drag or Scroll); with
/// no kind, only how it comes into view.
Aim aimAt(GameObject& target, std::optional<PointerEventKind> kind);

/// How far the pointer moves, in window pixels, before a press becomes a drag.
float dragThreshold();

/// The object a pointer event of `kind` starting at `hit` reaches: its handler of that kind, else
/// the one that takes the press there; nullptr for none.
GameObject* pointerReceiver(GameObject* hit, PointerEventKind kind);

} // namespace engine
