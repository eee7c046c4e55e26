// Sections: helpers; WAV decoding; files and samples; Ogg Vorbis; assets claiming too much.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Mixer.h"
#include "support/WavWriter.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

using namespace engine;
using testsupport::makeWav;
using testsupport::WavLayout;

namespace {

// --- helpers -------------------------------------------------------------------------------------

// Half a step of the clips' 16-bit samples: the most that storing a value may move it.
constexpr float kHalfStep = 0.5f / kSampleFullScale;

std::shared_ptr<const AudioClip> decodeOk(const std::vector<std::uint8_t>& bytes)
{
    auto clip = AudioClip::decode("test", bytes);
    EXPECT_TRUE(clip.ok()) << clip.error();
    return clip.ok() ? clip.value() : nullptr;
}

// Interleaved sample `i` of the clip, in -1 .. 1.
float sampleAt(const AudioClip& clip, std::size_t i)
{
    return float(clip.samples()[i]) / kSampleFullScale;
}

std::vector<float> stereoOpposites(const std::vector<float>& mono)
{
    std::vector<float> stereo;
    for (float s : mono) {
        stereo.push_back(s);
        stereo.push_back(-s);
    }
    return stereo;
}

// --- WAV decoding --------------------------------------------------------------------------------

TEST(AudioClipWav, EverySampleFormatDecodesToTheSameValues)
{
    const std::vector<float> samples = {0.0f, 0.5f, -0.5f, 0.25f, -1.0f};
    struct Case {
        const char* what;
        WavLayout layout;
        float tolerance;
    } cases[] = {
        {"8-bit", {1, 1, 48000, 8}, 1.0f / 64},   {"16-bit", {1, 1, 48000, 16}, 1e-4f},
        {"24-bit", {1, 1, 48000, 24}, kHalfStep}, {"32-bit", {1, 1, 48000, 32}, kHalfStep},
        {"float", {3, 1, 48000, 32}, kHalfStep},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto clip = decodeOk(makeWav(c.layout, samples));
        ASSERT_TRUE(clip);
        ASSERT_EQ(clip->frames(), samples.size());
        EXPECT_EQ(clip->sourceChannels(), 1);
        for (std::size_t i = 0; i < samples.size(); ++i) {
            // Mono plays on both sides.
            EXPECT_NEAR(sampleAt(*clip, 2 * i), samples[i], c.tolerance) << i;
            EXPECT_EQ(clip->samples()[2 * i], clip->samples()[2 * i + 1]);
        }
    }
}

TEST(AudioClipWav, StereoKeepsItsSides)
{
    auto clip = decodeOk(makeWav({1, 2, 48000, 16}, {0.5f, -0.5f, 0.25f, -0.25f}));
    ASSERT_TRUE(clip);
    ASSERT_EQ(clip->frames(), 2u);
    EXPECT_NEAR(sampleAt(*clip, 0), 0.5f, 1e-4f);
    EXPECT_NEAR(sampleAt(*clip, 1), -0.5f, 1e-4f);
    EXPECT_NEAR(sampleAt(*clip, 3), -0.25f, 1e-4f);
}

// A source up to the mix rate is stored as it is, to be resampled as it plays; a faster one is
// converted down to the mix rate once.
TEST(AudioClipWav, SlowerRatesAreKeptFasterOnesConvertedToTheMixRate)
{
    struct Case {
        int rate;
        int storedRate;
    } cases[] = {{8000, 8000}, {24000, 24000}, {48000, 48000}, {96000, kMixRate}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz");
        auto tone = testsupport::sine(440.0, 0.5, c.rate);
        auto clip = decodeOk(makeWav({1, 1, c.rate, 16}, tone));
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->sourceRate(), c.rate);
        EXPECT_EQ(clip->rate(), c.storedRate);
        EXPECT_EQ(clip->frames(), std::size_t(0.5 * c.storedRate));
        EXPECT_NEAR(clip->length(), 0.5, 1e-6);
        // The same tone at the stored rate: compare with the exact sine at a few places.
        for (std::size_t i : {100u, 1001u, 3999u}) {
            const double exact = 0.5 * std::sin(2.0 * M_PI * 440.0 * double(i) / c.storedRate);
            EXPECT_NEAR(sampleAt(*clip, 2 * i), exact, c.rate == c.storedRate ? 1e-4 : 0.01) << i;
        }
    }
}

