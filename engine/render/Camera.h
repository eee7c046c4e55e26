// Cameras. A base camera clears (sky, colour, depth or nothing) and draws the scene, then the overlay
// cameras of its stack draw on top in stack order; an overlay camera that is in no stack is not drawn.
// Base cameras draw in ascending depth.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistryFwd.h"

namespace engine {

class DrawSink;

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };
enum class CameraRenderType { Base, Overlay };

/// A ray in world space.
struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
};

class Camera : public Component {
public:
    static void describe(TypeBuilder<Camera>& type);

    /// Draws extra batches (the widget toolkit's) after this camera's scene pass, in its view.
    using OverlayDrawer = std::function<void(const Camera& camera, DrawSink& sink)>;

    /// One camera pass of a frame: the camera and the base camera whose target and viewport it shares.
    struct Pass {
        Camera* camera;
        Camera* base;
    };

    bool orthographic = false;
    /// Vertical field of view in degrees (perspective).
    float fieldOfView = 60.0f;
    /// Half the view's height in world units (orthographic).
    float orthographicSize = 5.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float depth = 0.0f;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    /// Normalised viewport: x, y, width, height (0..1 of the screen, origin bottom-left).
    glm::vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};
    /// Layers drawn: bit n set draws layer n.
    int cullingMask = -1;
    CameraRenderType renderType = CameraRenderType::Base;

    /// Overlay cameras drawn after this one (base cameras only), in order.
    std::vector<Ref<Camera>>& cameraStack() { return m_stack; }
    const std::vector<Ref<Camera>>& cameraStack() const { return m_stack; }
    void setCameraStack(std::vector<Ref<Camera>> stack) { m_stack = std::move(stack); }

    /// Scene-file setters by name ("Skybox", "SolidColor", "Depth", "Nothing"; "Base", "Overlay").
    void setClearFlagsName(const std::string& name);
    void setRenderTypeName(const std::string& name);

    glm::mat4 viewMatrix() const;
    /// The projection for a viewport of this aspect (width / height).
    glm::mat4 projectionMatrix(float aspect) const;
    /// Screen pixels (origin bottom-left) and the distance in front of the camera; the screen is `screen` pixels.
    glm::vec3 worldToScreenPoint(const glm::vec3& world, const glm::vec2& screen) const;
    /// The ray from the camera through a screen pixel (origin bottom-left).
    Ray screenPointToRay(const glm::vec2& pixel, const glm::vec2& screen) const;
    /// The pixel rectangle (x, y, width, height) of this camera's viewport on a screen of `screen` pixels.
    glm::ivec4 pixelRect(const glm::vec2& screen) const;

    /// Registers a drawer; returns an id for removeOverlayDrawer.
    int addOverlayDrawer(OverlayDrawer drawer);
    void removeOverlayDrawer(int id);
    /// Calls every overlay drawer in registration order.
    void drawOverlays(DrawSink& sink) const;

    /// The first enabled camera tagged "MainCamera", or nullptr.
    static Camera* main();
    /// Enabled cameras in the order they were enabled.
    static const std::vector<Camera*>& allCameras();
    /// The frame's camera passes: base cameras by depth, each followed by its stack's enabled overlays.
    static std::vector<Pass> drawOrder();

    void onEnable() override;
    void onDisable() override;

private:
    std::vector<Ref<Camera>> m_stack;
    std::vector<std::pair<int, OverlayDrawer>> m_drawers;
    int m_nextDrawer = 0;
};

} // namespace engine
