/*
 * Keeps the books of the running battle. InitInfo turns the saved team into fighters under the
 * squad and adds up their health; spawn points then register with their waves, and monsters join
 * the list when made and leave it when their death animation ends. Changes to the wave counts go
 * straight to the battle panel, and the win test reads the same lists. Listed objects are held by
 * handles that may have gone empty, so they are tested before use. ClearInfo must run between two
 * battles, because InitInfo adds to the fighter list and the health total without emptying them.
 */
#include "game/BattleScene/BattleSceneMgr.h"

#include <algorithm>
#include <memory>
#include <string>

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "engine/render/Camera.h"
#include "game/BattleScene/Camera/CameraMove.h"
#include "game/BattleScene/Object/MonsterObject.h"
#include "game/BattleScene/Object/MonsterPointObject.h"
#include "game/BattleScene/Object/PlayerGroupObject.h"
#include "game/BattleScene/UI/BattlePanel.h"
#include "game/Data/Currency.h"
#include "game/Data/GameDataMgr.h"
#include "game/Framework/Res/ResMgr.h"
#include "game/Framework/UI/UIMgr.h"

namespace {

// Where team member `index` stands, along its own axes, from its template's place: a cross of five.
glm::vec3 FormationOffset(std::size_t index)
{
    // Index 3, for example, stands two units to the left. Index 0 and anything above 4 take the
    // default and stay at the centre.
    switch (index) {
    case 1:
        return {0.0f, 0.0f, 2.0f};
    case 2:
        return {0.0f, 0.0f, -2.0f};
    case 3:
        return {-2.0f, 0.0f, 0.0f};
    case 4:
        return {2.0f, 0.0f, 0.0f};
    default:
        return glm::vec3(0.0f);
    }
}

} // namespace

void BattleSceneMgr::InitInfo(std::vector<TeamData>& teamDataList)
{
    // A surrender flag left over from an earlier battle would make CheckOver refuse the win.
    surrender = false;
    left = false;
    engine::Log::info("BattleSceneMgr: a team of ", teamDataList.size(), " enters the battle");
    GameDataMgr* data = GameDataMgr::Instance();
    engine::Transform* squad = PlayerGroupObject::Instance()->transform();
    for (std::size_t i = 0; i < teamDataList.size(); ++i) {
        const int id = teamDataList[i].id;
        // A hand-edited or stale save must not crash the battle: the member is left out, and said so.
        if (id < 0 || std::size_t(id) >= data->roleDataList.size()) {
            engine::Log::error("BattleSceneMgr.InitInfo: team member ", i, " names role ", id, ", but only ",
                               data->roleDataList.size(), " roles are saved; left out");
            continue;
        }
        // The id is a position in roleDataList: with four saved roles, 0 to 3 get here, while -1
        // and 4 were skipped above.
        const RoleData& role = data->roleDataList[std::size_t(id)];
        std::shared_ptr<engine::Template> templ =
            ResMgr::Instance()->Load<engine::Template>("Role/Standard/" + role.prefab);
        engine::GameObject* fighter = templ ? engine::Instantiate(*templ, squad, false) : nullptr;
        if (!fighter)
            continue; // the loader has named the missing or faulty template
        // Health is added only once the fighter exists, so a member left out does not count
        // towards the panel's total.
        roleHp = Currency::Add(roleHp, role.nowHp);
        roleObjList.emplace_back(fighter);
        engine::Transform* t = fighter->transform();
        // The offset is turned by the fighter's own rotation: for one turned 90 degrees about y,
        // (0, 0, 2) becomes (2, 0, 0). The team index is used, not the number of fighters made, so
        // a member left out leaves a gap and the others keep their places.
        t->setLocalPosition(t->localPosition() + t->localRotation() * FormationOffset(i));
    }

    if (engine::Camera* camera = engine::Camera::main())
        if (auto* follow = camera->gameObject()->GetComponent<CameraMove>())
            follow->target = squad;

    // Copied so that the panel callback carries its own value and does not reach back into this
    // object.
    const int hp = roleHp;
    UIMgr::Instance()->ShowPanel<BattlePanel>(
        E_UILayer::Middle, engine::Delegate<BattlePanel*>([hp](BattlePanel* panel) { panel->sliderHpInit(hp); }), true);
}

