// Loose checks of a screenshot. The demo scene: sky at the top, grass at the bottom, and shadows on
// the grass (its darkest pixels clearly darker than its typical ones). The sample panel (--ui): a cream
// panel, a green primary button and dark title text where the layout puts them. The login panel
// (--login): a cream title card with green title text over the sky, the lit green world in the middle
// and the green start button below it. A camera pan (--panned BEFORE RELEASED AFTER): the world moved
// between the first two pictures and stood still (but for its walkers) between the last two.
// The animation demo (--effects): sky at the top and the fire effects' bright orange on screen.
// The role panels (--roster, --upgrade, --team): the cream panel with its title and, in turn, rows
// with their icons, a coloured figure on its stage over a green upgrade button, five member cards.
// The battle (--battle, --battle-fight, --battle-result): the health and wave card at the top, the sandy
// path under the squad and green verges beside it; in a fight, fire on screen too; a result, a cream
// card over the dimmed battle. Steering (--lane CENTRE RIGHT RIGHT_LATER): the path moved left on
// screen when the squad went right, and no further once it stood at the lane's edge.
// Exits 0 when all hold.
// The focus statistics (--stats): the cream panel, green week bars and a two-shade heat map.
// The living world (--alive BEFORE AFTER): the scene moved by itself between two pictures; during a
// focus session (--session BEFORE AFTER): only the world and the countdown changed.
// Two renderings of one scene (--same A B): the same picture, compared loosely.
// Usage: screenshot_check [--ui|--login|--effects|--roster|--upgrade|--team|--battle|--battle-fight|
//        --battle-result|--stats|--cover] FILE.png | --panned BEFORE.png RELEASED.png AFTER.png
//        | --lane CENTRE.png RIGHT.png RIGHT_LATER.png | --alive BEFORE.png AFTER.png
//        | --session BEFORE.png AFTER.png | --same A.png B.png
//
// Sections: pixels; battle; panels and login; roles; comparing pictures; main.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/render/Texture.h"

