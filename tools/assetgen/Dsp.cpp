/*
 * Generates and shapes sample streams: noise, filters, envelopes, a reverb and whole-buffer level
 * tools. The generator, filters and reverb carry state from one sample to the next, so results
 * depend on the order of calls and a separate signal needs its own object. The envelopes are pure
 * functions of time, and the level tools change a sound in place.
 */
#include "tools/assetgen/Dsp.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

float Rng::uniform()
{
    // Zero would map to itself for ever, which is why the constructor replaces a zero seed.
    // Changing a shift or the order changes the whole sequence.
    m_state ^= m_state << 13;
    m_state ^= m_state >> 7;
    m_state ^= m_state << 17;
    // The top 24 bits fit a float exactly, so the largest result is (2^24 - 1) / 2^24, still below
    // 1.
    return float(m_state >> 40) / float(1u << 24);
}

void Svf::set(double cutoffHz, double q, double sampleRate)
{
    // The tangent below grows without bound at half the sample rate; at 44100 Hz the cutoff stops
    // at 21609 Hz.
    double fc = std::clamp(cutoffHz, 10.0, sampleRate * 0.49);
    double g = std::tan(kPi * fc / sampleRate);
    m_k = 1.0 / std::max(q, 0.05);
    m_a1 = 1.0 / (1.0 + g * (g + m_k));
    m_a2 = g * m_a1;
    m_a3 = g * m_a2;
}

Svf::Out Svf::process(float in)
{
    double v3 = in - m_ic2;
    double v1 = m_a1 * m_ic1 + m_a2 * v3;
    double v2 = m_ic2 + m_a2 * m_ic1 + m_a3 * v3;
    // The two integrator states are all the filter remembers. set leaves them alone, so the cutoff
    // can move mid-signal.
    m_ic1 = 2.0 * v1 - m_ic1;
    m_ic2 = 2.0 * v2 - m_ic2;
    return {float(v2), float(v1), float(in - m_k * v1 - v2)};
}

void OnePole::set(double cutoffHz, double sampleRate)
{
    m_a = float(1.0 - std::exp(-kTwoPi * cutoffHz / sampleRate));
}

float attackDecay(double t, double attack, double decayTau)
{
    if (t < 0)
        return 0;
    // With a zero attack this branch is skipped, so nothing divides by zero, and the decay starts
    // at 1.
    if (t < attack)
        return float(0.5 - 0.5 * std::cos(kPi * t / attack));
    return float(std::exp(-(t - attack) / decayTau));
}

float smoothRise(double t, double start, double length)
{
    if (t <= start)
        return 0;
    if (t >= start + length)
        return 1;
    return float(0.5 - 0.5 * std::cos(kPi * (t - start) / length));
}

namespace {

// Mutually prime delay lengths (in samples at 44.1 kHz) keep the combs from ringing together;
// the right channel is offset a little for width.
constexpr int kCombLengths[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr int kAllPassLengths[] = {556, 441, 341, 225};
constexpr int kStereoSpread = 23;
constexpr float kAllPassFeedback = 0.5f;

} // namespace

Reverb::Reverb(int sampleRate, float roomSize, float damping) : m_feedback(0.7f + 0.28f * roomSize), m_damping(damping)
{
    double scale = double(sampleRate) / 44100.0;
    for (int c = 0; c < 2; ++c) {
        // The extra sample keeps a line from being empty. At 48000 Hz the first left comb gets
        // int(1214.69) + 1 = 1215 samples.
        for (int length : kCombLengths)
            m_combs[c].push_back({std::vector<float>(std::size_t((length + c * kStereoSpread) * scale) + 1, 0.0f)});
        for (int length : kAllPassLengths)
            m_allPasses[c].push_back({std::vector<float>(std::size_t((length + c * kStereoSpread) * scale) + 1, 0.0f)});
    }
}

float Reverb::processChannel(int channel, float in)
{
    float out = 0;
    for (Comb& comb : m_combs[channel]) {
        float y = comb.line[comb.at];
        // The lowpass sits inside the feedback loop, so high frequencies fade faster on each trip
        // round the comb.
        comb.store = y * (1.0f - m_damping) + comb.store * m_damping;
        comb.line[comb.at] = in + comb.store * m_feedback;
        comb.at = (comb.at + 1) % comb.line.size();
        out += y;
    }
    for (AllPass& pass : m_allPasses[channel]) {
        float buffered = pass.line[pass.at];
        pass.line[pass.at] = out + buffered * kAllPassFeedback;
        pass.at = (pass.at + 1) % pass.line.size();
        out = buffered - out;
    }
    return out;
}

std::vector<float> Reverb::process(const std::vector<float>& stereo, bool circular)
{
    // The combs sum eight taps of a scaled input; this keeps the wet level near the dry one.
    constexpr float kInputGain = 0.03f;
    std::size_t frames = stereo.size() / 2;
    // The output of this pass is dropped; what matters is the state left in the delay lines.
    // Nothing clears that state between calls, so a reused object starts with the previous tail.
    if (circular) {
        for (std::size_t i = 0; i < frames; ++i) {
            float mono = (stereo[2 * i] + stereo[2 * i + 1]) * kInputGain;
            processChannel(0, mono);
            processChannel(1, mono);
        }
    }
    std::vector<float> wet(stereo.size());
    for (std::size_t i = 0; i < frames; ++i) {
        float mono = (stereo[2 * i] + stereo[2 * i + 1]) * kInputGain;
        wet[2 * i] = processChannel(0, mono);
        wet[2 * i + 1] = processChannel(1, mono);
    }
    return wet;
}

float peakOf(const Sound& sound)
{
    float peak = 0;
    for (float s : sound.samples)
        peak = std::max(peak, std::fabs(s));
    return peak;
}

float rmsOf(const Sound& sound)
{
    if (sound.samples.empty())
        return 0;
    double sum = 0;
    for (float s : sound.samples)
        sum += double(s) * s;
    return float(std::sqrt(sum / double(sound.samples.size())));
}

void normalizePeak(Sound& sound, float peak)
{
    float current = peakOf(sound);
    if (current <= 0)
        return;
    float gain = peak / current;
    for (float& s : sound.samples)
        s *= gain;
}

void fadeTail(Sound& sound, double seconds)
{
    std::size_t frames = sound.frames();
    std::size_t fade = std::min(frames, std::size_t(seconds * sound.sampleRate));
    for (std::size_t i = 0; i < fade; ++i) {
        std::size_t frame = frames - fade + i;
        // Counting from i + 1 brings the final frame to zero: a fade of 4 frames gives about 0.85,
        // 0.5, 0.15 and 0.
        float gain = float(0.5 + 0.5 * std::cos(kPi * double(i + 1) / double(fade)));
        for (int c = 0; c < sound.channels; ++c)
            sound.samples[frame * std::size_t(sound.channels) + std::size_t(c)] *= gain;
    }
}

} // namespace assetgen
