/*
 * Keeps a list of enabled cameras and turns each camera's settings into matrices, pixel rectangles
 * and draw passes. Enabling and disabling maintain the list, and its order decides which tagged
 * camera is the main one and how equal depths are drawn. Projecting a point and casting a ray
 * share the same viewport, view and projection, so they are inverses of each other. Screen
 * coordinates are pixels with the origin at the bottom left.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
namespace {

// Holds plain pointers without owning them, so a camera must leave through onDisable before it is
// freed.
std::vector<Camera*>& enabledCameras()
{
    static std::vector<Camera*> cameras;
    return cameras;
}

} // namespace

// Matching is case-sensitive; an unknown name logs an error and keeps the current value.
void Camera::setClearFlagsName(const std::string& name)
{
    if (name == "Skybox")
        clearFlags = CameraClearFlags::Skybox;
    else if (name == "SolidColor")
        clearFlags = CameraClearFlags::SolidColor;
    else if (name == "Depth")
        clearFlags = CameraClearFlags::Depth;
    else if (name == "Nothing")
        clearFlags = CameraClearFlags::Nothing;
    else
        Log::error("Camera clearFlags: unknown value \"", name, "\" (expected Skybox, SolidColor, Depth or Nothing)");
}

void Camera::setRenderTypeName(const std::string& name)
{
    if (name == "Base")
        renderType = CameraRenderType::Base;
    else if (name == "Overlay")
        renderType = CameraRenderType::Overlay;
    else
        Log::error("Camera renderType: unknown value \"", name, "\" (expected Base or Overlay)");
}

glm::mat4 Camera::viewMatrix() const
{
    // The camera looks down its +Z (forward); GL's eye space looks down -Z, hence the flip.
    const Transform* t = transform();
    // The conjugate of a unit quaternion is its inverse, so this turns world axes into camera
    // axes.
    glm::mat4 rotation = glm::mat4_cast(glm::conjugate(t->rotation()));
    return glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * rotation *
           glm::translate(glm::mat4(1.0f), -t->position());
}

glm::mat4 Camera::projectionMatrix(float aspect) const
{
    // A zero, negative or NaN aspect becomes 1, which keeps the projection finite.
    aspect = aspect > 0.0f ? aspect : 1.0f;
    // With size 5 and aspect 2 the view is 10 units high and 20 wide.
    if (orthographic)
        return glm::ortho(-orthographicSize * aspect, orthographicSize * aspect, -orthographicSize, orthographicSize,
                          nearClipPlane, farClipPlane);
    return glm::perspective(glm::radians(fieldOfView), aspect, nearClipPlane, farClipPlane);
}

glm::ivec4 Camera::pixelRect(const glm::vec2& screen) const
{
    glm::vec4 r = glm::clamp(rect, glm::vec4(0.0f), glm::vec4(1.0f));
    int x = int(r.x * screen.x + 0.5f), y = int(r.y * screen.y + 0.5f);
    // Width is cut at the screen's right edge: x 0.75 with width 0.5 on 1000 pixels gives 250. The
    // minimum of 1 keeps later divisions by the size valid.
    int w = std::max(1, int(std::min(r.z, 1.0f - r.x) * screen.x + 0.5f));
    int h = std::max(1, int(std::min(r.w, 1.0f - r.y) * screen.y + 0.5f));
    return {x, y, w, h};
}

glm::vec3 Camera::worldToScreenPoint(const glm::vec3& world, const glm::vec2& screen) const
{
    glm::ivec4 px = pixelRect(screen);
    glm::vec4 eye = viewMatrix() * glm::vec4(world, 1.0f);
    glm::vec4 clip = projectionMatrix(float(px.z) / float(px.w)) * eye;
    glm::vec3 ndc = glm::vec3(clip) / (clip.w != 0.0f ? clip.w : 1.0f);
    // Eye space looks down -Z, so a point 5 units ahead has eye.z -5 and returns 5. A negative
    // result means the point is behind the camera.
    return {float(px.x) + (ndc.x * 0.5f + 0.5f) * float(px.z), float(px.y) + (ndc.y * 0.5f + 0.5f) * float(px.w),
            -eye.z};
}

Ray Camera::screenPointToRay(const glm::vec2& pixel, const glm::vec2& screen) const
{
    glm::ivec4 px = pixelRect(screen);
    glm::vec2 ndc((pixel.x - float(px.x)) / float(px.z) * 2.0f - 1.0f,
                  (pixel.y - float(px.y)) / float(px.w) * 2.0f - 1.0f);
    glm::mat4 inverse = glm::inverse(projectionMatrix(float(px.z) / float(px.w)) * viewMatrix());
    // Unprojecting both clip planes serves perspective and orthographic views alike; the ray
    // starts on the near plane, not at the camera's position.
    glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 farPoint = inverse * glm::vec4(ndc, 1.0f, 1.0f);
    glm::vec3 a = glm::vec3(nearPoint) / nearPoint.w, b = glm::vec3(farPoint) / farPoint.w;
    return {a, glm::normalize(b - a)};
}

int Camera::addOverlayDrawer(OverlayDrawer drawer)
{
    // Ids start at 1 and are not reused after removal.
    m_drawers.emplace_back(++m_nextDrawer, std::move(drawer));
    return m_nextDrawer;
}

void Camera::removeOverlayDrawer(int id)
{
    std::erase_if(m_drawers, [id](const auto& d) { return d.first == id; });
}

void Camera::drawOverlays(DrawSink& sink) const
{
    // A drawer must not add or remove drawers on this camera, as that would invalidate this loop.
    for (const auto& [id, drawer] : m_drawers)
        drawer(*this, sink);
}

Camera* Camera::main()
{
    for (Camera* c : enabledCameras())
        if (c->gameObject()->compareTag("MainCamera"))
            return c;
    return nullptr;
}

const std::vector<Camera*>& Camera::allCameras()
{
    // This is the live list: enabling or disabling a camera while iterating over it invalidates
    // the iteration.
    return enabledCameras();
}

std::vector<Camera::Pass> Camera::drawOrder()
{
    // Equal depths keep the order of enabling (the index breaks ties).
    std::vector<std::pair<std::size_t, Camera*>> bases;
    for (Camera* c : enabledCameras())
        if (c->renderType == CameraRenderType::Base)
            bases.emplace_back(bases.size(), c);
    // std::sort is not stable, hence the index: depths 1, 0, 1 draw as second, first, third.
    std::sort(bases.begin(), bases.end(), [](const auto& a, const auto& b) {
        return a.second->depth != b.second->depth ? a.second->depth < b.second->depth : a.first < b.first;
    });
    std::vector<Pass> passes;
    for (const auto& [index, base] : bases) {
        passes.push_back({base, base});
        for (const Ref<Camera>& ref : base->m_stack) {
            // Stack entries may be null or disabled, unlike those from the enabled list, so each
            // is checked here.
            Camera* overlay = ref.get();
            // A base camera in a stack is a setup mistake; it already draws on its own.
            if (overlay && overlay->renderType == CameraRenderType::Overlay && overlay->isActiveAndEnabled())
                passes.push_back({overlay, base});
        }
    }
    return passes;
}

void Camera::onEnable()
{
    // Re-enabling puts a camera at the end, which can change main() and the order among equal
    // depths.
    enabledCameras().push_back(this);
}

void Camera::onDisable()
{
    std::erase(enabledCameras(), this);
}

void Camera::describe(TypeBuilder<Camera>& type)
{
    // Fields are bound directly to members, while properties go through setters that convert names
    // or replace the stack.
    type.field("orthographic", &Camera::orthographic)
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
}

} // namespace engine
