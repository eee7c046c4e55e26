// The state of the battle in progress: the team's fighters, the registered spawn points and the living
// monsters, the wave counts for the display, the win test, and the reset when the user leaves. The team
// panel loads "BattleScene" and hands the saved team over once the scene has loaded.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/Data/TeamData.h"
#include "game/Framework/Singleton/BaseManager.h"

class MonsterObject;
class MonsterPointObject;

class BattleSceneMgr : public BaseManager<BattleSceneMgr> {
public:
    /// The battle has been given up or lost: no win counts while it is set.
    bool surrender = false;
    /// The fighters made by InitInfo, in team order; they hang under the squad.
    std::vector<engine::Ref<engine::GameObject>> roleObjList;
    /// Bonus added to the squad's base speed of 7 units per second (one per press of V).
    int playerGroupSpeed = 0;
    /// Number of the next ground piece: it is placed 138 × this along z.
    int groundNum = 1;

    /// Sets the battle up for `teamDataList`, the saved team in team order: one fighter per member in a
    /// cross under the squad, the camera on the squad, the battle panel with the team's total health.
    void InitInfo(std::vector<TeamData>& teamDataList);
    /// A uniformly chosen fighter's transform, or the squad's when there is no fighter.
    engine::Transform* GetRolePos() const;
    /// Registers a spawn point (in its first frame).
    void AddMonsterPoint(MonsterPointObject* point);
    /// Adds a registering point's waves: the total grows by `num` and the count left is set to the total.
    void UpdateMaxNum(int num);
    /// A point started `num` waves.
    void ChangeNowWaveNum(int num);
    /// The win test: the battle is Cleared and not given up.
    bool CheckOver() const;
    /// No point with a monster or wave left and no monster alive: nothing is left to fight.
    bool Cleared() const;
    /// A battle given up has nothing left to fight: the battle panel offers the way back.
    void EndGivenUp() const;
    void AddMonster(MonsterObject* obj);
    /// Removes the first occurrence of `obj`; nothing when absent.
    void RemoveMonster(MonsterObject* obj);
    /// The earliest-created monster that exists, is not dying and lies within `range` of `pos` (bounds
    /// included), or nullptr.
    MonsterObject* FindMonster(const glm::vec3& pos, int range) const;
    /// Forgets the battle when the user leaves: lists emptied, fighters destroyed, counters reset, the
    /// squad back at the origin with its ground gate open, and the spawn points silenced.
    void ClearInfo();

    /// True from ClearInfo to the next InitInfo: the battle has been left and its scene is on its way out.
    bool Left() const { return left; }

    int NowWaveNum() const { return nowWaveNum; }
    int MaxWaveNum() const { return maxWaveNum; }
    int RoleHp() const { return roleHp; }
    std::size_t MonsterCount() const { return monsterList.size(); }
    std::size_t MonsterPointCount() const { return monsterPointsList.size(); }

private:
    friend class BaseManager<BattleSceneMgr>;
    BattleSceneMgr() = default;

    void RefreshWaveDisplay() const;

    std::vector<engine::Ref<MonsterPointObject>> monsterPointsList;
    int nowWaveNum = 0;
    int maxWaveNum = 0;
    std::vector<engine::Ref<MonsterObject>> monsterList;
    int roleHp = 0;
    bool left = false;
};
