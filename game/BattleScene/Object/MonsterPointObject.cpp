/*
 * Sends waves of monsters once the squad comes near. start checks the settings and registers the
 * point's waves; update waits for the squad and sets off the chain. CreateWave draws a kind and
 * fills nowNum, then CreateMonster makes one monster per call and schedules either itself or the
 * next wave. Progress lives in maxWave and nowNum alone, so a point switched off in mid-wave can
 * carry on when it is enabled and reached again. StopSending ends the chain for good.
 */
#include "game/BattleScene/Object/MonsterPointObject.h"

#include <memory>

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "game/BattleScene/BattleSceneMgr.h"
#include "game/BattleScene/Object/MonsterObject.h"
#include "game/BattleScene/Object/PlayerGroupObject.h"
#include "game/Data/GameDataMgr.h"
#include "game/Framework/Res/ResMgr.h"

void MonsterPointObject::onEnable()
{
    // A point silenced by StopSending must not be armed again when its piece is switched back on.
    if (m_stopped)
        return;
    isTrigger = true;
    engine::Log::info("怪物出生点被激活");
}

void MonsterPointObject::onDisable()
{
    isTrigger = false;
    // Creations fall due while the piece waits in the pool: dropped now, resumed when passed again.
    CancelInvoke();
    engine::Log::info("怪物出生点失活了");
}

void MonsterPointObject::start()
{
    if (SettingsError()) {
        // Zeroed before registering: a faulty point then adds no waves to the total and update
        // finds nothing to start.
        maxWave = 0;
        nowNum = 0;
    }
    BattleSceneMgr::Instance()->AddMonsterPoint(this);
    BattleSceneMgr::Instance()->UpdateMaxNum(maxWave);
}

bool MonsterPointObject::SettingsError() const
{
    const std::string& name = gameObject()->name();
    const std::size_t kinds = GameDataMgr::Instance()->monsterInfoLise.size();
    // Checked even when no waves remain, because CreateMonster uses nowID - 1 as an index. Numbers
    // count from 1: with four kinds, 1 to 4 pass, while 0 and 5 are refused.
    if (nowNum > 0 && (nowID < 1 || std::size_t(nowID) > kinds)) {
        engine::Log::error("MonsterPointObject \"", name, "\": the group on its way is of monster number ", nowID,
                           ", not in the table of ", kinds, " monsters; the point sends nothing");
        return true;
    }
    if (maxWave <= 0)
        return false; // sends no wave anyway
    // The second argument is what the function returns when the check fails, so true here reports
    // a settings error.
    GROVE_CHECK_OR_RETURN(monsterNumOneWave >= 1, true, "MonsterPointObject \"", name, "\": monsterNumOneWave is ",
                          monsterNumOneWave, "; a wave needs at least one monster, so the point sends none");
    GROVE_CHECK_OR_RETURN(!monsterIDs.empty(), true, "MonsterPointObject \"", name,
                          "\": monsterIDs is empty; the point sends no wave");
    for (int id : monsterIDs)
        GROVE_CHECK_OR_RETURN(id >= 1 && std::size_t(id) <= kinds, true, "MonsterPointObject \"", name,
                              "\": monster number ", id, " is not in the table of ", kinds,
                              " monsters; the point sends no wave");
    return false;
}

void MonsterPointObject::update()
{
    if (!isTrigger)
        return;
    const float squadZ = PlayerGroupObject::Instance()->transform()->position().z;
    // Only z counts, and only from one side: a point already behind the squad gives a negative
    // difference and goes off too.
    if (transform()->position().z - squadZ > kTriggerDistance)
        return;
    // Disarmed before anything is created; from here Invoke drives the chain, and only onEnable
    // arms the point again.
    isTrigger = false;
    engine::Log::info("玩家经过触发位置");
    if (nowNum > 0)
        CreateMonster(); // the wave its piece was recycled in
    else if (maxWave > 0)
        CreateWave();
}

void MonsterPointObject::CreateWave()
{
    if (m_stopped || maxWave <= 0)
        return;
    // The list cannot be empty here, since start sets maxWave to 0 for a point with waves but no
    // ids. An id listed twice is drawn twice as often.
    nowID = monsterIDs[std::size_t(engine::Random::Range(0, int(monsterIDs.size())))];
    nowNum = monsterNumOneWave;
    // Lowered before CreateMonster runs, which reads maxWave to decide whether another wave
    // follows.
    maxWave -= 1;
    BattleSceneMgr::Instance()->ChangeNowWaveNum(1);
    CreateMonster();
}

void MonsterPointObject::CreateMonster()
{
    if (m_stopped || nowNum <= 0)
        return;
    BattleSceneMgr* battle = BattleSceneMgr::Instance();
    const MonsterInfo& info = GameDataMgr::Instance()->monsterInfoLise[std::size_t(nowID - 1)];
    std::shared_ptr<engine::Template> templ = ResMgr::Instance()->Load<engine::Template>(info.res);
    // A missing template has been named by the loader; the wave still runs its course.
    if (engine::GameObject* copy = templ ? engine::Instantiate(*templ) : nullptr) {
        copy->transform()->setPosition(transform()->position());
        copy->transform()->setRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        auto* monster = copy->AddComponent<MonsterObject>();
        // Follows directly on adding the component, as the monster stays idle until it has its
        // table row.
        monster->InitInfo(info);
        battle->AddMonster(monster);
    }
    // Counted down even if no monster could be made. Example with maxWave 2 and three monsters a
    // wave: three calls createOffsetTime apart bring nowNum to 0 with maxWave at 1, so CreateWave
    // follows after delayTime. After the second wave maxWave is 0 and nothing more is scheduled.
    nowNum -= 1;
    if (nowNum != 0)
        Invoke("CreateMonster", createOffsetTime);
    else if (maxWave >= 1)
        Invoke("CreateWave", delayTime);
}

void MonsterPointObject::StopSending()
{
    // Cancelling the pending calls is not enough: the flag also turns away later direct calls and
    // a renewed onEnable.
    m_stopped = true;
    isTrigger = false;
    CancelInvoke();
}

void MonsterPointObject::describe(engine::TypeBuilder<MonsterPointObject>& type)
{
    type.field("maxWave", &MonsterPointObject::maxWave)
        .field("monsterNumOneWave", &MonsterPointObject::monsterNumOneWave)
        .field("nowNum", &MonsterPointObject::nowNum)
        .field("nowID", &MonsterPointObject::nowID)
        .field("monsterIDs", &MonsterPointObject::monsterIDs)
        .field("createOffsetTime", &MonsterPointObject::createOffsetTime)
        .field("delayTime", &MonsterPointObject::delayTime)
        .method("CreateWave", &MonsterPointObject::CreateWave)
        .method("CreateMonster", &MonsterPointObject::CreateMonster);
}
