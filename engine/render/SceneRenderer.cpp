#include "engine/render/SceneRenderer.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

ShadowView fitShadow(const Bounds& casters, const glm::vec3& lightDirection, const glm::vec3& focus, float distance)
{
    ShadowView out;
    if (casters.empty())
        return out;
    Bounds region;
    region.add(glm::max(casters.min, focus - glm::vec3(distance)));
    region.add(glm::min(casters.max, focus + glm::vec3(distance)));
    if (region.min.x > region.max.x || region.min.y > region.max.y || region.min.z > region.max.z)
        return out;
    glm::vec3 d = glm::normalize(lightDirection);
    glm::vec3 up = std::abs(d.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    glm::vec3 centre = region.center();
    glm::mat4 view = glm::lookAt(centre - d, centre, up);
    Bounds inLight = region.transformed(view);
    // Depth covers every caster, so one outside the region still shades it.
    Bounds depthRange = casters.transformed(view);
    float margin = 0.5f;
    glm::mat4 projection = glm::ortho(inLight.min.x - margin, inLight.max.x + margin, inLight.min.y - margin,
                                      inLight.max.y + margin, -depthRange.max.z - margin, -depthRange.min.z + margin);
    out.enabled = true;
    out.viewProjection = projection * view;
    return out;
}

CameraView makeCameraView(const Camera& camera, const Camera& base, glm::ivec2 size)
{
    CameraView v;
    v.camera = &camera;
    v.viewport = base.pixelRect(glm::vec2(size));
    v.view = camera.viewMatrix();
    v.projection = camera.projectionMatrix(float(v.viewport.z) / float(v.viewport.w));
    v.position = camera.transform()->position();
    v.cullingMask = camera.cullingMask;
    if (&camera != &base || camera.renderType == CameraRenderType::Overlay) {
        // Overlays draw over their base camera's picture: only the depth starts fresh.
        v.clearDepth = true;
        return v;
    }
    switch (camera.clearFlags) {
    case CameraClearFlags::Skybox:
        v.sky = true;
        v.clearDepth = true;
        break;
    case CameraClearFlags::SolidColor:
        v.clearColor = true;
        v.clearDepth = true;
        v.clearColorValue = camera.backgroundColor;
        break;
    case CameraClearFlags::Depth:
        v.clearDepth = true;
        break;
    case CameraClearFlags::Nothing:
        break;
    }
    return v;
}

void SceneRenderer::count(const DrawItem& item)
{
    ++m_stats.drawCalls;
    m_stats.triangles += int(item.mesh->triangleCount() * item.instances.size());
}

void SceneRenderer::render(glm::ivec2 size)
{
    m_stats = RenderStats();
    m_queue.build(MeshRenderer::all());
    beginFrame(size);

    std::vector<Camera::Pass> passes = Camera::drawOrder();
    const EnvironmentSettings& env = Environment::current();
    ShadowView shadow;
    const Light* sun = Light::sun();
    if (sun && sun->shadows && !passes.empty()) {
        const Camera* focus = Camera::main() ? Camera::main() : passes.front().camera;
        shadow = fitShadow(m_queue.casterBounds(), sun->direction(), focus->transform()->position(), env.shadowDistance);
    }
    if (shadow.enabled) {
        beginShadowPass(shadow);
        for (const DrawItem& item : m_queue.opaque())
            if (item.castShadows) {
                drawShadowCaster(item);
                count(item);
                ++m_stats.shadowDrawCalls;
            }
        endShadowPass();
    }

    for (const Camera::Pass& pass : passes) {
        CameraView view = makeCameraView(*pass.camera, *pass.base, size);
        ++m_stats.cameraPasses;
        beginCamera(view, env, shadow);
        auto visible = [&](const DrawItem& item) { return (view.cullingMask >> (item.layer & 31)) & 1; };
        for (const DrawItem& item : m_queue.opaque())
            if (visible(item)) {
                drawItem(item, view);
                count(item);
            }
        // After the opaque items, so only the pixels they leave uncovered are shaded.
        if (view.sky) {
            drawSky(view, env);
            ++m_stats.drawCalls;
        }
        // Far to near; equal distances keep the queue's order (the index breaks ties).
        m_sorted.clear();
        for (const DrawItem& item : m_queue.transparent())
            if (visible(item))
                m_sorted.push_back({glm::distance(item.center, view.position), m_sorted.size(), &item});
        std::sort(m_sorted.begin(), m_sorted.end(), [](const SortEntry& a, const SortEntry& b) {
            return a.distance != b.distance ? a.distance > b.distance : a.index < b.index;
        });
        for (const SortEntry& entry : m_sorted) {
            drawItem(*entry.item, view);
            count(*entry.item);
        }
        beginOverlays(view);
        pass.camera->drawOverlays(*this);
        clipOverlays(nullptr);
    }
    endFrame();
}

void SceneRenderer::drawMesh(const Mesh& mesh, const Material& material, const glm::mat4& model)
{
    if (mesh.indices().empty())
        return;
    drawOverlayMesh(mesh, material, model);
    ++m_stats.drawCalls;
    m_stats.triangles += int(mesh.triangleCount());
}

} // namespace engine
