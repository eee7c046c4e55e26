// The rows a panel lists while it is shown: copies of a row template of the "ui" package placed
// under a scroll view's content, destroyed together when the panel hides. A template that arrives
// after the show that asked for it has ended makes no row, so a row never outlives its show and the
// next show never lists it twice.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/ScrollRect.h"

class PanelRows {
public:
    /// Called with the new row once it stands under the content.
    using Made = std::function<void(engine::GameObject* row)>;

    /// Requests `rowTemplate` and, once it arrives while `owner` lives and the show goes on, copies
    /// it under `list`'s content, keeps it and calls `made`.
    void Create(engine::Component& owner, engine::ScrollRect* list, const std::string& rowTemplate, Made made);
    /// Destroys every row and ends the show: rows still on their way are not made.
    void Clear();
    /// Destroys one row (now, and at the end of the frame).
    void Remove(engine::GameObject* row);
    /// The rows made in this show, in the order they were made.
    const std::vector<engine::Ref<engine::GameObject>>& objects() const { return m_rows; }
    /// Rows asked for in this show whose template is still on its way.
    int pending() const { return m_pending; }

private:
    std::vector<engine::Ref<engine::GameObject>> m_rows;
    std::uint32_t m_show = 0;
    int m_pending = 0;
};
