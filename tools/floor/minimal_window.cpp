// The floor for start-up, CPU and memory comparisons: an SDL window with a GL context that clears and
// presents frames, and nothing else. Usage: grove_floor [FRAMES [FPS]] (default: one frame).
// Prints when the first frame was presented, counted from the start of main() as grove's log does.
#include <SDL2/SDL.h>
#include <SDL2/SDL_opengl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    auto start = std::chrono::steady_clock::now();
    int frames = argc > 1 ? std::atoi(argv[1]) : 1;
    int fps = argc > 2 ? std::atoi(argv[2]) : 1;
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return 1;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_Window* window = SDL_CreateWindow("floor", 0, 0, 540, 960, SDL_WINDOW_OPENGL);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context)
        return 1;
    Uint64 next = SDL_GetTicks64();
    for (int i = 0; i < frames; ++i) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        glClearColor(0.5f, 0.7f, 0.9f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        SDL_GL_SwapWindow(window);
        if (i == 0)
            std::fprintf(stderr, "floor: first frame on screen after %lld ms\n",
                         static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                    std::chrono::steady_clock::now() - start)
                                                    .count()));
        next += Uint64(1000 / (fps > 0 ? fps : 1));
        if (i + 1 < frames)
            SDL_Delay(Uint32(next > SDL_GetTicks64() ? next - SDL_GetTicks64() : 0));
    }
    glFinish();
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
