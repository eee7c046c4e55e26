/*
 * Ties the type registry and the game's managers to the start and end of the program.
 * registerTypes enters the engine's types and then the game's under text names, with the
 * cultivation scene's types grouped in a local helper. checkTables and checkResources hand on the
 * text they get from GameDataMgr and UIMgr without judging it. shutdown ends the focus session,
 * hides the panels and flushes the saves, in that order, so that the flush comes after the steps
 * that may still change data.
 */
#include "game/GameSetup.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/TypeRegistry.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Registration.h"
#include "game/BattleScene/BattleRegistration.h"
#include "game/CultivateScene/Camera/CultivateCamera.h"
#include "game/CultivateScene/Object/Farmer.h"
#include "game/CultivateScene/Object/MoveObject.h"
#include "game/CultivateScene/Object/NavAgent.h"
#include "game/CultivateScene/Object/TransformEffector.h"
#include "game/CultivateScene/UI/CashierStage.h"
#include "game/CultivateScene/UI/ChangeBattlePanel.h"
#include "game/CultivateScene/UI/CultivateBotPanel.h"
#include "game/CultivateScene/UI/EarningsPanel.h"
#include "game/CultivateScene/UI/FocusStatsPanel.h"
#include "game/CultivateScene/UI/MoneyPanel.h"
#include "game/CultivateScene/UI/RoleIntensifyPanel.h"
#include "game/CultivateScene/UI/RoleItem.h"
#include "game/CultivateScene/UI/RolePanel.h"
#include "game/CultivateScene/UI/SceneItem.h"
#include "game/CultivateScene/UI/SceneSwitchPanel.h"
#include "game/CultivateScene/UI/SceneUnlockPanel.h"
#include "game/CultivateScene/UI/SetFocusPanel.h"
#include "game/CultivateScene/UI/StartFocusPanel.h"
#include "game/CultivateScene/UI/StartRestPanel.h"
#include "game/CultivateScene/UI/TeamItem.h"
#include "game/CultivateScene/UI/TeamPanel.h"
#include "game/CultivateScene/UI/TeamSelectItem.h"
#include "game/Data/FocusHistory.h"
#include "game/Data/GameDataMgr.h"
#include "game/Framework/Json/JsonMgr.h"
#include "game/Framework/Mono/MonoMgr.h"
#include "game/Framework/Pool/PoolObj.h"
#include "game/Framework/Timer/UpdateTimer.h"
#include "game/Framework/UI/UIMgr.h"
#include "game/LoginScene/Main.h"
#include "game/LoginScene/UI/JoystickPanel.h"
#include "game/LoginScene/UI/LoadingPanel.h"
#include "game/LoginScene/UI/LoginPanel.h"
#include "game/LoginScene/UI/PrivacyPanel.h"
#include "game/LoginScene/UI/SaveNoticePanel.h"
#include "game/LoginScene/UI/TipPanel.h"

namespace GameSetup {

namespace {

// Reachable only through registerTypes, as it is local to this file. The names are plain literals
// that the compiler does not compare with the classes, so renaming a class leaves its registered
// name as it was.
void registerCultivateTypes()
{
    engine::TypeRegistry::add<TransformEffector>("TransformEffector");
    engine::TypeRegistry::add<CultivateCamera>("CultivateCamera");
    engine::TypeRegistry::add<Farmer>("Farmer");
    engine::TypeRegistry::add<NavAgent>("NavAgent");
    engine::TypeRegistry::add<MoveObject>("MoveObject");
    engine::TypeRegistry::add<MoneyPanel>("MoneyPanel");
    engine::TypeRegistry::add<EarningsPanel>("EarningsPanel");
    engine::TypeRegistry::add<CultivateBotPanel>("CultivateBotPanel");
    engine::TypeRegistry::add<CashierStage>("CashierStage");
    engine::TypeRegistry::add<SceneUnlockPanel>("SceneUnlockPanel");
    engine::TypeRegistry::add<SceneSwitchPanel>("SceneSwitchPanel");
    engine::TypeRegistry::add<SceneItem>("SceneItem");
    // RoleRow is entered ahead of the three types below that name it as their base.
    engine::TypeRegistry::add<RoleRow>("RoleRow");
    // C++ offers the registry no way to discover a base class by itself, so the link is stated
    // here and must be updated if the class is given another base.
    engine::TypeRegistry::add<RoleItem>("RoleItem").base<RoleRow>();
    engine::TypeRegistry::add<TeamItem>("TeamItem").base<RoleRow>();
    engine::TypeRegistry::add<TeamSelectItem>("TeamSelectItem").base<RoleRow>();
    engine::TypeRegistry::add<RolePanel>("RolePanel");
    engine::TypeRegistry::add<RoleIntensifyPanel>("RoleIntensifyPanel");
    engine::TypeRegistry::add<ChangeBattlePanel>("ChangeBattlePanel");
    engine::TypeRegistry::add<TeamPanel>("TeamPanel");
    engine::TypeRegistry::add<StartFocusPanel>("StartFocusPanel");
    engine::TypeRegistry::add<FocusStatsPanel>("FocusStatsPanel");
    engine::TypeRegistry::add<StartRestPanel>("StartRestPanel");
    engine::TypeRegistry::add<SetFocusPanel>("SetFocusPanel");
}

} // namespace

void registerTypes()
{
    // The engine's types go in first, so the game's types join a registry that already holds them.
    engine::registerCoreTypes();
    engine::registerAudioTypes();
    engine::registerRenderTypes();
    engine::registerUiTypes();
    engine::registerFxTypes(); // animation types and decoders too
    engine::registerPhysicsTypes();
    engine::registerNavTypes();
    engine::TypeRegistry::add<Main>("Main");
    engine::TypeRegistry::add<LoginPanel>("LoginPanel");
    engine::TypeRegistry::add<PrivacyPanel>("PrivacyPanel");
    engine::TypeRegistry::add<TipPanel>("TipPanel");
    engine::TypeRegistry::add<LoadingPanel>("LoadingPanel");
    engine::TypeRegistry::add<SaveNoticePanel>("SaveNoticePanel");
    engine::TypeRegistry::add<JoystickPanel>("JoystickPanel");
    // The name is taken from the class's own constant, so the two cannot drift apart as a separate
    // literal could.
    engine::TypeRegistry::add<MonoMgr>(std::string(MonoMgr::kTypeName));
    engine::TypeRegistry::add<PoolObj>("PoolObj");
    engine::TypeRegistry::add<UpdateTimer>(std::string(UpdateTimer::kTypeName));
    registerCultivateTypes();
    // Battle types are entered by a function of their own, not listed one by one here.
    registerBattleTypes();
}

std::string checkTables()
{
    // The text is returned unchanged, so acting on it is left to the caller.
    return GameDataMgr::Instance()->tablesError();
}

std::string checkResources()
{
    // A static call, so unlike checkTables it fetches no manager instance here.
    return UIMgr::CheckBuiltIns();
}

void shutdown()
{
    // Closed first, with Quit as its ending, so that any data this changes is in place before the
    // flush.
    FocusHistory::Instance()->EndSession(FocusEnding::Quit);
    // Comes before the flush so that a panel that saves something while being hidden is still
    // covered.
    UIMgr::HideShownPanels();
    // Must stay last: nothing in shutdown would flush a save queued after this call.
    JsonMgr::Instance()->FlushSaves();
}

} // namespace GameSetup
