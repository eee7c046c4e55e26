/*
 * Connects a renderer to the world's frame and registers the render component types under their
 * scene-file names. The system belongs to the world for its whole lifetime. Unless paused, each
 * present() fetches the target size and draws.
 */
#include "engine/render/Renderer.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"

namespace engine {

RenderSystem::RenderSystem(Renderer& renderer, std::function<glm::ivec2()> targetSize)
    : m_renderer(renderer), m_targetSize(std::move(targetSize))
{
    World::addSystem(this);
}

RenderSystem::~RenderSystem()
{
    World::removeSystem(this);
}

void RenderSystem::setPaused(bool paused)
{
    // Only the change from paused to running invalidates, so repeated calls with false do not
    // force full redraws.
    if (m_paused && !paused)
        m_renderer.invalidate();
    m_paused = paused;
}

void RenderSystem::present()
{
    m_drew = false;
    if (m_paused)
        return;
    glm::ivec2 size = m_targetSize();
    if (size.x <= 0 || size.y <= 0)
        return;
    m_drew = m_renderer.render(size);
}

void registerRenderTypes()
{
    // Camera is registered first and stands for the whole set here.
    if (TypeRegistry::of<Camera>())
        return;
    TypeRegistry::add<Camera>("Camera");
    TypeRegistry::add<Light>("Light");
    TypeRegistry::add<Environment>("Environment");
    TypeRegistry::add<MeshFilter>("MeshFilter");
    TypeRegistry::add<MeshRenderer>("MeshRenderer");
    TypeRegistry::add<TextMesh>("TextMesh");
}

} // namespace engine
