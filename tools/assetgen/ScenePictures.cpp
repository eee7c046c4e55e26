/*
 * Paints round badge pictures of scenes from one table that maps a scene name to its colours and
 * landmark. The table's keys also supply the list of names, so a new row is listed and can be
 * drawn at once. Painting runs back to front, because later fills cover earlier ones: shadow, sky,
 * cliff, grass, landmark, rim. Coordinates are canvas pixels with y growing downwards, fixed
 * around the centre (64, 64), so they don't follow a change of kIconSize.
 */
#include "tools/assetgen/ScenePictures.h"

#include <map>

#include "tools/assetgen/Icons.h"

namespace assetgen {
namespace {

enum class Landmark { Pines, Bamboo, Blossom, SnowPeak };

struct SceneLook {
    Color skyTop;
    Color skyHorizon;
    Color grass;
    Color cliff;
    Landmark landmark;
};

// The island and sky colours follow each scene's ground mesh and environment.
const std::map<std::string, SceneLook>& sceneLooks()
{
    static const std::map<std::string, SceneLook> looks = {
        {"CultivateScene1", {hex(0x84B8EE), hex(0xFFE3C7), hex(0xB5DD9A), hex(0xC9A27E), Landmark::Pines}},
        {"CultivateScene2", {hex(0x8FC4E0), hex(0xE6F2D8), hex(0xA9D69B), hex(0xB99572), Landmark::Bamboo}},
        {"CultivateScene3", {hex(0xA9C8F2), hex(0xFCE1E8), hex(0x8FD0E0), hex(0x9D8A78), Landmark::Blossom}},
        {"CultivateScene4", {hex(0x7FA6D6), hex(0xE8EEF6), hex(0xCFE3C2), hex(0xB7A99C), Landmark::SnowPeak}},
    };
    return looks;
}

// Stacks three narrowing triangles from the lowest up, each overlapping the one before so no gap
// shows. With base 84 and height 42, the first spans y 65.1 to 81.1 and the second 56.7 to 72.7.
void drawPine(Canvas& c, float x, float base, float height)
{
    c.fill(capsule({x, base}, {x, base - height * 0.3f}, 2.0f), solid(hex(0x7A5234)));
    for (int tier = 0; tier < 3; ++tier) {
        float top = base - height * (0.45f + 0.2f * float(tier));
        float half = height * (0.3f - 0.06f * float(tier));
        float bottom = top + height * 0.38f;
        c.fill(polygon({{x, top}, {x + half, bottom}, {x - half, bottom}}),
               solid(shade(hex(0x4F9A5C), 1.0f + 0.08f * float(tier))));
    }
}

void drawLandmark(Canvas& c, Landmark landmark, const Shape& badge)
{
    switch (landmark) {
    case Landmark::Pines:
        drawPine(c, 50, 84, 42);
        drawPine(c, 78, 86, 34);
        break;
    case Landmark::Bamboo:
        for (float x : {44.0f, 56.0f, 70.0f, 82.0f}) {
            float top = 30 + (x - 44) * 0.3f;
            c.fill(intersect(badge, capsule({x, 88}, {x + 2, top}, 3.2f)), solid(hex(0x5E9E4A)));
            // Joints start 12 below the tip and stop above y 84: a stem with its top at 30 gets
            // them at 42, 56 and 70.
            for (float y = top + 12; y < 84; y += 14)
                c.fill(capsule({x - 3, y}, {x + 4, y}, 1.0f), solid(hex(0x3E7A34)));
            c.fill(ellipse(x + 8, top + 6, 8, 3), solid(hex(0x7DBE5C)));
        }
        break;
    case Landmark::Blossom:
        c.fill(capsule({64, 88}, {64, 62}, 3.0f), solid(hex(0x8A5A3C)));
        c.fill(circle(64, 52, 20), solid(hex(0xF4B6C8)));
        c.fill(circle(52, 60, 12), solid(hex(0xF0A2B8)));
        c.fill(circle(77, 60, 12), solid(hex(0xF7C6D4)));
        c.fill(roundedRect(78, 72, 98, 88, 2), solid(hex(0xF6EDE0)));
        c.fill(polygon({{75, 73}, {88, 62}, {101, 73}}), solid(hex(0xC0524A)));
        break;
    case Landmark::SnowPeak:
        c.fill(polygon({{30, 84}, {62, 30}, {96, 84}}), solid(hex(0x8C9AAE)));
        // The cap's outer corners lie on the mountain's slopes, to within half a pixel, so the two
        // shapes must move together.
        c.fill(polygon({{51, 48}, {62, 30}, {74, 49}, {67, 46}, {62, 52}, {57, 46}}), solid(hex(0xFFFFFF)));
        c.fill(ellipse(84, 86, 12, 4), solid(hex(0x9ED8E8)));
        c.fill(capsule({80, 80}, {82, 72}, 1.4f), solid(hex(0xFFFFFF, 0.7f)));
        c.fill(capsule({88, 80}, {90, 70}, 1.4f), solid(hex(0xFFFFFF, 0.7f)));
        break;
    }
}

} // namespace

const std::vector<std::string>& pictureScenes()
{
    static const std::vector<std::string> scenes = [] {
        std::vector<std::string> names;
        for (const auto& [name, look] : sceneLooks())
            names.push_back(name);
        return names;
    }();
    return scenes;
}

std::string scenePictureName(const std::string& scene)
{
    return "Icon_Scene_" + scene;
}

Canvas drawScenePicture(const std::string& scene)
{
    // A name outside the table makes at() throw std::out_of_range before anything is drawn.
    const SceneLook& look = sceneLooks().at(scene);
    Canvas c(kIconSize, kIconSize);
    Shape badge = circle(64, 64, 58);
    c.shadow(badge, 4, 0, 2, hex(0x3A2A1A, 0.25f));
    c.fill(badge, linearGradient({0, 10}, look.skyTop, {0, 80}, look.skyHorizon));
    // The island: its grass top as a wide ellipse over a darker cliff, both kept inside the badge.
    c.fill(intersect(badge, ellipse(64, 96, 50, 16)), solid(look.cliff));
    // The grass reaches down to y 101 and the cliff to 112, which leaves a band of cliff about 11
    // pixels deep at the middle.
    c.fill(intersect(badge, ellipse(64, 86, 52, 15)), solid(look.grass));
    drawLandmark(c, look.landmark, badge);
    c.fill(outline(badge, 3.0f), solid(hex(0xFFF8EC)));
    return c;
}

} // namespace assetgen
