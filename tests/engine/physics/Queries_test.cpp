/*
 * Checks the overlap and ray queries against scenes small enough to work out by hand, and then
 * against a brute-force search over random shapes. The fixture defines two named layers and has
 * helpers that place one collider on one new object. Most tests place colliders, query at once and
 * compare object names, so the order of results is checked along with their content. The last test
 * compares sorted pointers instead, because there only the set of colliders matters.
 */
#include <algorithm>
#include <random>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/physics/Physics.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {

// A layer number is a bit position in a query mask: layer 9 is selected by 1 << 9 = 512.
constexpr int kPlay = 8;
constexpr int kMonster = 9;

class QueriesTest : public testsupport::WorldFixture {
protected:
    QueriesTest()
    {
        // The names must be defined before a test asks GetMask for them.
        Layers::define(kPlay, "Play");
        Layers::define(kMonster, "Monster");
    }

    // Layer and position are set before the collider is added, so it never exists at the origin or
    // on layer 0 by accident. The collider keeps its default size until the caller changes it.
    template <typename T> T* make(const char* name, glm::vec3 pos, int layer = 0)
    {
        GameObject* o = GameObject::Create(name);
        o->setLayer(layer);
        o->transform()->setPosition(pos);
        return o->AddComponent<T>();
    }
    SphereCollider* sphere(const char* name, glm::vec3 pos, float radius, int layer = 0)
    {
        auto* c = make<SphereCollider>(name, pos, layer);
        c->setRadius(radius);
        return c;
    }
};

// Keeps the order of the query result, so comparing with a list of names also tests the order.
std::vector<std::string> names(const std::vector<Collider*>& found)
{
    std::vector<std::string> out;
    for (Collider* c : found)
        out.push_back(c->gameObject()->name());
    return out;
}

using Names = std::vector<std::string>;

TEST_F(QueriesTest, OverlapSphereFiltersByLayerMaskInEnableOrder)
{
    // monsterB is created before monsterA so that creation order differs from alphabetical order;
    // a result sorted by name would fail. farMonster has the right layer but lies out of reach.
    sphere("monsterB", {1, 0, 0}, 0.5f, kMonster);
    sphere("fighter", {0, 0, 1}, 0.5f, kPlay);
    sphere("monsterA", {-1, 0, 0}, 0.5f, kMonster);
    sphere("farMonster", {20, 0, 0}, 0.5f, kMonster);

    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 2.0f, Layers::GetMask({"Monster"}))),
              (Names{"monsterB", "monsterA"}));
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 2.0f, Layers::GetMask({"Play"}))), (Names{"fighter"}));
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 2.0f)), (Names{"monsterB", "fighter", "monsterA"}));
    // An empty mask selects no layer and so finds nothing; it does not stand for "no filter".
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 2.0f, 0).empty());
}

// A query sphere of radius 1 at the origin against each shape whose nearest surface lies `gap` beyond
// x = 1: touching (gap 0) counts, a hair apart does not.
struct BoundaryCase {
    const char* shape;
    float gap;
    bool found;
};

class BoundaryTest : public QueriesTest, public ::testing::WithParamInterface<BoundaryCase> {};

