// The role roster, opened from the bottom bar: one RoleItem row per role of the table, built anew
// from the save at every show and destroyed at every hide.
#pragma once

#include "engine/core/Object.h"
#include "engine/ui/ScrollRect.h"
#include "game/Framework/UI/BasePanel.h"
#include "game/Framework/UI/PanelRows.h"

class RolePanel : public BasePanel {
public:
    /// The list whose content holds the rows.
    engine::Ref<engine::ScrollRect> scrollView;
    /// The rows made for the current show.
    PanelRows itemList;

    /// Builds one row per role of the table, in table order.
    void ShowMe() override;
    /// Destroys the rows.
    void HideMe() override;
    /// Loads the row template and, once it arrives, adds the row for role `roleDataListNum`.
    void CratingRole(int roleDataListNum);
};
