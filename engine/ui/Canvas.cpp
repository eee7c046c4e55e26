// Sections: screen and cameras; draw order and safe area; layout; draw list; hit testing; drawing
// through a camera.
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/ui/GlyphCache.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ModelView.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// --- screen and cameras --------------------------------------------------------------------------

glm::ivec2& screen()
{
    // Starts at the default reference resolution of CanvasScaler, so a default scaler gives a
    // scale of 1 until the platform reports the real window size.
    static glm::ivec2 size{1080, 1920};
    return size;
}

std::vector<Canvas*>& enabledCanvases()
{
    // Holds plain pointers without owning them: an entry lasts from onEnable to onDisable, and its
    // place in the list settles ties in drawOrder().
    static std::vector<Canvas*> list;
    return list;
}

} // namespace

// The renderer's copy of the draw list: one mesh per batch, one material per texture.
struct Canvas::GpuState {
    // The m_drawEpoch the meshes were built from; drawWith() rebuilds them when the two differ.
    std::uint64_t builtFor = 0;
    // Parallel to the batches of the draw list. The slot of a model view's batch is neither filled
    // nor read.
    std::vector<MeshPtr> meshes;
    std::unordered_map<std::uint64_t, MaterialPtr> materials;
};

// Constructor and destructor are defined here because the unique_ptr to GpuState needs the
// complete type, which the header only declares.
Canvas::Canvas() = default;
Canvas::~Canvas() = default;

void Canvas::setScreenSize(glm::ivec2 pixels)
{
    // At least one pixel each way (a minimised window may report 0 x 0), since the aspect and
    // scale calculations divide by these sizes and take their logarithm.
    pixels = glm::max(pixels, glm::ivec2(1));
    if (pixels != screen()) {
        screen() = pixels;
        UiChanges::bump();
    }
}

glm::ivec2 Canvas::screenSize()
{
    return screen();
}

Rect Canvas::windowRect()
{
    return Rect{0.0f, 0.0f, float(screen().x), float(screen().y)};
}

Camera* Canvas::worldCamera() const
{
    return m_camera.get();
}

void Canvas::setWorldCamera(Camera* camera)
{
    // Must come before the assignment: m_drawerId belongs to the old camera, which can't be
    // reached through m_camera afterwards.
    unregisterDrawer();
    m_camera = camera;
    if (isActiveAndEnabled())
        registerDrawer();
}

void Canvas::registerDrawer()
{
    // The id check keeps a second call from adding a second drawer. The lambda captures this
    // canvas, so the drawer has to be removed before the canvas goes away; onDisable() does that.
    if (Camera* cam = m_camera.get(); cam && m_drawerId < 0)
        m_drawerId = cam->addOverlayDrawer([this](const Camera& c, DrawSink& sink) { drawWith(c, sink); });
}

void Canvas::unregisterDrawer()
{
    if (Camera* cam = m_camera.get(); cam && m_drawerId >= 0)
        cam->removeOverlayDrawer(m_drawerId);
    // Reset even when the camera no longer exists, or registerDrawer() would take the stale id for
    // a live registration and skip the next camera.
    m_drawerId = -1;
}

void Canvas::onEnable()
{
    enabledCanvases().push_back(this);
    registerDrawer();
    UiChanges::bump();
}

void Canvas::onDisable()
{
    std::erase(enabledCanvases(), this);
    unregisterDrawer();
    UiChanges::bump();
}

// --- draw order and safe area --------------------------------------------------------------------

std::vector<Canvas*> Canvas::drawOrder()
{
    // Each canvas is paired with its position because std::sort is not stable. Canvases A, B, C
    // enabled in that order with sorting orders 1, 0, 0 come out as B, C, A.
    std::vector<std::pair<Canvas*, std::size_t>> ordered;
    for (Canvas* c : enabledCanvases())
        if (c->isRoot())
            ordered.push_back({c, ordered.size()});
    // Equal orders keep the order the canvases were enabled in.
    std::sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) {
        return a.first->sortingOrder != b.first->sortingOrder ? a.first->sortingOrder < b.first->sortingOrder
                                                              : a.second < b.second;
    });
    std::vector<Canvas*> out;
    for (const auto& entry : ordered)
        out.push_back(entry.first);
    return out;
}

