#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Mixer.h"
#include "tests/engine/audio/WavWriter.h"

using namespace engine;
using testsupport::makeWav;
using testsupport::WavLayout;

namespace {

std::shared_ptr<const AudioClip> decodeOk(const std::vector<std::uint8_t>& bytes)
{
    auto clip = AudioClip::decode("test", bytes);
    EXPECT_TRUE(clip.ok()) << clip.error();
    return clip.ok() ? clip.value() : nullptr;
}

TEST(AudioClipWav, EverySampleFormatDecodesToTheSameValues)
{
    const std::vector<float> samples = { 0.0f, 0.5f, -0.5f, 0.25f, -1.0f };
    struct Case {
        const char* what;
        WavLayout layout;
        float tolerance;
    } cases[] = {
        { "8-bit", { 1, 1, 48000, 8 }, 1.0f / 64 },
        { "16-bit", { 1, 1, 48000, 16 }, 1e-4f },
        { "24-bit", { 1, 1, 48000, 24 }, 1e-6f },
        { "32-bit", { 1, 1, 48000, 32 }, 1e-6f },
        { "float", { 3, 1, 48000, 32 }, 0.0f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto clip = decodeOk(makeWav(c.layout, samples));
        ASSERT_TRUE(clip);
        ASSERT_EQ(clip->frames(), samples.size());
        EXPECT_EQ(clip->sourceChannels(), 1);
        for (std::size_t i = 0; i < samples.size(); ++i) {
            // Mono plays on both sides.
            EXPECT_NEAR(clip->samples()[2 * i], samples[i], c.tolerance) << i;
            EXPECT_EQ(clip->samples()[2 * i], clip->samples()[2 * i + 1]);
        }
    }
}

TEST(AudioClipWav, StereoKeepsItsSides)
{
    auto clip = decodeOk(makeWav({ 1, 2, 48000, 16 }, { 0.5f, -0.5f, 0.25f, -0.25f }));
    ASSERT_TRUE(clip);
    ASSERT_EQ(clip->frames(), 2u);
    EXPECT_NEAR(clip->samples()[0], 0.5f, 1e-4f);
    EXPECT_NEAR(clip->samples()[1], -0.5f, 1e-4f);
    EXPECT_NEAR(clip->samples()[3], -0.25f, 1e-4f);
}

TEST(AudioClipWav, OtherRatesAreResampledToTheMixRate)
{
    auto tone = testsupport::sine(440.0, 0.5, 24000);
    auto clip = decodeOk(makeWav({ 1, 1, 24000, 16 }, tone));
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->sourceRate(), 24000);
    EXPECT_EQ(clip->frames(), std::size_t(0.5 * kMixRate));
    EXPECT_NEAR(clip->length(), 0.5, 1e-6);
    // The same tone at the new rate: compare with the exact sine at a few places.
    for (std::size_t i : { 100u, 5001u, 20000u })
        EXPECT_NEAR(clip->samples()[2 * i], 0.5 * std::sin(2.0 * M_PI * 440.0 * double(i) / kMixRate), 0.01) << i;
}

TEST(AudioClipWav, SkipsUnknownChunksIncludingOddSizedOnes)
{
    std::vector<std::uint8_t> list;
    testsupport::putTag(list, "LIST");
    testsupport::put32(list, 3);
    list.insert(list.end(), { 'a', 'b', 'c', 0 }); // three bytes plus the pad byte
    auto clip = decodeOk(makeWav({ 1, 1, 48000, 16 }, { 0.5f, 0.5f }, list));
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->frames(), 2u);
    EXPECT_NEAR(clip->samples()[0], 0.5f, 1e-4f);
}

TEST(AudioClipWav, DataSizeLargerThanTheFileTakesWhatIsThere)
{
    auto bytes = makeWav({ 1, 2, 48000, 16 }, { 0.1f, 0.2f, 0.3f, 0.4f });
    // A streaming writer's unknown size, and a last frame cut in half.
    bytes[bytes.size() - 4 * 2 - 4] = 0xFF;
    bytes[bytes.size() - 4 * 2 - 3] = 0xFF;
    bytes[bytes.size() - 4 * 2 - 2] = 0xFF;
    bytes[bytes.size() - 4 * 2 - 1] = 0xFF;
    bytes.pop_back();
    auto clip = decodeOk(bytes);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->frames(), 1u);
}

TEST(AudioClipWav, BadFilesAreErrorsNamingTheClip)
{
    auto wav = makeWav({ 1, 1, 48000, 16 }, { 0.0f });
    auto noData = std::vector<std::uint8_t>(wav.begin(), wav.begin() + 36);
    noData[4] = 28;
    auto adpcm = wav;
    adpcm[20] = 2;
    auto zeroChannels = wav;
    zeroChannels[22] = 0;
    auto cutFmt = std::vector<std::uint8_t>(wav.begin(), wav.begin() + 30);
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* expected;
    } cases[] = {
        { "empty", {}, "neither a WAV" },
        { "text", { 'h', 'e', 'l', 'l', 'o' }, "neither a WAV" },
        { "no data chunk", noData, "no data chunk" },
        { "compressed", adpcm, "unsupported sample format 2" },
        { "no channels", zeroChannels, "channel count 0" },
        { "fmt cut short", cutFmt, "cut short" },
        { "Ogg header only", { 'O', 'g', 'g', 'S', 0, 0 }, "Ogg Vorbis" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto clip = AudioClip::decode("Beep", c.bytes);
        ASSERT_FALSE(clip.ok());
        EXPECT_NE(clip.error().find("\"Beep\""), std::string::npos) << clip.error();
        EXPECT_NE(clip.error().find(c.expected), std::string::npos) << clip.error();
    }
}

