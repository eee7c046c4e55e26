// Loose checks of a screenshot. The demo scene: sky at the top, grass at the bottom, and shadows on
// the grass (its darkest pixels clearly darker than its typical ones). The sample panel (--ui): a cream
// panel, a green primary button and dark title text where the layout puts them. Exits 0 when all hold.
// Usage: screenshot_check [--ui] FILE.png
#include <algorithm>
#include <cstdio>
#include <string_view>
#include <vector>

#include "engine/render/Texture.h"

namespace {

struct Rgb {
    float r, g, b;
    float luma() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
};

struct Image {
    const engine::Texture& t;
    // Rows counted from the top, as a person reads the picture.
    Rgb at(int x, int yFromTop) const
    {
        std::size_t i = (std::size_t(t.height() - 1 - yFromTop) * std::size_t(t.width()) + std::size_t(x)) * 4;
        const auto& p = t.pixels();
        return {float(p[i]), float(p[i + 1]), float(p[i + 2])};
    }
    Rgb mean(int x0, int y0, int x1, int y1) const
    {
        Rgb sum{0, 0, 0};
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                Rgb c = at(x, y);
                sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b};
            }
        float n = float((x1 - x0) * (y1 - y0));
        return {sum.r / n, sum.g / n, sum.b / n};
    }
};

bool isGrass(const Rgb& c)
{
    return c.g > c.r + 8.0f && c.g > c.b + 8.0f;
}

int failures = 0;

void check(bool ok, const char* what, const Rgb& seen);

// The sample panel as laid out at the reference resolution, in fractions of the picture.
void checkPanel(const Image& image, int w, int h)
{
    Rgb panel = image.mean(w / 2 - 20, h / 100 * 4, w / 2 + 20, h / 100 * 4 + 6);
    check(panel.luma() > 200.0f && panel.r >= panel.b, "the panel background is cream", panel);
    Rgb button = image.mean(w * 15 / 100, h * 17 / 100, w * 20 / 100, h * 18 / 100);
    check(button.g > button.r + 20.0f && button.g > button.b + 20.0f, "the primary button is green", button);
    int dark = 0;
    for (int y = h * 5 / 100; y < h * 9 / 100; ++y)
        for (int x = w / 3; x < 2 * w / 3; ++x)
            dark += image.at(x, y).luma() < 110.0f;
    check(dark > 200, "the title is drawn in dark text", Rgb{float(dark), 0, 0});
}

void check(bool ok, const char* what, const Rgb& seen)
{
    std::printf("%s %s (seen %.0f %.0f %.0f)\n", ok ? "ok  " : "FAIL", what, seen.r, seen.g, seen.b);
    failures += ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    bool panel = argc == 3 && std::string_view(argv[1]) == "--ui";
    if (argc != 2 && !panel) {
        std::fprintf(stderr, "usage: screenshot_check [--ui] FILE.png\n");
        return 2;
    }
    const char* file = argv[argc - 1];
    auto loaded = engine::Texture::loadFile(file);
    if (!loaded) {
        std::fprintf(stderr, "%s\n", loaded.error().c_str());
        return 1;
    }
    Image image{*loaded.value()};
    int w = loaded.value()->width(), h = loaded.value()->height();
    std::printf("%s: %dx%d\n", file, w, h);
    if (w < 100 || h < 100) {
        std::printf("FAIL the picture is too small\n");
        return 1;
    }
    if (panel) {
        checkPanel(image, w, h);
        return failures == 0 ? 0 : 1;
    }

    Rgb sky = image.mean(w / 4, 0, 3 * w / 4, h / 30);
    check(sky.luma() > 140.0f && !isGrass(sky) && sky.b > sky.g - 20.0f, "the top of the picture is bright sky", sky);
    Rgb ground = image.mean(w / 3, h - h / 12, 2 * w / 3, h - h / 40);
    check(isGrass(ground) && ground.luma() > 90.0f, "the bottom of the picture is lit grass", ground);

    // Shadows: among the grass in the nearer half of the picture, the darkest few percent are much
    // darker than the median (an unshadowed lawn varies only a little with the fog).
    std::vector<float> grass;
    for (int y = h / 2; y < h; y += 2)
        for (int x = 0; x < w; x += 2)
            if (Rgb c = image.at(x, y); isGrass(c))
                grass.push_back(c.luma());
    std::sort(grass.begin(), grass.end());
    bool enough = grass.size() > std::size_t(w * h / 40);
    float dark = enough ? grass[grass.size() * 3 / 100] : 0.0f;
    float median = enough ? grass[grass.size() / 2] : 0.0f;
    check(enough && dark < 0.8f * median, "shadowed grass is darker than lit grass", Rgb{dark, median, float(grass.size())});
    return failures == 0 ? 0 : 1;
}
