/*
 * Collects the scene's cameras, enabled renderers and lighting into one FrameInput; with no
 * enabled light the sun stays empty, which means no light and no shadow.
 */
#include "engine/render/FrameInput.h"

#include "engine/render/MeshRenderer.h"

namespace engine {

FrameInput FrameInput::gather()
{
    FrameInput input;
    input.cameras = Camera::drawOrder();
    input.mainCamera = Camera::main();
    input.renderers = MeshRenderer::all();
    if (const Light* sun = Light::sun())
        input.lighting.sun = sun->sunLight();
    input.lighting.environment = Environment::current();
    input.lighting.globals = Material::globalParameters();
    return input;
}

} // namespace engine