TEST(AudioClipWav, EveryTruncationDecodesOrFailsCleanly)
{
    std::vector<std::uint8_t> list;
    testsupport::putTag(list, "LIST");
    testsupport::put32(list, 5);
    list.insert(list.end(), {1, 2, 3, 4, 5, 0});
    auto wav = makeWav({1, 2, 44100, 24}, {0.1f, -0.1f, 0.2f, -0.2f, 0.3f, -0.3f}, list);
    for (std::size_t n = 0; n < wav.size(); ++n) {
        std::vector<std::uint8_t> cut(wav.begin(), wav.begin() + std::ptrdiff_t(n));
        auto clip = AudioClip::decode("cut", cut);
        if (clip.ok())
            EXPECT_LE(clip.value()->sourceChannels(), 2) << n;
        else
            EXPECT_FALSE(clip.error().empty()) << n;
    }
}

TEST(AudioClipFile, LoadNamesTheClipAfterTheFileAndReportsMissingFiles)
{
    auto dir = std::filesystem::temp_directory_path() / ("grove-clip-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto bytes = makeWav({ 1, 1, 22050, 16 }, testsupport::sine(220.0, 0.1, 22050));
    std::ofstream(dir / "SFX_PickUp.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));

    auto clip = AudioClip::load(dir / "SFX_PickUp.wav");
    ASSERT_TRUE(clip.ok()) << clip.error();
    EXPECT_EQ(clip.value()->name(), "SFX_PickUp");
    EXPECT_NEAR(clip.value()->length(), 0.1, 1e-3);

    auto missing = AudioClip::load(dir / "nothing.wav");
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error().find("nothing.wav"), std::string::npos);
    std::filesystem::remove_all(dir);
}

TEST(AudioClipSamples, RejectsShapesThatDoNotMakeFrames)
{
    std::vector<float> three = { 0.0f, 0.0f, 0.0f };
    EXPECT_FALSE(AudioClip::fromSamples("x", three, 2, 48000).ok());
    EXPECT_FALSE(AudioClip::fromSamples("x", three, 0, 48000).ok());
    EXPECT_FALSE(AudioClip::fromSamples("x", three, 1, 0).ok());
    auto quad = AudioClip::fromSamples("x", std::vector<float> { 0.1f, 0.2f, 0.3f, 0.4f }, 4, 48000);
    ASSERT_TRUE(quad.ok());
    EXPECT_EQ(quad.value()->samples()[0], 0.1f);
    EXPECT_EQ(quad.value()->samples()[1], 0.2f);
}

// Vorbis cannot be written by the decoder library; the system's encoder makes a file when present.
TEST(AudioClipOgg, DecodesAnEncodedTone)
{
    if (std::system("command -v oggenc >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "oggenc (Debian package vorbis-tools) is not installed: no Ogg Vorbis file to decode";
    auto dir = std::filesystem::temp_directory_path() / ("grove-ogg-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto wav = makeWav({ 1, 2, 44100, 16 }, [] {
        auto mono = testsupport::sine(440.0, 0.5, 44100);
        std::vector<float> stereo;
        for (float s : mono) {
            stereo.push_back(s);
            stereo.push_back(-s);
        }
        return stereo;
    }());
    std::ofstream(dir / "tone.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(wav.data()), std::streamsize(wav.size()));
    std::string cmd = "oggenc -Q -o '" + (dir / "Tone.ogg").string() + "' '" + (dir / "tone.wav").string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);

    auto clip = AudioClip::load(dir / "Tone.ogg");
    ASSERT_TRUE(clip.ok()) << clip.error();
    const AudioClip& c = *clip.value();
    EXPECT_EQ(c.name(), "Tone");
    EXPECT_EQ(c.sourceRate(), 44100);
    EXPECT_EQ(c.sourceChannels(), 2);
    EXPECT_NEAR(c.length(), 0.5, 0.01);
    // Lossy, but the tone's loudness and the opposite sides survive.
    double energy = 0.0, correlation = 0.0;
    for (std::size_t i = 0; i < c.frames(); ++i) {
        energy += double(c.samples()[2 * i]) * c.samples()[2 * i];
        correlation += double(c.samples()[2 * i]) * c.samples()[2 * i + 1];
    }
    double rms = std::sqrt(energy / double(c.frames()));
    EXPECT_NEAR(rms, 0.5 / std::sqrt(2.0), 0.03);
    EXPECT_LT(correlation, 0.0);

    std::vector<std::uint8_t> bytes;
    {
        std::ifstream in(dir / "Tone.ogg", std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bytes.resize(bytes.size() / 8);
    auto cut = AudioClip::decode("cut", bytes);
    EXPECT_TRUE(!cut.ok() || cut.value()->length() < 0.5) << "a truncated stream decodes at most what it holds";
    std::filesystem::remove_all(dir);
}

} // namespace
