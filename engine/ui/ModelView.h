// ModelView: draws the 3D objects below it (a character shown in a panel) inside its rectangle, at
// its place in the canvas's drawing order: over what the canvas drew before it, under what comes
// after, clipped to its rectangle and to any mask above it. The objects stand on a small stage of
// their own, lit by the view's light and turning slowly about the vertical axis; the stage camera
// frames `lookHeight` from `distance` away, so the picture follows the rectangle on any window size.
// One pass: the rectangle's viewport and scissor, its depth cleared, the parts instanced by mesh and
// material. The cameras' scene passes leave these objects out.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/TypeRegistryFwd.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"

namespace engine {

class ModelView : public Graphic {
public:
    static void describe(TypeBuilder<ModelView>& type);

    /// Vertical field of view of the stage camera, in degrees.
    float fieldOfView = 30.0f;
    /// How far in front of the stage's origin the camera stands, and the height it looks at.
    float distance = 5.0f;
    float lookHeight = 0.95f;
    /// The camera looks down by this many degrees.
    float pitch = 8.0f;
    /// The turn of the objects when the view appears (180 shows a model's face, which looks along
    /// +Z) and the degrees per second of game time it turns by.
    float startAngle = 200.0f;
    float spinSpeed = 20.0f;
    /// The light's travel direction in the camera's frame (x right, y up, z forward) and its colour;
    /// the ambient light from above and from below.
    glm::vec3 lightDirection{0.45f, -0.6f, 0.65f};
    glm::vec3 lightColor{1.0f, 0.95f, 0.86f};
    glm::vec3 ambientSky{0.5f, 0.52f, 0.6f};
    glm::vec3 ambientGround{0.36f, 0.3f, 0.26f};

    ModelView();

    /// The turn now, in degrees.
    float angle() const { return m_angle; }
    /// What was handed to the renderer at the last draw.
    const OverlayModel& lastModel() const { return m_model; }

    void update() override;
    /// Gathers the objects' parts after they have moved this frame.
    void lateUpdate() override;
    /// Hands the picture to `sink`; `clip` is the mask over the view, in window pixels, if any.
    void draw(DrawSink& sink, const Rect* clip);

protected:
    void populate(UiMesh& mesh, const Rect& rect) override;

private:
    float m_angle = 0.0f;
    bool m_started = false;
    OverlayModel m_model;
};

} // namespace engine
