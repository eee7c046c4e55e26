/*
 * Gives the executable a few calls to prepare, check and close the game without knowing its
 * classes. registerTypes enters the engine's component types first, then those of the game, into
 * one registry under string names, along with the fields and methods that can be reached by name.
 * The two checks pass on an error text from the data owner and the panel manager. shutdown ends
 * the focus session, hides the panels and flushes saves last, so that what the earlier steps save
 * is included.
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

// The strings are the names templates use, while the member pointers tie them to the code.
// Renaming a C++ member needs only a new pointer here; changing a string breaks the link with
// every template that still uses the old one.
void registerCultivateTypes()
{
    using TE = TransformEffector;
    // Each field is listed by hand, so a member added to the class stays unknown to the registry
    // until it gets a line here. The pointers also require these members to be accessible from
    // this function.
    engine::TypeRegistry::add<TE>("TransformEffector")
        .field("useTag", &TE::useTag)
        .field("objTag", &TE::objTag)
        .field("checkRenderer", &TE::checkRenderer)
        .field("transformList", &TE::transformList)
        .field("distanceStart", &TE::distanceStart)
        .field("distanceEnd", &TE::distanceEnd)
        .field("invertEffect", &TE::invertEffect)
        .field("effect", &TE::effect)
        .field("effectHardness", &TE::effectHardness)
        .field("debugDrawRange", &TE::debugDrawRange)
        .field("drawCount", &TE::drawCount)
        .field("drawOpacity", &TE::drawOpacity)
        .field("locationEnabled", &TE::locationEnabled)
        .field("startLocationOffset", &TE::startLocationOffset)
        .field("locationRandom", &TE::locationRandom)
        .field("startLocationRandom", &TE::startLocationRandom)
        .field("locationEaseType", &TE::locationEaseType)
        .field("floatAnimation", &TE::floatAnimation)
        .field("floatSpeed", &TE::floatSpeed)
        .field("floatRange", &TE::floatRange)
        .field("floatDir", &TE::floatDir)
        .field("rotationEnabled", &TE::rotationEnabled)
        .field("startRotationOffset", &TE::startRotationOffset)
        .field("rotationRandom", &TE::rotationRandom)
        .field("startRotationRandom", &TE::startRotationRandom)
        .field("rotationEaseType", &TE::rotationEaseType)
        .field("scaleEnabled", &TE::scaleEnabled)
        .field("startScale", &TE::startScale)
        .field("scaleEaseSeparate", &TE::scaleEaseSeparate)
        .field("scaleEaseType", &TE::scaleEaseType)
        .field("scaleXEaseType", &TE::scaleXEaseType)
        .field("scaleYEaseType", &TE::scaleYEaseType)
        .field("scaleZEaseType", &TE::scaleZEaseType);
    engine::TypeRegistry::add<CultivateCamera>("CultivateCamera")
        .field("moveSpeed", &CultivateCamera::moveSpeed)
        .field("range", &CultivateCamera::range)
        .field("cameraDepth", &CultivateCamera::cameraDepth)
        .field("islandCentre", &CultivateCamera::islandCentre)
        .field("islandRadius", &CultivateCamera::islandRadius);
    // A method is registered by name as well, so the string has to match whatever looks it up; the
    // compiler checks only the pointer.
    engine::TypeRegistry::add<Farmer>("Farmer").method("PlantTrees", &Farmer::PlantTrees);
    engine::TypeRegistry::add<NavAgent>("NavAgent")
        .field("speed", &NavAgent::speed)
        .field("angularSpeed", &NavAgent::angularSpeed)
        .field("stoppingDistance", &NavAgent::stoppingDistance);
    // Fields and methods can be chained on the same entry, so one statement describes the whole
    // type.
    engine::TypeRegistry::add<MoveObject>("MoveObject")
        .field("targetList", &MoveObject::targetList)
        .field("idleChance", &MoveObject::idleChance)
        .field("idleTimeMin", &MoveObject::idleTimeMin)
        .field("idleTimeMax", &MoveObject::idleTimeMax)
        .method("SetNextTarget", &MoveObject::SetNextTarget);
    engine::TypeRegistry::add<MoneyPanel>("MoneyPanel").method("MoneySEarnings", &MoneyPanel::MoneySEarnings);
    // A bare entry makes the type known by its name but offers no fields or methods through the
    // registry.
    engine::TypeRegistry::add<EarningsPanel>("EarningsPanel");
    engine::TypeRegistry::add<CultivateBotPanel>("CultivateBotPanel");
    engine::TypeRegistry::add<CashierStage>("CashierStage");
    engine::TypeRegistry::add<SceneUnlockPanel>("SceneUnlockPanel");
    engine::TypeRegistry::add<SceneSwitchPanel>("SceneSwitchPanel");
    engine::TypeRegistry::add<SceneItem>("SceneItem")
        .field("btnSceneItem", &SceneItem::btnSceneItem)
        .field("txtName", &SceneItem::txtName)
        .field("imgKey", &SceneItem::imgKey)
        .field("imgIcon", &SceneItem::imgIcon)
        .field("imgCurrent", &SceneItem::imgCurrent);
    // The row's shared fields are described once here. The three item types that follow name it as
    // their base and list no fields of their own, so a new shared field belongs in this entry;
    // keep it ahead of them.
    engine::TypeRegistry::add<RoleRow>("RoleRow")
        .field("btnRoleItem", &RoleRow::btnRoleItem)
        .field("txtName", &RoleRow::txtName)
        .field("txtLevel", &RoleRow::txtLevel)
        .field("imgIcon", &RoleRow::imgIcon);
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

// Call this before anything looks up a component by its type name, such as when the first scene is
// loaded.
void registerTypes()
{
    // The engine's groups come first, so its types are already registered when the game's own are
    // added.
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
    // "type" names the component itself in a template, so the joystick's type field goes by another name.
    engine::TypeRegistry::add<JoystickPanel>("JoystickPanel")
        .field("joystickType", &JoystickPanel::type)
        .field("maxL", &JoystickPanel::maxL);
    // The name comes from the class's own constant, so code that uses the constant and this entry
    // cannot drift apart. UpdateTimer below follows the same pattern.
    engine::TypeRegistry::add<MonoMgr>(std::string(MonoMgr::kTypeName));
    engine::TypeRegistry::add<PoolObj>("PoolObj").field("maxNum", &PoolObj::maxNum);
    engine::TypeRegistry::add<UpdateTimer>(std::string(UpdateTimer::kTypeName));
    // The function is local to this source file, so this call is the only way the cultivate
    // scene's types reach the registry.
    registerCultivateTypes();
    registerBattleTypes();
}

std::string checkTables()
{
    // Asks the same instance from which Main::awake later reads the role and scene tables, so what
    // is checked is what the game will use. Run it before the first scene loads, because that
    // scene fills its lists from those tables.
    return GameDataMgr::Instance()->tablesError();
}

std::string checkResources()
{
    // The panel manager's text is returned unchanged; a caller has to test it for being non-empty,
    // as no exception or log entry is produced here.
    return UIMgr::CheckBuiltIns();
}

void shutdown()
{
    // Ended with the Quit reason while the panels and the data behind them still exist.
    FocusHistory::Instance()->EndSession(FocusEnding::Quit);
    // Has to run before the flush, since hiding a panel can itself save values.
    UIMgr::HideShownPanels();
    // Stays last: flushing any earlier would miss saves requested by the two steps above.
    JsonMgr::Instance()->FlushSaves();
}

} // namespace GameSetup