TEST_P(BoundaryTest, TouchingCountsAsOverlap)
{
    const BoundaryCase& tc = GetParam();
    std::string shape = tc.shape;
    float x = 1.0f + tc.gap + 0.5f; // every shape reaches 0.5 from its centre toward the query
    if (shape == "sphere") {
        sphere("target", {x, 0, 0}, 0.5f);
    } else if (shape == "box") {
        make<BoxCollider>("target", {x, 0, 0})->setSize({1, 1, 1});
    } else if (shape == "capsule") {
        // The capsule stands upright, so it is its side wall, one radius from the axis, that faces
        // the query. The height of 3 plays no part in the gap.
        auto* c = make<CapsuleCollider>("target", {x, 0, 0});
        c->setRadius(0.5f);
        c->setHeight(3.0f);
    } else if (shape == "scaled sphere") {
        // A radius of 0.25 doubled by the x scale gives the same reach of 0.5 as the other shapes,
        // so this case fails if scale is ignored.
        auto* c = sphere("target", {x, 0, 0}, 0.25f);
        c->transform()->setLocalScale({2, 1, 1});
    }
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1.0f).size(), tc.found ? 1u : 0u);
    // The box is given as half extents, so its face also lies at x = 1 and the same gap decides
    // the result.
    EXPECT_EQ(Physics::OverlapBox({0, 0, 0}, {1, 1, 1}).size(), tc.found ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Shapes, BoundaryTest,
                         ::testing::Values(BoundaryCase{"sphere", 0.0f, true}, BoundaryCase{"sphere", 0.01f, false},
                                           BoundaryCase{"box", 0.0f, true}, BoundaryCase{"box", 0.01f, false},
                                           BoundaryCase{"capsule", 0.0f, true}, BoundaryCase{"capsule", 0.01f, false},
                                           BoundaryCase{"scaled sphere", 0.0f, true},
                                           BoundaryCase{"scaled sphere", 0.01f, false}));

TEST_F(QueriesTest, BoxQueryAndBoxColliderFollowTheirRotation)
{
    // Both spheres sit 1.8 from the origin. The box reaches 2 along its length but only 0.5
    // across, so it holds one of them at a time, and turning it swaps which.
    sphere("alongZ", {0, 0, 1.8f}, 0.1f);
    sphere("alongX", {1.8f, 0, 0}, 0.1f);
    glm::quat quarterTurn = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    EXPECT_EQ(names(Physics::OverlapBox({0, 0, 0}, {2, 0.5f, 0.5f})), (Names{"alongX"}));
    EXPECT_EQ(names(Physics::OverlapBox({0, 0, 0}, {2, 0.5f, 0.5f}, quarterTurn)), (Names{"alongZ"}));

    // A long box turned 45 degrees covers the diagonal x = z, not x = -z.
    auto* slab = make<BoxCollider>("slab", {10, 0, 0});
    // A collider's size is its full extent, unlike the query's half extents: the slab reaches 2
    // along its length and 0.5 across it.
    slab->setSize({4, 1, 1});
    slab->transform()->setRotation(glm::angleAxis(glm::radians(-45.0f), glm::vec3(0, 1, 0)));
    // The offset (1.2, 1.2) is about 1.7 along the slab, inside its reach of 2. Mirrored in z, the
    // same 1.7 lies across the slab, far beyond 0.5.
    EXPECT_EQ(Physics::OverlapSphere({11.2f, 0, 1.2f}, 0.1f).size(), 1u);
    EXPECT_TRUE(Physics::OverlapSphere({11.2f, 0, -1.2f}, 0.1f).empty());
    // Two boxes whose bounds overlap but whose faces do not: only the separating axis tells.
    EXPECT_TRUE(Physics::OverlapBox({11.6f, 0, -1.6f}, {0.3f, 0.3f, 0.3f}).empty());
}

TEST_F(QueriesTest, OnlyEnabledCollidersOnActiveObjectsTakePart)
{
    // Three ways of leaving the queries: the component is disabled, its object is inactive, or its
    // object is destroyed. Each sphere would touch the query if it still took part.
    auto* disabled = sphere("disabled", {0, 0, 0}, 0.5f);
    auto* hidden = sphere("hidden", {0, 0, 0.5f}, 0.5f);
    auto* doomed = sphere("doomed", {0, 0, -0.5f}, 0.5f);
    disabled->setEnabled(false);
    hidden->gameObject()->SetActive(false);
    Object::Destroy(doomed->gameObject());
    frames(1);
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 1.0f).empty());

    // The first two come back when switched on again, while the destroyed one stays gone.
    disabled->setEnabled(true);
    hidden->gameObject()->SetActive(true);
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 1.0f)), (Names{"disabled", "hidden"}));
}

