// The engine's process-wide frame systems, brought up once at start-up in one declared order rather
// than joined by whichever component happens to use them first.
#pragma once

namespace engine::FrameSystems {

/// Adds physics (after each fixed step) and audio (after late update) to the frame, in that order. A
/// display's RenderSystem (present) joins when it is made. Calling it again changes nothing.
void start();

} // namespace engine::FrameSystems
