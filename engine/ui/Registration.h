// Makes the widget toolkit's components available to scene and template files.
#pragma once

namespace engine {

/// Registers RectTransform and every widget component with its template fields (idempotent).
void registerUiTypes();

} // namespace engine
