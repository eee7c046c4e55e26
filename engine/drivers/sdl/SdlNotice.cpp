/*
 * Rasterizes the text once, blends it in memory into a single opaque picture and hands that to SDL
 * as a static texture, so the loop afterwards only copies and presents it. The window takes its
 * size from the rasterized text plus a margin on each side, which is why the font must be had
 * before any window exists. Each SDL object is created only if the one before it was, and one
 * shared path at the end tears down whatever was made.
 */
#include "engine/drivers/sdl/SdlNotice.h"

#include <SDL2/SDL.h>
#include <cstdint>
#include <vector>

#include "engine/render/Font.h"

namespace engine::SdlNotice {
namespace {

constexpr int kPixelSize = 28;
constexpr int kMargin = 32;
// The panels' cream and dark green.
constexpr std::uint8_t kPaper[3] = {0xFB, 0xF3, 0xE4};
constexpr std::uint8_t kInk[3] = {0x3E, 0x5A, 0x34};

// The text over the paper colour, as RGB24 rows of the window's size.
std::vector<std::uint8_t> picture(const TextBitmap& text, int width, int height)
{
    // Each factor is widened first so the product is not computed in int.
    std::vector<std::uint8_t> rgb(std::size_t(width) * std::size_t(height) * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Coordinates inside the text bitmap; pixels in the margin fall outside it and get
            // alpha 0, plain paper.
            int tx = x - kMargin, ty = y - kMargin;
            unsigned a = tx >= 0 && ty >= 0 && tx < text.width && ty < text.height
                             ? text.alpha[std::size_t(ty) * std::size_t(text.width) + std::size_t(tx)]
                             : 0;
            // Integer blend: alpha 128 gives red (62 * 128 + 251 * 127) / 255 = 156, between ink
            // 62 and paper 251.
            for (int c = 0; c < 3; ++c)
                rgb[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3 + std::size_t(c)] =
                    std::uint8_t((kInk[c] * a + kPaper[c] * (255 - a)) / 255);
        }
    return rgb;
}

} // namespace

bool show(const std::string& title, const std::string& text, const std::filesystem::path& fontFolder, double seconds)
{
    Font::setFolder(fontFolder);
    std::shared_ptr<Font> font = Font::get();
    // The font is tested first, so without one video is never started and needs no matching quit.
    if (!font || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return false;
    TextBitmap bitmap = font->rasterize(text, kPixelSize, TextAlignment::Center);
    const int width = bitmap.width + 2 * kMargin, height = bitmap.height + 2 * kMargin;
    SDL_Window* window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    SDL_Texture* texture =
        renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STATIC, width, height)
                 : nullptr;
    bool shown = texture != nullptr;
    if (shown) {
        std::vector<std::uint8_t> rgb = picture(bitmap, width, height);
        SDL_UpdateTexture(texture, nullptr, rgb.data(), width * 3);
        const Uint64 end = SDL_GetTicks64() + Uint64(seconds * 1000.0);
        // The wait is capped at 250 ms, so the picture is presented again at least that often and
        // the deadline is noticed at most about that late.
        for (bool open = true; open && SDL_GetTicks64() < end;) {
            SDL_RenderCopy(renderer, texture, nullptr, nullptr);
            SDL_RenderPresent(renderer);
            SDL_Event event;
            if (!SDL_WaitEventTimeout(&event, 250))
                continue;
            open = event.type != SDL_QUIT && event.type != SDL_KEYDOWN && event.type != SDL_MOUSEBUTTONUP &&
                   !(event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE);
        }
    }
    if (texture)
        SDL_DestroyTexture(texture);
    if (renderer)
        SDL_DestroyRenderer(renderer);
    if (window)
        SDL_DestroyWindow(window);
    // SDL counts subsystem starts; this balances the one successful start above.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return shown;
}

} // namespace engine::SdlNotice