TEST_F(QueriesTest, QueriesSeeObjectsWhereTheyAreNow)
{
    auto* walker = sphere("walker", {0, 0, 0}, 0.5f);
    auto* child = sphere("child", {0, 0, 0}, 0.5f);
    // The child is attached first and then given a local offset, so from here on its world
    // position follows the walker.
    child->transform()->setParent(walker->transform(), false);
    child->transform()->setLocalPosition({0, 0, 3});

    // No frame runs between the move and the queries, so they cannot rely on positions stored at
    // the last step. The old place must be empty, and the child must be found at z = 95 + 3 = 98
    // although only its parent was moved.
    walker->transform()->setPosition({-37, 0, 95});
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 1.0f).empty());
    EXPECT_EQ(names(Physics::OverlapSphere({-37, 0, 95}, 0.1f)), (Names{"walker"}));
    EXPECT_EQ(names(Physics::OverlapSphere({-37, 0, 98}, 0.1f)), (Names{"child"}));

    // A change of size counts as well: the child now reaches z = 98 + 3 = 101, which the query at
    // 100.9 touches.
    child->setRadius(3.0f);
    EXPECT_EQ(names(Physics::OverlapSphere({-37, 0, 100.9f}, 0.1f)), (Names{"child"}));
}

TEST_F(QueriesTest, RaycastAllListsHitsNearestFirst)
{
    // Created out of order along the ray, so creation order cannot pass for order by distance.
    sphere("far", {8, 0, 0}, 0.5f);
    sphere("near", {2, 0, 0}, 0.5f);
    sphere("middle", {5, 0, 0}, 0.5f, kMonster);

    // The direction has length 3, yet distances come out in world units: the near sphere's surface
    // is at 2 - 0.5 = 1.5, not a third of that.
    auto hits = Physics::RaycastAll({0, 0, 0}, {3, 0, 0});
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider->gameObject()->name(), "near");
    EXPECT_EQ(hits[1].collider->gameObject()->name(), "middle");
    EXPECT_EQ(hits[2].collider->gameObject()->name(), "far");
    EXPECT_NEAR(hits[0].distance, 1.5f, 1e-5f);
    EXPECT_NEAR(hits[2].distance, 7.5f, 1e-5f);
    EXPECT_NEAR(hits[1].point.x, 4.5f, 1e-5f);
    EXPECT_NEAR(hits[1].normal.x, -1.0f, 1e-5f);

    // The surfaces lie at 1.5, 4.5 and 7.5, so a limit of 5 leaves two.
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, 5.0f).size(), 2u);
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, INFINITY, Layers::GetMask({"Monster"})).size(), 1u);
    // The inverted mask selects each layer except Monster.
    auto nearest = Physics::Raycast({0, 0, 0}, {1, 0, 0}, INFINITY, ~Layers::GetMask({"Monster"}));
    ASSERT_TRUE(nearest.has_value());
    EXPECT_EQ(nearest->collider->gameObject()->name(), "near");
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {-1, 0, 0}).has_value());
    // A zero direction has no meaning as a ray and gives no hit.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}).has_value());
}

TEST_F(QueriesTest, RaysReportEntryPointAndNormalOfEachShape)
{
    auto* box = make<BoxCollider>("box", {0, 0, 0});
    box->setSize({2, 2, 2});
    auto* capsule = make<CapsuleCollider>("capsule", {10, 0, 0});
    capsule->setRadius(0.5f);
    // The height includes both caps: the capsule spans y from -2 to 2, and its straight wall
    // covers -1.5 to 1.5. The side ray at y = 1 therefore meets the wall.
    capsule->setHeight(4.0f);

    auto top = Physics::Raycast({0.5f, 10, 0.5f}, {0, -1, 0});
    ASSERT_TRUE(top.has_value());
    // The box's top face is at y = 1, so the ray travels 10 - 1 = 9, and the normal points back
    // toward where it came from.
    EXPECT_NEAR(top->distance, 9.0f, 1e-5f);
    EXPECT_NEAR(top->normal.y, 1.0f, 1e-5f);

    // The capsule's side wall, well away from its caps.
    auto side = Physics::Raycast({5, 1, 0}, {1, 0, 0});
    ASSERT_TRUE(side.has_value());
    EXPECT_EQ(side->collider, capsule);
    EXPECT_NEAR(side->point.x, 9.5f, 1e-4f);
    EXPECT_NEAR(side->normal.x, -1.0f, 1e-4f);
    // Its upper cap: the capsule reaches y = 2.
    auto cap = Physics::Raycast({10, 5, 0}, {0, -1, 0});
    ASSERT_TRUE(cap.has_value());
    EXPECT_NEAR(cap->point.y, 2.0f, 1e-4f);

    // A ray from inside a collider does not report it, but does report what lies beyond.
    auto fromInside = Physics::RaycastAll({0, 0, 0}, {1, 0, 0});
    ASSERT_EQ(fromInside.size(), 1u);
    EXPECT_EQ(fromInside[0].collider, capsule);
}

