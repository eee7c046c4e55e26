// Canvas: the root of a tree of widgets. It lays the tree out, collects its graphics in drawing order
// (hierarchy order, later siblings on top), builds one draw list and answers pointer hits. All of it
// is cached until a widget, a rectangle or the hierarchy changes.
// The root's rectangle is the safe area: the part of the window whose shape the CanvasScaler allows
// (a phone's range of shapes), centred, so a wide or square window gets bars beside or above the UI
// where only the 3D world shows. Graphics that must reach past it (dimmers, backdrops, covers) say
// so with Graphic::fillWindow. World space is window pixels either way, so pointer positions need no
// conversion.
#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistryFwd.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/UiTypes.h"

namespace engine {

class Camera;
class DrawSink;
class Graphic;
class RectTransform;

class Canvas : public Component {
public:
    Canvas();
    ~Canvas() override;

    /// Canvases with a higher order draw later (on top) and are hit first.
    int sortingOrder = 0;

    static void describe(TypeBuilder<Canvas>& type);

    /// The overlay camera that draws this canvas (see Camera::addOverlayDrawer).
    Camera* worldCamera() const;
    void setWorldCamera(Camera* camera);

    /// The window's size in pixels; the platform sets it when the window opens or resizes.
    static void setScreenSize(glm::ivec2 pixels);
    static glm::ivec2 screenSize();

    /// The whole window in window pixels (the canvases' world space).
    static Rect windowRect();

    /// Window pixels per reference unit (from the CanvasScaler on this object; 1 without one).
    float scaleFactor() const { return m_scale; }
    /// The window pixels the root is laid out in, as of the last layout (the whole window without a scaler).
    const Rect& safeArea() const { return m_safeArea; }
    /// Runs the layout and collects the graphics if anything changed since the last call.
    void ensureLayout();
    /// The draw list for the current state (rebuilt only after a change).
    const UiDrawList& drawList();
    /// The topmost raycast-target graphic under `windowPoint`, or nullptr.
    Graphic* raycast(glm::vec2 windowPoint);
    /// How many times the layout ran (for tests of the cache).
    int layoutRuns() const { return m_layoutRuns; }

    /// Enabled root canvases (not nested in another canvas), back to front.
    static std::vector<Canvas*> drawOrder();

    void onEnable() override;
    void onDisable() override;

private:
    struct Item {
        Graphic* graphic;
        int clip; // index into m_clips, or -1
    };
    struct GpuState;

    bool isRoot() const;
    void placeRoot();
    std::uint64_t signature() const;
    void layout();
    void collect(class GameObject* object, int clip);
    void rebuildDrawList();
    // The window rectangles its widgets paint opaque, for the renderer to skip what lies beneath.
    void collectOpaqueRects();
    void drawWith(const Camera& camera, DrawSink& sink);
    void registerDrawer();
    void unregisterDrawer();

    Ref<Camera> m_camera;
    int m_drawerId = -1;
    float m_scale = 1.0f;
    Rect m_safeArea{};
    glm::ivec2 m_placedFor{0, 0};
    std::uint64_t m_layoutEpoch = 0;
    std::uint64_t m_signature = 0;
    std::uint64_t m_drawEpoch = 0;
    int m_layoutRuns = 0;
    bool m_reportedNoRect = false;
    std::vector<Item> m_items;
    std::vector<Rect> m_clips;
    UiDrawList m_drawList;
    std::vector<glm::ivec4> m_opaqueRects;
    std::unique_ptr<GpuState> m_gpu;
};

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

/// Scales a canvas to the window: a reference resolution matched by width, height or in between.
class CanvasScaler : public Component {
public:
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    /// 0 matches the width, 1 the height; in between blends them logarithmically.
    float matchWidthOrHeight = 0.0f;
    /// The scale in ConstantPixelSize mode.
    float scaleFactor = 1.0f;
    /// The narrowest and the widest shape (width, height) the UI is laid out in; [0, 0] sets no limit.
    /// A window of another shape gets the largest centred rectangle of the nearest allowed shape.
    glm::vec2 narrowestAspect{0.0f, 0.0f};
    glm::vec2 widestAspect{0.0f, 0.0f};

    static void describe(TypeBuilder<CanvasScaler>& type);

    /// Window pixels per reference unit for a safe area of `screen` pixels.
    float scaleFor(glm::ivec2 screen) const;
    /// The safe area of a window of `screen` pixels: in whole pixels, centred.
    Rect safeArea(glm::ivec2 screen) const;
};

/// Clips the graphics below this object to its rectangle (scroll view viewports).
class RectMask : public Component {
public:
    void onEnable() override { UiChanges::bump(); }
    void onDisable() override { UiChanges::bump(); }
};

} // namespace engine

GROVE_UI_ENUM_NAMES(engine::ScaleMode, "ConstantPixelSize", "ScaleWithScreenSize")