// Decoding converts a few thousand frames at a time; the seams must not show. Each case spans many
// chunks and is held against converting the whole source at once and against the exact tone.
TEST(AudioClipWav, DecodingInChunksMatchesConvertingAtOnce)
{
    constexpr double kHz = 440.0;
    constexpr double kSeconds = 2.0;
    struct Case {
        int rate;
        int channels;
    } cases[] = {{44100, 1}, {44100, 2}, {22050, 2}, {8000, 1}, {48000, 1}, {96000, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz, " << c.channels << " channels");
        auto mono = testsupport::sine(kHz, kSeconds, c.rate);
        auto source = c.channels == 1 ? mono : stereoOpposites(mono);
        auto chunked = decodeOk(makeWav({3, c.channels, c.rate, 32}, source));
        auto atOnce = AudioClip::fromSamples("whole", source, c.channels, c.rate);
        ASSERT_TRUE(chunked && atOnce.ok());
        const int storedRate = std::min(c.rate, kMixRate);
        ASSERT_EQ(chunked->rate(), storedRate);
        ASSERT_EQ(chunked->frames(), std::size_t(kSeconds * storedRate));
        ASSERT_EQ(atOnce.value()->frames(), chunked->frames());
        // Linear interpolation, when converting down, misses a sine by at most
        // amplitude * (angle per source frame)^2 / 8.
        const double angle = 2.0 * M_PI * kHz / c.rate;
        const double interpolation = c.rate > kMixRate ? 0.5 * angle * angle / 8.0 : 0.0;
        const double tolerance = interpolation + 2.0 * kHalfStep;
        // Past the last source frame a converted clip holds that frame, so the tone is compared up to there.
        const std::size_t interior = (mono.size() - 1) * std::size_t(storedRate) / std::size_t(c.rate);
        for (std::size_t i = 0; i < chunked->frames() * kMixChannels; ++i) {
            ASSERT_LE(std::abs(chunked->samples()[i] - atOnce.value()->samples()[i]), 1) << i;
            const std::size_t frame = i / kMixChannels;
            if (frame >= interior)
                continue;
            const double sign = c.channels == 2 && i % 2 == 1 ? -1.0 : 1.0;
            ASSERT_NEAR(sampleAt(*chunked, i), sign * 0.5 * std::sin(2.0 * M_PI * kHz * double(frame) / storedRate),
                        tolerance)
                << i;
        }
    }
}

TEST(AudioClipWav, FloatSamplesBeyondFullScaleClip)
{
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<float> in = {1.5f, -2.0f, 1.0f, -1.0f, inf, -inf, std::nanf(""), 0.25f};
    const std::int16_t expected[] = {32767, -32768, 32767, -32768, 32767, -32768, 0, 8192};
    auto clip = decodeOk(makeWav({3, 1, 48000, 32}, in));
    ASSERT_TRUE(clip);
    ASSERT_EQ(clip->frames(), in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        EXPECT_EQ(clip->samples()[2 * i], expected[i]) << i;
        EXPECT_EQ(clip->samples()[2 * i + 1], expected[i]) << i;
    }
    // Kept at its rate or converted down, a loud source stays at full scale rather than wrapping around.
    for (int rate : {44100, 96000}) {
        auto loud = decodeOk(makeWav({3, 1, rate, 32}, std::vector<float>(100, 1.5f)));
        ASSERT_TRUE(loud);
        ASSERT_GT(loud->frames(), 0u);
        for (std::size_t i = 0; i < loud->frames() * kMixChannels; ++i)
            ASSERT_EQ(loud->samples()[i], 32767) << rate << " Hz, " << i;
    }
}

TEST(AudioClipWav, SkipsUnknownChunksIncludingOddSizedOnes)
{
    std::vector<std::uint8_t> list;
    testsupport::putTag(list, "LIST");
    testsupport::put32(list, 3);
    list.insert(list.end(), {'a', 'b', 'c', 0}); // three bytes plus the pad byte
    auto clip = decodeOk(makeWav({1, 1, 48000, 16}, {0.5f, 0.5f}, list));
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->frames(), 2u);
    EXPECT_NEAR(sampleAt(*clip, 0), 0.5f, 1e-4f);
}

