/*
 * Paints the interface sprites in code and describes them as JSON. Each maker layers shapes on a
 * fresh canvas from back to front, and makeUiSprites pairs the result with a name and nine-slice
 * borders. uiSpritesJson then reads sizes from the finished canvases, so the description follows
 * the images. The borders are typed in by hand beside each call: a changed margin or corner radius
 * in a maker needs its border checked too.
 */
#include "tools/assetgen/UiSprites.h"

#include <nlohmann/json.hpp>

namespace assetgen {
namespace {

const Color kShadow = hex(0x5A3E22, 0.22f);
const Color kCream = hex(0xFFF7EA);
const Color kCreamEdge = hex(0xE9D6B6);

struct ButtonColors {
    Color top, bottom, lip;
};
const ButtonColors kPrimary = {hex(0xA3DBAC), hex(0x7CC48D), hex(0x5CA470)};
const ButtonColors kSecondary = {hex(0xF8E8CB), hex(0xEDD3A8), hex(0xC8A877)};

Canvas makePanel()
{
    Canvas c(128, 128);
    Shape body = roundedRect(8, 6, 120, 118, 26);
    c.shadow(body, 10, 0, 4, kShadow);
    c.fill(body, linearGradient({0, 6}, hex(0xFFFBF3), {0, 118}, kCream));
    // The edge line is inset by 1, half its width of 2, and its radius drops by the same 1, so its
    // corners keep the body's centres.
    c.fill(outline(roundedRect(9, 7, 119, 117, 25), 2.0f), solid(kCreamEdge));
    return c;
}

// A raised button: a darker lip under the face; pressed, the face sinks onto the lip.
Canvas makeButton(const ButtonColors& colors, bool pressed)
{
    Canvas c(160, 72);
    Shape lip = roundedRect(4, 8, 156, 68, 22);
    // Raised, the face ends at y 62 over a lip that ends at 68, so 6 pixels of lip show. Pressed,
    // it ends at 66 and 2 remain.
    float sink = pressed ? 4.0f : 0.0f;
    Shape face = roundedRect(4, 2 + sink, 156, 62 + sink, 22);
    c.shadow(lip, 4, 0, 2, kShadow);
    c.fill(lip, solid(colors.lip));
    float dim = pressed ? 0.94f : 1.0f;
    c.fill(face, linearGradient({0, 2 + sink}, shade(colors.top, dim), {0, 62 + sink}, shade(colors.bottom, dim)));
    // A thin light rim along the top of the face catches the light.
    c.fill(intersect(outline(roundedRect(6, 4 + sink, 154, 60 + sink, 20), 1.6f),
                     [sink](float, float y) { return y - (24 + sink); }),
           solid(hex(0xFFFFFF, 0.45f)));
    return c;
}

Canvas makeToggleBackground()
{
    Canvas c(64, 64);
    Shape box = roundedRect(4, 3, 60, 59, 14);
    c.shadow(box, 3, 0, 2, kShadow);
    c.fill(box, solid(hex(0xFFFDF8)));
    c.fill(outline(roundedRect(5.5f, 4.5f, 58.5f, 57.5f, 12.5f), 3.0f), solid(hex(0xD9C29E)));
    return c;
}

Canvas makeCheckmark()
{
    Canvas c(64, 64);
    // The two strokes share the end point (28, 43), where their round ends form the joint. They
    // are united before filling because the half-transparent copy below would come out darker
    // where separate strokes overlap.
    Shape check = unite(capsule({18, 33}, {28, 43}, 4.5f), capsule({28, 43}, {47, 21}, 4.5f));
    c.fill(translate(check, 0, 2), solid(hex(0x3E7A50, 0.5f)));
    c.fill(check, linearGradient({0, 20}, hex(0x72C488), {0, 48}, hex(0x4F9E64)));
    return c;
}

Canvas makePill(int width, int height, const Paint& paint, bool inset)
{
    Canvas c(width, height);
    float w = float(width), h = float(height);
    // The pill is h - 8 high, so half of that as radius makes its ends full half circles: 8 for a
    // height of 24, 12 for 32.
    Shape pill = roundedRect(2, 4, w - 2, h - 4, (h - 8) * 0.5f);
    c.fill(pill, paint);
    if (inset) {
        // A darker band along the top reads as a groove cut into the panel.
        c.fill(subtract(pill, translate(pill, 0, 2.5f)), solid(hex(0x8A6A44, 0.25f)));
    } else {
        c.fill(intersect(pill, [h](float, float y) { return y - h * 0.45f; }), solid(hex(0xFFFFFF, 0.25f)));
    }
    return c;
}

Canvas makeSliderHandle()
{
    Canvas c(48, 48);
    Shape knob = circle(24, 23, 18);
    c.shadow(knob, 4, 0, 2, kShadow);
    c.fill(knob, linearGradient({0, 5}, hex(0xFFFFFF), {0, 41}, hex(0xF6EEDF)));
    c.fill(outline(circle(24, 23, 16.5f), 3.0f), solid(kPrimary.bottom));
    return c;
}

Canvas makeJoystickBase()
{
    Canvas c(256, 256);
    Shape base = circle(128, 128, 120);
    c.fill(base, radialGradient({128, 128}, 120, hex(0xFFFFFF, 0.12f), hex(0xFFFFFF, 0.3f)));
    c.fill(outline(circle(128, 128, 118), 4.0f), solid(hex(0xFFFFFF, 0.6f)));
    c.fill(outline(circle(128, 128, 80), 2.0f), solid(hex(0xFFFFFF, 0.25f)));
    // Four soft chevrons show which way the stick moves.
    Shape chevron = unite(capsule({116, 30}, {128, 20}, 3.0f), capsule({128, 20}, {140, 30}, 3.0f));
    // The chevron is drawn once at the top and turned about the canvas centre in quarter turns (pi
    // / 2 radians), so the four stay identical and equally far out.
    for (int i = 0; i < 4; ++i)
        c.fill(rotate(chevron, 128, 128, float(i) * 1.5707963f), solid(hex(0xFFFFFF, 0.6f)));
    return c;
}

Canvas makeJoystickKnob()
{
    Canvas c(128, 128);
    Shape knob = circle(64, 62, 52);
    c.shadow(knob, 8, 0, 4, hex(0x3A2A1A, 0.3f));
    c.fill(knob, linearGradient({0, 10}, hex(0xFFFDF8), {0, 114}, hex(0xF1E3C8)));
    c.fill(outline(circle(64, 62, 51), 2.0f), solid(kCreamEdge));
    c.fill(outline(circle(64, 62, 36), 2.0f), solid(hex(0xE2CCA6, 0.6f)));
    // The highlight turns about its own centre, so it tilts without moving.
    c.fill(rotate(ellipse(46, 36, 16, 7), 46, 36, -0.6f), solid(hex(0xFFFFFF, 0.7f)));
    return c;
}

Canvas makeCloseButton()
{
    Canvas c(64, 64);
    c.shadow(circle(32, 35, 27), 4, 0, 2, kShadow);
    // This darker disc sits 4 pixels below the face and shows only as a crescent under it, like
    // the lip of a raised button.
    c.fill(circle(32, 35, 27), solid(hex(0xCF675F)));
    c.fill(circle(32, 31, 27), linearGradient({0, 4}, hex(0xF7A097), {0, 58}, hex(0xEE766C)));
    Shape cross = unite(capsule({22, 21}, {42, 41}, 4.0f), capsule({42, 21}, {22, 41}, 4.0f));
    c.fill(translate(cross, 0, 1.5f), solid(hex(0xA8463F, 0.5f)));
    c.fill(cross, solid(hex(0xFFFDF8)));
    return c;
}

Canvas makeIconBadge()
{
    Canvas c(128, 128);
    c.shadow(circle(64, 66, 57), 6, 0, 3, kShadow);
    c.fill(circle(64, 64, 58), linearGradient({0, 6}, hex(0xF1D7A6), {0, 122}, hex(0xDDB77A)));
    c.fill(circle(64, 64, 52), radialGradient({52, 48}, 70, hex(0xFFFDF8), kCream));
    return c;
}

// A gold coin seen face on: a darker rim, a lit face and a square hole, for bursts of earnings.
Canvas makeCoin()
{
    Canvas c(64, 64);
    c.fill(circle(32, 33, 28), solid(hex(0xC98A1E)));
    c.fill(circle(32, 31, 28), linearGradient({0, 4}, hex(0xFFE27A), {0, 58}, hex(0xF2B93B)));
    c.fill(outline(circle(32, 31, 21), 2.5f), solid(hex(0xD99A2B, 0.8f)));
    // The hole is painted in opaque dark gold, not cut out, so nothing behind the coin shows
    // through it.
    c.fill(roundedRect(26, 25, 38, 37, 2), solid(hex(0xB9781A)));
    c.fill(rotate(ellipse(22, 18, 8, 3.5f), 22, 18, -0.6f), solid(hex(0xFFFFFF, 0.65f)));
    return c;
}

} // namespace

std::vector<UiSprite> makeUiSprites()
{
    const Paint track = solid(hex(0xE6D5B8));
    // The gradient's end points fit the 32-high pill, which spans y 4 to 28. The 24-high slider
    // pill ends at y 20, so it gets only the first two thirds of the colour change.
    const Paint fill = linearGradient({0, 4}, hex(0x9AD6A4), {0, 28}, hex(0x6DBB81));
    std::vector<UiSprite> sprites;
    // Borders run left, top, right, bottom and must reach past the rounded corners, or stretching
    // would distort them. The panel's left corner ends at 8 + 26 = 34, inside 36; its bottom one
    // takes 10 + 26 = 36 pixels, inside 38.
    sprites.push_back({"Panel", makePanel(), {36, 38, 36, 38}});
    sprites.push_back({"ButtonPrimary", makeButton(kPrimary, false), {28, 32, 28, 32}});
    sprites.push_back({"ButtonPrimaryPressed", makeButton(kPrimary, true), {28, 32, 28, 32}});
    sprites.push_back({"ButtonSecondary", makeButton(kSecondary, false), {28, 32, 28, 32}});
    sprites.push_back({"ButtonSecondaryPressed", makeButton(kSecondary, true), {28, 32, 28, 32}});
    sprites.push_back({"ToggleBackground", makeToggleBackground(), {20, 20, 20, 20}});
    sprites.push_back({"ToggleCheckmark", makeCheckmark(), {}});
    // The left cap ends at 2 + 8 = 10, inside the border of 12.
    sprites.push_back({"SliderTrack", makePill(128, 24, track, true), {12, 0, 12, 0}});
    sprites.push_back({"SliderFill", makePill(128, 24, fill, false), {12, 0, 12, 0}});
    sprites.push_back({"SliderHandle", makeSliderHandle(), {}});
    sprites.push_back({"JoystickBase", makeJoystickBase(), {}});
    sprites.push_back({"JoystickKnob", makeJoystickKnob(), {}});
    sprites.push_back({"ProgressBarBackground", makePill(160, 32, track, true), {16, 0, 16, 0}});
    sprites.push_back({"ProgressBarFill", makePill(160, 32, fill, false), {16, 0, 16, 0}});
    sprites.push_back({"ButtonClose", makeCloseButton(), {}});
    sprites.push_back({"IconBadge", makeIconBadge(), {}});
    sprites.push_back({"Coin", makeCoin(), {}});
    return sprites;
}

std::string uiSpritesJson(const std::vector<UiSprite>& sprites)
{
    // Starting from an explicit object makes an empty list come out as {} and not null. The
    // ordered type keeps the sprites in list order, so the same input gives the same text.
    nlohmann::ordered_json all = nlohmann::ordered_json::object();
    // The name is the key, so names must be unique: a second sprite of the same name would replace
    // the first one's entry.
    for (const UiSprite& s : sprites)
        all[s.name] = {
            {"file", s.name + ".png"},
            {"width", s.image.width()},
            {"height", s.image.height()},
            {"border",
             {{"left", s.border.left}, {"top", s.border.top}, {"right", s.border.right}, {"bottom", s.border.bottom}}}};
    return nlohmann::ordered_json({{"sprites", all}}).dump(2) + "\n";
}

} // namespace assetgen
