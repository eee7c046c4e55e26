// Sections: notes and mixing; the score; instruments; bars and the loop.
#include "tools/assetgen/Music.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

namespace assetgen {
namespace {

constexpr double kRate = kMusicRate;
constexpr double kBeatSeconds = 0.8; // 75 beats a minute
constexpr int kBeatsPerBar = 4;
constexpr int kBars = 20;
constexpr int kBarsPerCycle = 4;
constexpr double kLoopSeconds = kBars * kBeatsPerBar * kBeatSeconds;
// Mastered about 2 dB under full scale; the soft saturation before it keeps the crest modest.
constexpr float kLoopPeak = 0.79f;

// --- notes and mixing ----------------------------------------------------------------------------

double midiToHz(int note)
{
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

std::size_t framesFor(double seconds)
{
    return std::size_t(std::llround(seconds * kRate));
}

// Equal-power gains for a position from -1 (left) to 1 (right).
struct Pan {
    explicit Pan(float position)
        : left(float(std::cos((position + 1.0) * kPi * 0.25))), right(float(std::sin((position + 1.0) * kPi * 0.25)))
    {
    }
    float left, right;
};

// A sine that decays exponentially, stepped by one complex multiply per sample: the cheap
// partial of plucks and tines.
class DampedSine {
public:
    DampedSine(double freq, double decayTau, double amplitude)
    {
        double r = std::exp(-1.0 / (decayTau * kRate));
        double w = kTwoPi * freq / kRate;
        m_stepRe = r * std::cos(w);
        m_stepIm = r * std::sin(w);
        m_im = 0;
        m_re = amplitude;
    }
    double next()
    {
        double re = m_re * m_stepRe - m_im * m_stepIm;
        m_im = m_re * m_stepIm + m_im * m_stepRe;
        m_re = re;
        return m_im;
    }

private:
    double m_re, m_im, m_stepRe, m_stepIm;
};

// Two stereo buses: what is heard dry and what is sent to the reverb. Every write wraps at the
// loop length, so a note that rings past the end sounds at the start, as it would when looping.
class Mix {
public:
    explicit Mix(std::size_t frames) : m_frames(frames), m_dry(frames * 2), m_send(frames * 2) {}

    std::size_t frames() const { return m_frames; }

    void add(std::size_t frame, float value, const Pan& pan, float send)
    {
        float left = value * pan.left;
        float right = value * pan.right;
        std::size_t at = (frame % m_frames) * 2;
        m_dry[at] += left;
        m_dry[at + 1] += right;
        m_send[at] += left * send;
        m_send[at + 1] += right * send;
    }

    std::vector<float>& dry() { return m_dry; }
    const std::vector<float>& send() const { return m_send; }

private:
    std::size_t m_frames;
    std::vector<float> m_dry;
    std::vector<float> m_send;
};

// --- the score -----------------------------------------------------------------------------------

struct Chord {
    int bass;
    std::array<int, 5> notes; // unused slots are 0
};

// IV - iii - ii - I in C, and a turn through the borrowed bVII for the second half of a phrase.
constexpr Chord kFmaj7 = {41, {53, 57, 60, 64, 0}};
constexpr Chord kEm7 = {40, {52, 55, 59, 62, 0}};
constexpr Chord kDm9 = {38, {50, 53, 57, 60, 64}};
constexpr Chord kCmaj9 = {36, {48, 52, 55, 59, 62}};
constexpr Chord kBbmaj9 = {46, {50, 53, 57, 60, 0}};
constexpr std::array<Chord, kBarsPerCycle> kCycleA = {kFmaj7, kEm7, kDm9, kCmaj9};
constexpr std::array<Chord, kBarsPerCycle> kCycleB = {kFmaj7, kEm7, kDm9, kBbmaj9};

struct MelodyNote {
    double beat; // from the start of the phrase
    int note;
    double beats;
};

constexpr MelodyNote kPhraseA[] = {
    {0.5, 76, 1.0},  {1.5, 79, 0.5},  {2.0, 81, 1.5},  {3.5, 79, 0.5},  {4.0, 76, 1.5},
    {5.5, 74, 0.5},  {6.0, 71, 2.0},  {8.5, 69, 0.5},  {9.0, 72, 0.5},  {9.5, 74, 0.5},
    {10.0, 76, 1.5}, {11.5, 74, 0.5}, {12.0, 76, 1.0}, {13.0, 74, 1.0}, {14.0, 72, 2.0},
};
constexpr MelodyNote kPhraseB[] = {
    {0.0, 81, 1.0}, {1.0, 79, 0.5},  {1.5, 76, 1.0},  {2.5, 79, 1.5},  {4.5, 83, 0.5},
    {5.0, 81, 0.5}, {5.5, 79, 1.0},  {6.5, 76, 1.5},  {8.0, 77, 1.0},  {9.0, 76, 0.5},
    {9.5, 74, 1.0}, {10.5, 72, 0.5}, {11.0, 69, 1.0}, {12.0, 69, 0.5}, {12.5, 74, 3.0},
};

// What plays in each four-bar cycle: an intro without drums or melody, then the phrases, then a
// last pass with the melody resting so the loop breathes before it comes round.
struct Cycle {
    const std::array<Chord, kBarsPerCycle>* chords;
    std::span<const MelodyNote> melody;
    bool drums;
};
const Cycle kCycles[kBars / kBarsPerCycle] = {
    {&kCycleA, {}, false},      {&kCycleA, kPhraseA, true}, {&kCycleB, kPhraseB, true},
    {&kCycleA, kPhraseA, true}, {&kCycleB, {}, true},
};

double beatSeconds(int bar, double beat)
{
    return (bar * kBeatsPerBar + beat) * kBeatSeconds;
}

// One period of a warm, already-filtered saw: harmonics fall as 1/k and a gentle lowpass curve
// rounds them off, so the pad needs no filter at run time and cannot alias.
std::vector<float> padTable(double freq)
{
    constexpr int kSize = 2048;
    std::vector<float> table(kSize);
    int harmonics = std::max(1, int(kRate * 0.45 / freq));
    for (int k = 1; k <= harmonics; ++k) {
        double f = k * freq;
        double amp = (1.0 / k) / (1.0 + std::pow(f / 900.0, 2.0));
        for (int i = 0; i < kSize; ++i)
            table[i] += float(amp * std::sin(kTwoPi * k * i / kSize));
    }
    return table;
}

// --- instruments ---------------------------------------------------------------------------------

void addPadNote(Mix& mix, int note, double start, double length)
{
    constexpr double kAttack = 0.7;
    constexpr double kRelease = 1.6;
    std::vector<float> table = padTable(midiToHz(note));
    auto size = double(table.size());
    // Three voices a few cents apart, spread across the field: the slow beating is the pad's motion.
    constexpr double kDetuneCents[] = {-7.0, 0.0, 6.0};
    const Pan kPans[] = {Pan(-0.6f), Pan(0.0f), Pan(0.6f)};
    std::size_t first = framesFor(start);
    std::size_t count = framesFor(length + kRelease);
    std::vector<float> env(count);
    for (std::size_t i = 0; i < count; ++i) {
        double t = double(i) / kRate;
        env[i] = 0.022f * smoothRise(t, 0.0, kAttack) * (1.0f - smoothRise(t, length, kRelease));
    }
    for (int v = 0; v < 3; ++v) {
        double step = midiToHz(note) * std::pow(2.0, kDetuneCents[v] / 1200.0) / kRate * size;
        double phase = size * (0.31 * v + 0.07 * (note % 5));
        for (std::size_t i = 0; i < count; ++i) {
            auto at = std::size_t(phase);
            float frac = float(phase - double(at));
            float a = table[at];
            float b = table[(at + 1) % table.size()];
            mix.add(first + i, env[i] * (a + frac * (b - a)), kPans[v], 0.7f);
            phase += step;
            if (phase >= size)
                phase -= size;
        }
    }
}

// Two-operator FM with a decaying index: bright at the strike, mellow as it rings, like a tine piano.
void addKeysNote(Mix& mix, int note, double start, float velocity, const Pan& pan)
{
    constexpr double kLength = 2.4;
    constexpr double kTineLength = 0.12;
    double freq = midiToHz(note);
    std::size_t first = framesFor(start);
    std::size_t count = framesFor(kLength);
    DampedSine modulator(freq, 1e9, 1.0);
    DampedSine tine(freq * 7.0, 0.02, 0.15);
    double indexDecay = std::exp(-1.0 / (0.25 * kRate));
    double index = 1.3 * velocity;
    double carrierStep = kTwoPi * freq / kRate;
    double carrier = 0;
    for (std::size_t i = 0; i < count; ++i) {
        double t = double(i) / kRate;
        double bright = i < framesFor(kTineLength) ? tine.next() : 0.0;
        double value = std::sin(carrier + (0.25 + index) * modulator.next() + bright);
        carrier += carrierStep;
        index *= indexDecay;
        float env = attackDecay(t, 0.004, 1.1) * (1.0f - smoothRise(t, kLength - 0.5, 0.5));
        mix.add(first + i, 0.065f * velocity * env * float(value), pan, 0.5f);
    }
}

// Additive pluck: each harmonic decays faster than the one below, as a plucked string does.
void addPluckNote(Mix& mix, int note, double start, double beats, float velocity)
{
    double length = beats * kBeatSeconds + 1.2;
    double freq = midiToHz(note);
    std::size_t first = framesFor(start);
    std::size_t count = framesFor(length);
    std::vector<DampedSine> harmonics;
    for (int k = 1; k <= 6 && k * freq < kRate * 0.45; ++k)
        harmonics.emplace_back(k * freq, 1.0 / (1.6 + 1.4 * k), std::pow(double(k), -1.6));
    const Pan pan(0.2f);
    for (std::size_t i = 0; i < count; ++i) {
        double t = double(i) / kRate;
        double value = 0;
        for (DampedSine& h : harmonics)
            value += h.next();
        float env = smoothRise(t, 0.0, 0.003) * (1.0f - smoothRise(t, length - 0.3, 0.3));
        mix.add(first + i, 0.095f * velocity * env * float(value), pan, 0.8f);
    }
}

void addBassNote(Mix& mix, int note, double start, double length)
{
    double freq = midiToHz(note);
    std::size_t first = framesFor(start);
    std::size_t count = framesFor(length + 0.15);
    const Pan centre(0.0f);
    for (std::size_t i = 0; i < count; ++i) {
        double t = double(i) / kRate;
        double p = kTwoPi * freq * t;
        double value = std::sin(p) + 0.3 * std::sin(2 * p) + 0.08 * std::sin(3 * p);
        float env = smoothRise(t, 0.0, 0.015) * (1.0f - smoothRise(t, length, 0.15)) *
                    (0.75f + 0.25f * float(std::exp(-t / 0.4)));
        mix.add(first + i, 0.08f * env * float(value), centre, 0.05f);
    }
}

void addKick(Mix& mix, Rng& rng, double start, float velocity)
{
    std::size_t first = framesFor(start);
    std::size_t count = framesFor(0.45);
    double phase = 0;
    OnePole click;
    click.set(1500, kRate);
    const Pan centre(0.0f);
    for (std::size_t i = 0; i < count; ++i) {
        double t = double(i) / kRate;
        phase += kTwoPi * (50.0 + 70.0 * std::exp(-t / 0.03)) / kRate;
        double value = std::sin(phase) * attackDecay(t, 0.002, 0.16) +
                       0.25 * click.process(rng.bipolar()) * attackDecay(t, 0.001, 0.008);
        mix.add(first + i, 0.14f * velocity * float(value), centre, 0.05f);
    }
}

// A brushed snare: band-passed noise with a slow-ish attack, far from a hard crack.
void addSnare(Mix& mix, Rng& rng, double start, float velocity)
{
    std::size_t first = framesFor(start);
    std::size_t count = framesFor(0.5);
    Svf band;
    band.set(1800, 0.7, kRate);
    const Pan pan(-0.25f);
    for (std::size_t i = 0; i < count; ++i) {
        double t = double(i) / kRate;
        double body = 0.3 * std::sin(kTwoPi * 185.0 * t) * attackDecay(t, 0.002, 0.05);
        double value = band.band(rng.bipolar()) * attackDecay(t, 0.006, 0.11) + body;
        mix.add(first + i, 0.07f * velocity * float(value), pan, 0.4f);
    }
}

void addHat(Mix& mix, Rng& rng, double start, float velocity)
{
    std::size_t first = framesFor(start);
    std::size_t count = framesFor(0.12);
    Svf high;
    high.set(7000, 0.7, kRate);
    const Pan pan(0.35f);
    for (std::size_t i = 0; i < count; ++i) {
        double t = double(i) / kRate;
        float value = high.high(rng.bipolar()) * attackDecay(t, 0.001, 0.022);
        mix.add(first + i, 0.05f * velocity * value, pan, 0.2f);
    }
}

// --- bars and the loop ---------------------------------------------------------------------------

void renderBar(Mix& mix, Rng& rng, int bar, const Chord& chord, bool drums)
{
    double barStart = beatSeconds(bar, 0);
    double barLength = kBeatsPerBar * kBeatSeconds;
    for (int note : chord.notes)
        if (note != 0)
            addPadNote(mix, note, barStart, barLength);

    // Keys strike the chord on one and again, softer, on the "and" of two; the notes are rolled
    // a few milliseconds apart as a hand would play them.
    constexpr struct {
        double beat;
        float velocity;
    } kStrikes[] = {{0.0, 0.8f}, {1.5, 0.5f}, {3.0, 0.35f}};
    for (const auto& strike : kStrikes) {
        int voice = 0;
        for (int note : chord.notes) {
            if (note == 0 || note < 52)
                continue;
            double roll = 0.012 * voice + 0.004 * rng.uniform();
            float velocity = strike.velocity * (0.85f + 0.15f * rng.uniform());
            addKeysNote(mix, note + 12, beatSeconds(bar, strike.beat) + roll, velocity, Pan(voice % 2 ? 0.3f : -0.3f));
            ++voice;
        }
    }

    addBassNote(mix, chord.bass, barStart, 2.25 * kBeatSeconds);
    int answer = (bar % 2) ? chord.bass + 7 : chord.bass;
    addBassNote(mix, answer, beatSeconds(bar, 2.5), 1.25 * kBeatSeconds);

    // Hats on every eighth with a lazy swing; kick and snare only once the drums are in.
    constexpr double kSwing = 0.08;
    for (int eighth = 0; eighth < kBeatsPerBar * 2; ++eighth) {
        bool offBeat = eighth % 2 == 1;
        double beat = eighth * 0.5 + (offBeat ? kSwing : 0.0);
        float velocity = (offBeat ? 0.55f : 0.9f) * (drums ? 1.0f : 0.5f) * (0.8f + 0.2f * rng.uniform());
        addHat(mix, rng, beatSeconds(bar, beat), velocity);
    }
    if (!drums)
        return;
    addKick(mix, rng, beatSeconds(bar, 0.0), 1.0f);
    addKick(mix, rng, beatSeconds(bar, 2.5), 0.8f);
    if (bar % 2 == 1)
        addKick(mix, rng, beatSeconds(bar, 1.75), 0.45f);
    // Laid back a little behind the beat, the lo-fi habit.
    addSnare(mix, rng, beatSeconds(bar, 1.0) + 0.02, 1.0f);
    addSnare(mix, rng, beatSeconds(bar, 3.0) + 0.02, 0.9f);
}

// A one-pole lowpass over a looping buffer: it first runs over the end so the start hears it.
void circularLowpass(std::vector<float>& stereo, double cutoffHz)
{
    OnePole left, right;
    left.set(cutoffHz, kRate);
    right.set(cutoffHz, kRate);
    std::size_t frames = stereo.size() / 2;
    std::size_t warm = std::min<std::size_t>(frames, 4096);
    for (std::size_t i = frames - warm; i < frames; ++i) {
        left.process(stereo[2 * i]);
        right.process(stereo[2 * i + 1]);
    }
    for (std::size_t i = 0; i < frames; ++i) {
        stereo[2 * i] = left.process(stereo[2 * i]);
        stereo[2 * i + 1] = right.process(stereo[2 * i + 1]);
    }
}

} // namespace

Sound makeMusicLoop()
{
    Mix mix(framesFor(kLoopSeconds));
    Rng rng(0xAF7E);
    for (int bar = 0; bar < kBars; ++bar) {
        const Cycle& cycle = kCycles[bar / kBarsPerCycle];
        renderBar(mix, rng, bar, (*cycle.chords)[bar % kBarsPerCycle], cycle.drums);
    }
    for (int c = 0; c < kBars / kBarsPerCycle; ++c) {
        double phraseStart = beatSeconds(c * kBarsPerCycle, 0);
        for (const MelodyNote& n : kCycles[c].melody)
            addPluckNote(mix, n.note, phraseStart + n.beat * kBeatSeconds + 0.006 * rng.uniform(), n.beats,
                         0.8f + 0.2f * rng.uniform());
    }

    Reverb hall(kMusicRate, 0.82f, 0.45f);
    std::vector<float> wet = hall.process(mix.send(), true);
    std::vector<float>& out = mix.dry();
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] += 0.45f * wet[i];
    // Soften the top end (the warm, slightly dusty lo-fi colour) and round off any peak gently.
    circularLowpass(out, 7000);
    for (float& v : out)
        v = std::tanh(v * 1.2f) / 1.2f;

    Sound sound;
    sound.sampleRate = kMusicRate;
    sound.channels = 2;
    sound.samples = std::move(out);
    normalizePeak(sound, kLoopPeak);
    return sound;
}

} // namespace assetgen