bool Canvas::isRoot() const
{
    // Starts at the parent, so the canvas doesn't find itself. A disabled canvas further up
    // doesn't count, and this one is then a root.
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->isActiveAndEnabled())
            return false;
    return true;
}

float CanvasScaler::scaleFor(glm::ivec2 size) const
{
    // Unusable settings fall back to 1 rather than 0 or less, because placeRoot() divides by the
    // result.
    if (uiScaleMode == ScaleMode::ConstantPixelSize)
        return scaleFactor > 0.0f ? scaleFactor : 1.0f;
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f)
        return 1.0f;
    // Blending logarithms treats doubling and halving as equal and opposite. With a reference of
    // 1080 x 1920, a window of 2160 x 960 gives w = 1 and h = -1; a match of 0.5 blends them to 0,
    // a scale of 1, where a plain average of 2 and 0.5 would give 1.25.
    float w = std::log2(float(size.x) / referenceResolution.x);
    float h = std::log2(float(size.y) / referenceResolution.y);
    float t = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    return std::exp2(w + (h - w) * t);
}

Rect CanvasScaler::safeArea(glm::ivec2 size) const
{
    // Example: a 1920 x 1080 window with a widest shape of 3:4 has an aspect of 1.78, above 0.75,
    // so the width becomes 1080 * 3 / 4 = 810 and the corner lies at (555, 0).
    glm::vec2 window(size);
    glm::vec2 safe = window;
    float aspect = window.x / window.y;
    // A window wider than the widest shape keeps its height; one narrower than the narrowest its width.
    if (widestAspect.x > 0.0f && widestAspect.y > 0.0f && aspect > widestAspect.x / widestAspect.y)
        safe.x = std::round(window.y * widestAspect.x / widestAspect.y);
    else if (narrowestAspect.x > 0.0f && narrowestAspect.y > 0.0f && aspect < narrowestAspect.x / narrowestAspect.y)
        safe.y = std::round(window.x * narrowestAspect.y / narrowestAspect.x);
    // Rounding can reach 0 in a tiny window, and a side of 0 would break the logarithm in
    // scaleFor().
    safe = glm::max(safe, glm::vec2(1.0f));
    // Whole-pixel corners keep the UI's edges sharp.
    glm::vec2 corner = glm::floor((window - safe) * 0.5f);
    return {corner.x, corner.y, safe.x, safe.y};
}

void Canvas::placeRoot()
{
    auto* rt = dynamic_cast<RectTransform*>(transform());
    if (!rt)
        return;
    const auto* scaler = gameObject()->GetComponent<CanvasScaler>();
    bool scaled = scaler && scaler->enabled();
    m_safeArea = scaled ? scaler->safeArea(screen()) : windowRect();
    // Taken from the safe area and not from the window, so bars beside the UI don't enlarge it.
    float scale = scaled ? scaler->scaleFor(glm::ivec2(m_safeArea.size())) : 1.0f;
    // The bump also makes layout() run another pass, so widgets that read the scale see the new
    // one.
    if (scale != m_scale) {
        m_scale = scale;
        UiChanges::bump();
    }
    // The root fills the safe area: its pivot at the area's centre, its size the area in reference units.
    rt->setAnchorMin({0.5f, 0.5f});
    rt->setAnchorMax({0.5f, 0.5f});
    rt->setPivot({0.5f, 0.5f});
    // An area of 810 x 1080 pixels at a scale of 0.75 is 1080 x 1440 reference units; the local
    // scale below brings it back to pixels.
    rt->setSizeDelta(m_safeArea.size() / scale);
    rt->setAnchoredPosition(m_safeArea.center());
    if (rt->localScale() != glm::vec3(scale, scale, 1.0f))
        rt->setLocalScale({scale, scale, 1.0f});
    // With an empty parent rectangle the anchors fall on the origin, which leaves the anchored
    // position as plain window pixels.
    rt->applyLayout(Rect{});
}

