// Renders a cultivation scene as a player sees it after the entrance animation, with some items
// bought, on SDL's offscreen GL context, writes the PNG and checks it loosely: bright sky at the top,
// a lit, coloured world in the middle, and soft shadows (its darkest pixels clearly darker than the
// typical ones). Exits 0 when all hold.
// --gles draws on a GLES 3.0 context, the phone's, with every shader built as GLSL ES, and fails
// unless the renderer reports that context.
// Usage: cultivate_shot [--gles] APP_DATA USER_DATA SCENE_INDEX ITEMS_BOUGHT OUT.png
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/display/Display.h"
#include "engine/display/FrameSystems.h"
#include "engine/display/Runner.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "support/game/CultivateStage.h"

namespace {

struct Rgb {
    float r, g, b;
    float luma() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    float saturation() const { return std::max({r, g, b}) - std::min({r, g, b}); }
};

// Rows counted from the top, as a person reads the picture (the pixels come bottom-up).
Rgb at(const std::vector<std::uint8_t>& px, glm::ivec2 size, int x, int yFromTop)
{
    std::size_t i = (std::size_t(size.y - 1 - yFromTop) * std::size_t(size.x) + std::size_t(x)) * 4;
    return {float(px[i]), float(px[i + 1]), float(px[i + 2])};
}

int failures = 0;

void check(bool ok, const char* what, float seen)
{
    std::printf("%s %s (seen %.1f)\n", ok ? "ok  " : "FAIL", what, seen);
    failures += ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    bool gles = argc > 1 && std::string_view(argv[1]) == "--gles";
    argv += gles ? 1 : 0;
    argc -= gles ? 1 : 0;
    if (argc != 6) {
        std::fprintf(stderr, "usage: cultivate_shot [--gles] APP_DATA USER_DATA SCENE_INDEX ITEMS_BOUGHT OUT.png\n");
        return 2;
    }
    cultivatestage::useDataFolders(argv[1], argv[2]);
    // The renderer names the context it runs on when it starts.
    std::string context;
    int sink = engine::Log::addSink([&context](engine::LogLevel, std::string_view line) {
        if (line.starts_with("renderer: "))
            context = line;
    });
    std::string error;
    std::unique_ptr<engine::Display> display =
        engine::Display::open(engine::DisplayDesc{.kind = engine::DisplayKind::Offscreen, .glesOnly = gles}, error);
    engine::Log::removeSink(sink);
    if (!display) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::printf("%s\n", context.c_str());
    if (gles && context.find("OpenGL ES 3") == std::string::npos) {
        std::fprintf(stderr, "FAIL the renderer is not on a GLES 3 context\n");
        return 1;
    }
    engine::Renderer& renderer = display->renderer();
    engine::FrameSystems::start();
    // The program's own frames on the virtual clock; three seconds: the two-second entrance has settled.
    engine::Runner runner(*display, {.frames = 72, .virtualTime = true});
    if (!cultivatestage::openScene(std::atoi(argv[3]), std::atoi(argv[4])))
        return 1;
    while (runner.frame()) {
    }

    std::vector<std::uint8_t> px;
    glm::ivec2 size;
    if (!display->readPixels(px, size) || engine::writePng(argv[5], size.x, size.y, px) != "") {
        std::fprintf(stderr, "cannot read or write the frame\n");
        return 1;
    }
    std::printf("%s: %dx%d, %d draw calls\n", argv[5], size.x, size.y, renderer.stats().drawCalls);

    float skyLuma = 0;
    for (int x = size.x / 4; x < 3 * size.x / 4; ++x)
        skyLuma += at(px, size, x, size.y / 60).luma();
    skyLuma /= float(size.x / 2);
    check(skyLuma > 150.0f, "the top of the picture is bright sky", skyLuma);

    // The world: the middle band is lit and coloured (not a grey or blank debug view).
    std::vector<float> lumas;
    float saturation = 0;
    int n = 0;
    for (int y = size.y / 3; y < size.y * 5 / 6; y += 2)
        for (int x = 0; x < size.x; x += 2) {
            Rgb c = at(px, size, x, y);
            lumas.push_back(c.luma());
            saturation += c.saturation();
            ++n;
        }
    saturation /= float(n);
    std::sort(lumas.begin(), lumas.end());
    float median = lumas[lumas.size() / 2];
    float dark = lumas[lumas.size() / 50];
    check(median > 110.0f, "the world is lit", median);
    check(saturation > 25.0f, "the world is coloured", saturation);
    check(median - dark > 35.0f, "shadows fall on the ground", median - dark);

    engine::World::reset();
    return failures == 0 ? 0 : 1;
}
