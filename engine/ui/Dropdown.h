// A drop-down: shows the chosen option in its caption ("Label"); pressing it opens a list of the
// options over everything else on the canvas, and choosing one (or pressing outside) closes it.
#pragma once

#include <string>
#include <vector>

#include "engine/core/ListenerList.h"
#include "engine/ui/Selectable.h"

namespace engine {

class TextBase;

class Dropdown : public Selectable {
public:
    Ref<TextBase> captionText;
    std::vector<std::string> options;
    /// Height of one row of the open list, in reference units.
    float itemHeight = 80.0f;
    /// Called with the new index whenever the choice changes.
    ListenerList<int> onValueChanged;

    static void describe(TypeBuilder<Dropdown>& type);

    int value() const { return m_value; }
    /// Chooses option `index` (clamped to the options); reports it when it changes.
    void setValue(int index);
    void setValueWithoutNotify(int index);
    /// Shows the current option in the caption (after options changed).
    void refreshShownValue();
    bool isExpanded() const { return bool(m_list); }
    void show();
    void hide();

    unsigned handledEvents() const override;
    void onPointerClick(PointerEventData&) override;

    void awake() override;
    void onDisable() override;

private:
    void set(int index, bool notify);

    int m_value = 0;
    Ref<GameObject> m_list;
};

} // namespace engine