namespace {

// --- pixels --------------------------------------------------------------------------------------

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

// The lit path, also where the fog pales it; wooden fences are darker.
bool isSand(const Rgb& c)
{
    return c.r > 230.0f && c.g > 190.0f && c.b > 120.0f && c.b < c.g - 8.0f;
}

bool isFire(const Rgb& c)
{
    return c.r > 200.0f && c.g > 60.0f && c.g < 190.0f && c.b < 120.0f;
}

int countWhere(const Image& image, int x0, int y0, int x1, int y1, bool (*test)(const Rgb&))
{
    int n = 0;
    for (int y = y0; y < y1; y += 2)
        for (int x = x0; x < x1; x += 2)
            n += test(image.at(x, y)) ? 1 : 0;
    return n;
}

// --- battle --------------------------------------------------------------------------------------

void checkBattle(const Image& image, int w, int h)
{
    Rgb card = image.mean(int(w * 0.45f), int(h * 0.032f), int(w * 0.6f), int(h * 0.045f));
    check(card.luma() > 200.0f, "the health and wave card at the top", card);
    Rgb path = image.mean(int(w * 0.4f), int(h * 0.88f), int(w * 0.6f), int(h * 0.95f));
    check(isSand(path), "the sandy path below the squad", path);
    int green = countWhere(image, 0, int(h * 0.12f), w, int(h * 0.5f), isGrass);
    check(green > 200, "green verges and scenery beside the path", Rgb{float(green), 0, 0});
}

void checkBattleFight(const Image& image, int w, int h)
{
    checkBattle(image, w, h);
    int fire = countWhere(image, 0, int(h * 0.12f), w, h, isFire);
    check(fire > 20, "fire effects on screen", Rgb{float(fire), 0, 0});
}

void checkBattleResult(const Image& image, int w, int h)
{
    Rgb card = image.mean(int(w * 0.2f), int(h * 0.4f), int(w * 0.3f), int(h * 0.45f));
    check(card.luma() > 200.0f, "the cream result card in the middle", card);
    Rgb around = image.mean(int(w * 0.3f), int(h * 0.85f), int(w * 0.7f), int(h * 0.95f));
    check(around.luma() < card.luma() - 60.0f, "the battle dimmed around it", around);
}

// Where the path's right edge stands in the upper part of the picture: the median over some rows of
// the last sandy pixel that has sand to its left too.
int pathRightEdge(const Image& image, int w, int h)
{
    std::vector<int> edges;
    for (int y = int(h * 0.18f); y < int(h * 0.3f); y += 4)
        for (int x = w - 1; x >= 6; --x)
            if (isSand(image.at(x, y)) && isSand(image.at(x - 6, y))) {
                edges.push_back(x);
                break;
            }
    if (edges.empty())
        return -1;
    std::nth_element(edges.begin(), edges.begin() + std::ptrdiff_t(edges.size() / 2), edges.end());
    return edges[edges.size() / 2];
}

int checkLane(char** files)
{
    int edge[3];
    for (int i = 0; i < 3; ++i) {
        auto loaded = engine::Texture::loadFile(files[i]);
        if (!loaded) {
            std::fprintf(stderr, "%s\n", loaded.error().c_str());
            return 1;
        }
        edge[i] = pathRightEdge(Image{*loaded.value()}, loaded.value()->width(), loaded.value()->height());
        std::printf("%s: the path's right edge at x %d\n", files[i], edge[i]);
    }
    check(edge[0] >= 0 && edge[1] >= 0 && edge[0] - edge[1] > 20, "steering right moved the path left on screen",
          Rgb{float(edge[0]), float(edge[1]), 0});
    check(std::abs(edge[1] - edge[2]) <= 4, "at the lane's edge the squad goes no further right",
          Rgb{float(edge[1]), float(edge[2]), 0});
    return failures == 0 ? 0 : 1;
}

// --- panels and login ----------------------------------------------------------------------------

// Dark pixels across the middle third of the picture between y0 and y1 hundredths down: a title.
int darkText(const Image& image, int w, int h, int y0, int y1)
{
    int dark = 0;
    for (int y = h * y0 / 100; y < h * y1 / 100; ++y)
        for (int x = w / 3; x < 2 * w / 3; ++x)
            dark += image.at(x, y).luma() < 110.0f;
    return dark;
}

// The sample panel as laid out at the reference resolution, in fractions of the picture.
void checkEffects(const Image& image, int w, int h)
{
    Rgb sky = image.mean(w / 4, 0, 3 * w / 4, h / 30);
    check(sky.luma() > 140.0f, "the top of the picture is bright sky", sky);
    int fire = 0;
    for (int y = 0; y < h; y += 2)
        for (int x = 0; x < w; x += 2) {
            Rgb c = image.at(x, y);
            fire += c.r > 200.0f && c.r > c.g + 60.0f && c.r > c.b + 100.0f;
        }
    check(fire > 150, "fire effects glow orange on screen", Rgb{float(fire), 0, 0});
}

void checkPanel(const Image& image, int w, int h)
{
    Rgb panel = image.mean(w / 2 - 20, h / 100 * 4, w / 2 + 20, h / 100 * 4 + 6);
    check(panel.luma() > 200.0f && panel.r >= panel.b, "the panel background is cream", panel);
    Rgb button = image.mean(w * 15 / 100, h * 17 / 100, w * 20 / 100, h * 18 / 100);
    check(button.g > button.r + 20.0f && button.g > button.b + 20.0f, "the primary button is green", button);
    int dark = darkText(image, w, h, 5, 9);
    check(dark > 200, "the title is drawn in dark text", Rgb{float(dark), 0, 0});
}

// The login panel over the login scene, in fractions of the picture.
void checkLogin(const Image& image, int w, int h)
{
    Rgb card = image.mean(w * 20 / 100, h * 13 / 100, w * 25 / 100, h * 14 / 100);
    check(card.luma() > 200.0f && card.r >= card.b, "the title card is cream", card);
    int title = 0;
    for (int y = h * 15 / 100; y < h * 19 / 100; ++y)
        for (int x = w / 4; x < 3 * w / 4; ++x)
            title += isGrass(image.at(x, y)) && image.at(x, y).luma() < 120.0f;
    check(title > 300, "the title is drawn in dark green", Rgb{float(title), 0, 0});
    int world = 0;
    for (int y = h * 40 / 100; y < h * 65 / 100; y += 2)
        for (int x = 0; x < w; x += 2)
            world += isGrass(image.at(x, y));
    check(world > w * h / 100, "the green world shows behind the panel", Rgb{float(world), 0, 0});
    Rgb start = image.mean(w * 30 / 100, h * 70 / 100, w * 35 / 100, h * 71 / 100);
    check(start.g > start.r + 20.0f && start.g > start.b + 20.0f, "the start button is green", start);
}

// The loading cover's pale green reaches every edge of the window, beside a phone-shaped middle too.
void checkCover(const Image& image, int w, int h)
{
    constexpr int kSpot = 8;
    const std::pair<int, int> spots[] = {{0, 0},         {w - kSpot, 0},        {0, h / 2}, {w - kSpot, h / 2},
                                         {0, h - kSpot}, {w - kSpot, h - kSpot}};
    for (auto [x, y] : spots) {
        Rgb c = image.mean(x, y, x + kSpot, y + kSpot);
        bool cover = std::abs(c.r - 220.0f) < 6.0f && std::abs(c.g - 235.0f) < 6.0f && std::abs(c.b - 207.0f) < 6.0f;
        check(cover, "the loading cover at the window's edge", c);
    }
}

// Saturated pixels (icons, a character's clothes) in a region given in hundredths of the picture.
int colourful(const Image& image, int w, int h, int x0, int y0, int x1, int y1)
{
    int n = 0;
    for (int y = h * y0 / 100; y < h * y1 / 100; ++y)
        for (int x = w * x0 / 100; x < w * x1 / 100; ++x) {
            Rgb c = image.at(x, y);
            n += std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) > 70.0f;
        }
    return n;
}