engine::Transform* BattleSceneMgr::GetRolePos() const
{
    if (roleObjList.empty())
        return PlayerGroupObject::Instance()->transform();
    // The upper bound is exclusive, which makes the result usable as an index: three fighters give
    // 0, 1 or 2.
    const int index = engine::Random::Range(0, int(roleObjList.size()));
    engine::GameObject* fighter = roleObjList[std::size_t(index)].get();
    // If the drawn fighter no longer exists, the squad stands in for it; there is no second draw.
    return fighter ? fighter->transform() : PlayerGroupObject::Instance()->transform();
}

void BattleSceneMgr::AddMonsterPoint(MonsterPointObject* point)
{
    monsterPointsList.emplace_back(point);
}

void BattleSceneMgr::UpdateMaxNum(int num)
{
    // Example: a point with 3 waves gives 3 of 3, and its first wave makes that 2 of 3. A point
    // with 2 waves registering then gives 5 of 5.
    maxWaveNum += num;
    // Set back to the new total, not raised by num: a late point resets the count left.
    nowWaveNum = maxWaveNum;
    RefreshWaveDisplay();
}

void BattleSceneMgr::ChangeNowWaveNum(int num)
{
    nowWaveNum -= num;
    RefreshWaveDisplay();
}

void BattleSceneMgr::RefreshWaveDisplay() const
{
    const int now = nowWaveNum;
    const int max = maxWaveNum;
    UIMgr::Instance()->GetPanel<BattlePanel>(
        engine::Delegate<BattlePanel*>([now, max](BattlePanel* panel) { panel->UpdateWaveNum(now, max); }));
}

bool BattleSceneMgr::CheckOver() const
{
    // Kept apart from Cleared so that MonsterObject::DieEvent can tell a win from a given-up
    // battle that has run out of monsters.
    return Cleared() && !surrender;
}

bool BattleSceneMgr::Cleared() const
{
    // A point whose object is gone holds nothing up, and with both lists empty the battle counts
    // as cleared.
    for (const auto& ref : monsterPointsList)
        if (const MonsterPointObject* point = ref.get(); point && !point->CheckOver())
            return false;
    // A dying monster still counts here until its DieEvent removes it, so the win waits for the
    // end of the death animation.
    return std::none_of(monsterList.begin(), monsterList.end(), [](const auto& m) { return bool(m); });
}

void BattleSceneMgr::EndGivenUp() const
{
    UIMgr::Instance()->GetPanel<BattlePanel>(
        engine::Delegate<BattlePanel*>([](BattlePanel* panel) { panel->GivenUpFun(); }));
}

void BattleSceneMgr::AddMonster(MonsterObject* obj)
{
    monsterList.emplace_back(obj);
}

void BattleSceneMgr::RemoveMonster(MonsterObject* obj)
{
    // Erasing keeps the order of the rest, on which FindMonster relies to return the
    // earliest-created match.
    auto it = std::find(monsterList.begin(), monsterList.end(), engine::Ref<MonsterObject>(obj));
    if (it != monsterList.end())
        monsterList.erase(it);
}

MonsterObject* BattleSceneMgr::FindMonster(const glm::vec3& pos, int range) const
{
    // The first match wins, not the nearest: with range 5 and monsters at distances 4 and 1 in
    // list order, the one at 4 is returned.
    for (const auto& ref : monsterList) {
        MonsterObject* monster = ref.get();
        if (!monster || monster->isDie)
            continue;
        if (glm::distance(monster->transform()->position(), pos) <= float(range))
            return monster;
    }
    return nullptr;
}

void BattleSceneMgr::ClearInfo()
{
    // The battle scene lives on for the frames of the scene change: its points must send nothing more
    // into the next battle's counts.
    for (const auto& ref : monsterPointsList)
        if (MonsterPointObject* point = ref.get())
            point->StopSending();
    // Emptied only after the loop above, which needs these handles to reach the points.
    monsterPointsList.clear();
    monsterList.clear();
    // The fighters hang under the squad, which is kept for the next battle, so they are destroyed
    // explicitly; the monsters are merely forgotten.
    for (auto it = roleObjList.rbegin(); it != roleObjList.rend(); ++it)
        if (engine::GameObject* fighter = it->get())
            engine::Object::Destroy(fighter);
    roleObjList.clear();
    nowWaveNum = 0;
    maxWaveNum = 0;
    roleHp = 0;
    playerGroupSpeed = 0;
    // Starts at 1, which puts the next streamed piece at 138 × 1 = 138 along z.
    groundNum = 1;
    surrender = false;
    left = true;
    PlayerGroupObject::Instance()->ResetForNextBattle();
}