std::uint64_t Canvas::signature() const
{
    // Moves, reparenting, sibling order, activation and destruction all show in these numbers.
    std::uint64_t h = 1469598103934665603ull;
    // The lambda takes itself as a parameter because it can't name itself to recurse. Mixing by
    // xor and then multiplying makes the result depend on order, so swapped siblings are noticed.
    auto walk = [&h](auto& self, const GameObject* o) -> void {
        h = (h ^ o->transform()->changeCount()) * 1099511628211ull;
        // What a model view shows moves every frame without touching the layout.
        if (o->GetComponent<ModelView>())
            return;
        h = (h ^ std::uint64_t(o->childCount() * 2 + 1)) * 1099511628211ull;
        for (int i = 0; i < o->childCount(); ++i) {
            const GameObject* c = o->child(i);
            // Only the on/off state of an inactive child is mixed in. Changes below it cause no
            // layout until it is activated, which turns the 5 into a 3.
            h = (h ^ (c->activeSelf() ? 3u : 5u)) * 1099511628211ull;
            if (c->activeSelf())
                self(self, c);
        }
    };
    walk(walk, gameObject());
    return h;
}

// --- layout --------------------------------------------------------------------------------------

void Canvas::ensureLayout()
{
    // layout() relies on this check when it casts the transform without testing it. The error is
    // logged once per canvas, not every frame.
    if (!dynamic_cast<RectTransform*>(transform())) {
        if (!m_reportedNoRect)
            Log::error("Canvas on \"", gameObject()->name(), "\" needs a RectTransform; nothing is drawn");
        m_reportedNoRect = true;
        return;
    }
    // The tree walk stands last, so it is skipped when the epoch or the window size already
    // differs.
    if (m_layoutEpoch == UiChanges::epoch() && m_placedFor == screen() && signature() == m_signature)
        return;
    layout();
}

void Canvas::layout()
{
    ++m_layoutRuns;
    m_placedFor = screen();
    // A layout group or fitter can change a size that an earlier sibling's layout read; a few passes settle it.
    for (int pass = 0; pass < 3; ++pass) {
        // An unchanged epoch after a pass means that nothing moved and the layout has settled;
        // after the third pass the result is taken as it is.
        std::uint64_t before = UiChanges::epoch();
        placeRoot();
        auto* rt = static_cast<RectTransform*>(transform());
        for (int i = 0; i < gameObject()->childCount(); ++i)
            layoutTree(gameObject()->child(i), rt->rect());
        if (UiChanges::epoch() == before)
            break;
    }
    m_items.clear();
    m_clips.clear();
    collect(gameObject(), -1);
    // Both are read after the passes and collect(), which can themselves report changes; values
    // read earlier would make the next call lay out again for nothing.
    m_layoutEpoch = UiChanges::epoch();
    m_signature = signature();
}

// --- draw list -----------------------------------------------------------------------------------

void Canvas::collect(GameObject* object, int clip)
{
    if (!object->activeInHierarchy())
        return;
    for (const auto& c : object->components()) {
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled()) {
            // Comes before any mesh is built, so the graphic knows its canvas and scale by the
            // time rebuildDrawList() asks for one.
            g->attachToCanvas(this, m_scale);
            m_items.push_back({g, clip});
        }
    }
    // Handled after the object's own graphics were added with the outer clip, so a mask clips what
    // is below it but not itself.
    if (auto* mask = object->GetComponent<RectMask>(); mask && mask->enabled())
        if (auto* rt = dynamic_cast<RectTransform*>(object->transform())) {
            Rect r = rt->worldRect();
            // Nested masks narrow each other: 0 to 100 outside and 50 to 150 inside leave 50 to
            // 100. Items keep an index because m_clips may move in memory as it grows.
            m_clips.push_back(clip >= 0 ? Rect::intersect(m_clips[std::size_t(clip)], r) : r);
            clip = int(m_clips.size()) - 1;
        }
    if (object->GetComponent<ModelView>())
        return; // its objects are the view's to draw
    for (int i = 0; i < object->childCount(); ++i)
        collect(object->child(i), clip);
}

const UiDrawList& Canvas::drawList()
{
    // Has to precede the epoch check, since a layout can raise the epoch and replace the items.
    ensureLayout();
    if (m_drawEpoch != UiChanges::epoch())
        rebuildDrawList();
    return m_drawList;
}

