// The real GL renderer on SDL's offscreen EGL context, for benchmarks that measure GL frames.
#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/platform/SdlWindow.h"
#include "engine/render/gl/GlRenderer.h"

struct OffscreenGl {
    std::unique_ptr<engine::SdlWindow> window;
    std::unique_ptr<engine::GlRenderer> renderer;

    /// Opens both; on failure `renderer` is empty and `error` says why.
    static OffscreenGl open(std::string& error)
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        OffscreenGl gl;
        gl.window = engine::SdlWindow::open(engine::WindowDesc{.offscreen = true}, error);
        if (gl.window)
            gl.renderer = engine::GlRenderer::create(gl.window->gles(), error);
        return gl;
    }
};
