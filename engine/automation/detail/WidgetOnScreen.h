// Where a widget shows in the window, as a player sees it: its rectangle, the part of it that its
// clipping masks (scroll view viewports) and the window leave in view, and what is drawn over it.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/Result.h"
#include "engine/ui/UiTypes.h"

namespace engine {

class Canvas;
class GameObject;
class RectTransform;
class Transform;

/// A widget laid out on its canvas.
struct WidgetPlace {
    RectTransform* rect = nullptr;
    Canvas* canvas = nullptr;
    /// Its rectangle in window pixels.
    Rect window;
    /// Window pixels per reference unit.
    float scale = 1.0f;
};
/// Lays out `o`'s canvas and says where `o` is; an error ("a plain object", …) when it is no widget.
Result<WidgetPlace> placeOf(GameObject& o);

/// The part of a widget left in view, and what cut it away.
struct InView {
    Rect rect;
    /// The mask that cut the most recently (the nearest above the widget), or nullptr when only the
    /// window did or nothing was cut.
    GameObject* clippedBy = nullptr;
    bool cutByWindow = false;
};
/// The part of `rt` that the masks above it leave in view, and (with `window`) the window too.
InView inView(const RectTransform& rt, bool window = true);
/// What clipped a widget, for messages: "clipped by \"Viewport\"" or "outside the window (0, 0)-(540, 960)".
std::string describeClipping(const InView& view);

/// The first opaque graphic drawn over `point` after the widget `o` and outside it, or nullptr: a
/// panel that hides it there.
GameObject* opaqueCoverOver(GameObject& o, glm::vec2 point);
/// The first active widget that draws something (not fully transparent) over `point`, or nullptr.
/// Invisible touch areas (a joystick's) and rows scrolled out of their view do not hide what is behind.
GameObject* visibleWidgetAt(glm::vec2 point);

/// True when `t` is `ancestor` or lies below it.
bool isAtOrBelow(const Transform* t, const Transform* ancestor);

/// "(x0, y0)-(x1, y1)" in whole window pixels, for messages.
std::string describe(const Rect& r);
/// "(x, y)" in whole window pixels.
std::string describe(glm::vec2 p);
/// Within `outer`, allowing the half pixel that rounding of fractional layouts leaves.
bool liesInside(const Rect& inner, const Rect& outer);
/// `o`'s name with its parent's, for messages ("scrollViewRole/Viewport").
std::string shortPath(const GameObject& o);

} // namespace engine
