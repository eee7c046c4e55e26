// Sections: helpers; sounds and music; icons and pictures; generating everything.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "support/LogCapture.h"
#include "tools/assetgen/AppIcon.h"
#include "tools/assetgen/Generator.h"
#include "tools/assetgen/Icons.h"
#include "tools/assetgen/Music.h"
#include "tools/assetgen/ScenePictures.h"
#include "tools/assetgen/SoundEffects.h"
#include "tools/assetgen/UiSprites.h"
#include "tools/assetgen/Wav.h"

using namespace assetgen;

namespace {

// --- helpers -------------------------------------------------------------------------------------

std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at)
{
    // Each byte is widened to an unsigned 32-bit value before its shift, so the top byte can reach
    // bit 31 without passing through a signed int. Indexing is unchecked: `at + 3` must lie inside
    // `b`.
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
           std::uint32_t(b[at + 3]) << 24;
}

std::uint16_t le16(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return std::uint16_t(b[at] | b[at + 1] << 8);
}

// `index` counts single samples, not frames. In a stereo file index 3 is the right channel of the
// second frame and is read from bytes 50 and 51.
std::int16_t sampleAt(const std::vector<std::uint8_t>& wav, std::size_t index)
{
    // The cast gives the 16 bits their sign back: bytes 00 C0 read as 49152 and become -16384.
    return std::int16_t(le16(wav, 44 + 2 * index));
}

// Checks the 44-byte header the encoder writes, against the sound it came from.
void expectWavHeader(const std::vector<std::uint8_t>& wav, int channels, int rate, std::size_t frames)
{
    // Fatal, so the helper returns here on a short file and the reads below stay inside the
    // vector.
    ASSERT_GE(wav.size(), 44u);
    EXPECT_EQ(std::memcmp(wav.data(), "RIFF", 4), 0);
    // The RIFF size leaves out its own four bytes and the tag before it. Three stereo frames make
    // a file of 44 + 12 = 56 bytes, and the field holds 48.
    EXPECT_EQ(le32(wav, 4), wav.size() - 8);
    // Two neighbouring tags compared at once; the blank belongs to the second, since chunk tags
    // are four characters long.
    EXPECT_EQ(std::memcmp(wav.data() + 8, "WAVEfmt ", 8), 0);
    // A format chunk of 16 bytes starting at offset 20 is what puts the "data" tag at 36 and the
    // first sample at 44, the offset `sampleAt` relies on.
    EXPECT_EQ(le32(wav, 16), 16u);
    EXPECT_EQ(le16(wav, 20), 1) << "PCM";
    EXPECT_EQ(le16(wav, 22), channels);
    EXPECT_EQ(le32(wav, 24), std::uint32_t(rate));
    // Bytes per second, then bytes per frame: 22050 Hz in stereo gives 88200 and 4.
    EXPECT_EQ(le32(wav, 28), std::uint32_t(rate * channels * 2));
    EXPECT_EQ(le16(wav, 32), channels * 2);
    EXPECT_EQ(le16(wav, 34), 16);
    EXPECT_EQ(std::memcmp(wav.data() + 36, "data", 4), 0);
    EXPECT_EQ(le32(wav, 40), frames * std::size_t(channels) * 2);
    // Nothing may follow the samples, neither a further chunk nor padding.
    EXPECT_EQ(wav.size(), 44 + frames * std::size_t(channels) * 2);
}

double db(double amplitude)
{
    // The floor keeps silence finite: an amplitude of 0 gives -180 dB instead of minus infinity,
    // so the range checks still compare ordinary numbers. An amplitude of 0.1 gives -20 dB.
    return 20.0 * std::log10(std::max(amplitude, 1e-9));
}

// Root mean square of one channel over the frames [from, to). The range must not be empty, as the
// sum is divided by its length. Samples are interleaved, so frame 3 of channel 1 in a stereo sound
// is sample 7.
double rmsOfRange(const Sound& s, int channel, std::size_t from, std::size_t to)
{
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) {
        double v = s.samples[i * std::size_t(s.channels) + std::size_t(channel)];
        sum += v * v;
    }
    return std::sqrt(sum / double(to - from));
}

