/*
 * Builds a GameObject from a JSON template and checks that the collider settings reach both the
 * components and the physics queries.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/physics/Physics.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {

class ColliderTemplateTest : public testsupport::WorldFixture {};

TEST_F(ColliderTemplateTest, TemplatesSetColliderSettingsByName)
{
    // The JSON refers to the collider types and the layer by name, so both are registered before
    // it is used.
    registerPhysicsTypes();
    Layers::define(9, "Monster");
    Template t = Template::fromJson(nlohmann::json::parse(R"({
        "name": "Monster", "layer": "Monster",
        "transform": { "position": [0, 0, 10] },
        "components": [
            { "type": "CapsuleCollider", "isTrigger": true, "center": [0, 1, 0], "radius": 0.4, "height": 2, "direction": 1 },
            { "type": "BoxCollider", "size": [2, 0.5, 2] },
            { "type": "SphereCollider", "radius": 0.25, "center": [0, 3, 0] }
        ] })"),
                                    "monster.json");
    GameObject* o = Instantiate(t);
    ASSERT_NE(o, nullptr);
    auto* capsule = o->GetComponent<CapsuleCollider>();
    ASSERT_NE(capsule, nullptr);
    EXPECT_TRUE(capsule->isTrigger());
    EXPECT_EQ(capsule->center(), glm::vec3(0, 1, 0));
    EXPECT_FLOAT_EQ(capsule->radius(), 0.4f);
    EXPECT_EQ(o->GetComponent<BoxCollider>()->size(), glm::vec3(2, 0.5f, 2));
    // The object stands at z 10, which puts the sphere collider's centre at (0, 3, 10). The
    // capsule reaches no higher than y 2 and the box no higher than 0.25, so the query finds the
    // sphere alone.
    EXPECT_EQ(Physics::OverlapSphere({0, 3, 10}, 0.1f, Layers::GetMask({"Monster"})).size(), 1u);
}

} // namespace
