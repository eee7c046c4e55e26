// The privacy terms: what the application keeps, a link to the full policy, and the user's consent.
#pragma once

#include <optional>
#include <string>

#include "game/Framework/UI/BasePanel.h"

class PrivacyPanel : public BasePanel {
public:
    void ShowMe() override {}
    void HideMe() override {}

protected:
    void ClickBtn(const std::string& btnName) override;

public:
    /// The Settings.json value that names the full policy shipped in the application data.
    static constexpr const char* kShippedPolicy = "Pages/privacy.html";

private:
    // The policy address from Settings.json, read at the first use: an https address or
    // kShippedPolicy, else "" (missing, unreadable or anything else).
    const std::string& PrivacyPolicyUrl();
    // Opens the policy in the system browser; false when there is none to open or it cannot be.
    bool OpenPolicy();
    // The one line under the buttons.
    void ShowNotice(const std::string& text);

    std::optional<std::string> m_privacyPolicyUrl;
};
