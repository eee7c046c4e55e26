/*
 * Moves the squad and decides when the next ground piece is fetched. Events supply the steering
 * direction and the ground requests, and update applies the direction while the battle has
 * fighters. isPool and m_turnedAwayFrame work together: CreateGround either closes the gate or
 * notes the frame of a refused request, and OpenGate replays that request only within the same
 * frame.
 */
#include "game/BattleScene/Object/PlayerGroupObject.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/BattleScene/BattleSceneMgr.h"
#include "game/Framework/EventCenter/EventCenter.h"
#include "game/Framework/Pool/PoolMgr.h"

// Listening from enabling rather than from the first frame: the first piece asks in its own first
// frame, which may come before the squad's.
void PlayerGroupObject::onEnable()
{
    EventCenter* events = EventCenter::Instance();
    events->AddEventListener<E_EventType::E_CreateGround>(this, &PlayerGroupObject::CreateGround);
    events->AddEventListener<E_EventType::E_Joystick>(this, &PlayerGroupObject::CheckDirChange);
}

void PlayerGroupObject::onDisable()
{
    EventCenter* events = EventCenter::Instance();
    events->RemoveEventListener<E_EventType::E_CreateGround>(this, &PlayerGroupObject::CreateGround);
    events->RemoveEventListener<E_EventType::E_Joystick>(this, &PlayerGroupObject::CheckDirChange);
}

void PlayerGroupObject::start()
{
    isPool = true;
}

void PlayerGroupObject::update()
{
    BattleSceneMgr* battle = BattleSceneMgr::Instance();
    if (battle->roleObjList.empty())
        return;
    engine::Transform* self = transform();
    const float speed = float(kBaseSpeed + battle->playerGroupSpeed);
    // The direction is not normalized, so steering never slows the walk: with a bonus of 2 and a
    // 0.02 s frame, z grows by 9 × 0.02 = 0.18 whatever x is.
    glm::vec3 p = self->position() + nowMoveDir * (engine::Time::deltaTime() * speed);
    if (engine::Input::GetKeyDown(engine::KeyCode::V))
        battle->playerGroupSpeed += 1;
    const float lane = float(edge);
    if (p.x >= lane)
        p.x = lane;
    if (p.x <= -lane)
        p.x = -lane;
    self->setPosition(p);
}

void PlayerGroupObject::CheckDirChange(glm::vec2 dir)
{
    nowMoveDir = glm::vec3(dir.x, 0.0f, 1.0f);
}

void PlayerGroupObject::CreateGround()
{
    if (!isPool) {
        m_turnedAwayFrame = engine::Time::frameCount();
        return;
    }
    m_turnedAwayFrame = 0;
    nowID = RandomID(0, 4);
    // Every kind walks on the same piece for now.
    groundName = kGroundTemplate;
    // Closed before the piece is fetched, so a request raised during the fetch would be turned
    // away instead of fetching another.
    isPool = false;
    PoolMgr::Instance()->GetObj(groundName);
    BattleSceneMgr::Instance()->groundNum += 1;
}

void PlayerGroupObject::OpenGate()
{
    isPool = true;
    // The gate is opened first because CreateGround tests it; a replayed request closes it again.
    if (m_turnedAwayFrame != 0 && m_turnedAwayFrame == engine::Time::frameCount())
        CreateGround();
}

void PlayerGroupObject::ResetForNextBattle()
{
    transform()->setPosition(glm::vec3(0.0f));
    transform()->setRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    isPool = true;
    m_turnedAwayFrame = 0;
}

int PlayerGroupObject::RandomID(int min, int max)
{
    engine::Random::InitState(std::uint32_t(std::uint64_t(engine::Time::localTimeTicks())) * 10u);
    int drawn = engine::Random::Range(min, max);
    // Redrawing is capped, so a repeat stays possible: with four even choices, about 1 in 64.
    for (int draw = 1; draw < 3 && drawn == lastID; ++draw)
        drawn = engine::Random::Range(min, max);
    lastID = drawn;
    return drawn;
}
