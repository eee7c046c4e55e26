// The managers are process-wide: every case runs in its own process.
// Every role of the table has a display model and a battle template built on one shared body.
#include <gtest/gtest.h>

#include "game/BattleScene/Object/PlayerSaberObject.h"

#include "engine/anim/Animator.h"
#include "engine/core/Template.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "game/Framework/Res/ResMgr.h"
#include "support/LogCapture.h"
#include "support/game/RoleStage.h"

namespace {

using rolepanels::RoleStage;

class RoleModelsTest : public RoleStage {
protected:
    // Loads a template by its resource path and puts a new instance of it in the scene. A missing
    // template is reported here with its path and gives nullptr, so callers must still check the
    // result before using it.
    engine::GameObject* Make(const std::string& path)
    {
        std::shared_ptr<engine::Template> templ = ResMgr::Instance()->Load<engine::Template>(path);
        EXPECT_TRUE(templ) << path;
        return templ ? engine::Instantiate(*templ) : nullptr;
    }
    // The meshes of the six bones, by bone path.
    static std::vector<std::string> Bones(engine::GameObject* root)
    {
        std::vector<std::string> found;
        // A bone counts only if its transform exists and carries a renderer whose mesh has
        // triangles. Anything less leaves it out of the result, so a failed comparison shows which
        // bone is missing.
        for (const char* bone : {"Body", "Body/Head", "Body/ArmL", "Body/ArmR", "Body/LegL", "Body/LegR"}) {
            engine::Transform* t = root->transform()->find(bone);
            auto* r = t ? t->gameObject()->GetComponent<engine::MeshRenderer>() : nullptr;
            if (r && r->mesh() && !r->mesh()->indices().empty())
                found.push_back(bone);
        }
        return found;
    }
};

// Must keep the order of the list in Bones(): the vectors are compared element by element.
const std::vector<std::string> kAllBones = {"Body", "Body/Head", "Body/ArmL", "Body/ArmR", "Body/LegL", "Body/LegR"};

TEST_F(RoleModelsTest, EachRoleHasADisplayModelAndABattleTemplateOfOneBody)
{
    const int play = engine::Layers::NameToLayer("Play");
    // Without a valid layer number, the check that the display model is on another layer would
    // prove nothing.
    ASSERT_GE(play, 0);
    for (const RoleInfo& role : GameDataMgr::Instance()->roleInfoLise) {
        SCOPED_TRACE(role.prefab);
        // The same prefab name is looked up in two folders, one for the panels' figure and one for
        // the battle.
        engine::GameObject* shown = Make("Role/UI/" + role.prefab);
        engine::GameObject* fighter = Make("Role/Standard/" + role.prefab);
        ASSERT_NE(shown, nullptr);
        ASSERT_NE(fighter, nullptr);
        EXPECT_EQ(shown->name(), role.prefab);
        EXPECT_EQ(fighter->name(), role.prefab);
        EXPECT_EQ(Bones(shown), kAllBones);
        EXPECT_EQ(Bones(fighter), kAllBones);
        // The battle form: on the fighters' layer, with its collider and animator on the root.
        EXPECT_EQ(fighter->layer(), play);
        EXPECT_NE(fighter->GetComponent<engine::CapsuleCollider>(), nullptr);
        // The display model is only looked at: it stays off the fighters' layer and has no
        // collider on its root.
        EXPECT_NE(shown->layer(), play);
        EXPECT_EQ(shown->GetComponent<engine::Collider>(), nullptr);
        auto* animator = fighter->GetComponent<engine::Animator>();
        ASSERT_NE(animator, nullptr);
        ASSERT_NE(animator->controller(), nullptr);
        using engine::ParameterType;
        for (auto [name, type] : {std::pair{"Run", ParameterType::Bool}, std::pair{"Atk", ParameterType::Trigger},
                                  std::pair{"GetHit", ParameterType::Trigger}}) {
            // A negative index means the controller lacks the parameter, so it is checked before
            // it is used as an index.
            int at = animator->controller()->findParameter(name);
            ASSERT_GE(at, 0) << name;
            EXPECT_EQ(animator->controller()->parameters()[std::size_t(at)].type, type) << name;
        }
    }
}

TEST_F(RoleModelsTest, ABattleTemplateRunsAttacksAndTakesHitsAndItsHitFrameReachesItsFighter)
{
    engine::GameObject* fighter = Make("Role/Standard/SaberSwordsman");
    ASSERT_NE(fighter, nullptr);
    auto* animator = fighter->GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    // The fighter sets the animator's parameters every frame; here the case drives them itself.
    auto* saber = fighter->GetComponent<PlayerSaberObject>();
    ASSERT_NE(saber, nullptr);
    // Disabled, yet still attached: the hit frames' events must find it as their receiver all the
    // same.
    saber->setEnabled(false);
    engine::Transform* arm = fighter->transform()->find("Body/ArmR");
    // Starts capturing before the first frame, so no message from the animation is missed.
    testsupport::LogCapture log;
    frames(1);
    animator->SetBool("Run", true);
    frames(6);
    EXPECT_EQ(animator->currentStateName(), "Run");
    animator->SetBool("Run", false);
    // Gives the run time to blend out. A pose sampled earlier would still be moving, and the swing
    // check below could then pass without any swing.
    frames(12);
    glm::quat rest = arm->localRotation();
    // Repeated to show that the trigger works again after each attack. Six frames are enough to be
    // inside the attack, and the 1.2 s afterwards let it play out, so the next one starts from
    // rest.
    for (int attack = 0; attack < 3; ++attack) {
        animator->SetTrigger("Atk");
        frames(6);
        EXPECT_EQ(animator->currentStateName(), "Attack");
        EXPECT_NE(arm->localRotation(), rest) << "the sword arm swings";
        seconds(1.2);
    }
    // Set only after the last attack has had its 1.2 s, so the hit is not taken in the middle of a
    // swing.
    animator->SetTrigger("GetHit");
    frames(4);
    EXPECT_EQ(animator->currentStateName(), "Hit");
    // Every hit frame's "AtkEvent" reaches the fighter component.
    EXPECT_FALSE(log.contains(engine::LogLevel::Error, "has no receiver"));
}

} // namespace
