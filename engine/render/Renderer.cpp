/*
 * Connects a renderer to the world's frame and registers the render components for scene files.
 * RenderSystem joins World when constructed and leaves when destroyed; in between, present() asks
 * for the target size and passes it to the renderer unless paused. Registration ties each
 * scene-file name either to a plain member or to a setter that does further work.
 */
#include "engine/render/Renderer.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"

namespace engine {

// Holds the renderer by reference, so the renderer must outlive this system. The size is a
// function, called for each frame that is not paused, so a resized target is picked up without any
// notice.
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
    // Only the step from paused to running forces a full redraw; repeating setPaused(false) costs
    // nothing.
    if (m_paused && !paused)
        m_renderer.invalidate();
    m_paused = paused;
}

void RenderSystem::present()
{
    // Reset first, so that both early returns below report that nothing was drawn.
    m_drew = false;
    if (m_paused)
        return;
    glm::ivec2 size = m_targetSize();
    // A target without area is skipped before the renderer ever sees its size.
    if (size.x <= 0 || size.y <= 0)
        return;
    m_drew = m_renderer.render(size);
}

void registerRenderTypes()
{
    // Camera is registered first and stands for the whole set: if it is known, a repeated call
    // does nothing.
    if (TypeRegistry::of<Camera>())
        return;
    TypeRegistry::add<Camera>("Camera")
        .field("orthographic", &Camera::orthographic)
        .field("fieldOfView", &Camera::fieldOfView)
        .field("orthographicSize", &Camera::orthographicSize)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane)
        .field("depth", &Camera::depth)
        .field("backgroundColor", &Camera::backgroundColor)
        .field("rect", &Camera::rect)
        .field("cullingMask", &Camera::cullingMask)
        .property("clearFlags", &Camera::setClearFlagsName)
        .property("renderType", &Camera::setRenderTypeName)
        .property("cameraStack", &Camera::setCameraStack);
    TypeRegistry::add<Light>("Light")
        .field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("shadows", &Light::shadows)
        .field("shadowStrength", &Light::shadowStrength);
    TypeRegistry::add<Environment>("Environment")
        .field<glm::vec4>("skyTop", &Environment::skyTop)
        .field<glm::vec4>("skyHorizon", &Environment::skyHorizon)
        .field<glm::vec4>("skyBottom", &Environment::skyBottom)
        .field<glm::vec4>("ambientSky", &Environment::ambientSky)
        .field<glm::vec4>("ambientGround", &Environment::ambientGround)
        .field<float>("ambientIntensity", &Environment::ambientIntensity)
        .field<bool>("fog", &Environment::fog)
        .field<glm::vec4>("fogColor", &Environment::fogColor)
        .field<float>("fogStart", &Environment::fogStart)
        .field<float>("fogEnd", &Environment::fogEnd)
        .field<float>("shadowDistance", &Environment::shadowDistance);
    // The scene file gives a mesh name, which the setter resolves through MeshLibrary as the value
    // is applied.
    TypeRegistry::add<MeshFilter>("MeshFilter").property("mesh", &MeshFilter::setMeshName);
    // The shadow and static flags are plain fields because RenderQueue::build() reads them afresh
    // each time. The material settings need their setters, which drop the material already looked
    // up; writing the description alone would leave the old one in use.
    TypeRegistry::add<MeshRenderer>("MeshRenderer")
        .field("castShadows", &MeshRenderer::castShadows)
        .field("receiveShadows", &MeshRenderer::receiveShadows)
        .field("static", &MeshRenderer::isStatic)
        .property("color", &MeshRenderer::setColor)
        .property("texture", &MeshRenderer::setTextureName)
        .property("transparent", &MeshRenderer::setTransparent)
        .property("vertexColors", &MeshRenderer::setVertexColors)
        .property("unlit", &MeshRenderer::setUnlit);
    TypeRegistry::add<TextMesh>("TextMesh")
        .property("text", &TextMesh::setText)
        .property("characterSize", &TextMesh::setCharacterSize)
        .property("color", &TextMesh::setColor)
        .property("alignment", &TextMesh::setAlignmentName)
        .property("pixelSize", &TextMesh::setPixelSize);
}

} // namespace engine
