// The shadow map keeps the static casters' depth between frames and redraws only what moves: a mover's
// shadow must follow it and leave no trace where it was, and a static caster's shadow must stay put
// until the static scenery changes. Renders on SDL's offscreen GL context; exits 0 when all hold.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/display/Display.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"

using namespace engine;

namespace {

struct Stage {
    Camera* camera = nullptr;
    Light* sun = nullptr;
    Transform* still = nullptr;
    Transform* mover = nullptr;
};

Transform* box(const char* name, glm::vec3 at, bool isStatic)
{
    auto* go = GameObject::Create(name);
    go->transform()->setPosition(at);
    go->AddComponent<MeshFilter>()->setMesh(Primitives::byName("box"));
    auto* r = go->AddComponent<MeshRenderer>();
    r->setColor({0.9f, 0.9f, 0.9f, 1});
    r->isStatic = isStatic;
    return go->transform();
}

Stage build()
{
    Stage s;
    auto* cam = GameObject::Create("Main Camera");
    cam->setTag("MainCamera");
    s.camera = cam->AddComponent<Camera>();
    cam->transform()->setPosition({0, 20, 0});
    cam->transform()->setLocalEulerAngles({90, 0, 0});
    s.sun = GameObject::Create("Sun")->AddComponent<Light>();
    s.sun->shadowStrength = 0.8f;
    s.sun->transform()->setLocalEulerAngles({60, 0, 0});
    auto* ground = GameObject::Create("Ground");
    ground->transform()->setLocalScale({3, 1, 3});
    ground->AddComponent<MeshFilter>()->setMesh(Primitives::byName("plane"));
    auto* r = ground->AddComponent<MeshRenderer>();
    r->setColor({0.7f, 0.9f, 0.7f, 1});
    r->isStatic = true;
    s.still = box("Still", {-3, 3, -2}, true);
    s.mover = box("Mover", {3, 3, -2}, false);
    return s;
}

// Where a caster at `p` throws the centre of its shadow on the ground, in the pixels of a `size` target.
glm::ivec2 shadowPixel(const Stage& s, glm::vec3 p, glm::ivec2 size)
{
    glm::vec3 d = s.sun->direction();
    glm::vec3 ground = p + d * (p.y / -d.y);
    glm::vec4 clip =
        s.camera->projectionMatrix(float(size.x) / float(size.y)) * s.camera->viewMatrix() * glm::vec4(ground, 1);
    glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {int((ndc.x * 0.5f + 0.5f) * float(size.x)), int((ndc.y * 0.5f + 0.5f) * float(size.y))};
}

float luma(Display& display, glm::ivec2 at)
{
    std::vector<std::uint8_t> px;
    glm::ivec2 size;
    if (!display.readPixels(px, size) || at.x < 0 || at.y < 0 || at.x >= size.x || at.y >= size.y)
        return -1.0f;
    std::size_t i = (std::size_t(at.y) * std::size_t(size.x) + std::size_t(at.x)) * 4;
    return 0.299f * px[i] + 0.587f * px[i + 1] + 0.114f * px[i + 2];
}

int failures = 0;

void check(bool ok, const std::string& what, float a, float b)
{
    std::printf("%s %s (%.1f vs %.1f)\n", ok ? "ok  " : "FAIL", what.c_str(), a, b);
    failures += ok ? 0 : 1;
}

} // namespace

int main()
{
    std::string error;
    std::unique_ptr<Display> display = Display::open(DisplayDesc{.kind = DisplayKind::Offscreen}, error);
    if (!display) {
        std::fprintf(stderr, "shadow_cache_check: %s\n", error.c_str());
        return 1;
    }
    const glm::ivec2 size = display->size();
    Stage s = build();
    const glm::vec3 moverAt = s.mover->position();
    const glm::vec3 stillAt = s.still->position();
    const glm::ivec2 moverShadow = shadowPixel(s, moverAt, size);
    const glm::ivec2 stillShadow = shadowPixel(s, stillAt, size);
    const glm::ivec2 lit = shadowPixel(s, {0, 0, 4}, size);
    auto frame = [&] {
        display->renderer().render(size);
        return std::make_tuple(luma(*display, moverShadow), luma(*display, stillShadow), luma(*display, lit));
    };

    auto [m1, s1, l1] = frame();
    check(m1 < l1 - 20, "the mover casts a shadow", m1, l1);
    check(s1 < l1 - 20, "the static box casts a shadow", s1, l1);
    // The static depth is kept from the second frame with the same static shadow on.
    s.mover->setPosition(moverAt + glm::vec3(0, 0, 1));
    frame();
    s.mover->setPosition(moverAt);
    auto [m0, s0, l0] = frame();
    check(m0 < l0 - 20, "the mover still casts its shadow", m0, l0);

    // The static depth is reused from here on; the mover leaves.
    s.mover->setPosition(moverAt + glm::vec3(0, 0, 8)); // within the scenery: the projection stays
    auto [m2, s2, l2] = frame();
    check(m2 > l2 - 5, "no shadow is left where the mover was", m2, l2);
    check(s2 < l2 - 20, "the static shadow stays", s2, l2);
    auto [m3, s3, l3] = frame();
    check(m3 > l3 - 5, "still none a frame later", m3, l3);

    s.mover->setPosition(moverAt);
    auto [m4, s4, l4] = frame();
    check(m4 < l4 - 20, "the mover's shadow comes back with it", m4, l4);

    // Static scenery that changes is drawn into the kept depth again.
    s.still->setPosition(stillAt + glm::vec3(0, 0, 8));
    auto [m5, s5, l5] = frame();
    check(s5 > l5 - 5, "a static caster that moved takes its shadow along", s5, l5);
    check(m5 < l5 - 20, "the mover's shadow is unaffected", m5, l5);

    World::reset();
    display.reset();
    return failures == 0 ? 0 : 1;
}
