#include "game/GameSetup.h"

#include "engine/core/TypeRegistry.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Renderer.h"
#include "game/Data/GameDataMgr.h"
#include "game/Framework/Mono/MonoMgr.h"
#include "game/Framework/Pool/PoolObj.h"
#include "game/Framework/Timer/UpdateTimer.h"
#include "game/LoginScene/Main.h"

namespace GameSetup {

void registerTypes()
{
    engine::registerCoreTypes();
    engine::registerAudioTypes();
    engine::registerRenderTypes();
    engine::TypeRegistry::add<Main>("Main");
    engine::TypeRegistry::add<MonoMgr>("MonoMgr");
    engine::TypeRegistry::add<PoolObj>("PoolObj").field("maxNum", &PoolObj::maxNum);
    engine::TypeRegistry::add<UpdateTimer>("UpdateTimer");
}

std::string checkTables()
{
    return GameDataMgr::Instance()->tablesError();
}

} // namespace GameSetup
