/*
 * Keeps each graphic's geometry cached and decides when to rebuild it. Setters mark the mesh
 * dirty, the canvas supplies the scale, and mesh() compares both scale and rectangle with those of
 * the last build before asking the derived class to populate. Changes to look or enabled state
 * also call UiChanges::bump().
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Graphic::setColor(const Color& color)
{
    setField(m_color, color);
}

// The tint is multiplied in at draw time, so a new one leaves the mesh valid and needs no
// setMeshDirty().
void Graphic::setTint(const Color& tint)
{
    if (tint == m_tint)
        return;
    m_tint = tint;
    UiChanges::bump();
}

RectTransform* Graphic::rectTransform() const
{
    return dynamic_cast<RectTransform*>(transform());
}

void Graphic::setMeshDirty()
{
    m_dirty = true;
    UiChanges::bump();
}

void Graphic::attachToCanvas(Canvas* canvas, float scale)
{
    m_canvas = canvas;
    m_canvasScale = scale;
}

Rect Graphic::coveredRect() const
{
    RectTransform* rt = rectTransform();
    if (!rt)
        return {};
    if (!m_fillWindow)
        return rt->rect();
    Rect window = Canvas::windowRect();
    glm::mat4 toLocal = rt->worldToLocal();
    // Mapping into local space can swap the corners, under a half turn for instance, so min and
    // max are taken again below.
    glm::vec2 a(toLocal * glm::vec4(window.min(), 0, 1));
    glm::vec2 b(toLocal * glm::vec4(window.max(), 0, 1));
    return Rect::fromMinMax(glm::min(a, b), glm::max(a, b));
}

const UiMesh& Graphic::mesh()
{
    Rect rect = coveredRect();
    if (m_dirty || !(rect == m_builtRect) || m_builtScale != m_canvasScale || meshStale()) {
        m_mesh.clear();
        populate(m_mesh, rect);
        m_builtRect = rect;
        m_builtScale = m_canvasScale;
        m_dirty = false;
    }
    return m_mesh;
}

void Graphic::onEnable()
{
    UiChanges::bump();
}

void Graphic::onDisable()
{
    UiChanges::bump();
}

void Graphic::describe(TypeBuilder<Graphic>& type)
{
    type.property("color", &Graphic::setColor)
        .property("raycastTarget", &Graphic::setRaycastTarget)
        .property("fillWindow", &Graphic::setFillWindow);
}

} // namespace engine
