/*
 * Handles the buttons of the privacy terms. Accepting or refusing is written to the focus data and
 * saved at once; accepting also replaces this panel with the login panel, while refusing leaves it
 * open with a notice. The policy link goes through OpenPolicy, which gets a checked address from
 * PrivacyPolicyUrl and reports failure so that ClickBtn can show a notice.
 */
#include "game/LoginScene/UI/PrivacyPanel.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/os/Platform.h"
#include "engine/ui/Text.h"
#include "game/Captions.h"
#include "game/Data/GameDataMgr.h"
#include "game/Framework/Json/JsonMgr.h"
#include "game/Framework/UI/UIMgr.h"
#include "game/LoginScene/Settings.h"
#include "game/LoginScene/UI/LoginPanel.h"

void PrivacyPanel::ClickBtn(const std::string& btnName)
{
    GameDataMgr* data = GameDataMgr::Instance();
    if (btnName == "btnPrivacy") {
        if (!OpenPolicy())
            ShowNotice(Caption::kPrivacyPageUnavailable);
    } else if (btnName == "btnAccept") {
        // The flag reads in reverse: false records consent, true a refusal.
        data->focusTimeData.isPrivacy = false;
        data->SaveFocusTimeData();
        UIMgr::Instance()->ShowPanel<LoginPanel>(E_UILayer::Middle);
        UIMgr::Instance()->HidePanel<PrivacyPanel>(false);
    } else if (btnName == "btnRefuse") {
        data->focusTimeData.isPrivacy = true;
        data->SaveFocusTimeData();
        ShowNotice(Caption::kPrivacyDeclined);
    }
}

bool PrivacyPanel::OpenPolicy()
{
    const std::string& url = PrivacyPolicyUrl();
    if (url.empty())
        return false;
    // The shipped page is a path relative to the data folder and must be joined to it; another
    // address goes to the system as it stands.
    bool opened = url == kShippedPolicy ? engine::Platform::OpenLocalPage(engine::Application::dataPath() / url)
                                        : engine::Platform::OpenURL(url);
    if (opened)
        engine::Log::info("privacy policy: opened ", url, " in the system browser");
    return opened;
}

void PrivacyPanel::ShowNotice(const std::string& text)
{
    engine::Text* notice = GetControl<engine::Text>("txtNotice");
    if (!notice)
        return;
    notice->setText(text);
    notice->gameObject()->SetActive(true);
}

const std::string& PrivacyPanel::PrivacyPolicyUrl()
{
    // The optional tells "not read yet" from "read, but nothing to open". An empty result is kept
    // too, so a bad file is read and logged once per panel object.
    if (m_privacyPolicyUrl)
        return *m_privacyPolicyUrl;
    LoadResult<Settings> settings = JsonMgr::Instance()->TryLoadData<Settings>("Settings", true);
    std::string url = settings.data.privacyPolicyUrl;
    if (settings.status == LoadStatus::Missing) {
        engine::Log::error("Settings.json is missing: there is no privacy policy address to open");
    } else if (settings.status != LoadStatus::Loaded) {
        engine::Log::error("Settings.json cannot be read (", settings.error, "): there is no privacy policy address");
        // Emptying the address is what makes OpenPolicy return false, so a rejected value does not
        // reach the browser.
        url.clear();
    } else if (url != kShippedPolicy && !engine::Platform::isOpenableUrl(url)) {
        engine::Log::error("Settings.json: privacyPolicyUrl \"", url, "\" is not an https address or \"",
                           kShippedPolicy, "\"; it is not opened");
        url.clear();
    }
    m_privacyPolicyUrl = std::move(url);
    return *m_privacyPolicyUrl;
}