void Canvas::rebuildDrawList()
{
    // Meshes first: text may add glyphs (and grow the atlas) before any uv is read for drawing.
    for (const Item& item : m_items)
        item.graphic->mesh();
    GlyphCache::flushTextures();
    // Building meshes can itself report changes (a grown atlas); take them in now rather than next frame.
    m_layoutEpoch = UiChanges::epoch();
    m_drawList.clear();
    for (const Item& item : m_items) {
        Graphic* g = item.graphic;
        const Rect* clip = item.clip >= 0 ? &m_clips[std::size_t(item.clip)] : nullptr;
        RectTransform* rt = g->rectTransform();
        // Widgets wholly outside their clip, such as list rows scrolled out of view, add nothing
        // to the list.
        if (clip && rt && Rect::intersect(*clip, rt->worldRect()).empty())
            continue;
        if (auto* view = dynamic_cast<ModelView*>(g)) {
            // A marker without geometry holds the view's place in the order, so widgets before it
            // are drawn beneath the model and later ones over it.
            UiBatch marker;
            marker.model = view;
            marker.clipped = clip != nullptr;
            if (clip)
                marker.clip = *clip;
            m_drawList.batches.push_back(std::move(marker));
            continue;
        }
        m_drawList.append(g->mesh(), g->transform()->localToWorld(), g->tint().vec(), g->texture(), clip);
    }
    collectOpaqueRects();
    m_drawEpoch = UiChanges::epoch();
}

void Canvas::collectOpaqueRects()
{
    m_opaqueRects.clear();
    for (const Item& item : m_items) {
        Graphic* g = item.graphic;
        if (dynamic_cast<ModelView*>(g))
            continue;
        Rect local = opaqueArea(g->mesh(), g->tint().vec(), *g->texture());
        glm::mat4 toWindow = g->transform()->localToWorld();
        // Turned widgets cover no axis-aligned rectangle worth the trouble.
        if (local.empty() || toWindow[0][1] != 0.0f || toWindow[1][0] != 0.0f)
            continue;
        // A negative scale swaps the corners, hence the minimum and maximum of the two.
        glm::vec2 a(toWindow * glm::vec4(local.min(), 0, 1)), b(toWindow * glm::vec4(local.max(), 0, 1));
        Rect r = Rect::fromMinMax(glm::min(a, b), glm::max(a, b));
        if (item.clip >= 0)
            r = Rect::intersect(r, m_clips[std::size_t(item.clip)]);
        // Whole pixels inside, clear of the edge pixels that blend.
        glm::ivec2 lo(glm::ceil(r.min() + 1.0f)), hi(glm::floor(r.max() - 1.0f));
        // An extent from 10.4 to 20.6 becomes 12 to 19, 7 pixels; one from 10 to 12 shrinks to
        // nothing and is dropped.
        if (hi.x > lo.x && hi.y > lo.y)
            m_opaqueRects.push_back({lo.x, lo.y, hi.x - lo.x, hi.y - lo.y});
    }
}

// --- hit testing ---------------------------------------------------------------------------------

Graphic* Canvas::raycast(glm::vec2 point)
{
    ensureLayout();
    // Runs against the drawing order, so the first hit is the topmost graphic.
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) {
        Graphic* g = it->graphic;
        if (!g->raycastTarget() || !g->isActiveAndEnabled())
            continue;
        if (it->clip >= 0 && !m_clips[std::size_t(it->clip)].contains(point))
            continue;
        RectTransform* rt = g->rectTransform();
        if (!rt)
            continue;
        // The point is taken into the graphic's own space, so turned and scaled widgets are tested
        // against a plain rectangle.
        glm::vec2 local(rt->worldToLocal() * glm::vec4(point, 0, 1));
        if (g->coveredRect().contains(local))
            return g;
    }
    return nullptr;
}

// --- drawing through a camera --------------------------------------------------------------------