// The grid must find exactly what a test of every collider finds, wherever the shapes lie
// (negative coordinates, cell borders, large shapes) and after they move.
TEST_F(QueriesTest, BroadPhaseAgreesWithTestingEveryCollider)
{
    // The fixed seed gives the generator the same number sequence on each run, so a failure can be
    // repeated.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> coord(-30.0f, 30.0f);
    std::uniform_real_distribution<float> size(0.1f, 3.0f);
    std::vector<Collider*> all;
    for (int i = 0; i < 300; ++i) {
        // Heights are squeezed to within 3 of zero, which crowds the shapes into a flat layer and
        // makes overlaps frequent.
        glm::vec3 p{coord(rng), coord(rng) * 0.1f, coord(rng)};
        std::string name = "c" + std::to_string(i);
        // The shape goes by i % 3 and the layer by i % 2, so each kind of shape occurs on both
        // layers.
        if (i % 3 == 0) {
            all.push_back(sphere(name.c_str(), p, size(rng), i % 2 ? kMonster : kPlay));
        } else if (i % 3 == 1) {
            auto* b = make<BoxCollider>(name.c_str(), p, i % 2 ? kMonster : kPlay);
            b->setSize({size(rng), size(rng), size(rng)});
            b->transform()->setEulerAngles({0, coord(rng) * 6, 0});
            all.push_back(b);
        } else {
            auto* c = make<CapsuleCollider>(name.c_str(), p, i % 2 ? kMonster : kPlay);
            c->setRadius(size(rng) * 0.5f);
            c->setDirection(i % 5 == 0 ? 0 : 1);
            all.push_back(c);
        }
    }
    auto* ground = make<BoxCollider>("ground", {0, -1, 0});
    // Far larger than the other shapes, the ground reaches 69 each way in x, past the range of the
    // random positions, so it has to be found from many places at once.
    ground->setSize({138, 0.5f, 60});
    all.push_back(ground);

    int monsterMask = Layers::GetMask({"Monster"});
    // Each round ends by moving the shapes, so the second and third rounds query a grid that has
    // had to follow those moves.
    for (int round = 0; round < 3; ++round) {
        for (int q = 0; q < 200; ++q) {
            glm::vec3 c{coord(rng), coord(rng) * 0.1f, coord(rng)};
            float r = size(rng) * 2;
            int mask = q % 2 ? monsterMask : Physics::kAllLayers;
            std::vector<Collider*> expected;
            // A capsule whose two end points coincide is a sphere, so the exact overlap test can
            // stand in for the sphere query.
            CapsuleShape probe{c, c, r};
            for (Collider* col : all)
                if (((std::uint32_t(mask) >> col->gameObject()->layer()) & 1u) && overlaps(probe, col->worldShape()))
                    expected.push_back(col);
            auto found = Physics::OverlapSphere(c, r, mask);
            // Both lists are sorted by address because only membership matters here. Comparing
            // whole vectors also catches a collider reported twice, for instance once for each
            // cell it covers.
            std::sort(expected.begin(), expected.end());
            std::sort(found.begin(), found.end());
            ASSERT_EQ(found, expected) << "round " << round << " query " << q;
        }
        // Shifts each shape by up to 9 units in x and z, while the ground stays put as a large
        // collider that never moves.
        for (Collider* col : all)
            if (col != ground)
                col->transform()->translate({coord(rng) * 0.3f, 0, coord(rng) * 0.3f});
    }
}

} // namespace
