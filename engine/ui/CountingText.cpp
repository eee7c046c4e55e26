#include "engine/ui/CountingText.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"

namespace engine {

void CountingText::setFormat(Format format)
{
    m_format = std::move(format);
}

void CountingText::show(std::int64_t value)
{
    if (value <= m_shown) {
        showNow(value);
        return;
    }
    // A count shorter than one frame (one frame a second during a focus session) would show nothing
    // between: the new value stands at once.
    if (duration <= 1.0f / float(std::max(Time::targetFrameRate(), 1))) {
        showNow(value);
        return;
    }
    m_from = m_shown;
    m_target = value;
    m_count.start(0.0f, 1.0f, duration, EasingFunction::Ease::EaseOutCubic);
}

void CountingText::showNow(std::int64_t value)
{
    m_count.finish();
    m_from = m_target = value;
    write(value);
}

void CountingText::lateUpdate()
{
    if (!m_count.running())
        return;
    float part = m_count.advance(Time::unscaledDeltaTime());
    if (!m_count.running()) {
        write(m_target);
        return;
    }
    // In long double, so the largest balances still count in whole steps; rounded down and held to
    // the target, so the label never shows more than there is.
    long double span = static_cast<long double>(m_target) - static_cast<long double>(m_from);
    auto step = static_cast<std::int64_t>(std::floor(span * static_cast<long double>(part)));
    write(std::clamp(m_from + step, m_from, m_target));
}

void CountingText::write(std::int64_t value)
{
    m_shown = value;
    // Looked up at first use, so the label may be added before or after this component.
    if (!m_text)
        m_text = gameObject()->GetComponent<TextBase>();
    if (TextBase* text = m_text.get())
        text->setText(m_format ? m_format(value) : std::to_string(value));
}

void CountingText::describe(TypeBuilder<CountingText>& type)
{
    type.field("duration", &CountingText::duration);
}

} // namespace engine
