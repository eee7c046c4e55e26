#include "tools/assetgen/SoundEffects.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace assetgen {
namespace {

constexpr double kEffectsRate = kEffectRate;
// One-shots stay 3 dB under full scale so two at once through the mixer rarely clip.
constexpr float kEffectPeak = 0.7f;

Sound blank(double seconds)
{
    Sound s;
    s.sampleRate = kEffectRate;
    s.channels = 1;
    s.samples.assign(std::size_t(seconds * kEffectsRate), 0.0f);
    return s;
}

// A mono sound through the stereo reverb and back, for a little air around a dry synthesis.
void addRoom(Sound& s, float roomSize, float wet)
{
    std::vector<float> stereo(s.samples.size() * 2);
    for (std::size_t i = 0; i < s.samples.size(); ++i)
        stereo[2 * i] = stereo[2 * i + 1] = s.samples[i];
    Reverb room(kEffectRate, roomSize, 0.5f);
    std::vector<float> tail = room.process(stereo, false);
    for (std::size_t i = 0; i < s.samples.size(); ++i)
        s.samples[i] += wet * 0.5f * (tail[2 * i] + tail[2 * i + 1]);
}

void finish(Sound& s, double fadeSeconds)
{
    fadeTail(s, fadeSeconds);
    normalizePeak(s, kEffectPeak);
}

// One struck bar: mostly harmonic partials for warmth, one slightly stretched for a bell's shimmer,
// the upper ones dying first as on a real chime.
void addBellNote(Sound& s, double start, double freq, float gain)
{
    struct Partial {
        double ratio;
        float amp;
        double decay;
    };
    constexpr Partial kPartials[] = {
        {0.5, 0.10f, 1.30},    {1.0, 1.00f, 0.75},
        {1.0016, 0.35f, 0.75}, // a detuned twin: the slow beat makes the tone breathe
        {2.0, 0.30f, 0.40},    {3.0, 0.10f, 0.22},
        {4.07, 0.05f, 0.12},
    };
    auto first = std::size_t(start * kEffectsRate);
    for (std::size_t i = first; i < s.samples.size(); ++i) {
        double t = double(i - first) / kEffectsRate;
        double value = 0;
        for (const Partial& p : kPartials) {
            double f = freq * p.ratio;
            value += p.amp * attackDecay(t, 0.006, p.decay) * std::sin(kTwoPi * f * t);
        }
        s.samples[i] += gain * float(value);
    }
}

struct BellStrike {
    double start, freq;
    float gain;
};

// A short phrase of struck bells, softened above `cutoffHz` and set in a small room.
Sound bellPhrase(double seconds, std::initializer_list<BellStrike> strikes, double cutoffHz, float roomSize, float wet,
                 double fadeSeconds)
{
    Sound s = blank(seconds);
    for (const BellStrike& b : strikes)
        addBellNote(s, b.start, b.freq, b.gain);
    OnePole soften;
    soften.set(cutoffHz, kEffectsRate);
    for (float& v : s.samples)
        v = soften.process(v);
    addRoom(s, roomSize, wet);
    finish(s, fadeSeconds);
    return s;
}

Sound makePickUp()
{
    // A rising fourth (E5 to A5) lands on the key note: it reads as "done", not as an alarm.
    return bellPhrase(2.2, {{0.0, 659.26, 0.85f}, {0.17, 880.00, 1.0f}}, 6000, 0.55f, 0.22f, 0.35);
}

// A new piece of the world settles into place: three soft bell notes climbing a major triad (C6, E6,
// G6), quieter and rounder than the pick-up, so it reads as a reward and not as a call.
Sound makeItemChime()
{
    return bellPhrase(2.4, {{0.0, 1046.50, 0.6f}, {0.11, 1318.51, 0.55f}, {0.22, 1567.98, 0.7f}}, 4200, 0.65f, 0.3f,
                      0.4);
}

// Band-passed noise whose centre sweeps up and back: the air a swung blade pushes aside.
void addWhoosh(Sound& s, Rng& rng, double start, double length, double lowHz, double highHz, float gain)
{
    Svf filter;
    auto first = std::size_t(start * kEffectsRate);
    auto count = std::size_t(length * kEffectsRate);
    for (std::size_t i = 0; i < count && first + i < s.samples.size(); ++i) {
        double x = double(i) / double(count);
        double sweep = std::sin(kPi * x);
        filter.set(lowHz + (highHz - lowHz) * sweep * sweep, 1.3, kEffectsRate);
        float env = float(std::pow(std::sin(kPi * x), 2.0) * (1.0 - 0.35 * x));
        s.samples[first + i] += gain * env * filter.band(rng.bipolar());
    }
}

// A sine whose pitch falls quickly: the body of a hit or an explosion.
void addThump(Sound& s, double start, double fromHz, double toHz, double pitchTau, double decayTau, float gain)
{
    auto first = std::size_t(start * kEffectsRate);
    double phase = 0;
    for (std::size_t i = first; i < s.samples.size(); ++i) {
        double t = double(i - first) / kEffectsRate;
        double f = toHz + (fromHz - toHz) * std::exp(-t / pitchTau);
        phase += kTwoPi * f / kEffectsRate;
        double body = std::tanh(1.6 * std::sin(phase)) / std::tanh(1.6);
        s.samples[i] += gain * attackDecay(t, 0.002, decayTau) * float(body);
    }
}

// Noise through a lowpass whose cutoff falls: a burst that darkens as it spreads.
void addBurst(Sound& s, Rng& rng, double start, double fromHz, double toHz, double cutoffTau, double decayTau,
              float gain)
{
    Svf filter;
    auto first = std::size_t(start * kEffectsRate);
    for (std::size_t i = first; i < s.samples.size(); ++i) {
        double t = double(i - first) / kEffectsRate;
        filter.set(toHz + (fromHz - toHz) * std::exp(-t / cutoffTau), 0.8, kEffectsRate);
        s.samples[i] += gain * attackDecay(t, 0.002, decayTau) * filter.low(rng.bipolar());
    }
}

// Sparse short pops of bright noise thinning out over time: burning embers.
void addCrackle(Sound& s, Rng& rng, double start, double length, double popsPerSecond, float gain)
{
    Svf bright;
    bright.set(2500, 0.7, kEffectsRate);
    auto first = std::size_t(start * kEffectsRate);
    auto count = std::size_t(length * kEffectsRate);
    double popLeft = 0;
    float popGain = 0;
    for (std::size_t i = 0; i < count && first + i < s.samples.size(); ++i) {
        double x = double(i) / double(count);
        double density = popsPerSecond * (1.0 - x) * (1.0 - x) / kEffectsRate;
        if (rng.uniform() < density) {
            popLeft = 0.002 + 0.004 * rng.uniform();
            popGain = 0.3f + 0.7f * rng.uniform();
        }
        float v = 0;
        if (popLeft > 0) {
            v = popGain * float(popLeft / 0.006) * rng.bipolar();
            popLeft -= 1.0 / kEffectsRate;
        }
        s.samples[first + i] += gain * bright.high(v);
    }
}

// Lowpassed noise that flickers: the steady roar under a fire effect.
void addRoar(Sound& s, Rng& rng, double start, double attack, double decayTau, double cutoffHz, float gain)
{
    Svf filter;
    filter.set(cutoffHz, 0.9, kEffectsRate);
    OnePole flicker;
    flicker.set(18, kEffectsRate);
    auto first = std::size_t(start * kEffectsRate);
    for (std::size_t i = first; i < s.samples.size(); ++i) {
        double t = double(i - first) / kEffectsRate;
        float wobble = 0.6f + 0.8f * std::fabs(flicker.process(rng.bipolar() * 3.0f));
        s.samples[i] += gain * wobble * attackDecay(t, attack, decayTau) * filter.low(rng.bipolar());
    }
}

Sound makeBasicAttack()
{
    Sound s = blank(0.55);
    Rng rng(0xA77AC);
    addWhoosh(s, rng, 0.0, 0.2, 350, 2000, 1.0f);
    addThump(s, 0.13, 150, 55, 0.035, 0.07, 0.9f);
    addBurst(s, rng, 0.13, 1800, 300, 0.03, 0.03, 0.7f);
    finish(s, 0.1);
    return s;
}

Sound makeHealCast()
{
    Sound s = blank(1.8);
    Rng rng(0x4EA1);
    // A major-pentatonic ladder from C6: the sparkles climb it as the spell builds.
    constexpr double kScale[] = {1046.50, 1174.66, 1318.51, 1567.98, 1760.00,
                                 2093.00, 2349.32, 2637.02, 3135.96, 3520.00};
    constexpr int kSteps = sizeof(kScale) / sizeof(kScale[0]);
    constexpr int kGrains = 30;
    for (int g = 0; g < kGrains; ++g) {
        double x = double(g) / kGrains;
        double start = 1.05 * x + 0.03 * rng.uniform();
        int step = std::min(kSteps - 1, int(x * (kSteps - 2)) + int(rng.uniform() * 2.5f));
        double freq = kScale[step];
        float gain = (0.25f + 0.35f * rng.uniform()) * (0.6f + 0.4f * float(x));
        double decay = 0.08 + 0.14 * rng.uniform();
        auto first = std::size_t(start * kEffectsRate);
        for (std::size_t i = first; i < s.samples.size(); ++i) {
            double t = double(i - first) / kEffectsRate;
            float env = attackDecay(t, 0.004, decay);
            if (env < 1e-4f && t > 0.01)
                break;
            s.samples[i] += gain * env * float(std::sin(kTwoPi * freq * t) + 0.2 * std::sin(kTwoPi * 2.0 * freq * t));
        }
    }
    // Under the sparkles, a soft chord glides up an octave and swells: the "lift" of healing.
    constexpr double kChord[] = {523.25, 659.26, 783.99};
    for (double base : kChord) {
        double phase = 0;
        for (std::size_t i = 0; i < s.samples.size(); ++i) {
            double t = double(i) / kEffectsRate;
            double glide = std::pow(2.0, std::min(t / 1.2, 1.0));
            phase += kTwoPi * base * glide / kEffectsRate;
            float env = smoothRise(t, 0.0, 0.5) * float(std::exp(-std::max(0.0, t - 0.6) / 0.35));
            float tremolo = 0.8f + 0.2f * float(std::sin(kTwoPi * 7.0 * t));
            s.samples[i] += 0.12f * env * tremolo * float(std::sin(phase));
        }
    }
    addRoom(s, 0.7f, 0.35f);
    finish(s, 0.3);
    return s;
}

Sound makeSlashFire()
{
    Sound s = blank(0.8);
    Rng rng(0x51A5);
    addWhoosh(s, rng, 0.0, 0.22, 600, 3200, 1.0f);
    addRoar(s, rng, 0.04, 0.03, 0.2, 900, 0.9f);
    addCrackle(s, rng, 0.06, 0.6, 260, 0.45f);
    finish(s, 0.12);
    return s;
}

Sound makeFireHit()
{
    Sound s = blank(1.2);
    Rng rng(0xF14E);
    addThump(s, 0.0, 120, 38, 0.1, 0.28, 1.0f);
    addBurst(s, rng, 0.0, 5500, 280, 0.12, 0.2, 1.1f);
    addRoar(s, rng, 0.02, 0.05, 0.35, 700, 0.5f);
    addCrackle(s, rng, 0.05, 0.95, 180, 0.4f);
    finish(s, 0.2);
    return s;
}

} // namespace

std::vector<NamedSound> makeSoundEffects()
{
    return {
        {"SFX_PickUp", makePickUp()},
        {"SFX_BasicAttack", makeBasicAttack()},
        {"SFX_Heal_Cast", makeHealCast()},
        {"SFX_Slash_Fire", makeSlashFire()},
        {"SFX_MagicAttack_Fire_Hit", makeFireHit()},
        {"SFX_Item_Chime", makeItemChime()},
    };
}

} // namespace assetgen
