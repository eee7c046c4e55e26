// A one-button message box.
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/Framework/UI/BasePanel.h"

class TipPanel : public BasePanel {
public:
    /// The message label, fetched by the first ChangeInfo.
    engine::Ref<engine::RichText> txtInfo;

    void ShowMe() override {}
    void HideMe() override {}
    /// Shows `info` (rich text tags allowed) as the message.
    void ChangeInfo(const std::string& info);

protected:
    void ClickBtn(const std::string& btnName) override;
};
