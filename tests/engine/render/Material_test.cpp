/*
 * Checks how material parameters are stored and who shares them. A parameter is looked up by name
 * in one material, or in a static table of globals that outlasts any single material. Renderers
 * given equal colours share one material until one of them asks for its own, after which changes
 * to that copy stay with that renderer.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "support/WorldFixture.h"

using namespace engine;

TEST(Material, ParametersByNameWithFallbacks)
{
    Material m;
    EXPECT_EQ(m.color(), glm::vec4(1.0f));
    m.setVector("_PrePos", {1, 2, 3, 4});
    m.setFloat("_Speed", 2.5f);
    m.setColor("_Color", {0.5f, 0.25f, 0, 1});
    // Setting a name again replaces its value, so the count below stays at 3.
    m.setVector("_PrePos", {5, 6, 7, 8});
    EXPECT_EQ(m.getVector("_PrePos"), glm::vec4(5, 6, 7, 8));
    EXPECT_FLOAT_EQ(m.getFloat("_Speed"), 2.5f);
    EXPECT_EQ(m.color(), glm::vec4(0.5f, 0.25f, 0, 1));
    EXPECT_FALSE(m.hasParameter("_CurPos"));
    EXPECT_EQ(m.getVector("_CurPos", glm::vec4(9)), glm::vec4(9));
    EXPECT_FLOAT_EQ(m.getFloat("_Missing", -1.0f), -1.0f);
    // The reads of missing names above returned their fallbacks and added nothing.
    EXPECT_EQ(m.parameters().size(), 3u);
}

TEST(Material, GlobalParametersAreSharedByName)
{
    // Globals persist across tests, so they are cleared first to keep out values set elsewhere.
    Material::resetShared();
    Material::setGlobalColor("_SunTint", {1, 0.5f, 0, 1});
    Material::setGlobalFloat("_Wind", 0.3f);
    EXPECT_EQ(Material::getGlobalVector("_SunTint"), glm::vec4(1, 0.5f, 0, 1));
    EXPECT_FLOAT_EQ(Material::getGlobalFloat("_Wind"), 0.3f);
    EXPECT_FLOAT_EQ(Material::getGlobalFloat("_Unset", 7.0f), 7.0f);
    Material::resetShared();
    EXPECT_FLOAT_EQ(Material::getGlobalFloat("_Wind"), 0.0f);
}

class MaterialSharing : public testsupport::WorldFixture {};

TEST_F(MaterialSharing, EqualDescriptionsShareAndOwnMaterialsStayApart)
{
    auto* a = GameObject::Create("a")->AddComponent<MeshRenderer>();
    auto* b = GameObject::Create("b")->AddComponent<MeshRenderer>();
    auto* c = GameObject::Create("c")->AddComponent<MeshRenderer>();
    a->setColor({1, 0, 0, 1});
    b->setColor({1, 0, 0, 1});
    c->setColor({0, 1, 0, 1});
    EXPECT_EQ(a->sharedMaterial(), b->sharedMaterial());
    EXPECT_NE(a->sharedMaterial(), c->sharedMaterial());

    // Changing one renderer's own material must not repaint the others.
    Material* own = a->material();
    // From here on only this renderer's copy changes; b still holds the shared red one.
    own->setVector("_CurPos", {1, 1, 1, 1});
    own->setColorValue({0, 0, 1, 1});
    // Asking again returns the same copy, so a pointer kept by the caller stays the one in use.
    EXPECT_EQ(a->material(), own);
    EXPECT_EQ(b->sharedMaterial()->color(), glm::vec4(1, 0, 0, 1));
    EXPECT_FALSE(b->sharedMaterial()->hasParameter("_CurPos"));
    EXPECT_NE(own->id(), b->sharedMaterial()->id());
}
