/*
 * Runs the screen test, ray casts and overlap queries against a small world built for each test.
 * The fixture places balls of radius 0.5 on a chosen layer, and the queries report what they find
 * through a callback whose argument type is chosen by the template parameter. The tests collect
 * those callbacks and compare names, counts or distances. Decoys on layer 0 lie within reach, so a
 * query that ignored its mask would report them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/Framework/Util/MathUtil.h"
#include "support/LogCapture.h"
#include "support/WorldFixture.h"

namespace {

constexpr int kMonsterLayer = 9;

// A marker component some of the query targets carry.
class Marker : public engine::Component {};

class MathUtilQueries : public testsupport::WorldFixture {
protected:
    // Mask() looks the layer up by this name, so the name has to be defined before a test builds
    // its mask.
    MathUtilQueries() { engine::Layers::define(kMonsterLayer, "Monster"); }
    // A ball's surface is 0.5 nearer than its position, and the distances expected below depend on
    // that. Only marked balls carry the component that the Marker queries look for.
    engine::GameObject* Ball(const char* name, glm::vec3 at, int layer, bool marked)
    {
        auto* o = engine::GameObject::Create(name);
        o->setLayer(layer);
        o->transform()->setPosition(at);
        o->AddComponent<engine::SphereCollider>()->setRadius(0.5f);
        if (marked)
            o->AddComponent<Marker>();
        return o;
    }
    static int Mask() { return engine::Layers::GetMask({"Monster"}); }
};

TEST_F(MathUtilQueries, APointIsOutOfTheScreenBeyondAnyEdgeOrBehindTheCamera)
{
    engine::Canvas::setScreenSize({540, 960});
    auto* camera = engine::GameObject::Create("Main Camera");
    camera->setTag("MainCamera");
    camera->AddComponent<engine::Camera>();
    struct Case {
        glm::vec3 pos;
        bool out;
    };
    // The last point lies on the camera's axis, so its sideways position cannot rule it out; only
    // being behind the camera does.
    for (Case c : {Case{{0, 0, 10}, false}, Case{{50, 0, 10}, true}, Case{{-50, 0, 10}, true}, Case{{0, 50, 10}, true},
                   Case{{0, -50, 10}, true}, Case{{0, 0, -10}, true}})
        EXPECT_EQ(MathUtil::IsWorldPosOutScreen(c.pos), c.out) << c.pos.x << " " << c.pos.y << " " << c.pos.z;
}

TEST_F(MathUtilQueries, WithoutAMainCameraEveryPointIsOutAndThatIsLogged)
{
    testsupport::LogCapture log;
    EXPECT_TRUE(MathUtil::IsWorldPosOutScreen({0, 0, 10}));
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "MainCamera"));
}

TEST_F(MathUtilQueries, RaysHandOverTheHitTheObjectOrItsComponent)
{
    // The ball at z 3 is the closest of the three but sits on layer 0, so the mask has to drop it
    // before the nearest hit is chosen.
    engine::GameObject* near = Ball("near", {0, 0, 5}, kMonsterLayer, false);
    Ball("far", {0, 0, 10}, kMonsterLayer, true);
    Ball("other layer", {0, 0, 3}, 0, true);
    const engine::Ray ray{{0, 0, 0}, {0, 0, 1}};

    std::vector<float> distances;
    MathUtil::RayCast<engine::RaycastHit>(
        ray, [&](const engine::RaycastHit& h) { distances.push_back(h.distance); }, 100.0f, Mask());
    ASSERT_EQ(distances.size(), 1u);
    // The ball's centre is at 5 and its radius is 0.5, so the ray enters it at 4.5.
    EXPECT_NEAR(distances[0], 4.5f, 1e-4f);

    std::vector<std::string> objects;
    MathUtil::RayCast<engine::GameObject>(
        ray, [&](engine::GameObject* o) { objects.push_back(o->name()); }, 100.0f, Mask());
    EXPECT_EQ(objects, std::vector<std::string>{near->name()});

    objects.clear();
    MathUtil::RayCastAll<engine::GameObject>(
        ray, [&](engine::GameObject* o) { objects.push_back(o->name()); }, 100.0f, Mask());
    EXPECT_EQ(objects, (std::vector<std::string>{"near", "far"}));

    int marked = 0;
    MathUtil::RayCastAll<Marker>(
        ray, [&](Marker*) { ++marked; }, 100.0f, Mask());
    EXPECT_EQ(marked, 1) << "a hit without the component is passed over";

    objects.clear();
    // The near ball is entered at 4.5 and the far one at 9.5, so a limit of 7 keeps only the
    // first.
    MathUtil::RayCastAll<engine::GameObject>(
        ray, [&](engine::GameObject* o) { objects.push_back(o->name()); }, 7.0f, Mask());
    EXPECT_EQ(objects, std::vector<std::string>{"near"}) << "within the distance only";
}

TEST_F(MathUtilQueries, OverlapsHandOverTheColliderTheObjectOrItsComponent)
{
    Ball("a", {1, 0, 0}, kMonsterLayer, true);
    Ball("b", {-1, 0, 0}, kMonsterLayer, false);
    Ball("c", {0, 0, 6}, kMonsterLayer, true);
    Ball("d", {0, 0, 1}, 0, true);

    std::vector<std::string> names;
    MathUtil::OverlapSphere<engine::Collider>({0, 0, 0}, 2.0f, Mask(),
                                              [&](engine::Collider* c) { names.push_back(c->gameObject()->name()); });
    // Balls a and b are centred 1 from the origin, within 2. Ball c begins at 5.5, out of reach,
    // and d is close enough but on the wrong layer.
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b"}));
    int marked = 0;
    MathUtil::OverlapSphere<Marker>({0, 0, 0}, 2.0f, Mask(), [&](Marker*) { ++marked; });
    EXPECT_EQ(marked, 1);

    names.clear();
    // A long thin box along z, turned a quarter round so it runs along x.
    MathUtil::OverlapBox<engine::GameObject>({0, 0, 0}, engine::Transform::eulerToQuat({0, 90, 0}), {0.2f, 0.2f, 3.0f},
                                             Mask(), [&](engine::GameObject* o) { names.push_back(o->name()); });
    // Unturned, the box would reach 0.2 along x and miss both balls, whose surfaces start at 0.5.
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b"}));
    names.clear();
    // The sizes are measured from the centre: 6 along z reaches ball c at 5.5, which a box 6 long
    // in total would miss, ending at 3.
    MathUtil::OverlapBox<engine::GameObject>({0, 0, 0}, glm::quat(1, 0, 0, 0), {0.2f, 0.2f, 6.0f}, Mask(),
                                             [&](engine::GameObject* o) { names.push_back(o->name()); });
    EXPECT_EQ(names, std::vector<std::string>{"c"});
}

} // namespace