// --- roles ---------------------------------------------------------------------------------------

// The cream panel of the role panels with its dark title, over the middle of the screen.
void checkRolePanel(const Image& image, int w, int h)
{
    Rgb panel = image.mean(w * 12 / 100, h * 15 / 100, w * 16 / 100, h * 17 / 100);
    check(panel.luma() > 200.0f && panel.r >= panel.b, "the panel background is cream", panel);
    int dark = darkText(image, w, h, 15, 19);
    check(dark > 150, "the title is drawn in dark text", Rgb{float(dark), 0, 0});
}

// The roster: a list of rows, each with its role's colourful icon at the left.
void checkRoster(const Image& image, int w, int h)
{
    checkRolePanel(image, w, h);
    int rows = 0;
    // The rows' icons, 0.117 of the picture apart from 0.31 down.
    for (int row = 0; row < 4; ++row) {
        int y = 31 + row * 117 / 10;
        rows += colourful(image, w, h, 16, y - 3, 27, y + 3) > w * h / 4000;
    }
    check(rows == 4, "four rows show their role's icon", Rgb{float(rows), 0, 0});
}

// The upgrade panel: a figure on the stage above the stats, and the green upgrade button.
void checkUpgrade(const Image& image, int w, int h)
{
    checkRolePanel(image, w, h);
    int figure = colourful(image, w, h, 35, 22, 65, 50);
    check(figure > w * h / 200, "a coloured figure stands on the stage", Rgb{float(figure), 0, 0});
    Rgb stage = image.mean(w * 14 / 100, h * 23 / 100, w * 18 / 100, h * 25 / 100);
    check(stage.g >= stage.r && stage.g >= stage.b && stage.luma() > 180.0f, "the stage behind it is pale green",
          stage);
    Rgb button = image.mean(w * 12 / 100, h * 75 / 100, w * 15 / 100, h * 76 / 100);
    check(button.g > button.r + 20.0f && button.g > button.b + 20.0f, "the upgrade button is green", button);
}

// The team panel with five members: five cards with their icons in the team strip.
void checkTeam(const Image& image, int w, int h)
{
    checkRolePanel(image, w, h);
    int cards = 0;
    for (int x : {19, 34, 50, 65, 80})
        cards += colourful(image, w, h, x - 4, 25, x + 4, 30) > w * h / 5000;
    check(cards == 5, "five member cards show their role's icon", Rgb{float(cards), 0, 0});
}