TEST(AudioClipWav, DataSizeLargerThanTheFileTakesWhatIsThere)
{
    auto bytes = makeWav({1, 2, 48000, 16}, {0.1f, 0.2f, 0.3f, 0.4f});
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
    auto wav = makeWav({1, 1, 48000, 16}, {0.0f});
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
        {"empty", {}, "neither a WAV"},
        {"text", {'h', 'e', 'l', 'l', 'o'}, "neither a WAV"},
        {"no data chunk", noData, "no data chunk"},
        {"compressed", adpcm, "unsupported sample format 2"},
        {"no channels", zeroChannels, "channel count 0"},
        {"fmt cut short", cutFmt, "cut short"},
        {"Ogg header only", {'O', 'g', 'g', 'S', 0, 0}, "Ogg Vorbis"},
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
    constexpr std::size_t kFrameBytes = 2 * 3;
    const std::size_t dataStart = wav.size() - 3 * kFrameBytes;
    for (std::size_t n = 0; n < wav.size(); ++n) {
        std::vector<std::uint8_t> cut(wav.begin(), wav.begin() + std::ptrdiff_t(n));
        auto clip = AudioClip::decode("cut", cut);
        // A file cut before its samples is an error; one cut among them keeps the whole frames there.
        ASSERT_EQ(clip.ok(), n >= dataStart) << n << ": " << (clip.ok() ? "" : clip.error());
        if (clip.ok()) {
            EXPECT_EQ(clip.value()->sourceChannels(), 2) << n;
            std::size_t whole = (n - dataStart) / kFrameBytes;
            EXPECT_EQ(clip.value()->frames(), whole) << n;
        } else {
            EXPECT_FALSE(clip.error().empty()) << n;
        }
    }
}

// --- files and samples ---------------------------------------------------------------------------

TEST(AudioClipFile, LoadNamesTheClipAfterTheFileAndReportsMissingFiles)
{
    auto dir = std::filesystem::temp_directory_path() / ("grove-clip-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto bytes = makeWav({1, 1, 22050, 16}, testsupport::sine(220.0, 0.1, 22050));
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
    std::vector<float> three = {0.0f, 0.0f, 0.0f};
    EXPECT_FALSE(AudioClip::fromSamples("x", three, 2, 48000).ok());
    EXPECT_FALSE(AudioClip::fromSamples("x", three, 0, 48000).ok());
    EXPECT_FALSE(AudioClip::fromSamples("x", three, 1, 0).ok());
    auto quad = AudioClip::fromSamples("x", std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f}, 4, 48000);
    ASSERT_TRUE(quad.ok());
    EXPECT_NEAR(sampleAt(*quad.value(), 0), 0.1f, kHalfStep);
    EXPECT_NEAR(sampleAt(*quad.value(), 1), 0.2f, kHalfStep);
}

// --- Ogg Vorbis ----------------------------------------------------------------------------------

