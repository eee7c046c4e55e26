// Sections: portraits; drawing helpers; faces and headwear; currency icons; the atlas.
#include "tools/assetgen/Icons.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "tools/assetgen/ScenePictures.h"

namespace assetgen {
namespace {

// Draws the icon set in code and packs it into one sheet with a JSON index. Names flow from
// readRoleIcons into makeIconAtlas, which appends the currency icons and scene pictures, draws
// each entry and records where it was pasted; atlasJson then turns that record into text. drawIcon
// chooses by name between the three currency drawings and a portrait, whose style comes from
// portraitFor. Each picture is painted back to front, so the order of fills decides what hides
// what. Nearly all coordinates are literals for a 128-pixel square centred on 64, with y growing
// downwards, and do not follow kIconSize.
constexpr float kCentre = kIconSize * 0.5f;
constexpr float kBadgeRadius = 58.0f;
// Five pixels less than the badge, so a ring of that width stays visible as the rim. drawPortrait
// also uses this radius as the clip that keeps hats and shoulders off the rim.
constexpr float kInnerRadius = 53.0f;
// Empty pixels on every side of an icon. Neighbours are therefore four pixels apart, which keeps
// filtered sampling at one icon's edge from picking up the next.
constexpr int kGutter = 2;
constexpr int kAtlasColumns = 4;
constexpr int kStandInRoles = 8;
constexpr float kPiF = 3.14159265f;

// --- portraits -----------------------------------------------------------------------------------

enum class Headwear { SpikyHair, WizardHat, Helmet, Hood, StrawHat, Circlet };

// The table below fills this by position, and four neighbouring members share the type Color, so
// reordering them would still compile but swap colours.
struct Portrait {
    Headwear headwear;
    Color badge;
    Color outfit;
    Color hair;
    Color accent;
    Color skin = hex(0xF6D2B4);
    bool beard = false;
};

// Built once on first use and then only read. The map is sorted by name, and portraitFor picks
// from it by position, so adding or renaming an entry can change the portraits of names that are
// not in it.
const std::map<std::string, Portrait>& knownPortraits()
{
    static const std::map<std::string, Portrait> portraits = {
        {"Icon_Swordsman", {Headwear::SpikyHair, hex(0x9CC9E8), hex(0x4A78B5), hex(0x7A4E33), hex(0xE0605A)}},
        {"Icon_FireMage", {Headwear::WizardHat, hex(0xF8C48E), hex(0xC04B3C), hex(0xE8833A), hex(0xF6C55B)}},
        {"Icon_Knight", {Headwear::Helmet, hex(0xA9BDD8), hex(0x6E7F96), hex(0x5B4636), hex(0xE0605A)}},
        {"Icon_FlameSpeaker", {Headwear::Hood, hex(0xCDB1E4), hex(0x6A4A8C), hex(0x3E2C3A), hex(0xF39A45)}},
        {"Icon_Ronin", {Headwear::StrawHat, hex(0xB9DBA2), hex(0x55875A), hex(0x2F2A2A), hex(0xE6C27C), hex(0xEFC6A4)}},
        {"Icon_FlameSage",
         {Headwear::Circlet, hex(0xF5D08E), hex(0xA8343C), hex(0xF1EEE8), hex(0xE8A93A), hex(0xF2CBAE), true}},
    };
    return portraits;
}

// Unknown names still get a distinct, stable portrait: the style and hue come from the name.
Portrait portraitFor(const std::string& name)
{
    // A listed name returns its entry unchanged; only other names go through the hash.
    const auto& known = knownPortraits();
    if (auto it = known.find(name); it != known.end())
        return it->second;
    // 32-bit FNV-1a, relying on unsigned wrap-around. Reading the characters as unsigned char
    // keeps the result the same on platforms where char is signed. The name "a" hashes to
    // 3826002220.
    std::uint32_t h = 2166136261u;
    for (unsigned char c : name)
        h = (h ^ c) * 16777619u;
    // The remainder is a position in the sorted map. For "a", 3826002220 % 6 is 4, which is
    // Icon_Ronin.
    const Portrait& base = std::next(known.begin(), long(h % known.size()))->second;
    Portrait p = base;
    // A tint from 0 to 0.99, taken from the hash without its lowest eight bits. For "a" it is
    // 0.21, so the badge moves 0.3 + 0.4 * 0.21 = 0.384 of the way to cream and the outfit 0.21 of
    // the way to teal. Hair, accent, skin and headwear stay those of the base.
    float t = float((h >> 8) % 100) / 100.0f;
    p.badge = mix(base.badge, hex(0xF3E3C3), 0.3f + 0.4f * t);
    p.outfit = mix(base.outfit, hex(0x4F8F8A), t);
    return p;
}

// --- drawing helpers -----------------------------------------------------------------------------

Shape halfBelow(float y)
{
    // Negative, meaning inside, where py is greater than y; as rows run downwards, that is the
    // part lower in the picture. The shape has no other edge, so it serves to cut other shapes
    // through intersect.
    return [=](float, float py) { return y - py; };
}

Shape halfAbove(float y)
{
    return [=](float, float py) { return py - y; };
}

// Paints only where both shapes overlap. Parts that can reach the badge's rim go through here;
// small details well inside the disc call fill directly.
void fillClipped(Canvas& c, const Shape& clip, const Shape& shape, const Paint& paint, float opacity = 1.0f)
{
    c.fill(intersect(clip, shape), paint, opacity);
}

void drawBadge(Canvas& c, const Color& badge)
{
    // The shadow must come first, since the discs are painted over it. Moved down three pixels, it
    // shows mostly below the badge.
    c.shadow(circle(kCentre, kCentre, kBadgeRadius - 1), 6, 0, 3, hex(0x3A2A1A, 0.32f));
    c.fill(circle(kCentre, kCentre, kBadgeRadius),
           linearGradient({0, 10}, shade(badge, 0.8f), {0, 118}, shade(badge, 0.62f)));
    // The light centre sits up and to the left of the middle, matching the side from which most of
    // the other gradients are lit.
    c.fill(circle(kCentre, kCentre, kInnerRadius),
           radialGradient({kCentre - 12, kCentre - 16}, 70, shade(badge, 1.35f), badge));
}

// --- faces and headwear --------------------------------------------------------------------------

void drawFace(Canvas& c, const Shape& clip, const Portrait& p)
{
    Color skin = p.skin;
    // The ears go first so that the face covers their inner halves. The left one spans x 38 to 48
    // and the face begins at 42.5, leaving about 4.5 pixels showing.
    fillClipped(c, clip, circle(43, 68, 5), solid(shade(skin, 0.92f)));
    fillClipped(c, clip, circle(85, 68, 5), solid(shade(skin, 0.92f)));
    Shape face = ellipse(kCentre, 66, 21.5f, 24);
    fillClipped(c, clip, face, solid(skin));
    // The far cheek in a slightly deeper tone: the flat, faceted look.
    fillClipped(c, clip, intersect(face, polygon({{74, 30}, {100, 30}, {100, 100}, {62, 100}})),
                solid(shade(skin, 0.93f)));
    Color eye = hex(0x3B2A25);
    c.fill(ellipse(56, 69, 2.7f, 3.5f), solid(eye));
    c.fill(ellipse(72, 69, 2.7f, 3.5f), solid(eye));
    c.fill(circle(57, 67.6f, 1.0f), solid(hex(0xFFFFFF, 0.9f)));
    c.fill(circle(73, 67.6f, 1.0f), solid(hex(0xFFFFFF, 0.9f)));
    c.fill(circle(50.5f, 76, 4.2f), solid(hex(0xF49C9C, 0.4f)));
    c.fill(circle(77.5f, 76, 4.2f), solid(hex(0xF49C9C, 0.4f)));
    // The smile is the bottom of a ring of radius 5 around (64, 74): cutting at y 76 leaves only
    // the short arc that dips to about 79.
    c.fill(intersect(outline(circle(64, 74, 5), 1.8f), halfBelow(76)), solid(hex(0x8A4B3E)));
}

void drawBody(Canvas& c, const Shape& clip, const Portrait& p)
{
    // The neck overlaps both neighbours so no gap can open: the body, whose top is at y 92, covers
    // its lower end, and the face, painted later and reaching y 90, covers its upper end.
    fillClipped(c, clip, roundedRect(56, 78, 72, 100, 5), solid(shade(p.skin, 0.86f)));
    Shape body = ellipse(kCentre, 122, 42, 30);
    fillClipped(c, clip, body, solid(p.outfit));
    fillClipped(c, clip, intersect(body, polygon({{70, 90}, {120, 90}, {120, 128}, {76, 128}})),
                solid(shade(p.outfit, 0.88f)));
    // A V-shaped collar in the accent colour ties the outfit to the headwear.
    Shape collar = polygon({{52, 93}, {64, 108}, {76, 93}, {72, 92}, {64, 101}, {56, 92}});
    fillClipped(c, clip, collar, solid(p.accent));
}

// Builds the hair from a round cap and a jagged outline, then adds the lit and shaded sides and a
// headband across the brow.
void drawSpikyHair(Canvas& c, const Shape& clip, const Portrait& p)
{
    Shape cap = intersect(circle(kCentre, 60, 25.5f), halfAbove(62));
    Shape spikes = polygon({{38, 64},
                            {34, 46},
                            {44, 44},
                            {40, 30},
                            {54, 37},
                            {60, 22},
                            {68, 35},
                            {80, 26},
                            {82, 40},
                            {94, 40},
                            {90, 64},
                            {84, 52},
                            {77, 58},
                            {71, 50},
                            {63, 57},
                            {57, 50},
                            {49, 57},
                            {44, 52}});
    // The polygon cut from the cap repeats the nine lower points of the spikes. Without the cut
    // the cap would fill in the fringe's notches and cover the forehead down to y 62, so both
    // point lists have to change together.
    Shape hair = unite(
        subtract(cap,
                 polygon({{44, 52}, {49, 57}, {57, 50}, {63, 57}, {71, 50}, {77, 58}, {84, 52}, {90, 64}, {38, 64}})),
        spikes);
    fillClipped(c, clip, hair, linearGradient({0, 24}, shade(p.hair, 1.2f), {0, 64}, p.hair));
    fillClipped(c, clip, intersect(hair, polygon({{66, 20}, {100, 20}, {100, 66}, {72, 48}})),
                solid(shade(p.hair, 0.86f)));
    // Two half planes slice the cap's circle into a strip from y 41 to 47, so the band follows the
    // curve of the head.
    Shape band = intersect(circle(kCentre, 60, 25.5f), intersect(halfBelow(41), halfAbove(47)));
    fillClipped(c, clip, band, solid(p.accent));
    fillClipped(c, clip, polygon({{88, 42}, {104, 36}, {101, 44}, {106, 50}, {88, 47}}), solid(shade(p.accent, 0.88f)));
}

void drawWizardHat(Canvas& c, const Shape& clip, const Portrait& p)
{
    // Hair falls to the jaw on both sides, under the hat.
    fillClipped(c, clip, unite(ellipse(44, 62, 9, 17), ellipse(84, 62, 9, 17)), solid(p.hair));
    fillClipped(c, clip, polygon({{42, 52}, {86, 52}, {80, 60}, {70, 55}, {60, 60}, {52, 55}, {46, 60}}),
                solid(shade(p.hair, 0.92f)));
    Color hat = mix(p.outfit, hex(0xD65A4A), 0.5f);
    // The cone's base at y 48 has a hard straight edge, which the brim painted afterwards hides.
    // The accent band has to follow the cone and precede the brim for the same reason.
    Shape cone = polygon({{42, 48}, {86, 48}, {76, 32}, {82, 22}, {64, 18}});
    fillClipped(c, clip, cone, linearGradient({40, 0}, shade(hat, 1.1f), {90, 0}, shade(hat, 0.85f)));
    fillClipped(c, clip, intersect(cone, intersect(halfBelow(37), halfAbove(45))), solid(p.accent));
    // Two ellipses make the brim's thickness: the dark one reaches down to y 56 and the lighter
    // one on top stops at 52.5, leaving 3.5 pixels of underside at the middle.
    fillClipped(c, clip, ellipse(kCentre, 49, 36, 7), solid(shade(hat, 0.8f)));
    fillClipped(c, clip, ellipse(kCentre, 47.5f, 34, 5), solid(hat));
    fillClipped(c, clip, circle(82, 22, 3.5f), solid(p.accent));
}

void drawHelmet(Canvas& c, const Shape& clip, const Portrait& p)
{
    Color steel = hex(0xB4BFCC);
    // The dome ends at y 56 and only the two side plates run on down to 82, which leaves the face
    // open between x 47 and 81.
    Shape dome = unite(intersect(circle(kCentre, 60, 28), halfAbove(56)),
                       unite(roundedRect(36, 50, 47, 82, 5), roundedRect(81, 50, 92, 82, 5)));
    // The plume is painted before the dome so that the steel covers the place where they join.
    fillClipped(c, clip, ellipse(74, 27, 17, 7), solid(p.accent));
    fillClipped(c, clip, rotate(ellipse(80, 30, 14, 5), 80, 30, 0.5f), solid(shade(p.accent, 0.85f)));
    fillClipped(c, clip, dome, linearGradient({36, 30}, shade(steel, 1.25f), {92, 80}, shade(steel, 0.8f)));
    fillClipped(c, clip, roundedRect(36, 50, 92, 56, 3), solid(shade(steel, 0.7f)));
    fillClipped(c, clip, capsule({64, 34}, {64, 49}, 2.2f), solid(shade(steel, 1.35f)));
    c.fill(circle(41, 76, 1.6f), solid(shade(steel, 0.6f)));
    c.fill(circle(87, 76, 1.6f), solid(shade(steel, 0.6f)));
}

// The hood needs two passes around the body and face. This one is the dark inside and the
// shoulders; drawHoodFront later adds the fabric that overlaps the face.
void drawHoodBack(Canvas& c, const Shape& clip, const Portrait& p)
{
    fillClipped(c, clip, unite(ellipse(kCentre, 62, 33, 37), ellipse(kCentre, 100, 36, 18)),
                solid(shade(p.outfit, 0.8f)));
}

void drawHoodFront(Canvas& c, const Shape& clip, const Portrait& p)
{
    fillClipped(c, clip, polygon({{44, 56}, {50, 46}, {64, 42}, {78, 46}, {84, 56}, {72, 51}, {60, 54}}),
                solid(p.hair));
    // The opening spans x 41.5 to 86.5 and the face 42.5 to 85.5, so the hood frames the face a
    // pixel away on each side. Moving or resizing the face means adjusting this ellipse too.
    Shape opening = ellipse(kCentre, 70, 22.5f, 27);
    Shape hood = subtract(ellipse(kCentre, 62, 32, 36), opening);
    fillClipped(c, clip, hood, linearGradient({32, 0}, shade(p.outfit, 1.15f), {96, 0}, shade(p.outfit, 0.85f)));
    fillClipped(c, clip, intersect(outline(opening, 2.5f), halfBelow(86)), solid(p.accent));
    // A small flame on the brow of the hood.
    Shape flame = unite(circle(64, 35, 4.5f), polygon({{59.8f, 33.5f}, {64, 22}, {68.2f, 33.5f}}));
    c.fill(flame, solid(p.accent));
    c.fill(unite(circle(64, 36, 2.2f), polygon({{62, 35}, {64, 29}, {66, 35}})), solid(hex(0xFFE08A)));
}

void drawStrawHat(Canvas& c, const Shape& clip, const Portrait& p)
{
    fillClipped(c, clip, unite(ellipse(44.5f, 64, 4.5f, 11), ellipse(83.5f, 64, 4.5f, 11)), solid(p.hair));
    fillClipped(c, clip, polygon({{44, 54}, {84, 54}, {78, 60}, {66, 56}, {56, 61}, {48, 57}}), solid(p.hair));
    Color straw = p.accent;
    Shape hat = unite(polygon({{18, 52}, {64, 22}, {110, 52}}), ellipse(kCentre, 52, 46, 6));
    // The same hat in faint brown, 2.5 pixels lower. The real hat covers most of it, leaving a
    // thin shadow under the brim on the hair and face.
    fillClipped(c, clip, translate(hat, 0, 2.5f), solid(hex(0x3A2A1A, 0.18f)));
    fillClipped(c, clip, hat, linearGradient({0, 22}, shade(straw, 1.15f), {0, 58}, shade(straw, 0.88f)));
    // Woven ribs running down from the crown.
    for (float x : {30.0f, 47.0f, 81.0f, 98.0f})
        fillClipped(c, clip, intersect(hat, capsule({64, 23}, {x, 56}, 0.8f)), solid(shade(straw, 0.78f)));
    // Chin cords running inwards from the brim. They come after the hat and so lie over its edge
    // as well as the face.
    fillClipped(c, clip, capsule({46, 56}, {55, 90}, 1.1f), solid(shade(straw, 0.6f)));
    fillClipped(c, clip, capsule({82, 56}, {73, 90}, 1.1f), solid(shade(straw, 0.6f)));
}

// Long hair behind the head, painted before the body and face; drawSageFront adds the parts that
// lie over them.
void drawSageBack(Canvas& c, const Shape& clip, const Portrait& p)
{
    fillClipped(c, clip, unite(ellipse(kCentre, 62, 30, 32), ellipse(kCentre, 92, 30, 16)), solid(shade(p.hair, 0.9f)));
}

void drawSageFront(Canvas& c, const Shape& clip, const Portrait& p)
{
    // The upper edge dips to y 82 in the middle, following the jaw, so the beard starts below the
    // mouth and covers the chin, neck and collar.
    Shape beard = polygon(
        {{44, 72}, {52, 80}, {64, 82}, {76, 80}, {84, 72}, {82, 92}, {72, 106}, {64, 112}, {56, 106}, {46, 92}});
    fillClipped(c, clip, beard, linearGradient({0, 72}, p.hair, {0, 112}, shade(p.hair, 0.86f)));
    c.fill(unite(ellipse(58, 78, 7, 3), ellipse(70, 78, 7, 3)), solid(shade(p.hair, 0.95f)));
    c.fill(capsule({52, 62}, {59, 61}, 1.8f), solid(p.hair));
    c.fill(capsule({69, 61}, {76, 62}, 1.8f), solid(p.hair));
    Shape hairTop = intersect(circle(kCentre, 62, 24), halfAbove(52));
    fillClipped(c, clip, hairTop, solid(p.hair));
    // Half a pixel wider than the hair's circle, so no hair colour shows outside the band. It
    // covers y 47 to 52, the hair's lowest rows, and the jewel is centred on the same height,
    // 49.5.
    Shape band = intersect(circle(kCentre, 62, 24.5f), intersect(halfBelow(47), halfAbove(52)));
    fillClipped(c, clip, band, solid(p.accent));
    c.fill(polygon({{64, 43}, {69, 49.5f}, {64, 56}, {59, 49.5f}}), solid(hex(0xD8323C)));
    c.fill(circle(62.5f, 48, 1.2f), solid(hex(0xFFFFFF, 0.8f)));
}

// Layers a portrait in a fixed order: badge, whatever hangs behind the head, body, face, then
// headwear. Only the hood and the circlet have a back layer; painted any later it would cover the
// face.
Canvas drawPortrait(const Portrait& p)
{
    Canvas c(kIconSize, kIconSize);
    drawBadge(c, p.badge);
    Shape clip = circle(kCentre, kCentre, kInnerRadius);
    if (p.headwear == Headwear::Hood)
        drawHoodBack(c, clip, p);
    if (p.headwear == Headwear::Circlet)
        drawSageBack(c, clip, p);
    drawBody(c, clip, p);
    drawFace(c, clip, p);
    // There is no default case, so compilers that check enum switches can point out a Headwear
    // value added without a drawing.
    switch (p.headwear) {
    case Headwear::SpikyHair:
        drawSpikyHair(c, clip, p);
        break;
    case Headwear::WizardHat:
        drawWizardHat(c, clip, p);
        break;
    case Headwear::Helmet:
        drawHelmet(c, clip, p);
        break;
    case Headwear::Hood:
        drawHoodFront(c, clip, p);
        break;
    case Headwear::StrawHat:
        drawStrawHat(c, clip, p);
        break;
    case Headwear::Circlet:
        drawSageFront(c, clip, p);
        break;
    }
    return c;
}

// --- currency icons ------------------------------------------------------------------------------

Shape star(float cx, float cy, float outer, float inner)
{
    std::vector<Vec2> points;
    for (int i = 0; i < 10; ++i) {
        // Ten corners, 36 degrees apart, alternate between the two radii. The first angle is
        // straight up because y grows downwards: star(64, 63, 19, 8.5) starts at (64, 44) and
        // continues with the inner corner near (69, 56.1).
        float r = i % 2 ? inner : outer;
        float a = -kPiF / 2 + float(i) * kPiF / 5;
        points.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return polygon(std::move(points));
}

Canvas drawCoin()
{
    Canvas c(kIconSize, kIconSize);
    c.shadow(circle(64, 70, 46), 6, 0, 3, hex(0x3A2A1A, 0.3f));
    // The darker disc lies six pixels lower than the face painted next, and the crescent left
    // showing reads as the coin's thickness. The star gets its relief the same way, from a dark
    // copy 2.5 pixels lower.
    c.fill(circle(64, 69, 46), solid(hex(0xC47F1A)));
    c.fill(circle(64, 63, 46), linearGradient({30, 20}, hex(0xFFE48A), {98, 108}, hex(0xF0A92E)));
    c.fill(outline(circle(64, 63, 35), 3.5f), solid(hex(0xD98E22)));
    c.fill(circle(64, 63, 33), linearGradient({40, 30}, hex(0xFFD665), {90, 96}, hex(0xF4B23C)));
    c.fill(translate(star(64, 64, 19, 8.5f), 0, 1.5f), solid(hex(0xC97F1C)));
    c.fill(star(64, 63, 19, 8.5f), linearGradient({50, 45}, hex(0xFFF1B8), {78, 80}, hex(0xFFD35A)));
    c.fill(rotate(ellipse(44, 38, 12, 5), 44, 38, -0.7f), solid(hex(0xFFFFFF, 0.55f)));
    return c;
}

Canvas drawLeaf()
{
    Canvas c(kIconSize, kIconSize);
    // A leaf is the overlap of two circles, tilted; the veins are thin capsules along it.
    Shape leaf = rotate(intersect(circle(64, 100, 58), circle(64, 28, 58)), 64, 64, -kPiF / 4);
    c.shadow(leaf, 6, 0, 4, hex(0x2A3A1A, 0.3f));
    c.fill(capsule({34, 94}, {22, 108}, 3.2f), solid(hex(0x5E8A3A)));
    c.fill(leaf, linearGradient({30, 30}, hex(0xA6DB7E), {98, 98}, hex(0x4E9E50)));
    // The triangle's long side is the diagonal x + y = 128, which is also the line of the main
    // vein, so exactly the lower right half of the leaf is darkened.
    c.fill(intersect(leaf, polygon({{0, 128}, {128, 0}, {128, 128}})), solid(hex(0x3E8A44, 0.35f)));
    Color vein = hex(0xE6F5C8, 0.7f);
    c.fill(capsule({34, 94}, {92, 36}, 1.6f), solid(vein));
    // Each step places a pair of side veins at fraction t along the main one, longest near t =
    // 0.45. For t = 0.5 the base is (63, 65) and reach is 17.1, so the branches end near (59.6,
    // 47.9) and (80.1, 68.4); intersecting with the leaf trims any overshoot.
    for (float t : {0.28f, 0.5f, 0.72f}) {
        Vec2 base = {34 + 58 * t, 94 - 58 * t};
        float reach = 18 * (1.0f - std::fabs(t - 0.45f));
        c.fill(intersect(leaf, capsule(base, {base.x - reach * 0.2f, base.y - reach}, 1.0f)), solid(vein));
        c.fill(intersect(leaf, capsule(base, {base.x + reach, base.y + reach * 0.2f}, 1.0f)), solid(vein));
    }
    c.fill(circle(78, 58, 5), solid(hex(0xFFFFFF, 0.35f)));
    c.fill(circle(76.5f, 56.5f, 1.6f), solid(hex(0xFFFFFF, 0.8f)));
    return c;
}

Canvas drawKey()
{
    Canvas c(kIconSize, kIconSize);
    // Drawn lying flat, then turned to the usual diagonal.
    Shape flat = unite(subtract(circle(34, 64, 20), circle(34, 64, 8.5f)),
                       unite(roundedRect(48, 58, 110, 70, 4),
                             unite(roundedRect(88, 66, 97, 84, 2), roundedRect(100, 66, 108, 79, 2))));
    // The highlights below are turned by the same angle about the same point, which keeps them on
    // the key. The gradient is not turned and stays in canvas coordinates.
    Shape key = rotate(flat, 64, 64, -kPiF / 4);
    c.shadow(key, 5, 0, 4, hex(0x3A2A1A, 0.3f));
    // Taking 2.5 off a signed distance moves the edge outwards by 2.5 pixels, giving a dark border
    // once the key is painted on top. The hole in the bow tightens as well, from radius 8.5 to 6.
    c.fill([key](float x, float y) { return key(x, y) - 2.5f; }, solid(hex(0xB7741C)));
    c.fill(key, linearGradient({20, 20}, hex(0xFFE08A), {108, 108}, hex(0xEEA93A)));
    Shape shine = rotate(capsule({54, 61}, {104, 61}, 1.3f), 64, 64, -kPiF / 4);
    c.fill(shine, solid(hex(0xFFFFFF, 0.55f)));
    c.fill(rotate(intersect(outline(circle(34, 64, 14.5f), 2.0f), halfAbove(60)), 64, 64, -kPiF / 4),
           solid(hex(0xFFFFFF, 0.45f)));
    return c;
}

} // namespace

// --- the atlas -----------------------------------------------------------------------------------

std::optional<std::vector<std::string>> readRoleIcons(const std::filesystem::path& roleTable)
{
    // Keeps the order in which names first appear, which becomes their order in the atlas. An
    // empty array is accepted and gives an empty list.
    std::vector<std::string> names;
    // A missing table is not an error: numbered names are returned instead, and since none of them
    // is a known portrait, portraitFor derives each one from its hash.
    if (!std::filesystem::exists(roleTable)) {
        engine::Log::warning("assetgen: no role table at ", roleTable.string(), "; drawing ", kStandInRoles,
                             " stand-in role icons");
        for (int i = 1; i <= kStandInRoles; ++i)
            names.push_back("Icon_Role_" + std::to_string(i));
        return names;
    }
    std::ifstream in(roleTable);
    // With exceptions turned off, malformed text yields a discarded value, which is not an array,
    // so the check below handles bad syntax and a wrong top-level type alike.
    nlohmann::json table = nlohmann::json::parse(in, nullptr, false);
    GROVE_CHECK_OR_RETURN(table.is_array(), std::nullopt, "assetgen: role table ", roleTable.string(),
                          " is not a JSON array of roles");
    for (const nlohmann::json& role : table) {
        // The order of the tests matters: indexing a const JSON object with an absent key is
        // undefined, so contains has to succeed first. One bad role rejects the whole table, and
        // generateAssets then stops before writing anything.
        GROVE_CHECK_OR_RETURN(role.is_object() && role.contains("icon") && role["icon"].is_string(), std::nullopt,
                              "assetgen: a role in ", roleTable.string(), " has no string member \"icon\"");
        std::string name = role["icon"].get<std::string>();
        // Several roles may share an icon; keeping the first mention only gives it a single cell.
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    }
    return names;
}

// Names must match exactly. Anything that is not one of the three currency names, a misspelt one
// included, becomes a portrait rather than an error.
Canvas drawIcon(const std::string& name)
{
    if (name == "Icon_Money")
        return drawCoin();
    if (name == "Icon_Focus")
        return drawLeaf();
    if (name == "Icon_Key")
        return drawKey();
    return drawPortrait(portraitFor(name));
}

Atlas makeIconAtlas(const std::vector<std::string>& roleIcons)
{
    // Names are gathered with a deferred drawing call because the sheet's size depends on the
    // final count. The lambdas hold their own copies of the strings, so they do not depend on the
    // loop variables.
    std::vector<std::pair<std::string, std::function<Canvas()>>> icons;
    for (const std::string& role : roleIcons)
        icons.emplace_back(role, [role] { return drawIcon(role); });
    for (const char* currency : {"Icon_Money", "Icon_Focus", "Icon_Key"})
        icons.emplace_back(currency, [currency] { return drawIcon(currency); });
    for (const std::string& scene : pictureScenes())
        icons.emplace_back(scenePictureName(scene), [scene] { return drawScenePicture(scene); });
    constexpr int kCell = kIconSize + 2 * kGutter;
    // Rounds up to whole rows: 11 icons need (11 + 4 - 1) / 4 = 3, the last one partly empty.
    int rows = (int(icons.size()) + kAtlasColumns - 1) / kAtlasColumns;
    Atlas atlas{Canvas(kAtlasColumns * kCell, std::max(rows, 1) * kCell), {}};
    for (std::size_t i = 0; i < icons.size(); ++i) {
        // Cells fill left to right, then down. Entry 5 falls in column 1 of row 1, so x and y are
        // both one cell plus the gutter. The recorded rectangle excludes the gutter.
        int x = int(i % kAtlasColumns) * kCell + kGutter;
        int y = int(i / kAtlasColumns) * kCell + kGutter;
        atlas.image.paste(icons[i].second(), x, y);
        atlas.sprites.push_back({icons[i].first, x, y, kIconSize, kIconSize});
    }
    return atlas;
}

std::string atlasJson(const Atlas& atlas, const std::string& imageFile)
{
    // The ordered variant writes sprites in atlas order instead of sorting them by name. Starting
    // from an explicit object makes an empty atlas print {} rather than null. If a name occurs
    // twice, the later rectangle replaces the earlier one.
    nlohmann::ordered_json sprites = nlohmann::ordered_json::object();
    for (const AtlasSprite& s : atlas.sprites)
        sprites[s.name] = {{"x", s.x}, {"y", s.y}, {"w", s.w}, {"h", s.h}};
    nlohmann::ordered_json doc = {{"image", imageFile},
                                  {"width", atlas.image.width()},
                                  {"height", atlas.image.height()},
                                  {"origin", "top-left"},
                                  {"sprites", sprites}};
    return doc.dump(2) + "\n";
}

} // namespace assetgen
