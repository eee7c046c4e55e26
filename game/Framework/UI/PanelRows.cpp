/*
 * Makes rows from templates that arrive later and ties each one to the show that asked for it.
 * Create counts the request and remembers the current show number; the load callback makes a row
 * only while that number still stands. Clear advances the number, which cancels every request
 * under way without involving the loader.
 */
#include "game/Framework/UI/PanelRows.h"

#include <algorithm>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/ui/RectTransform.h"
#include "game/Framework/AB/ABResMgr.h"

void PanelRows::Create(engine::Component& owner, engine::ScrollRect* list, const std::string& rowTemplate, Made made)
{
    ++m_pending;
    // The owner may be gone, or shown anew, by the time the template arrives.
    engine::Ref<engine::Component> self(&owner);
    engine::Ref<engine::ScrollRect> into(list);
    std::uint32_t show = m_show;
    ABResMgr::Instance()->LoadResAsync<engine::Template>(
        "ui", rowTemplate,
        [this, self, into, show, rowTemplate, made = std::move(made)](std::shared_ptr<engine::Template> templ) {
            // The owner is tested first, so no member is read once it is gone. A stale arrival
            // leaves the count alone, as Clear has already zeroed it: with two requests cancelled
            // and one new, pending stays 1 when the old two arrive.
            if (!self || m_show != show)
                return;
            // Lowered before the failure exits, so a request that yields no row also stops being
            // pending.
            --m_pending;
            engine::RectTransform* content = into ? into->content.get() : nullptr;
            if (!templ || !content) {
                if (templ)
                    engine::Log::error("\"", self->gameObject()->name(),
                                       "\": its list has no content to hold the row \"", rowTemplate, "\"");
                return;
            }
            engine::GameObject* row = engine::Instantiate(*templ, content, false);
            if (!row)
                return;
            // Kept before the callback runs, so `made` already finds the row in objects() and may
            // Remove it.
            m_rows.emplace_back(row);
            made(row);
        });
}

void PanelRows::Clear()
{
    ++m_show;
    m_pending = 0;
    for (auto& row : m_rows)
        if (engine::GameObject* object = row.get())
            engine::Object::Destroy(object);
    m_rows.clear();
}

void PanelRows::Remove(engine::GameObject* row)
{
    // Forgotten first, so a later Clear does not destroy it again. `row` must not be null.
    std::erase_if(m_rows, [row](const engine::Ref<engine::GameObject>& kept) { return kept.get() == row; });
    // Out of the layout at once; the object itself goes at the end of the frame.
    row->SetActive(false);
    engine::Object::Destroy(row);
}