// Vorbis cannot be written by the decoder library; the system's encoder makes a file when present.
TEST(AudioClipOgg, DecodesAnEncodedTone)
{
    if (std::system("command -v oggenc >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "oggenc (Debian package vorbis-tools) is not installed: no Ogg Vorbis file to decode";
    auto dir = std::filesystem::temp_directory_path() / ("grove-ogg-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto wav = makeWav({1, 2, 44100, 16}, stereoOpposites(testsupport::sine(440.0, 0.5, 44100)));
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
        energy += double(sampleAt(c, 2 * i)) * sampleAt(c, 2 * i);
        correlation += double(sampleAt(c, 2 * i)) * sampleAt(c, 2 * i + 1);
    }
    double rms = std::sqrt(energy / double(c.frames()));
    EXPECT_NEAR(rms, 0.5 / std::sqrt(2.0), 0.03);
    EXPECT_LT(correlation, 0.0);

    std::vector<std::uint8_t> bytes;
    {
        std::ifstream in(dir / "Tone.ogg", std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The library's own whole-file decode (16-bit), converted at once, matches the chunked decode to
    // within the one step that its rounding adds.
    int channels = 0, rate = 0;
    short* pcm = nullptr;
    int frames = stb_vorbis_decode_memory(bytes.data(), int(bytes.size()), &channels, &rate, &pcm);
    ASSERT_GT(frames, 0);
    std::vector<float> whole(std::size_t(frames) * std::size_t(channels));
    for (std::size_t i = 0; i < whole.size(); ++i)
        whole[i] = float(pcm[i]) / kSampleFullScale;
    std::free(pcm);
    auto atOnce = AudioClip::fromSamples("whole", whole, channels, rate);
    ASSERT_TRUE(atOnce.ok());
    ASSERT_EQ(atOnce.value()->frames(), c.frames());
    for (std::size_t i = 0; i < c.frames() * kMixChannels; ++i)
        ASSERT_LE(std::abs(c.samples()[i] - atOnce.value()->samples()[i]), 1) << i;

    bytes.resize(bytes.size() / 8);
    auto cut = AudioClip::decode("cut", bytes);
    EXPECT_TRUE(!cut.ok() || cut.value()->length() < 0.5) << "a truncated stream decodes at most what it holds";
    std::filesystem::remove_all(dir);
}

} // namespace

// --- assets claiming too much --------------------------------------------------------------------

TEST(AudioClipWav, ADataChunkLongerThanAClipMayLastIsABadAsset)
{
    // At 1 Hz the limit is 1800 frames: a tiny file shows it.
    auto atLimit = AudioClip::decode("Long", makeWav({1, 1, 1, 8}, std::vector<float>(1800, 0.0f)));
    ASSERT_TRUE(atLimit.ok()) << atLimit.error();
    EXPECT_EQ(atLimit.value()->frames(), 1800u);
    auto over = AudioClip::decode("Long", makeWav({1, 1, 1, 8}, std::vector<float>(1801, 0.0f)));
    ASSERT_FALSE(over.ok());
    EXPECT_NE(over.error().find("\"Long\": the data chunk holds 1801 frames at 1 Hz, longer than the 30 minutes"),
              std::string::npos)
        << over.error();
}

namespace {

// The Ogg page checksum: CRC-32 with polynomial 0x04C11DB7, no reflection, starting at 0.
std::uint32_t oggCrc(const std::uint8_t* p, std::size_t n)
{
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < n; ++i) {
        crc ^= std::uint32_t(p[i]) << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    return crc;
}

// Rewrites the granule position (the stream length so far) of the last page and its checksum.
void claimLength(std::vector<std::uint8_t>& ogg, std::uint64_t granule)
{
    std::size_t last = 0;
    for (std::size_t i = 0; i + 4 <= ogg.size(); ++i)
        if (std::memcmp(ogg.data() + i, "OggS", 4) == 0)
            last = i;
    std::uint8_t* page = ogg.data() + last;
    for (int i = 0; i < 8; ++i)
        page[6 + i] = std::uint8_t(granule >> (8 * i));
    std::size_t segments = page[26];
    std::size_t size = 27 + segments;
    for (std::size_t s = 0; s < segments; ++s)
        size += page[27 + s];
    std::memset(page + 22, 0, 4);
    std::uint32_t crc = oggCrc(page, size);
    for (int i = 0; i < 4; ++i)
        page[22 + i] = std::uint8_t(crc >> (8 * i));
}

} // namespace

TEST(AudioClipOgg, AStreamClaimingAHugeLengthIsABadAsset)
{
    if (std::system("command -v oggenc >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "oggenc (Debian package vorbis-tools) is not installed: no Ogg Vorbis file to craft";
    auto dir = std::filesystem::temp_directory_path() / ("grove-ogg-claim-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto wav = makeWav({1, 1, 8000, 16}, testsupport::sine(440.0, 0.2, 8000));
    std::ofstream(dir / "tone.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(wav.data()), std::streamsize(wav.size()));
    std::string cmd = "oggenc -Q -o '" + (dir / "tone.ogg").string() + "' '" + (dir / "tone.wav").string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::vector<std::uint8_t> ogg;
    {
        std::ifstream in(dir / "tone.ogg", std::ios::binary);
        ogg.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::filesystem::remove_all(dir);

    struct Case {
        std::uint64_t granule;
        const char* error; // "" when the clip decodes
    };
    const Case cases[] = {
        {1600, ""},
        {8000ull * 60 * 30, ""}, // a claim at the limit is only a hint; the clip is as long as its samples
        {8000ull * 60 * 30 + 1, "the stream claims 14400001 frames at 8000 Hz, longer than the 30 minutes"},
        {0xF0000000ull, "the stream claims 4026531840 frames"},
        {0x1'0000'0000ull, "the stream claims 4294967294 frames"}, // the decoder saturates 64-bit claims
    };
    for (const Case& c : cases) {
        auto crafted = ogg;
        claimLength(crafted, c.granule);
        auto clip = AudioClip::decode("Crafted", crafted);
        if (*c.error == '\0') {
            ASSERT_TRUE(clip.ok()) << c.granule << ": " << clip.error();
            EXPECT_NEAR(clip.value()->length(), 0.2, 0.05) << c.granule;
        } else {
            ASSERT_FALSE(clip.ok()) << c.granule;
            EXPECT_NE(clip.error().find(c.error), std::string::npos) << clip.error();
        }
    }
}
