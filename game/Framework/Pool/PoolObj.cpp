/*
 * Exposes the pool limit to the type registry as field "maxNum".
 */
#include "game/Framework/Pool/PoolObj.h"

#include "engine/core/TypeRegistry.h"

void PoolObj::describe(engine::TypeBuilder<PoolObj>& type)
{
    type.field("maxNum", &PoolObj::maxNum);
}
