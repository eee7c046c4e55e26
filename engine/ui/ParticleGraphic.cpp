/*
 * Turns the particles of a system on the same object into canvas quads. awake finds the system and
 * stops its scene drawing, lateUpdate asks for a new mesh, and populate builds it and counts the
 * quads in m_drawn, which lateUpdate reads to decide whether one more rebuild is due.
 */
#include "engine/ui/ParticleGraphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/fx/ParticleSystem.h"

namespace engine {

void ParticleGraphic::setSpriteName(const std::string& name)
{
    m_sprite = name.empty() ? nullptr : Sprites::find(name);
    setMeshDirty();
}

TexturePtr ParticleGraphic::texture() const
{
    return m_sprite && m_sprite->texture ? m_sprite->texture : whiteTexture();
}

void ParticleGraphic::awake()
{
    m_system = gameObject()->GetComponent<ParticleSystem>();
    if (ParticleSystem* system = m_system.get())
        system->drawInScene = false;
    // Particles are decoration: taps go through them to the controls beneath.
    setRaycastTarget(false);
}

void ParticleGraphic::lateUpdate()
{
    ParticleSystem* system = m_system.get();
    // Rebuilt while there is something to draw, and once more to clear the last particles away.
    if ((system && system->particleCount() > 0) || m_drawn > 0)
        setMeshDirty();
}

void ParticleGraphic::populate(UiMesh& mesh, const Rect&)
{
    // Reset before the early return, so that lateUpdate stops asking for rebuilds once the system
    // is gone.
    m_drawn = 0;
    ParticleSystem* system = m_system.get();
    if (!system)
        return;
    glm::vec2 uvLo(0.0f), uvHi(1.0f);
    if (m_sprite && m_sprite->texture) {
        glm::vec2 size(m_sprite->texture->width(), m_sprite->texture->height());
        // Turns the sprite's pixel rectangle into texture fractions: pixels 64 to 128 of a
        // 256-wide texture become 0.25 to 0.5.
        uvLo = m_sprite->rect.min() / size;
        uvHi = m_sprite->rect.max() / size;
    }
    for (const Particle& p : system->particles()) {
        glm::vec2 centre(p.position.x, p.position.y);
        // Half the size on either side keeps the quad centred on the particle.
        glm::vec2 half(system->sizeOf(p) * 0.5f);
        mesh.addQuad(centre - half, centre + half, uvLo, uvHi, system->colorOf(p) * color().vec());
        ++m_drawn;
    }
}

void ParticleGraphic::describe(TypeBuilder<ParticleGraphic>& type)
{
    type.base<Graphic>().property("sprite", &ParticleGraphic::setSpriteName);
}

} // namespace engine
