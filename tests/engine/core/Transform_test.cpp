/*
 * Checks how Transform turns Euler angles into rotations, combines local and world placement
 * through parents, and keeps the tree of children in order. The axis tests pin down the
 * convention: forward is +Z, and a yaw of 90 degrees turns it to +X. Vectors are compared through
 * expectNear, because rotations leave small rounding errors.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/GameObject.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {

// The tolerance holds for each component by itself, not for the distance between the points.
void expectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f)
{
    EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, eps)))
        << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y << ", " << b.z << ")";
}

class TransformTest : public testsupport::WorldFixture {};

} // namespace

TEST_F(TransformTest, EulerAnglesRoundTripInDegrees)
{
    struct Case {
        glm::vec3 euler;
    };
    const Case cases[] = {{{0, 0, 0}}, {{0, 90, 0}}, {{30, 45, 60}}, {{10, 200, 350}}, {{300, 10, 0}}};
    auto* o = GameObject::Create();
    for (const auto& c : cases) {
        o->transform()->setLocalEulerAngles(c.euler);
        glm::vec3 back = o->transform()->localEulerAngles();
        // Compare rotations, not numbers: several Euler triples name one rotation.
        glm::quat a = Transform::eulerToQuat(c.euler), b = Transform::eulerToQuat(back);
        // A quaternion and its negative are the same rotation, so the sign of the dot product is
        // dropped; for unit quaternions a magnitude of 1 means equal rotations.
        EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f) << c.euler.x << "," << c.euler.y << "," << c.euler.z;
        // Yaw is reported from 0 up to but not including 360.
        EXPECT_GE(back.y, 0.0f);
        EXPECT_LT(back.y, 360.0f);
    }
}

TEST_F(TransformTest, YawNinetyTurnsForwardToRight)
{
    auto* o = GameObject::Create();
    o->transform()->setEulerAngles({0, 90, 0});
    expectNear(o->transform()->forward(), {1, 0, 0});
    // The same quarter turn takes right from +X to -Z, while up is the axis of the turn and stays
    // put.
    expectNear(o->transform()->right(), {0, 0, -1});
    expectNear(o->transform()->up(), {0, 1, 0});
}

TEST_F(TransformTest, ChildFollowsParentPlacement)
{
    auto* parent = GameObject::Create("P");
    auto* child = GameObject::Create("C");
    parent->transform()->setPosition({10, 0, 0});
    parent->transform()->setEulerAngles({0, 90, 0});
    parent->transform()->setLocalScale({2, 2, 2});
    child->transform()->setParent(parent->transform(), false);
    child->transform()->setLocalPosition({0, 0, 1});
    // Local +Z of a parent yawed 90° is world +X, doubled by the scale.
    expectNear(child->transform()->position(), {12, 0, 0});
    expectNear(child->transform()->lossyScale(), {2, 2, 2});
    // Only the parent moves. The child's offset of (2, 0, 0) in world space stays, so its position
    // must become (0, 5, 0) + (2, 0, 0) without a call on the child.
    parent->transform()->setPosition({0, 5, 0});
    expectNear(child->transform()->position(), {2, 5, 0});
}

TEST_F(TransformTest, ReparentingKeepsWorldPlacementOnlyWhenAsked)
{
    auto* parent = GameObject::Create("P");
    parent->transform()->setPosition({5, 0, 0});
    parent->transform()->setEulerAngles({0, 45, 0});
    auto* kept = GameObject::Create("Kept");
    kept->transform()->setPosition({1, 2, 3});
    kept->transform()->setEulerAngles({0, 10, 0});
    auto* local = GameObject::Create("Local");
    local->transform()->setPosition({1, 2, 3});

    // Keeping the world placement means that the local values change: a yaw of 10 under a parent
    // yawed 45 becomes -35. Without it the local numbers stay and the object moves in the world.
    kept->transform()->setParent(parent->transform(), true);
    local->transform()->setParent(parent->transform(), false);

    expectNear(kept->transform()->position(), {1, 2, 3});
    EXPECT_NEAR(kept->transform()->eulerAngles().y, 10.0f, 1e-3f);
    expectNear(local->transform()->localPosition(), {1, 2, 3});
    // Turned by 45 degrees and shifted by 5, the local point (1, 2, 3) lands near (7.83, 2, 1.41).
    expectNear(local->transform()->position(), parent->transform()->transformPoint({1, 2, 3}));
}

TEST_F(TransformTest, ParentingUnderOwnDescendantIsRefused)
{
    auto* a = GameObject::Create("A");
    auto* b = GameObject::Create("B");
    b->transform()->setParent(a->transform());
    // This would close a loop in which each is the other's parent, and a walk up to the root would
    // not end. The call has to leave both links as they were.
    a->transform()->setParent(b->transform());
    EXPECT_EQ(a->transform()->parent(), nullptr);
    EXPECT_EQ(b->transform()->parent(), a->transform());
}

TEST_F(TransformTest, FindWalksAPathOfNames)
{
    auto* root = GameObject::Create("Root");
    auto* body = GameObject::Create("Body");
    auto* head = GameObject::Create("Head");
    body->transform()->setParent(root->transform());
    head->transform()->setParent(body->transform());
    EXPECT_EQ(root->transform()->find("Body/Head"), head->transform());
    // Each name is matched against direct children, with no search further down, so a grandchild
    // needs its full path.
    EXPECT_EQ(root->transform()->find("Head"), nullptr);
    EXPECT_EQ(root->transform()->find("Body/Nope"), nullptr);
}

TEST_F(TransformTest, SiblingOrderCanBeChanged)
{
    auto* root = GameObject::Create("Root");
    GameObject* kids[3];
    for (int i = 0; i < 3; ++i) {
        kids[i] = GameObject::Create("K" + std::to_string(i));
        kids[i]->transform()->setParent(root->transform());
    }
    // The order goes from K0, K1, K2 to K1, K2, K0; the move to the front below restores it, which
    // puts K2 back at index 2.
    kids[0]->transform()->setAsLastSibling();
    EXPECT_EQ(root->child(0), kids[1]);
    EXPECT_EQ(root->child(2), kids[0]);
    kids[0]->transform()->setAsFirstSibling();
    EXPECT_EQ(root->child(0), kids[0]);
    EXPECT_EQ(kids[2]->transform()->siblingIndex(), 2);
}

TEST_F(TransformTest, LookAtTurnsForwardToTheTarget)
{
    auto* o = GameObject::Create();
    o->transform()->setPosition({1, 0, 1});
    o->transform()->lookAt({1, 0, 5});
    expectNear(o->transform()->forward(), {0, 0, 1});
    // The target lies 4 units along -X from the object, and forward comes out as a unit vector.
    o->transform()->lookAt({-3, 0, 1});
    expectNear(o->transform()->forward(), {-1, 0, 0});
}
