#include "game/LoginScene/UI/SaveNoticePanel.h"

#include "game/Framework/Json/JsonMgr.h"
#include "game/Framework/Mono/MonoMgr.h"
#include "game/Framework/Singleton/ManagerReset.h"
#include "game/Framework/UI/UIMgr.h"

void SaveNoticePanel::Watch()
{
    if (s_watching)
        return;
    s_watching = true;
    // The watch lives in the update hub: when the managers are reset, so is the watch.
    ManagerReset::Register([] { s_watching = s_shown = false; });
    MonoMgr::Instance()->AddUpdateListener(MonoMgr::UnityAction(&SaveNoticePanel::Check));
}

void SaveNoticePanel::Check()
{
    bool failing = JsonMgr::Instance()->SavesFailing();
    if (failing == s_shown)
        return;
    s_shown = failing;
    if (failing)
        UIMgr::Instance()->ShowPanel<SaveNoticePanel>(E_UILayer::System);
    else
        UIMgr::Instance()->HidePanel<SaveNoticePanel>();
}
