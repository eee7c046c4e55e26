/*
 * Checks on live scene objects how an effector displaces its listed transforms according to their
 * distance from it. Pieces are placed first, because activating the effector's object records
 * their current poses as origins; settings are then changed and frames run before the poses are
 * read back. Distance becomes a factor, 1 close by and 0 far away, which each channel eases and
 * uses to blend from a displaced start pose to the origin. The remapping helper is tested at the
 * end without a world.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "game/CultivateScene/Object/TransformEffector.h"
#include "support/WorldFixture.h"

namespace {

using Ease = TransformEffector::Ease;

class TransformEffectorTest : public testsupport::WorldFixture {
protected:
    engine::Transform* Place(const glm::vec3& at)
    {
        auto* t = engine::GameObject::Create("Piece")->transform();
        t->setPosition(at);
        return t;
    }
    // An effector at the origin with the defaults, registering `pieces` at creation.
    TransformEffector* Effector(const std::vector<engine::Transform*>& pieces)
    {
        auto* obj = engine::GameObject::Create("transformEffector");
        // Activation is when the listed transforms are registered, so the object stays inactive
        // until the list is complete.
        obj->SetActive(false);
        auto* e = obj->AddComponent<TransformEffector>();
        for (auto* p : pieces)
            e->transformList.emplace_back(p);
        obj->SetActive(true);
        return e;
    }
};

TEST_F(TransformEffectorTest, DefaultsPlaceNearObjectsAtTheOriginAndFarOnesSunkAndTurned)
{
    engine::Transform* near = Place({0.05f, 0, 0});
    engine::Transform* mid = Place({5, 0, 0});
    engine::Transform* far = Place({20, 0, 0});
    Effector({near, mid, far});
    frames(1);
    EXPECT_NEAR(glm::distance(near->position(), glm::vec3(0.05f, 0, 0)), 0.0f, 1e-4f);
    // At distance 20 the factor is limited to 0, leaving the whole default drop of 7 and the half
    // turn.
    EXPECT_NEAR(far->position().y, -7.0f, 1e-4f);
    // A half turn can read back as 180 or -180 degrees, hence the absolute value.
    EXPECT_NEAR(std::abs(far->eulerAngles().y), 180.0f, 1e-2f);
    // factor = 1 - (5 - 0.1) / 9.9 ≈ 0.505: about half way down.
    EXPECT_NEAR(mid->position().y, -7.0f * (1.0f - 0.50505f), 1e-3f);
}

TEST_F(TransformEffectorTest, EffectAndInversionMoveTheBand)
{
    engine::Transform* near = Place({1, 0, 0});
    engine::Transform* edge = Place({10.05f, 0, 0});
    TransformEffector* e = Effector({near, edge});
    // The effect shifts the measured distance: 10.05 - 10 = 0.05 is below the 0.1 where the band
    // starts, so even the piece that lay just outside it gets factor 1.
    e->effect = -e->distanceEnd;
    frames(1);
    EXPECT_NEAR(near->position().y, 0.0f, 1e-4f);
    EXPECT_NEAR(edge->position().y, 0.0f, 1e-4f);

    e->effect = 0.0f;
    e->invertEffect = true;
    frames(1);
    // Inversion replaces the factor f by 1 - f. At distance 1, f = 1 - 0.9 / 9.9 ≈ 0.909, so
    // 0.0909 is left and y is about -6.36; the edge piece goes from 0 to 1 and stays level.
    EXPECT_NEAR(near->position().y, -7.0f * (1.0f - 0.0909f), 1e-2f);
    EXPECT_NEAR(edge->position().y, 0.0f, 1e-4f);
}

TEST_F(TransformEffectorTest, ChannelsFollowTheirEasingCurves)
{
    engine::Transform* mid = Place({5.05f, 0, 0}); // factor exactly 0.5
    mid->setLocalScale({2, 2, 2});
    TransformEffector* e = Effector({mid});
    e->locationEaseType = Ease::EaseInQuad;
    e->rotationEaseType = Ease::EaseOutQuad;
    e->scaleEnabled = true;
    e->startScale = 0.5f;
    e->scaleEaseSeparate = true;
    e->scaleXEaseType = Ease::Linear;
    e->scaleYEaseType = Ease::EaseInCubic;
    e->scaleZEaseType = Ease::EaseOutCubic;
    frames(2); // the first frame applies the switched-on scale channel by resetting to the origin
    // At factor 0.5 the quadratic ease-in gives 0.25, so y is -5.25, and the ease-out gives 0.75,
    // leaving 45 degrees of turn.
    EXPECT_NEAR(mid->position().y, -7.0f + 7.0f * 0.25f, 1e-3f);
    EXPECT_NEAR(mid->eulerAngles().y, 180.0f - 180.0f * 0.75f, 1e-2f);
    // The start scale multiplies the piece's own scale, 0.5 * 2 = 1, so the axes grow from 1
    // towards 2 along separate curves: 1.5, 1.125 and 1.875.
    EXPECT_NEAR(mid->localScale().x, 1.0f + 1.0f * 0.5f, 1e-4f);
    EXPECT_NEAR(mid->localScale().y, 1.0f + 1.0f * 0.125f, 1e-4f);
    EXPECT_NEAR(mid->localScale().z, 1.0f + 1.0f * 0.875f, 1e-4f);
}

TEST_F(TransformEffectorTest, SwitchingAChannelOffPutsObjectsBackAtTheirOrigin)
{
    engine::Transform* far = Place({20, 0, 3});
    TransformEffector* e = Effector({far});
    frames(1);
    ASSERT_NEAR(far->position().y, -7.0f, 1e-4f);
    e->locationEnabled = false;
    frames(1);
    EXPECT_NEAR(glm::distance(far->position(), glm::vec3(20, 0, 3)), 0.0f, 1e-4f);
    // The return must also hold: later frames may not sink the piece again.
    frames(3);
    EXPECT_NEAR(glm::distance(far->position(), glm::vec3(20, 0, 3)), 0.0f, 1e-4f);
    // Rotation stays displaced: only the switched channel returns.
    EXPECT_NEAR(std::abs(far->eulerAngles().y), 180.0f, 1e-2f);
}

TEST_F(TransformEffectorTest, DisablingRestoresOriginsAndAddRemoveLeavesTheListsAsTheyWere)
{
    engine::Transform* a = Place({20, 0, 0});
    TransformEffector* e = Effector({a});
    frames(1);
    e->setEnabled(false);
    // No frame has run since the call, so disabling itself must restore the pose.
    EXPECT_NEAR(a->position().y, 0.0f, 1e-4f);
    EXPECT_NEAR(a->eulerAngles().y, 0.0f, 1e-3f);

    engine::Transform* tile = Place({3, 0, 8});
    e->AddList(tile);
    EXPECT_EQ(e->transformList.size(), 2u);
    e->RemoveList(tile);
    EXPECT_EQ(e->transformList.size(), 1u);
    // The origin lists run parallel to the transform list, so removal must drop the tile's entry
    // from each and keep the first piece's.
    EXPECT_EQ(e->originLocationList, (std::vector<glm::vec3>{{20, 0, 0}}));
    EXPECT_EQ(e->originRotationsList.size(), 1u);
    EXPECT_EQ(e->originScalesList.size(), 1u);
}

TEST_F(TransformEffectorTest, RandomStartOffsetsAreFixedPerObjectAndLeaveTheSharedGeneratorAlone)
{
    engine::Transform* a = Place({30, 0, 0});
    engine::Transform* b = Place({0, 0, 30});
    TransformEffector* e = Effector({a, b});
    e->startLocationRandom = {2, 2, 2};
    frames(1);
    // Both pieces are beyond the band, so subtracting the origin and the drop of 7 leaves the full
    // random offset.
    glm::vec3 first = a->position() - glm::vec3(30, -7, 0);
    EXPECT_GT(glm::length(first), 0.01f);
    EXPECT_LE(std::abs(first.x), 2.0f);
    // Seeding twice with the same value makes the next draw predictable; if the five frames drew
    // from the shared generator, the final comparison would differ.
    engine::Random::InitState(7);
    float shared = engine::Random::Range(0.0f, 1.0f);
    engine::Random::InitState(7);
    frames(5);
    EXPECT_EQ(a->position() - glm::vec3(30, -7, 0), first);
    EXPECT_NE(b->position() - glm::vec3(0, -7, 30), first);
    EXPECT_EQ(engine::Random::Range(0.0f, 1.0f), shared);
}

TEST_F(TransformEffectorTest, TagSearchCollectsActiveRenderedObjectsOnly)
{
    auto* shown = engine::GameObject::Create("Shown");
    shown->setTag("Scenery");
    shown->AddComponent<engine::MeshRenderer>();
    auto* hidden = engine::GameObject::Create("Hidden");
    hidden->setTag("Scenery");
    hidden->AddComponent<engine::MeshRenderer>();
    hidden->SetActive(false);
    engine::GameObject::Create("Bare")->setTag("Scenery");
    auto* obj = engine::GameObject::Create("transformEffector");
    obj->SetActive(false);
    auto* e = obj->AddComponent<TransformEffector>();
    e->useTag = true;
    e->objTag = "Scenery";
    e->checkRenderer = true;
    obj->SetActive(true);
    // Only the first object passes: the second is inactive and the third has no renderer. The
    // search has already run when activation returns, without a frame.
    ASSERT_EQ(e->transformList.size(), 1u);
    EXPECT_EQ(e->transformList[0].get(), shown->transform());
    EXPECT_EQ(e->originLocationList.size(), 1u);
}

TEST(TransformEffectorRemap, LimitsThenScales)
{
    EXPECT_FLOAT_EQ(TransformEffector::Remap(5, 0, 10, 0, 1), 0.5f);
    // Inputs outside the source range are limited before scaling: -3 counts as 0 and gives 2,
    // where plain scaling would give 1.4.
    EXPECT_FLOAT_EQ(TransformEffector::Remap(-3, 0, 10, 2, 4), 2.0f);
    EXPECT_FLOAT_EQ(TransformEffector::Remap(30, 0, 10, 2, 4), 4.0f);
}

} // namespace
