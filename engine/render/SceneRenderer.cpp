// Sections: views (the shadow fit and camera views); the frame and what changed since the last one;
// recording the queue and the shadow; fingerprints; drawing the shadow and the damaged regions; the
// draw sink.
#include "engine/render/SceneRenderer.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameFingerprint.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ShadowFit.h"

namespace engine {
namespace {

// The least number of static caster triangles that makes keeping their depth worthwhile while
// other casters move. The bound is inclusive: with a mover in the scene 20000 triangles are kept,
// while 19999 leave m_staticCasters at 0.
constexpr std::size_t kKeepStaticShadowsFrom = 20000;

} // namespace

// --- views: the shadow fit and camera views ------------------------------------------------------
ShadowView fitShadow(const Bounds& casters, const Bounds& region, const glm::vec3& lightDirection)
{
    // A default ShadowView is disabled, so each early return below means no shadow this frame.
    ShadowView out;
    if (casters.empty() || region.empty())
        return out;
    glm::vec3 d = glm::normalize(lightDirection);
    // lookAt needs an up vector that is not parallel to the viewing direction. A light pointing
    // straight down has d.y = -1, so z serves as up there.
    glm::vec3 up = std::abs(d.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    glm::vec3 centre = region.center();
    glm::mat4 view = glm::lookAt(centre - d, centre, up);
    Bounds inLight = region.transformed(view);
    // Depth covers every caster, so one outside the region still shades it.
    Bounds depthRange = casters.transformed(view);
    // In light space x and y run across the light and z along it, so a caster apart from the
    // region in x or y cannot shade it, whatever its depth. Casters spanning x 5 to 6 miss a
    // region spanning -2 to 2, whereas boxes that only touch still count as overlapping.
    if (depthRange.max.x < inLight.min.x || depthRange.min.x > inLight.max.x || depthRange.max.y < inLight.min.y ||
        depthRange.min.y > inLight.max.y)
        return out;
    float margin = 0.5f;
    // The view looks down its negative z axis, so the nearest caster has the largest z and both
    // depth limits change sign. Casters between z -12 and 3 give a near plane of -3.5 and a far
    // plane of 12.5; a negative near plane is valid in an orthographic projection.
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
    // The aspect ratio comes from the base camera's rectangle, so an overlay camera lines up with
    // the picture it is drawn over.
    v.projection = camera.projectionMatrix(float(v.viewport.z) / float(v.viewport.w));
    v.position = camera.transform()->position();
    v.cullingMask = camera.cullingMask;
    // Returning here leaves the overlay camera's own clearFlags unread, so a skybox or colour set
    // on it cannot wipe out the base picture.
    if (&camera != &base || camera.renderType == CameraRenderType::Overlay) {
        // Overlays draw over their base camera's picture: only the depth starts fresh.
        v.clearDepth = true;
        return v;
    }
    switch (camera.clearFlags) {
    case CameraClearFlags::Skybox:
        // No colour clear is asked for with a sky: it is drawn after the opaque items and fills
        // the pixels they left.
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

// Tallies what the frame consists of, whether or not it gets drawn again. It runs while recording,
// so a frame that is skipped still reports its full figures. A 100-triangle mesh with 3 instances
// adds one draw call and 300 triangles.
void SceneRenderer::count(const DrawItem& item)
{
    ++m_stats.drawCalls;
    m_stats.triangles += int(item.mesh->triangleCount() * item.instances.size());
}

// Tallies what is really handed to the backend. An item that meets two damaged regions is issued
// twice, and a skipped frame issues nothing.
void SceneRenderer::issue(const DrawItem& item)
{
    ++m_stats.issuedDrawCalls;
    m_stats.issuedTriangles += int(item.mesh->triangleCount() * item.instances.size());
}

// --- the frame: what changed since the last one --------------------------------------------------
bool SceneRenderer::render(glm::ivec2 size)
{
    return render(FrameInput::gather(), size);
}

bool SceneRenderer::render(const FrameInput& input, glm::ivec2 size)
{
    // The order matters: describeOverlays needs the overlay ranges and views made by record, the
    // fingerprints need the fitted shadow and the sorted items, and findDamage compares the
    // results with m_drawn.
    record(input, size);
    describeOverlays();
    std::uint64_t world = worldFingerprint(input, size), layout = layoutFingerprint(size);
    if (!findDamage(size, world, layout))
        return false;
    draw(input, size);
    // Replaced only after drawing, so m_drawn describes the picture that is really in the target.
    // The digests and rectangles are stored in call order because findDamage pairs them by index.
    Drawn& drawn = m_drawn.emplace();
    drawn.world = world;
    drawn.layout = layout;
    for (const OverlayCall& call : m_overlays) {
        drawn.overlayDigests.push_back(call.digest);
        drawn.overlayPixels.push_back(call.pixels);
    }
    return true;
}

glm::ivec4 SceneRenderer::redrawnBounds() const
{
    return m_damage.bounds();
}

bool SceneRenderer::findDamage(glm::ivec2 size, std::uint64_t world, std::uint64_t layout)
{
    m_damage.clear();
    m_damage.setTarget(size);
    // The test for a last frame comes first, since the layout can only be read when there is one.
    // The same holds below: m_full is true whenever m_drawn is empty, which stops its world from
    // being read.
    m_full = !m_drawn || m_drawn->layout != layout || !promiseOf(m_store).redrawsDamageOnly;
    bool alwaysMoves = m_measuring && m_measuring->worldAlwaysMoves;
    bool worldChanged = m_full || alwaysMoves || m_drawn->world != world;
    // The shadow map of the last frame drawn still holds while the world is the same.
    m_drawShadow = worldChanged;
    if (!m_full) {
        // A changed world shows wherever a pass draws it, except under the opaque panels painted over it.
        if (worldChanged)
            for (std::size_t p = 0; p < m_passes.size(); ++p)
                if (const CameraView& view = m_passes[p].view; view.clearColor || drawsScene(view)) {
                    coveredFor(p, m_mask);
                    m_damage.addOutside(view.viewport, m_mask);
                }
        // The layout is the same, so the overlay calls pair up one to one with the last frame's.
        for (std::size_t i = 0; i < m_overlays.size(); ++i)
            if (m_overlays[i].digest != m_drawn->overlayDigests[i]) {
                // Both the old and the new place are damaged. A mark moving from x 0-10 to x 20-30
                // would otherwise leave its old picture behind.
                m_damage.add(m_drawn->overlayPixels[i]);
                m_damage.add(m_overlays[i].pixels);
            }
        // This can happen even when the world changed, if opaque panels hide all of it. m_drawn
        // then keeps the older world value, so the change is still seen as outstanding on the next
        // frame.
        if (m_damage.empty())
            return false;
        m_damage.merge();
        // Past most of the target, one walk of the whole frame costs less than a few partial ones.
        std::int64_t whole = std::int64_t(size.x) * size.y;
        // More than three quarters of the target turns into a full redraw. At 800 by 600 that is
        // 480000 pixels: 360000 damaged ones stay partial, 360001 do not. The 64-bit product keeps
        // large targets from overflowing.
        m_full = m_damage.area() * 4 > whole * 3;
    }
    if (m_full) {
        m_damage.clear();
        m_damage.add({0, 0, size.x, size.y});
    }
    return true;
}

bool SceneRenderer::visible(const DrawItem& item, const CameraView& view) const
{
    // The layer is reduced to 0-31 to keep the shift within the mask's width. Layer 3 is seen by a
    // mask of 8, and a mask of -1 sees every layer.
    return (view.cullingMask >> (item.layer & 31)) & 1;
}

// --- recording the queue and the shadow ----------------------------------------------------------
void SceneRenderer::record(const FrameInput& input, glm::ivec2 size)
{
    m_stats = RenderStats();
    // m_sorted points into this queue's transparent items, so the queue must stay unchanged from
    // here until the frame has been drawn.
    m_queue.build(input.renderers);
    m_passes.clear();
    m_overlays.clear();
    m_covered.clear();
    m_sorted.clear();
    m_sortedStart.clear();

    for (const Camera::Pass& pass : input.cameras) {
        // The pass is added before its overlay drawers run, because coverOpaque credits a panel to
        // the last pass in the list. The overlay count starts at 0 and is filled in once the
        // drawers have finished.
        Pass& p = m_passes.emplace_back(Pass{makeCameraView(*pass.camera, *pass.base, size), m_overlays.size(), 0});
        ++m_stats.cameraPasses;
        for (const DrawItem& item : m_queue.opaque())
            if (visible(item, p.view))
                count(item);
        if (p.view.sky)
            ++m_stats.drawCalls;
        // Far to near; equal distances keep the queue's order (the index breaks ties).
        std::size_t first = m_sorted.size();
        // Marks where this pass's entries begin; they end where the next pass's begin. Passes with
        // 3 and 2 visible transparent items start at 0 and 3, and the second ends at the list's
        // size, 5.
        m_sortedStart.push_back(first);
        for (const DrawItem& item : m_queue.transparent())
            if (visible(item, p.view))
                m_sorted.push_back({glm::distance(item.center, p.view.position), m_sorted.size() - first, &item});
        std::sort(m_sorted.begin() + std::ptrdiff_t(first), m_sorted.end(), [](const SortEntry& a, const SortEntry& b) {
            return a.distance != b.distance ? a.distance > b.distance : a.index < b.index;
        });
        for (std::size_t i = first; i < m_sorted.size(); ++i)
            count(*m_sorted[i].item);
        // A clip left set by one camera's drawers must not carry over to the next camera's.
        m_clipped = false;
        pass.camera->drawOverlays(*this);
        m_passes.back().overlayCount = m_overlays.size() - m_passes.back().firstOverlay;
    }
    // Comes after all passes, since a panel reported by a later pass can also cover the one the
    // shadow is fitted to.
    recordShadow(input);
}

void SceneRenderer::recordShadow(const FrameInput& input)
{
    // Reset first, so that every return below leaves the shadow disabled and the world fingerprint
    // reflects that.
    m_shadow = ShadowView();
    m_staticCasters = 0;
    m_movingCasters = false;
    const std::optional<SunLight>& sun = input.lighting.sun;
    if (!sun || !sun->shadows || sun->shadowStrength <= 0.0f || m_passes.empty())
        return;
    // The shadow is fitted to the main camera's pass (else the first), and skipped when nothing it
    // shows receives one outside the opaque panels over it.
    std::size_t focus = 0;
    for (std::size_t p = 0; p < m_passes.size(); ++p)
        if (m_passes[p].view.camera == input.mainCamera)
            focus = p;
    const CameraView& view = m_passes[focus].view;
    Bounds receivers;
    for (const DrawItem& item : m_queue.opaque())
        if (item.receiveShadows && visible(item, view))
            for (const glm::mat4& instance : item.instances)
                receivers.add(item.mesh->bounds().transformed(instance));
    glm::mat4 viewProjection = view.projection * view.view;
    coveredFor(focus, m_mask);
    Bounds region =
        seenRegion(viewProjection, view.viewport, m_mask, receivers, input.lighting.environment.shadowDistance);
    m_shadow = fitShadow(m_queue.casterBounds(), region, sun->direction);
    if (!m_shadow.enabled)
        return;
    m_shadow.resolution = shadowResolution(viewProjection, view.viewport, region);
    FrameFingerprint statics;
    // Depth is only meaningful for the projection and map size it was drawn with, so both go into
    // the value that identifies the static casters.
    statics.add(m_shadow.viewProjection);
    statics.add(std::uint64_t(m_shadow.resolution));
    std::size_t staticTriangles = 0;
    for (const DrawItem& item : m_queue.opaque())
        if (item.castShadows) {
            // Casters are not tested against any camera's culling mask, so an item on a hidden
            // layer still throws its shadow.
            count(item);
            ++m_stats.shadowDrawCalls;
            m_movingCasters = m_movingCasters || !item.staticBatch;
            if (item.staticBatch) {
                statics.add(*item.mesh);
                staticTriangles += item.mesh->triangleCount();
            }
        }
    // Kept depth is free to reuse when nothing moves; under movers it must be restored each frame,
    // which costs about as much as drawing a few ten thousand triangles again.
    bool keep = !m_movingCasters || staticTriangles >= kKeepStaticShadowsFrom;
    // The value 0 marks static casters whose depth is not to be kept. With 5000 static triangles,
    // one moving caster gives 0, while a scene with no movers gives the fingerprint.
    m_staticCasters = keep ? statics.value() : 0;
}

// --- fingerprints --------------------------------------------------------------------------------
std::uint64_t SceneRenderer::worldFingerprint(const FrameInput& input, glm::ivec2 size) const
{
    FrameFingerprint f;
    f.add(size);
    f.add(input.lighting);
    f.add(m_shadow);
    f.add(m_queue.opaque());
    f.add(m_queue.transparent());
    for (const Pass& pass : m_passes)
        f.add(pass.view);
    for (const SortEntry& entry : m_sorted)
        f.add(std::uint64_t(entry.item - m_queue.transparent().data()));
    return f.value();
}

std::uint64_t SceneRenderer::layoutFingerprint(glm::ivec2 size) const
{
    FrameFingerprint f;
    f.add(size);
    for (const Pass& pass : m_passes) {
        // The camera's identity counts here but its matrices do not. A camera that merely moves
        // changes the world fingerprint, which still allows a partial redraw.
        f.add(std::uint64_t(reinterpret_cast<std::uintptr_t>(pass.view.camera)));
        f.add(pass.view.viewport);
        f.add(pass.view.clearColor);
        f.add(pass.view.clearDepth);
        f.add(pass.view.sky);
        // Equal counts per pass are what let findDamage index the last frame's overlay lists with
        // this frame's calls.
        f.add(std::uint64_t(pass.overlayCount));
    }
    for (const OverlayCall& call : m_overlays)
        f.add(call.model3d != nullptr);
    // A panel that opens, closes or moves uncovers or covers the world: drawn whole.
    for (const Covered& c : m_covered) {
        f.add(std::uint64_t(c.pass));
        f.add(c.pixels);
    }
    return f.value();
}

void SceneRenderer::describeOverlays()
{
    for (const Pass& pass : m_passes) {
        glm::mat4 toClip = pass.view.projection * pass.view.view;
        for (std::size_t i = pass.firstOverlay; i < pass.firstOverlay + pass.overlayCount; ++i) {
            OverlayCall& call = m_overlays[i];
            FrameFingerprint f;
            // The pass's camera places the call: moving it moves what the call draws.
            f.add(toClip);
            f.add(pass.view.viewport);
            f.add(call);
            if (const OverlayModel* m = call.model3d) {
                call.pixels = intersectPixels(m->clip, pass.view.viewport);
            } else {
                // The mesh's bounds are projected to pixels and then cut to the clip that was in
                // force, so damage covers no more than the call can paint.
                call.pixels = screenRect(call.mesh->bounds(), toClip * call.model, pass.view.viewport);
                if (call.clipped)
                    call.pixels = intersectPixels(call.pixels, call.clip);
            }
            call.digest = f.value();
        }
    }
}

// --- drawing the shadow and the damaged regions --------------------------------------------------
bool SceneRenderer::firstPassCovers(glm::ivec2 size) const
{
    if (m_passes.empty())
        return false;
    const CameraView& v = m_passes.front().view;
    // A sky counts as cover because it fills what the opaque items leave. A first pass of 640 by
    // 480 in a larger window fails on its viewport.
    return (v.sky || v.clearColor) && v.clearDepth && v.viewport == glm::ivec4(0, 0, size.x, size.y);
}

void SceneRenderer::draw(const FrameInput& input, glm::ivec2 size)
{
    beginFrame(size);
    // The shadow map is drawn once, ahead of all regions, since every region reads the same map.
    if (m_shadow.enabled && m_drawShadow)
        drawShadow();
    // These bounds belong to the previous frame's queue; emptying them makes meets compute them
    // anew when first needed.
    m_itemBounds.clear();
    for (const glm::ivec4& region : m_damage.rects()) {
        beginRegion(region);
        ++m_stats.redrawRects;
        m_stats.redrawnPixels += std::int64_t(region.z) * region.w;
        drawRegion(region, input.lighting);
    }
    endFrame();
}

void SceneRenderer::drawShadow()
{
    StaticShadowPlan plan = m_staticShadows.plan(m_staticCasters, m_shadow.resolution, m_movingCasters);
    // When the static casters are drawn, the map starts from nothing. Otherwise it keeps its depth
    // or gets the stored copy back, and only the movers are added.
    beginShadowPass(m_shadow, plan.drawStatics);
    if (plan.restore)
        restoreStaticShadows();
    auto casters = [&](bool statics) {
        for (const DrawItem& item : m_queue.opaque())
            if (item.castShadows && item.staticBatch == statics) {
                drawShadowCaster(item);
                issue(item);
            }
    };
    // Static casters first, so their depth can be kept before any mover's joins it.
    if (plan.drawStatics) {
        casters(true);
        if (plan.store)
            storeStaticShadows();
    }
    casters(false);
    endShadowPass();
}

// Tests an item's projected bounding box, so it may let through an item that paints nothing in the
// region. A full redraw skips the test, as its one region is the whole target.
bool SceneRenderer::meets(std::size_t index, std::size_t p, const glm::ivec4& region)
{
    if (m_full)
        return true;
    if (m_itemBounds.empty()) {
        // The order sets the index: opaque items first, then transparent ones. drawRegion relies
        // on it when it passes an index.
        for (const auto* items : {&m_queue.opaque(), &m_queue.transparent()})
            for (const DrawItem& item : *items) {
                Bounds& world = m_itemBounds.emplace_back();
                for (const glm::mat4& instance : item.instances)
                    world.add(item.mesh->bounds().transformed(instance));
            }
    }
    const CameraView& view = m_passes[p].view;
    glm::ivec4 pixels = screenRect(m_itemBounds[index], view.projection * view.view, view.viewport);
    return intersectPixels(pixels, region).z > 0;
}

void SceneRenderer::drawRegion(const glm::ivec4& region, const FrameLighting& lighting)
{
    const std::vector<DrawItem>& opaque = m_queue.opaque();
    for (std::size_t p = 0; p < m_passes.size(); ++p) {
        const CameraView& view = m_passes[p].view;
        if (intersectPixels(view.viewport, region).z == 0)
            continue;
        beginCamera(view, lighting, m_shadow);
        coveredFor(p, m_mask);
        if (!m_mask.empty())
            maskCovered(m_mask);
        for (std::size_t i = 0; i < opaque.size(); ++i)
            if (visible(opaque[i], view) && meets(i, p, region)) {
                drawItem(opaque[i], view);
                issue(opaque[i]);
            }
        // After the opaque items, so only the pixels they leave uncovered are shaded.
        if (view.sky) {
            drawSky(view, lighting);
            ++m_stats.issuedDrawCalls;
        }
        std::size_t end = p + 1 < m_passes.size() ? m_sortedStart[p + 1] : m_sorted.size();
        for (std::size_t i = m_sortedStart[p]; i < end; ++i) {
            const DrawItem& item = *m_sorted[i].item;
            // With 10 opaque items, the third transparent one has bounds index 12. No visibility
            // test is needed, as record put only visible items into m_sorted.
            if (meets(opaque.size() + std::size_t(&item - m_queue.transparent().data()), p, region)) {
                drawItem(item, view);
                issue(item);
            }
        }
        beginOverlays(view);
        // Tracks whether the backend still has a clip set by the last mesh drawn. Calls skipped
        // for lying outside the region leave it alone, because they never reach the backend.
        bool clipped = false;
        for (std::size_t i = m_passes[p].firstOverlay; i < m_passes[p].firstOverlay + m_passes[p].overlayCount; ++i) {
            const OverlayCall& call = m_overlays[i];
            if (!m_full && intersectPixels(call.pixels, region).z == 0)
                continue;
            if (call.model3d) {
                drawOverlayModel(*call.model3d);
                for (const DrawItem& item : call.model3d->items)
                    issue(item);
                // drawOverlayModel promises to leave the overlays unclipped, so no clip remains to
                // be lifted.
                clipped = false;
                continue;
            }
            // The clip is set for a clipped call and lifted once for the first unclipped one after
            // it. A run of unclipped calls makes no clip change at all.
            if (call.clipped || clipped)
                clipOverlays(call.clipped ? &call.clip : nullptr);
            clipped = call.clipped;
            drawOverlayMesh(*call.mesh, *call.material, call.model);
            ++m_stats.issuedDrawCalls;
            m_stats.issuedTriangles += int(call.mesh->triangleCount());
        }
        clipOverlays(nullptr);
    }
}

// --- the draw sink for overlays and opaque cover -------------------------------------------------
void SceneRenderer::drawMesh(const Mesh& mesh, const Material& material, const glm::mat4& model)
{
    if (mesh.indices().empty())
        return;
    // Only the addresses of the mesh and material are kept, so both must outlive the frame. An
    // unclipped call stores a zero rectangle, which keeps a leftover clip from altering its
    // digest.
    m_overlays.push_back({&mesh, &material, model, m_clipped, m_clipped ? m_clip : glm::ivec4(0)});
    ++m_stats.drawCalls;
    m_stats.triangles += int(mesh.triangleCount());
}

void SceneRenderer::drawModel(const OverlayModel& model)
{
    if (model.items.empty() || model.clip.z <= 0 || model.clip.w <= 0)
        return;
    // The model is also held by address until the frame is drawn. It is recorded as unclipped
    // because its own clip rectangle bounds it.
    m_overlays.push_back({nullptr, nullptr, glm::mat4(1.0f), false, glm::ivec4(0), &model});
    for (const DrawItem& item : model.items)
        count(item);
}

void SceneRenderer::coverOpaque(const glm::ivec4& pixels)
{
    if (!m_passes.empty() && pixels.z > 0 && pixels.w > 0)
        m_covered.push_back({m_passes.size() - 1, pixels});
}

bool SceneRenderer::drawsScene(const CameraView& view) const
{
    bool draws = view.sky;
    for (const DrawItem& item : m_queue.opaque())
        draws = draws || visible(item, view);
    for (const DrawItem& item : m_queue.transparent())
        draws = draws || visible(item, view);
    return draws;
}

void SceneRenderer::coveredFor(std::size_t p, std::vector<glm::ivec4>& out) const
{
    out.clear();
    const CameraView& view = m_passes[p].view;
    // With no mask, the pass is treated as showing across its whole viewport, so findDamage
    // damages all of it when the world changes.
    if (!view.clearDepth || !drawsScene(view))
        return;
    // The last pass that does not clear its depth: a mask from before it would show through it.
    std::size_t from = p;
    // With passes 0, 1 and 2, where only pass 2 keeps the depth, asking for pass 0 gives 2: panels
    // reported by pass 2 count, those of passes 0 and 1 do not.
    for (std::size_t q = p + 1; q < m_passes.size(); ++q)
        if (!m_passes[q].view.clearDepth)
            from = q;
    for (const Covered& c : m_covered)
        if (c.pass >= from)
            out.push_back(c.pixels);
}

void SceneRenderer::setClipRect(const glm::ivec4* pixels)
{
    // The rectangle is copied, so the caller's may go away. A null pointer leaves the old m_clip
    // in place, and m_clipped alone decides whether it applies.
    m_clipped = pixels != nullptr;
    if (pixels)
        m_clip = *pixels;
}

} // namespace engine
