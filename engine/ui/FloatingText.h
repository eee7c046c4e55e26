// A short-lived widget that drifts up from where it appears and fades out, then removes its object:
// the "+60" over a tap. Every graphic on the object and below it fades together (through its tint),
// so a label and the images beside it leave as one.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Tween.h"
#include "engine/core/TypeRegistryFwd.h"

namespace engine {

class FloatingText : public Component {
public:
    static void describe(TypeBuilder<FloatingText>& type);

    /// How far it drifts up, in reference units of its canvas.
    float rise = 140.0f;
    /// Seconds from appearing to gone (real time).
    float duration = 1.0f;
    /// The part of `duration` it stays fully visible before fading.
    float holdFraction = 0.45f;

    /// Puts the widget's pivot on `windowPoint` (window pixels, origin bottom-left) inside its parent's
    /// rectangle; the parent must be laid out.
    void placeAt(glm::vec2 windowPoint);

    /// Fraction of its life gone, 0 to 1.
    float age() const { return m_life.progress(); }

    void start() override;
    void update() override;

private:
    void apply();

    Tween m_life;
    glm::vec2 m_origin{0.0f};
};

} // namespace engine
