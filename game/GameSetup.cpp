#include "game/GameSetup.h"

#include "engine/core/TypeRegistry.h"
#include "game/Framework/Mono/MonoMgr.h"

namespace GameSetup {

void registerTypes()
{
    engine::registerCoreTypes();
    engine::TypeRegistry::add<MonoMgr>("MonoMgr");
}

} // namespace GameSetup
