// A number label that counts up: when the value it shows rises, the label runs through the numbers in
// between over a short time instead of jumping, so a gain is seen even when the formatted text
// changes little. Only the display moves: the label never shows more than the value last given, a
// rise during a count goes on from what is shown, and a fall shows at once.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Tween.h"
#include "engine/core/TypeRegistryFwd.h"

namespace engine {

class TextBase;

class CountingText : public Component {
public:
    static void describe(TypeBuilder<CountingText>& type);

    using Format = std::function<std::string(std::int64_t)>;

    /// Seconds a count takes (real time, so a slowed game still counts).
    float duration = 0.6f;

    /// How numbers are written; plain decimal until set.
    void setFormat(Format format);
    /// Moves the label to `value`: counting up from what it shows when `value` is higher, at once
    /// otherwise.
    void show(std::int64_t value);
    /// Shows `value` at once, ending any count.
    void showNow(std::int64_t value);

    /// The number on the label now.
    std::int64_t shown() const { return m_shown; }
    /// The number the label is heading for.
    std::int64_t target() const { return m_target; }
    bool counting() const { return m_count.running(); }

    /// Late in the frame, so a gain made during this frame's updates is drawn already on its way.
    void lateUpdate() override;

private:
    void write(std::int64_t value);

    Ref<TextBase> m_text;
    Format m_format;
    Tween m_count;
    std::int64_t m_from = 0;
    std::int64_t m_target = 0;
    std::int64_t m_shown = 0;
};

} // namespace engine
