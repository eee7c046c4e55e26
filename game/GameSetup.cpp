#include "game/GameSetup.h"

#include "engine/core/TypeRegistry.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Registration.h"
#include "game/Data/GameDataMgr.h"
#include "game/CultivateScene/Camera/CultivateCamera.h"
#include "game/CultivateScene/Object/Farmer.h"
#include "game/CultivateScene/Object/MoveObject.h"
#include "game/CultivateScene/Object/NavAgent.h"
#include "game/CultivateScene/Object/TransformEffector.h"
#include "game/Framework/Mono/MonoMgr.h"
#include "game/Framework/Pool/PoolObj.h"
#include "game/Framework/Timer/UpdateTimer.h"
#include "game/LoginScene/Main.h"

namespace GameSetup {

namespace {

void registerCultivateTypes()
{
    using TE = TransformEffector;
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
        .field("cameraDepth", &CultivateCamera::cameraDepth);
    engine::TypeRegistry::add<Farmer>("Farmer").method("PlantTrees", &Farmer::PlantTrees);
    engine::TypeRegistry::add<NavAgent>("NavAgent")
        .field("speed", &NavAgent::speed)
        .field("angularSpeed", &NavAgent::angularSpeed)
        .field("stoppingDistance", &NavAgent::stoppingDistance);
    engine::TypeRegistry::add<MoveObject>("MoveObject")
        .field("targetList", &MoveObject::targetList)
        .method("SetNextTarget", &MoveObject::SetNextTarget);
}

} // namespace

void registerTypes()
{
    engine::registerCoreTypes();
    engine::registerAudioTypes();
    engine::registerRenderTypes();
    engine::registerUiTypes();
    engine::TypeRegistry::add<Main>("Main");
    engine::TypeRegistry::add<MonoMgr>("MonoMgr");
    engine::TypeRegistry::add<PoolObj>("PoolObj").field("maxNum", &PoolObj::maxNum);
    engine::TypeRegistry::add<UpdateTimer>("UpdateTimer");
    registerCultivateTypes();
}

std::string checkTables()
{
    return GameDataMgr::Instance()->tablesError();
}

} // namespace GameSetup
