#include "game/LoginScene/UI/PrivacyPanel.h"

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "game/Data/GameDataMgr.h"
#include "game/Framework/Json/JsonMgr.h"
#include "game/Framework/UI/UIMgr.h"
#include "game/LoginScene/Settings.h"
#include "game/LoginScene/UI/LoginPanel.h"

void PrivacyPanel::ClickBtn(const std::string& btnName)
{
    GameDataMgr* data = GameDataMgr::Instance();
    if (btnName == "btnPrivacy") {
        if (const std::string& url = PrivacyPolicyUrl(); !url.empty())
            engine::Platform::OpenURL(url);
    } else if (btnName == "btnAccept") {
        data->focusTimeData.isPrivacy = false;
        data->SaveFocusTimeData();
        UIMgr::Instance()->ShowPanel<LoginPanel>(E_UILayer::Middle);
        UIMgr::Instance()->HidePanel<PrivacyPanel>(false);
    } else if (btnName == "btnRefuse") {
        data->focusTimeData.isPrivacy = true;
        data->SaveFocusTimeData();
    }
}

const std::string& PrivacyPanel::PrivacyPolicyUrl()
{
    if (m_privacyPolicyUrl)
        return *m_privacyPolicyUrl;
    LoadResult<Settings> settings = JsonMgr::Instance()->TryLoadData<Settings>("Settings", true);
    std::string url = settings.data.privacyPolicyUrl;
    if (settings.status == LoadStatus::Missing) {
        engine::Log::error("Settings.json is missing: there is no privacy policy address to open");
    } else if (settings.status != LoadStatus::Loaded) {
        engine::Log::error("Settings.json cannot be read (", settings.error, "): there is no privacy policy address");
        url.clear();
    } else if (!engine::Platform::isOpenableUrl(url)) {
        engine::Log::error("Settings.json: privacyPolicyUrl \"", url, "\" is not an https address; it is not opened");
        url.clear();
    }
    m_privacyPolicyUrl = std::move(url);
    return *m_privacyPolicyUrl;
}