// An empty folder of its own for one test, removed afterwards.
class TempDir {
public:
    // The test's name keeps folders apart within one run, and the process id keeps apart runs
    // going on at the same time.
    explicit TempDir(const std::string& name)
        : m_path(std::filesystem::temp_directory_path() / ("assetgen_test_" + name + "_" + std::to_string(::getpid())))
    {
        // A run that ended before its destructor may have left a folder under the same process id;
        // its files must not be taken for this test's output.
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~TempDir() { std::filesystem::remove_all(m_path); }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

void writeText(const std::filesystem::path& path, const std::string& text)
{
    // The temporary stream is closed at the end of the statement, so the text can be read back as
    // soon as the function returns. An existing file is replaced; a missing parent folder is not
    // created.
    std::ofstream(path) << text;
}

// A file that cannot be opened gives an empty vector and no error of its own, so callers notice it
// when they decode the bytes or check the size.
std::vector<std::uint8_t> readBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // Stream buffer iterators keep whitespace bytes, which formatted reading would skip. The
    // braces still choose the range constructor, because an iterator does not convert to a byte.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Width and height from a PNG's IHDR chunk, which always comes first.
std::pair<int, int> pngSize(const std::vector<std::uint8_t>& png)
{
    // 24 bytes cover the 8-byte signature, the chunk's length and type, and the two 4-byte sizes.
    // Anything else, an empty vector included, gives 0 × 0, which matches no size a real picture
    // has.
    if (png.size() < 24 || std::memcmp(png.data() + 1, "PNG", 3) != 0 || std::memcmp(png.data() + 12, "IHDR", 4) != 0)
        return {0, 0};
    // PNG stores its numbers with the highest byte first, the reverse of the WAV helpers above.
    auto be32 = [&](std::size_t at) {
        return int(png[at]) << 24 | int(png[at + 1]) << 16 | int(png[at + 2]) << 8 | int(png[at + 3]);
    };
    return {be32(16), be32(20)};
}

} // namespace

// --- sounds and music ----------------------------------------------------------------------------

TEST(AssetgenWav, HeaderAndSamplesMatchTheSound)
{
    Sound s;
    s.sampleRate = 22050;
    s.channels = 2;
    // Three stereo frames, left before right; the last one lies beyond full scale on both sides.
    s.samples = {0.0f, 0.5f, -0.5f, 0.25f, 1.5f, -1.5f};
    std::vector<std::uint8_t> wav = encodeWav(s);
    expectWavHeader(wav, 2, 22050, 3);
    // Dither moves a sample by at most one step; values beyond full scale are clamped, not wrapped.
    EXPECT_NEAR(sampleAt(wav, 0), 0, 1);
    EXPECT_NEAR(sampleAt(wav, 1), 16384, 1);
    EXPECT_NEAR(sampleAt(wav, 2), -16384, 1);
    EXPECT_NEAR(sampleAt(wav, 3), 8192, 1);
    // Exact, unlike the checks above: 1.5 is so far out that a step of dither cannot bring it back
    // into range. The negative limit is one step larger because 16-bit integers reach from -32768
    // to 32767.
    EXPECT_EQ(sampleAt(wav, 4), 32767);
    EXPECT_EQ(sampleAt(wav, 5), -32768);
}

TEST(AssetgenSoundEffects, EveryEffectIsPresentCleanAndAtASensibleLevel)
{
    std::vector<NamedSound> effects = makeSoundEffects();
    std::set<std::string> names;
    for (const NamedSound& e : effects) {
        SCOPED_TRACE(e.name);
        names.insert(e.name);
        const Sound& s = e.sound;
        EXPECT_TRUE(s.sampleRate == 44100 || s.sampleRate == 48000);
        EXPECT_EQ(s.channels, 1);
        EXPECT_GE(s.seconds(), 0.2);
        EXPECT_LE(s.seconds(), 3.0);
        float peak = peakOf(s);
        EXPECT_LT(peak, 0.9f) << "no clipping, with headroom for the mixer";
        EXPECT_GT(peak, 0.3f) << "not near-silent";
        // The limits below correspond to amplitudes of about 0.03 and 0.32.
        double rms = db(rmsOf(s));
        EXPECT_GT(rms, -30.0);
        EXPECT_LT(rms, -10.0);
        // A one-shot must neither start nor stop on a step, or it clicks.
        EXPECT_LT(std::fabs(s.samples.front()), 0.01f);
        EXPECT_LT(std::fabs(s.samples.back()), 0.01f);
    }
    // Comparing whole sets fails on a missing effect as well as on an unexpected one; the order of
    // the effects does not matter.
    EXPECT_EQ(names, (std::set<std::string>{"SFX_PickUp", "SFX_BasicAttack", "SFX_Heal_Cast", "SFX_Slash_Fire",
                                            "SFX_MagicAttack_Fire_Hit", "SFX_Item_Chime"}));
}

// The loop is heard end to start, so the join is judged by the track itself: the jump and the bend
// across it may be no larger than the largest found close to either end. This needs no fixed limit
// that would depend on the music.
TEST(AssetgenMusic, LoopIsLongCleanAndSeamless)
{
    Sound s = makeMusicLoop();
    EXPECT_EQ(s.channels, 2);
    EXPECT_EQ(s.sampleRate, kMusicRate);
    EXPECT_GE(s.seconds(), 60.0);
    EXPECT_LT(peakOf(s), 0.9f);
    EXPECT_GT(db(rmsOf(s)), -24.0);
    EXPECT_LT(db(rmsOf(s)), -12.0);

    std::size_t n = s.frames();
    auto window = std::size_t(0.05 * s.sampleRate);
    for (int c = 0; c < 2; ++c) {
        SCOPED_TRACE(c);
        // Frame index modulo the length, so `at(n)` is the first frame again; the channel is then
        // picked from the interleaved pair.
        auto at = [&](std::size_t i) { return double(s.samples[(i % n) * 2 + std::size_t(c)]); };
        // Steps and curvature right around the wrap, measured inside the track on both sides.
        double largestStep = 0, largestBend = 0;
        // The bounds keep `k - 1` and `k + 1` inside the same 50 ms piece. If they reached over
        // the wrap, a click there would raise the very limit it is measured against.
        for (std::size_t i = 1; i + 1 < window; ++i)
            for (std::size_t base : {std::size_t(0), n - window}) {
                std::size_t k = base + i;
                largestStep = std::max(largestStep, std::fabs(at(k) - at(k - 1)));
                // The second difference: 0, 1, 2 is a straight line and gives 0, while 0, 1, 0 is
                // a sharp corner and gives 2.
                largestBend = std::max(largestBend, std::fabs(at(k + 1) - 2 * at(k) + at(k - 1)));
            }
        double wrapStep = std::fabs(at(0) - at(n - 1));
        // Two bends span the join, one centred on the first frame and one on the last; the worse
        // one counts.
        double wrapBend =
            std::max(std::fabs(at(1) - 2 * at(0) + at(n - 1)), std::fabs(at(0) - 2 * at(n - 1) + at(n - 2)));
        EXPECT_LE(wrapStep, largestStep);
        EXPECT_LE(wrapBend, largestBend);
        // A tail that was not wrapped shows as a start much quieter than the end.
        double head = db(rmsOfRange(s, c, 0, window * 10));
        // Ten windows are half a second at each end. The 6 dB allowed below is about a factor of
        // two in amplitude.
        double tail = db(rmsOfRange(s, c, n - window * 10, n));
        EXPECT_NEAR(head, tail, 6.0);
    }
}

// --- icons and pictures --------------------------------------------------------------------------

TEST(AssetgenIcons, RoleIconsComeFromTheTableInOrder)
{
    TempDir dir("roles");
    writeText(dir / "RoleInfo.json",
              R"([{"id":0,"icon":"Icon_Knight"},{"id":1,"icon":"Icon_Other"},{"id":2,"icon":"Icon_Knight"}])");
    auto names = readRoleIcons(dir / "RoleInfo.json");
    ASSERT_TRUE(names);
    // The first appearance decides the place, so the third role adds nothing.
    EXPECT_EQ(*names, (std::vector<std::string>{"Icon_Knight", "Icon_Other"})) << "a shared icon is drawn once";

    // A table that does not exist is no error: eight numbered names take its place. A table that
    // exists but cannot be used is refused, as the next test checks.
    auto standIns = readRoleIcons(dir / "missing.json");
    ASSERT_TRUE(standIns);
    // Fatal, because `front` and `back` need a list that is not empty.
    ASSERT_EQ(standIns->size(), 8u);
    EXPECT_EQ(standIns->front(), "Icon_Role_1");
    EXPECT_EQ(standIns->back(), "Icon_Role_8");
}

TEST(AssetgenIcons, AnUnusableRoleTableIsReportedByName)
{
    TempDir dir("badroles");
    struct Case {
        const char* what;
        const char* text;
    };
    const Case cases[] = {
        {"not JSON", "[{\"icon\":"},
        {"not an array", R"({"icon":"Icon_Knight"})"},
        {"a role without an icon", R"([{"id":0,"icon":"Icon_Knight"},{"id":1}])"},
        {"an icon that is not a string", R"([{"id":0,"icon":7}])"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeText(dir / "RoleInfo.json", c.text);
        // Made anew in each pass and before the call, so the message looked for is this case's own
        // and not left from the one before.
        testsupport::LogCapture log;
        EXPECT_FALSE(readRoleIcons(dir / "RoleInfo.json"));
        EXPECT_TRUE(log.contains(engine::LogLevel::Error, "RoleInfo.json"));
    }
}

// The last role name stands for one without a drawing of its own: it must still get a rect with
// something in its middle.
TEST(AssetgenIcons, AtlasHoldsRolesCurrenciesAndScenePicturesInSeparateRectsInsideTheImage)
{
    Atlas atlas = makeIconAtlas({"Icon_Swordsman", "Icon_FireMage", "Icon_Knight", "Icon_FlameSpeaker", "Icon_Ronin",
                                 "Icon_FlameSage", "Icon_Unknown"});
    std::vector<std::string> names;
    for (const AtlasSprite& s : atlas.sprites)
        names.push_back(s.name);
    // Compared as a list, so the order counts too: the roles as passed in, then the currencies,
    // then the scenes.
    EXPECT_EQ(names,
              (std::vector<std::string>{"Icon_Swordsman", "Icon_FireMage", "Icon_Knight", "Icon_FlameSpeaker",
                                        "Icon_Ronin", "Icon_FlameSage", "Icon_Unknown", "Icon_Money", "Icon_Focus",
                                        "Icon_Key", "Icon_Scene_CultivateScene1", "Icon_Scene_CultivateScene2",
                                        "Icon_Scene_CultivateScene3", "Icon_Scene_CultivateScene4"}));
    for (std::size_t i = 0; i < atlas.sprites.size(); ++i) {
        const AtlasSprite& a = atlas.sprites[i];
        SCOPED_TRACE(a.name);
        EXPECT_GE(a.x, 0);
        EXPECT_GE(a.y, 0);
        // `x + w` is one past the last column, so a sprite may end exactly at the image's edge.
        EXPECT_LE(a.x + a.w, atlas.image.width());
        EXPECT_LE(a.y + a.h, atlas.image.height());
        // Starting at `i + 1` looks at each pair once: 91 pairs for the 14 sprites.
        for (std::size_t j = i + 1; j < atlas.sprites.size(); ++j) {
            const AtlasSprite& b = atlas.sprites[j];
            // One clear axis is enough. Rects that merely touch count as apart: one covering
            // columns 0 to 63 and another starting at column 64.
            bool apart = a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
            EXPECT_TRUE(apart) << "overlaps " << b.name;
        }
        // Something is drawn in the middle, and the corners stay clear so filtering cannot bleed.
        EXPECT_GT(atlas.image.alphaAt(a.x + a.w / 2, a.y + a.h / 2), 0.9f);
        EXPECT_LT(atlas.image.alphaAt(a.x, a.y), 0.01f);
        EXPECT_LT(atlas.image.alphaAt(a.x + a.w - 1, a.y + a.h - 1), 0.01f);
    }
}

// A scene of the table without a picture would show the plain badge in the scene list; two scenes
// with the same picture could not be told apart.
TEST(AssetgenScenePictures, EverySceneOfTheTableHasAPictureOfItsOwn)
{
    // If the table cannot be opened, parsing the empty stream throws and the test fails, instead
    // of passing without having looked at a scene.
    std::ifstream in(std::filesystem::path(GROVE_SOURCE_DIR) / "assets/SceneInfo.json");
    std::set<std::vector<std::uint8_t>> pictures;
    for (const auto& scene : nlohmann::json::parse(in)) {
        std::string name = scene.at("nameScene");
        SCOPED_TRACE(name);
        const auto& known = pictureScenes();
        ASSERT_NE(std::find(known.begin(), known.end(), name), known.end());
        // The set holds whole pixel buffers, so `second` is false only when every byte equals that
        // of an earlier scene.
        EXPECT_TRUE(pictures.insert(drawScenePicture(name).toRgba8()).second) << "the same picture as another scene";
    }
}

TEST(AssetgenUiSprites, NineSliceBordersFitAndHoldTheCorners)
{
    std::vector<UiSprite> sprites = makeUiSprites();
    std::set<std::string> names;
    for (const UiSprite& s : sprites) {
        SCOPED_TRACE(s.name);
        EXPECT_TRUE(names.insert(s.name).second) << "duplicate name";
        int w = s.image.width(), h = s.image.height();
        const NineSlice& b = s.border;
        EXPECT_GE(std::min({b.left, b.top, b.right, b.bottom}), 0);
        // Strictly less, so at least one column, and below one row, is left between the borders to
        // stretch.
        EXPECT_LT(b.left + b.right, w);
        EXPECT_LT(b.top + b.bottom, h);

        // Antialiased: the outline has partly covered pixels, not only on and off.
        std::vector<std::uint8_t> rgba = s.image.toRgba8();
        bool partial = false;
        // Starts at 3 and steps by 4 to visit the alpha bytes alone. Values within 8 of either end
        // count as fully clear or fully solid.
        for (std::size_t i = 3; i < rgba.size(); i += 4)
            partial = partial || (rgba[i] > 8 && rgba[i] < 247);
        EXPECT_TRUE(partial);

        // What a nine-slice stretches must look the same along the stretch: every column between
        // the left and right borders alike (colour), every row between top and bottom alike (shape).
        auto px = [&](int x, int y, int c) { return int(rgba[std::size_t(y * w + x) * 4 + std::size_t(c)]); };
        // With borders of 10 in a sprite 32 wide, columns 11 to 21 are compared with column 10. A
        // sprite without side borders is not held to this.
        if (b.left + b.right > 0) {
            for (int y = 0; y < h; ++y)
                for (int x = b.left + 1; x < w - b.right; ++x)
                    for (int c = 0; c < 4; ++c) {
                        // Fatal, so a bad sprite is reported at its first wrong pixel and not once
                        // for each of them.
                        ASSERT_NEAR(px(x, y, c), px(b.left, y, c), 2) << "column " << x << " row " << y;
                    }
        }
        if (b.top + b.bottom > 0) {
            for (int x = 0; x < w; ++x)
                for (int y = b.top + 1; y < h - b.bottom; ++y) {
                    // Only alpha is compared down the rows, so a vertical colour gradient is
                    // allowed while the outline must stay straight.
                    ASSERT_NEAR(px(x, y, 3), px(x, b.top, 3), 2) << "column " << x << " row " << y;
                }
        }
    }
}

// --- generating everything -----------------------------------------------------------------------

TEST(AssetgenGenerate, WritesEveryAssetReadableByItsConsumers)
{
    TempDir dir("generate");
    writeText(dir / "RoleInfo.json", R"([{"id":0,"icon":"Icon_Knight"},{"id":1,"icon":"Icon_Ronin"}])");
    // The output folder does not exist yet; the generator has to create it along with everything
    // below it.
    ASSERT_TRUE(generateAssets(dir / "out", dir / "RoleInfo.json"));
    auto out = dir / "out";

    for (const char* name : {"SFX_PickUp", "SFX_BasicAttack", "SFX_Heal_Cast", "SFX_Slash_Fire",
                             "SFX_MagicAttack_Fire_Hit", "SFX_Item_Chime"}) {
        SCOPED_TRACE(name);
        // Decoded by the engine's own reader, so the files are checked as the program will meet
        // them.
        auto clip = engine::AudioClip::decode(name, readBytes(out / "Packages/sound" / (std::string(name) + ".wav")));
        ASSERT_TRUE(clip.ok()) << clip.error();
        EXPECT_EQ(clip.value()->sourceChannels(), 1);
    }
    auto music = engine::AudioClip::decode("music", readBytes(out / "Packages/music/LOOP_Afternoon Break.wav"));
    ASSERT_TRUE(music.ok()) << music.error();
    EXPECT_GE(music.value()->length(), 60.0);

    auto atlasDir = out / "Resources/SpriteAtlas";
    auto atlas = nlohmann::json::parse(readBytes(atlasDir / "Icon_ItemIcons.json"));
    // The picture is found through the name in the JSON, so a wrong reference fails here as surely
    // as a wrong size.
    auto [width, height] = pngSize(readBytes(atlasDir / atlas["image"].get<std::string>()));
    EXPECT_EQ(width, atlas["width"].get<int>());
    EXPECT_EQ(height, atlas["height"].get<int>());
    std::set<std::string> sprites;
    for (auto& [name, rect] : atlas["sprites"].items()) {
        sprites.insert(name);
        EXPECT_LE(rect["x"].get<int>() + rect["w"].get<int>(), width) << name;
        EXPECT_LE(rect["y"].get<int>() + rect["h"].get<int>(), height) << name;
    }
    // Both roles of the small table, three currencies and four scenes. A set is enough here, as
    // the order is covered by the atlas test.
    EXPECT_EQ(sprites, (std::set<std::string>{"Icon_Knight", "Icon_Ronin", "Icon_Money", "Icon_Focus", "Icon_Key",
                                              "Icon_Scene_CultivateScene1", "Icon_Scene_CultivateScene2",
                                              "Icon_Scene_CultivateScene3", "Icon_Scene_CultivateScene4"}));

    auto uiDir = out / "Resources/UI/Sprites";
    auto ui = nlohmann::json::parse(readBytes(uiDir / "Sprites.json"));
    // JSON keys are unique, so two sprites written under one name would also show as a lower
    // count.
    EXPECT_EQ(ui["sprites"].size(), makeUiSprites().size());
    for (auto& [name, sprite] : ui["sprites"].items()) {
        auto [w, h] = pngSize(readBytes(uiDir / sprite["file"].get<std::string>()));
        EXPECT_EQ(w, sprite["width"].get<int>()) << name;
        EXPECT_EQ(h, sprite["height"].get<int>()) << name;
        EXPECT_LT(sprite["border"]["left"].get<int>() + sprite["border"]["right"].get<int>(), w) << name;
        EXPECT_LT(sprite["border"]["top"].get<int>() + sprite["border"]["bottom"].get<int>(), h) << name;
    }

    // The folder name is built from the size, 48 giving "48x48", and the picture inside must
    // really have that size.
    for (int size : kAppIconSizes) {
        std::string edge = std::to_string(size);
        auto [w, h] = pngSize(readBytes(out / "Icons/hicolor" / (edge + "x" + edge) / "apps/grove.png"));
        EXPECT_EQ(w, size);
        EXPECT_EQ(h, size);
    }
}

TEST(AssetgenAppIcon, EverySizeIsARoundedTileFilledToItsMargin)
{
    for (int size : kAppIconSizes) {
        SCOPED_TRACE(size);
        assetgen::Canvas icon = drawAppIcon(size);
        ASSERT_EQ(icon.width(), size);
        ASSERT_EQ(icon.height(), size);
        // Pixel indices end at `size - 1`, the last row and column.
        const int last = size - 1;
        // Rounded corners and a margin for the theme's own spacing; a solid tile inside.
        for (auto [x, y] : {std::pair{0, 0}, {last, 0}, {0, last}, {last, last}, {size / 2, 0}, {0, size / 2}})
            EXPECT_LT(icon.alphaAt(x, y), 0.05f) << x << "," << y;
        // The centre, a point an eighth in from the left and one an eighth up from the bottom:
        // (32, 32), (8, 32) and (32, 56) at size 64. The margin must therefore be narrower than an
        // eighth of the tile.
        for (auto [x, y] : {std::pair{size / 2, size / 2}, {size / 8, size / 2}, {size / 2, size * 7 / 8}})
            EXPECT_GT(icon.alphaAt(x, y), 0.99f) << x << "," << y;
    }
}

TEST(AssetgenGenerate, AnUnwritableOutputFolderFailsAndSaysWhere)
{
    TempDir dir("unwritable");
    // A plain file where the output folder should be: nothing under it can be created.
    writeText(dir / "out", "in the way");
    testsupport::LogCapture log;
    // The missing role table is accepted on its own, so the failure comes from the output folder.
    EXPECT_FALSE(generateAssets(dir / "out", dir / "missing.json"));
    // A sound and the atlas must both be reported, so a generator that stopped at its first failed
    // write would not pass.
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "SFX_PickUp.wav"));
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Icon_ItemIcons.png"));
}
