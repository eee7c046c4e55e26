/*
 * Each frame's picture is built up in m_model in steps. update advances the turn, lateUpdate
 * refills the item list with the meshes found below this object, grouped for instancing, and draw
 * adds viewport, clip, camera and light before handing the whole to the sink. draw therefore shows
 * what the latest lateUpdate gathered and does nothing while that list is empty.
 */
#include "engine/ui/ModelView.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Every enabled renderer with a mesh below `object`, taken out of the cameras' scene passes.
void gather(GameObject* object, std::vector<MeshRenderer*>& out)
{
    // Starts at the children, so a renderer on the view's own object is not gathered. An inactive
    // child is skipped with its whole subtree.
    for (int i = 0; i < object->childCount(); ++i) {
        GameObject* child = object->child(i);
        if (!child->activeInHierarchy())
            continue;
        if (auto* r = child->GetComponent<MeshRenderer>(); r && r->enabled() && r->mesh()) {
            // Set on each gathering, so a part added later is claimed at the next lateUpdate.
            r->drawnByOverlay = true;
            out.push_back(r);
        }
        gather(child, out);
    }
}

// Rounds outward so that partly covered pixels are kept: x 10.4 with width 20.2 ends at 30.6 and
// becomes 10 to 31, a width of 21.
glm::ivec4 pixels(const Rect& r)
{
    int x0 = int(std::floor(r.x)), y0 = int(std::floor(r.y));
    int x1 = int(std::ceil(r.x + r.width)), y1 = int(std::ceil(r.y + r.height));
    return {x0, y0, x1 - x0, y1 - y0};
}

} // namespace

ModelView::ModelView()
{
    setRaycastTarget(false);
}

// Adds nothing to the canvas mesh, because the picture goes to the sink through draw.
void ModelView::populate(UiMesh&, const Rect&) {}

void ModelView::update()
{
    // startAngle is read at the first update rather than in the constructor, so a value set in
    // between counts. Later changes to it have no effect, while spinSpeed is read each time.
    if (!m_started) {
        m_started = true;
        m_angle = startAngle;
    }
    // Wrapping keeps the angle small: 359 plus 2 gives 1. fmod keeps the sign, so a negative spin
    // stays between -360 and 0.
    m_angle = std::fmod(m_angle + spinSpeed * Time::deltaTime(), 360.0f);
}

void ModelView::lateUpdate()
{
    std::vector<MeshRenderer*> renderers;
    gather(gameObject(), renderers);
    // The objects' places relative to this rectangle's own space, turned on the stage.
    glm::mat4 stage = glm::rotate(glm::mat4(1.0f), glm::radians(m_angle), glm::vec3(0, 1, 0)) *
                      glm::inverse(transform()->localToWorld());
    m_model.items.clear();
    for (MeshRenderer* r : renderers) {
        Mesh* mesh = r->mesh();
        const Material* material = r->sharedMaterial().get();
        // Goes from the part's space to the world, then into this view's space, then through the
        // turn. The panel's own position and scale cancel out, so moving it does not move the
        // model on its stage.
        glm::mat4 placed = stage * r->transform()->localToWorld();
        DrawItem* group = nullptr;
        for (DrawItem& item : m_model.items)
            if (item.mesh == mesh && item.material == material)
                group = &item;
        if (!group) {
            m_model.items.push_back({mesh, material, {}, gameObject()->layer(), false, false, false, glm::vec3(0.0f)});
            // Taken after push_back, which may move the items; the pointer is looked up afresh for
            // each renderer.
            group = &m_model.items.back();
        }
        group->instances.push_back(placed);
    }
}

void ModelView::draw(DrawSink& sink, const Rect* clip)
{
    RectTransform* rt = rectTransform();
    if (!rt || m_model.items.empty())
        return;
    Rect area = rt->worldRect();
    Rect visible = clip ? Rect::intersect(area, *clip) : area;
    // An empty area has to stop here, as its height is a divisor below.
    if (area.empty() || visible.empty())
        return;
    // The viewport covers the full rectangle and the clip just its visible part, so a half-masked
    // model is cut off rather than squeezed.
    m_model.viewport = pixels(area);
    m_model.clip = pixels(visible);
    // Raised so that the tilted line of sight meets lookHeight above the origin: distance 5 and
    // pitch 8 lift the eye by about 0.70, from 0.95 to 1.65.
    glm::vec3 eye(0.0f, lookHeight + distance * std::tan(glm::radians(pitch)), -distance);
    // The stage is left-handed like the world: the camera looks down its +Z, GL's eye space down -Z.
    glm::mat4 look = glm::rotate(glm::mat4(1.0f), glm::radians(-pitch), glm::vec3(1, 0, 0));
    m_model.view = glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * look * glm::translate(glm::mat4(1.0f), -eye);
    float aspect = area.width / area.height;
    // The far plane scales with the distance, 20 for a distance of 5, so the stage stays in range
    // when the camera is moved back.
    m_model.projection = glm::perspective(glm::radians(fieldOfView), aspect, 0.1f, distance * 4.0f);
    // The light is given in the camera's frame; the stage's is the same but for the pitch.
    m_model.lightDirection = glm::vec3(glm::transpose(look) * glm::vec4(lightDirection, 0.0f));
    m_model.lightColor = lightColor;
    m_model.ambientSky = ambientSky;
    m_model.ambientGround = ambientGround;
    sink.drawModel(m_model);
}

void ModelView::describe(TypeBuilder<ModelView>& type)
{
    type.base<Graphic>()
        .field("fieldOfView", &ModelView::fieldOfView)
        .field("distance", &ModelView::distance)
        .field("lookHeight", &ModelView::lookHeight)
        .field("pitch", &ModelView::pitch)
        .field("startAngle", &ModelView::startAngle)
        .field("spinSpeed", &ModelView::spinSpeed)
        .field("lightDirection", &ModelView::lightDirection)
        .field("lightColor", &ModelView::lightColor)
        .field("ambientSky", &ModelView::ambientSky)
        .field("ambientGround", &ModelView::ambientGround);
}

} // namespace engine
