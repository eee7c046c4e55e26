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

private:
    // The policy address from Settings.json, read at the first use; "" when it is missing or not https.
    const std::string& PrivacyPolicyUrl();

    std::optional<std::string> m_privacyPolicyUrl;
};