// The focus statistics over a week of history: the cream panel with its title, green bars of the
// week, and a heat map with light and dark green days.
void checkStats(const Image& image, int w, int h)
{
    Rgb panel = image.mean(w / 2 - 20, h * 2 / 100, w / 2 + 20, h * 2 / 100 + 6);
    check(panel.luma() > 200.0f && panel.r >= panel.b, "the panel background is cream", panel);
    int title = darkText(image, w, h, 3, 7);
    check(title > 150, "the title is drawn in dark text", Rgb{float(title), 0, 0});
    int bars = 0;
    for (int y = h * 34 / 100; y < h * 45 / 100; ++y)
        for (int x = w * 12 / 100; x < w * 88 / 100; ++x)
            bars += isGrass(image.at(x, y));
    check(bars > w * h / 200, "the week's bars are green", Rgb{float(bars), 0, 0});
    int light = 0, dark = 0;
    for (int y = h * 57 / 100; y < h * 76 / 100; ++y)
        for (int x = w * 12 / 100; x < w * 88 / 100; ++x) {
            Rgb c = image.at(x, y);
            light += isGrass(c) && c.luma() > 170.0f;
            dark += isGrass(c) && c.luma() < 120.0f;
        }
    check(light > 200 && dark > 200, "the heat map shades days light and dark green",
          Rgb{float(light), float(dark), 0});
}

// --- comparing pictures --------------------------------------------------------------------------

// The mean absolute difference per channel of two same-sized pictures, 0 to 255.
float difference(const engine::Texture& a, const engine::Texture& b)
{
    if (a.width() != b.width() || a.height() != b.height())
        return 255.0f;
    double sum = 0;
    for (std::size_t i = 0; i < a.pixels().size(); i += 4)
        for (std::size_t c = 0; c < 3; ++c)
            sum += std::abs(int(a.pixels()[i + c]) - int(b.pixels()[i + c]));
    return float(sum / double(a.pixels().size() / 4 * 3));
}

// How many pixels of two same-sized pictures differ clearly (any channel by more than `threshold`).
int changedPixels(const engine::Texture& a, const engine::Texture& b, int x0, int y0, int x1, int y1,
                  int threshold = 12)
{
    Image ia{a}, ib{b};
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            Rgb p = ia.at(x, y), q = ib.at(x, y);
            n += std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)}) > float(threshold);
        }
    return n;
}

// Loads `count` pictures of one size.
bool loadPictures(char** files, int count, std::vector<engine::TexturePtr>& shots)
{
    for (int i = 0; i < count; ++i) {
        auto loaded = engine::Texture::loadFile(files[i]);
        if (!loaded) {
            std::fprintf(stderr, "%s\n", loaded.error().c_str());
            return false;
        }
        shots.push_back(loaded.value());
    }
    for (const auto& shot : shots)
        if (shot->width() != shots[0]->width() || shot->height() != shots[0]->height()) {
            std::fprintf(stderr, "the pictures differ in size\n");
            return false;
        }
    return true;
}

int checkPanned(char** files)
{
    std::vector<engine::TexturePtr> shots;
    if (!loadPictures(files, 3, shots))
        return 1;
    float moved = difference(*shots[0], *shots[1]);
    float still = difference(*shots[1], *shots[2]);
    check(moved > 8.0f, "the drag moved the view", Rgb{moved, 0, 0});
    check(still < moved / 4.0f, "the view stopped on release", Rgb{still, moved, 0});
    return failures == 0 ? 0 : 1;
}

// Two pictures of the login scene a second apart: the world moved by itself in more than a speck.
int checkAlive(char** files)
{
    std::vector<engine::TexturePtr> shots;
    if (!loadPictures(files, 2, shots))
        return 1;
    int w = shots[0]->width(), h = shots[0]->height();
    int changed = changedPixels(*shots[0], *shots[1], 0, 0, w, h);
    check(changed > w * h / 2000, "the scene moved within a second", Rgb{float(changed), 0, 0});
    return failures == 0 ? 0 : 1;
}

