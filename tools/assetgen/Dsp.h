// Signal-processing building blocks for the synthesised sounds: a seeded noise source, a
// state-variable filter, envelopes and a small stereo reverb, all deterministic so every build
// writes the same bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2.0 * kPi;

/// Interleaved float samples in [-1, 1] with their rate and channel count.
struct Sound {
    int sampleRate = 44100;
    int channels = 1;
    std::vector<float> samples;

    /// Number of sample frames (one sample per channel each).
    std::size_t frames() const { return channels > 0 ? samples.size() / std::size_t(channels) : 0; }
    /// Length in seconds.
    double seconds() const { return double(frames()) / double(sampleRate); }
};

/// A sound with the asset name it is stored under.
struct NamedSound {
    std::string name;
    Sound sound;
};

/// A small xorshift generator: the same seed gives the same noise on every machine.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : m_state(seed ? seed : 0x9E3779B97F4A7C15ull) {}
    /// Uniform in [0, 1).
    float uniform();
    /// Uniform in [-1, 1).
    float bipolar() { return uniform() * 2.0f - 1.0f; }

private:
    std::uint64_t m_state;
};

/// A two-pole state-variable filter (trapezoidal integration), stable under per-sample cutoff changes.
class Svf {
public:
    struct Out {
        float low, band, high;
    };
    /// Sets the cutoff (clamped below Nyquist) and resonance; q of 0.707 is flat.
    void set(double cutoffHz, double q, double sampleRate);
    /// Filters one sample and returns all three responses.
    Out process(float in);
    /// Shorthands for the one response a caller needs.
    float low(float in) { return process(in).low; }
    float band(float in) { return process(in).band; }
    float high(float in) { return process(in).high; }

private:
    double m_a1 = 0, m_a2 = 0, m_a3 = 0, m_k = 1.414;
    double m_ic1 = 0, m_ic2 = 0;
};

/// A one-pole lowpass, for smoothing and gentle darkening.
class OnePole {
public:
    /// Sets the -3 dB point.
    void set(double cutoffHz, double sampleRate);
    /// Filters one sample.
    float process(float in)
    {
        m_z += m_a * (in - m_z);
        return m_z;
    }

private:
    float m_a = 1, m_z = 0;
};

/// Exponential decay from a raised-cosine attack: no click at the start, a natural tail.
float attackDecay(double t, double attack, double decayTau);

/// 0 before `start`, rising to 1 over `length` seconds along a half cosine.
float smoothRise(double t, double start, double length);

/// A stereo reverb of parallel damped combs and series all-passes. It processes a buffer
/// circularly when asked, so a looped track's tail rings on into its own start.
class Reverb {
public:
    /// Room size in [0, 1) sets the feedback; damping in [0, 1) darkens the tail.
    Reverb(int sampleRate, float roomSize, float damping);
    /// The reverberated (wet only) version of an interleaved stereo signal. When `circular`, the
    /// signal is first run once to fill the delay lines with its own end, as a loop hears it.
    std::vector<float> process(const std::vector<float>& stereo, bool circular);

private:
    struct Comb {
        std::vector<float> line;
        std::size_t at = 0;
        float store = 0;
    };
    struct AllPass {
        std::vector<float> line;
        std::size_t at = 0;
    };
    float processChannel(int channel, float in);

    float m_feedback;
    float m_damping;
    std::vector<Comb> m_combs[2];
    std::vector<AllPass> m_allPasses[2];
};

/// Scales so the largest magnitude is `peak`; a silent sound is left alone.
void normalizePeak(Sound& sound, float peak);

/// Largest absolute sample value.
float peakOf(const Sound& sound);

/// Root mean square over all samples.
float rmsOf(const Sound& sound);

/// Fades the last `seconds` to silence along a half cosine, so a one-shot never ends on a step.
void fadeTail(Sound& sound, double seconds);

} // namespace assetgen
