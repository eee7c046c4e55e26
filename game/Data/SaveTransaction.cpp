/*
 * Ties a JsonMgr save group to the lifetime of one object.
 */
#include "game/Data/SaveTransaction.h"

#include "game/Framework/Json/JsonMgr.h"

SaveTransaction::SaveTransaction()
{
    JsonMgr::Instance()->BeginGroup();
}

SaveTransaction::~SaveTransaction()
{
    JsonMgr::Instance()->EndGroup();
}
