// Graphic: the base of everything a canvas draws (images, text). It keeps its geometry in its own
// rectangle's space and rebuilds it only when its settings, its rectangle or its scale change.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeRegistryFwd.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/UiTypes.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    static void describe(TypeBuilder<Graphic>& type);

    const Color& color() const { return m_color; }
    void setColor(const Color& color);
    /// Whether the pointer can hit this graphic (and so reach the controls above it in the hierarchy).
    bool raycastTarget() const { return m_raycastTarget; }
    void setRaycastTarget(bool on) { m_raycastTarget = on; }
    /// Whether this graphic is drawn and hit over the whole window rather than its own rectangle: a
    /// dimmer, backdrop or cover reaches past the safe area, while its rectangle, and so everything
    /// laid out in it, stays inside.
    bool fillWindow() const { return m_fillWindow; }
    void setFillWindow(bool on) { setField(m_fillWindow, on); }
    /// The rectangle this graphic covers in its own space: its RectTransform's rectangle, or the
    /// window's with fillWindow (as of the last layout).
    Rect coveredRect() const;

    /// A colour multiplied over the geometry at draw time: controls' hover, press and disabled looks.
    const Color& tint() const { return m_tint; }
    void setTint(const Color& tint);

    RectTransform* rectTransform() const;
    /// The geometry for the current rectangle (rebuilt if anything changed since last time).
    const UiMesh& mesh();
    virtual TexturePtr texture() const { return whiteTexture(); }

    /// The canvas drawing this graphic and its scale (window pixels per reference unit), set by the canvas.
    void attachToCanvas(Canvas* canvas, float scale);
    float canvasScale() const { return m_canvasScale; }

    void onEnable() override;
    void onDisable() override;

protected:
    /// Fills `mesh` for `rect` (the covered rectangle in this object's own space).
    virtual void populate(UiMesh& mesh, const Rect& rect) = 0;
    /// Forces the next mesh() to rebuild.
    void setMeshDirty();
    /// Stores `value` in `slot` and rebuilds the geometry next time, if it differs.
    template <typename T> void setField(T& slot, const T& value)
    {
        if (slot == value)
            return;
        slot = value;
        setMeshDirty();
    }
    /// True when the geometry must be rebuilt for reasons the base cannot see (a grown glyph atlas).
    virtual bool meshStale() const { return false; }

private:
    Color m_color;
    Color m_tint;
    bool m_raycastTarget = true;
    bool m_fillWindow = false;
    bool m_dirty = true;
    Rect m_builtRect{0, 0, -1, -1};
    float m_builtScale = 0.0f;
    float m_canvasScale = 1.0f;
    Canvas* m_canvas = nullptr;
    UiMesh m_mesh;
};

} // namespace engine