void Canvas::drawWith(const Camera& camera, DrawSink& sink)
{
    // Fetched first because it may rebuild the list and change m_drawEpoch, which is compared
    // below.
    const UiDrawList& list = drawList();
    if (!m_gpu)
        m_gpu = std::make_unique<GpuState>();
    GpuState& gpu = *m_gpu;
    if (gpu.builtFor != m_drawEpoch) {
        gpu.builtFor = m_drawEpoch;
        gpu.meshes.resize(list.batches.size());
        for (std::size_t b = 0; b < list.batches.size(); ++b) {
            const UiBatch& batch = list.batches[b];
            if (batch.model)
                continue;
            std::vector<Vertex> vertices;
            std::vector<std::uint32_t> indices;
            vertices.reserve(batch.indexCount);
            indices.reserve(batch.indexCount);
            // Each batch gets its own compact vertex list so its mesh stands alone.
            std::unordered_map<std::uint32_t, std::uint32_t> remap;
            for (std::uint32_t i = batch.firstIndex; i < batch.firstIndex + batch.indexCount; ++i) {
                std::uint32_t src = list.indices[i];
                // The size before the insertion is the next free slot. Indices 8, 9, 10, 8, 10, 11
                // become 0, 1, 2, 0, 2, 3 with four vertices copied.
                auto [slot, fresh] = remap.emplace(src, std::uint32_t(vertices.size()));
                if (fresh) {
                    const UiVertex& v = list.vertices[src];
                    Vertex out;
                    out.position = {v.position, 0.0f};
                    out.normal = {0, 0, -1};
                    out.color = v.color;
                    out.uv = v.uv;
                    vertices.push_back(out);
                }
                indices.push_back(slot->second);
            }
            if (!gpu.meshes[b])
                gpu.meshes[b] = std::make_shared<Mesh>();
            gpu.meshes[b]->setGeometry(std::move(vertices), std::move(indices));
        }
    }
    glm::vec2 size = glm::vec2(screen());
    glm::ivec4 view = camera.pixelRect(size);
    // An empty viewport would mean a division by zero below.
    if (view.z <= 0 || view.w <= 0)
        return;
    // Window pixels to the camera's clip space, undone by the camera's own view and projection.
    glm::mat4 pixelsToNdc = glm::translate(glm::mat4(1.0f), {-1.0f, -1.0f, 0.0f}) *
                            glm::scale(glm::mat4(1.0f), {2.0f / float(view.z), 2.0f / float(view.w), 1.0f}) *
                            glm::translate(glm::mat4(1.0f), {-float(view.x), -float(view.y), 0.0f});
    glm::mat4 viewProjection = camera.projectionMatrix(float(view.z) / float(view.w)) * camera.viewMatrix();
    // For a viewport of 1080 x 1920 at the origin, pixel (540, 960) lands on (0, 0), the centre of
    // clip space.
    glm::mat4 model = glm::inverse(viewProjection) * pixelsToNdc;
    for (std::size_t b = 0; b < list.batches.size(); ++b) {
        const UiBatch& batch = list.batches[b];
        if (batch.model) {
            batch.model->draw(sink, batch.clipped ? &batch.clip : nullptr);
            continue;
        }
        // One texture may need both an opaque and a blended material, so the lowest bit tells them
        // apart: id 7 gives keys 14 and 15.
        MaterialPtr& material = gpu.materials[batch.texture->id() * 2 + (batch.opaque ? 1 : 0)];
        if (!material) {
            material = std::make_shared<Material>();
            material->texture = batch.texture;
            material->unlit = true;
            material->transparent = !batch.opaque;
            material->vertexColors = true;
        }
        if (batch.clipped) {
            glm::ivec4 clip(int(std::floor(batch.clip.x)), int(std::floor(batch.clip.y)),
                            int(std::ceil(batch.clip.width)), int(std::ceil(batch.clip.height)));
            sink.setClipRect(&clip);
        } else {
            sink.setClipRect(nullptr);
        }
        sink.drawMesh(*gpu.meshes[b], *material, model);
    }
    // Lifts the last batch's clip, which would otherwise stay set for whatever is drawn through
    // the sink next.
    sink.setClipRect(nullptr);
    for (const glm::ivec4& r : m_opaqueRects)
        sink.coverOpaque(r);
}

void Canvas::describe(TypeBuilder<Canvas>& type)
{
    // The camera is bound to the member itself, not to setWorldCamera(); one filled in before the
    // canvas is enabled gets its drawer in onEnable().
    type.field("sortingOrder", &Canvas::sortingOrder).field("worldCamera", &Canvas::m_camera);
}

void CanvasScaler::describe(TypeBuilder<CanvasScaler>& type)
{
    type.field("uiScaleMode", &CanvasScaler::uiScaleMode)
        .field("referenceResolution", &CanvasScaler::referenceResolution)
        .field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
        .field("scaleFactor", &CanvasScaler::scaleFactor)
        .field("narrowestAspect", &CanvasScaler::narrowestAspect)
        .field("widestAspect", &CanvasScaler::widestAspect);
}

} // namespace engine