// Two pictures a second apart during a focus session, the focus panel folded to its countdown strip
// (540 x 960): the world between the strip and the bottom bar changed (the sun turned, the scenery
// moved), the countdown changed, and every other part of the interface stayed exactly as it was: the
// three currency pills, the strip beside the countdown, the bottom bar. The rectangles are where the
// layout puts those panels at this size, inside their rounded, softly shaded edges (the world shows
// faintly through those).
int checkSession(char** files)
{
    std::vector<engine::TexturePtr> shots;
    if (!loadPictures(files, 2, shots))
        return 1;
    int w = shots[0]->width(), h = shots[0]->height();
    if (w != 540 || h != 960) {
        std::fprintf(stderr, "expected pictures of 540 x 960, found %d x %d\n", w, h);
        return 1;
    }
    auto changed = [&](int x0, int y0, int x1, int y1) {
        return changedPixels(*shots[0], *shots[1], x0, y0, x1, y1, 0);
    };
    struct Still {
        const char* what;
        int x0, y0, x1, y1;
    };
    const Still still[] = {
        {"the money pill stayed as it was", 30, 37, 170, 73},
        {"the focus pill stayed as it was", 200, 37, 340, 73},
        {"the key pill stayed as it was", 370, 37, 510, 73},
        {"the strip left of the countdown stayed as it was", 106, 96, 205, 120},
        {"the strip right of the countdown stayed as it was", 335, 96, 434, 120},
        {"the bottom bar stayed as it was", 12, 866, 528, 950},
    };
    for (const Still& s : still) {
        int n = changed(s.x0, s.y0, s.x1, s.y1);
        check(n == 0, s.what, Rgb{float(n), 0, 0});
    }
    int countdown = changed(205, 96, 335, 120);
    check(countdown > 20, "the countdown changed", Rgb{float(countdown), 0, 0});
    int world = changedPixels(*shots[0], *shots[1], 0, 130, w, 830);
    check(world > w * h / 2000, "the world moved with the sun", Rgb{float(world), 0, 0});
    return failures == 0 ? 0 : 1;
}

// Two renderings of one scene (desktop GL and GLES): the same picture up to rounding and the odd edge.
int checkSame(char** files)
{
    std::vector<engine::TexturePtr> shots;
    if (!loadPictures(files, 2, shots))
        return 1;
    const engine::Texture& a = *shots[0];
    const engine::Texture& b = *shots[1];
    float mean = difference(a, b);
    float share = 100.0f * float(changedPixels(a, b, 0, 0, a.width(), a.height(), 48)) / float(a.width() * a.height());
    check(mean < 2.0f, "the pictures agree on average", Rgb{mean, 0, 0});
    check(share < 1.0f, "hardly a pixel differs clearly (percent)", Rgb{share, 0, 0});
    return failures == 0 ? 0 : 1;
}

// --- main ----------------------------------------------------------------------------------------

void check(bool ok, const char* what, const Rgb& seen)
{
    std::printf("%s %s (seen %.0f %.0f %.0f)\n", ok ? "ok  " : "FAIL", what, seen.r, seen.g, seen.b);
    failures += ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::string_view(argv[1]) == "--same")
        return checkSame(argv + 2);
    if (argc == 5 && std::string_view(argv[1]) == "--panned")
        return checkPanned(argv + 2);
    if (argc == 5 && std::string_view(argv[1]) == "--lane")
        return checkLane(argv + 2);
    if (argc == 4 && std::string_view(argv[1]) == "--alive")
        return checkAlive(argv + 2);
    if (argc == 4 && std::string_view(argv[1]) == "--session")
        return checkSession(argv + 2);
    if (argc == 4 && std::string_view(argv[1]) == "--same")
        return checkSame(argv + 2);
    // One check per kind of picture, chosen by the flag.
    using Check = void (*)(const Image&, int, int);
    std::string_view mode = argc == 3 ? argv[1] : "";
    const std::pair<std::string_view, Check> modes[] = {{"--ui", checkPanel},
                                                        {"--login", checkLogin},
                                                        {"--effects", checkEffects},
                                                        {"--roster", checkRoster},
                                                        {"--upgrade", checkUpgrade},
                                                        {"--team", checkTeam},
                                                        {"--battle", checkBattle},
                                                        {"--battle-fight", checkBattleFight},
                                                        {"--battle-result", checkBattleResult},
                                                        {"--stats", checkStats},
                                                        {"--cover", checkCover}};
    Check special = nullptr;
    for (const auto& [name, check] : modes)
        special = mode == name ? check : special;
    if (argc != 2 && !special) {
        std::fprintf(
            stderr,
            "usage: screenshot_check [--ui|--login|--effects|--roster|--upgrade|--team|--battle|"
            "--battle-fight|--battle-result|--stats|--cover] FILE.png | --panned BEFORE RELEASED AFTER | "
            "--lane CENTRE RIGHT RIGHT_LATER | --alive BEFORE AFTER | --session BEFORE AFTER | --same A.png B.png\n");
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
    if (special) {
        special(image, w, h);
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
    check(enough && dark < 0.8f * median, "shadowed grass is darker than lit grass",
          Rgb{dark, median, float(grass.size())});
    return failures == 0 ? 0 : 1;
}
