// Draws the particles of the ParticleSystem on the same widget as sprites on its canvas, in the
// canvas's drawing order, so an effect can play over panels (a burst of coins at a tap). The system
// simulates in its local space, which here is the widget's, in reference units; it is set not to
// draw itself in the scene.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/TypeRegistryFwd.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace engine {

class ParticleSystem;

class ParticleGraphic : public Graphic {
public:
    static void describe(TypeBuilder<ParticleGraphic>& type);

    /// The sprite each particle shows; a plain square without one.
    void setSpriteName(const std::string& name);
    TexturePtr texture() const override;

    void awake() override;
    void lateUpdate() override;

protected:
    void populate(UiMesh& mesh, const Rect& rect) override;

private:
    Ref<ParticleSystem> m_system;
    SpritePtr m_sprite;
    int m_drawn = 0;
};

} // namespace engine
