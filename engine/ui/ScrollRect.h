// A scroll view: content moved inside a clipping viewport by dragging (with inertia and an elastic
// edge), the wheel or its scrollbars. Every move reports the normalised position (0..1 per axis;
// y = 1 is the top).
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/ListenerList.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistryFwd.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiTypes.h"

namespace engine {

class RectTransform;
class Scrollbar;

enum class MovementType { Unrestricted, Elastic, Clamped };

class ScrollRect : public Component, public PointerHandler {
public:
    static void describe(TypeBuilder<ScrollRect>& type);

    Ref<RectTransform> content;
    /// The clipping window; the scroll view's own rectangle when unset.
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    /// Seconds the content takes to spring back from beyond an edge.
    float elasticity = 0.1f;
    bool inertia = true;
    /// The fraction of velocity left after one second.
    float decelerationRate = 0.135f;
    float scrollSensitivity = 30.0f;
    /// Bars (below) are hidden while the view shows this fraction of the content or more.
    static constexpr float kFitsWhole = 0.999f;
    Ref<Scrollbar> horizontalScrollbar;
    Ref<Scrollbar> verticalScrollbar;
    /// Called with the normalised position after every move.
    ListenerList<glm::vec2> onValueChanged;

    glm::vec2 normalizedPosition();
    void setNormalizedPosition(glm::vec2 position);
    void setVerticalNormalizedPosition(float y);
    void setHorizontalNormalizedPosition(float x);
    glm::vec2 velocity() const { return m_velocity; }
    /// The clipping window: `viewport`, else the scroll view's own rectangle.
    RectTransform* viewRect() const;

    unsigned handledEvents() const override;
    void onInitializePotentialDrag(PointerEventData&) override;
    void onBeginDrag(PointerEventData&) override;
    void onDrag(PointerEventData&) override;
    void onEndDrag(PointerEventData&) override;
    void onScroll(PointerEventData&) override;

    void awake() override;
    void start() override;
    void lateUpdate() override;
    void onDestroy() override;

private:
    struct Bounds {
        glm::vec2 min, max;
    };
    /// The content's bounds in the viewport's space, widened to the view where the content is smaller.
    Bounds contentBounds() const;
    /// How far the content must move to come back inside the view.
    glm::vec2 offsetFor(const Bounds& content, glm::vec2 delta) const;
    void setContentPosition(glm::vec2 position);
    void report();
    void onHorizontalBar(float v);
    void onVerticalBar(float v);
    void syncBars();
    void ensureLayout() const;

    glm::vec2 m_velocity{0.0f};
    glm::vec2 m_pointerStart{0.0f};
    glm::vec2 m_contentStart{0.0f};
    glm::vec2 m_prevPosition{0.0f};
    glm::vec2 m_reported{-1.0f};
    bool m_dragging = false;
    bool m_hasReported = false;
};

} // namespace engine

GROVE_UI_ENUM_NAMES(engine::MovementType, "Unrestricted", "Elastic", "Clamped")
