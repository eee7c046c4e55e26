#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

// A voice's position counts kSubframes per frame of its clip and moves by the clip's rate per output
// frame: whole numbers throughout, so it lands exactly where the elapsed time says.
constexpr std::uint64_t kSubframes = kMixRate;
static_assert(kMixChannels == 2, "the mixing loops below are written for stereo");

std::uint64_t ceilDiv(std::uint64_t n, std::uint64_t d)
{
    return (n + d - 1) / d;
}

// Where a voice is after `frames` more output frames of `clip`; false when it ended.
bool advance(std::uint64_t& position, std::size_t frames, const AudioClip& clip, bool loop)
{
    const std::uint64_t end = clip.frames() * kSubframes;
    if (end == 0)
        return false;
    position += std::uint64_t(frames) * std::uint64_t(clip.rate());
    if (loop) {
        position %= end;
        return true;
    }
    return position < end;
}

// Adds `frames` frames of `src` to `dst`, each sample times `gain`.
void addFrames(float* dst, const std::int16_t* src, std::size_t frames, float gain)
{
    for (std::size_t k = 0; k < frames * kMixChannels; ++k)
        dst[k] += float(src[k]) * gain;
}

// Adds `frames` output frames read from `src` by linear interpolation, the first at position `from`
// (in subframes), each further one `step` on; the frame after the last position's is read too.
void addInterpolated(float* dst, const std::int16_t* src, std::uint64_t from, std::uint32_t step, std::size_t frames,
                     float gain)
{
    const std::int16_t* a = src + from / kSubframes * kMixChannels;
    auto fraction = std::int32_t(from % kSubframes);
    // The neighbours are weighed in integers: |sample| * kSubframes stays within 32 bits.
    const float scale = gain / float(kSubframes);
    for (std::size_t k = 0; k < frames; ++k) {
        const std::int32_t rest = std::int32_t(kSubframes) - fraction;
        dst[2 * k] += float(a[0] * rest + a[2] * fraction) * scale;
        dst[2 * k + 1] += float(a[1] * rest + a[3] * fraction) * scale;
        fraction += std::int32_t(step);
        if (fraction >= std::int32_t(kSubframes)) {
            fraction -= std::int32_t(kSubframes);
            a += kMixChannels;
        }
    }
}

} // namespace

Mixer::Mixer() = default;
Mixer::~Mixer() = default;

Mixer::Voice* Mixer::find(VoiceId id)
{
    if (!id.valid() || id.index >= kMaxVoices)
        return nullptr;
    Voice& v = m_voices[id.index];
    return v.inUse && v.generation == id.generation ? &v : nullptr;
}

const Mixer::Voice* Mixer::find(VoiceId id) const
{
    return const_cast<Mixer*>(this)->find(id);
}

std::uint64_t Mixer::retireHorizon() const
{
    return m_mixStarted != m_mixFinished ? m_mixStarted : 0;
}

void Mixer::retire(std::shared_ptr<const AudioClip> clip, std::uint64_t horizon)
{
    if (clip && horizon != 0)
        m_retired.push_back({std::move(clip), horizon});
}

VoiceId Mixer::acquire()
{
    collectRetired();
    std::lock_guard lock(m_lock);
    for (std::uint32_t i = 0; i < kMaxVoices; ++i) {
        Voice& v = m_voices[i];
        if (v.inUse)
            continue;
        if (++m_nextGeneration == 0)
            ++m_nextGeneration;
        std::uint32_t serial = v.serial + 1;
        v = Voice{};
        v.serial = serial;
        v.inUse = true;
        v.generation = m_nextGeneration;
        return {i, v.generation};
    }
    return {};
}

void Mixer::release(VoiceId id)
{
    std::uint64_t horizon;
    {
        std::lock_guard lock(m_lock);
        Voice* v = find(id);
        if (!v)
            return;
        ++v->serial;
        v->inUse = false;
        v->playing = false;
        v->clip = nullptr;
        horizon = retireHorizon();
    }
    retire(std::move(m_owners[id.index]), horizon);
}

void Mixer::play(VoiceId id, std::shared_ptr<const AudioClip> clip)
{
    collectRetired();
    std::uint64_t horizon;
    {
        std::lock_guard lock(m_lock);
        Voice* v = find(id);
        if (!v)
            return;
        ++v->serial;
        v->clip = clip.get();
        v->position = 0;
        v->playing = clip != nullptr;
        v->paused = false;
        horizon = retireHorizon();
    }
    std::swap(m_owners[id.index], clip);
    retire(std::move(clip), horizon);
}

void Mixer::stop(VoiceId id)
{
    std::lock_guard lock(m_lock);
    if (Voice* v = find(id)) {
        ++v->serial;
        v->playing = false;
        v->paused = false;
        v->position = 0;
    }
}

void Mixer::setPaused(VoiceId id, bool paused)
{
    std::lock_guard lock(m_lock);
    if (Voice* v = find(id); v && v->playing)
        v->paused = paused;
}

void Mixer::setLoop(VoiceId id, bool loop)
{
    std::lock_guard lock(m_lock);
    if (Voice* v = find(id))
        v->loop = loop;
}

void Mixer::setVolume(VoiceId id, float volume)
{
    std::lock_guard lock(m_lock);
    if (Voice* v = find(id))
        v->volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

bool Mixer::isPlaying(VoiceId id) const
{
    std::lock_guard lock(m_lock);
    const Voice* v = find(id);
    return v && v->playing && !v->paused;
}

bool Mixer::isPaused(VoiceId id) const
{
    std::lock_guard lock(m_lock);
    const Voice* v = find(id);
    return v && v->playing && v->paused;
}

double Mixer::time(VoiceId id) const
{
    std::lock_guard lock(m_lock);
    const Voice* v = find(id);
    return v && v->clip ? double(v->position) / (double(kSubframes) * v->clip->rate()) : 0.0;
}

bool Mixer::anyAudible() const
{
    std::lock_guard lock(m_lock);
    return std::any_of(m_voices.begin(), m_voices.end(), [](const Voice& v) {
        return v.inUse && v.playing && !v.paused && v.volume > 0.0f && v.clip->frames() > 0;
    });
}

int Mixer::voicesInUse() const
{
    std::lock_guard lock(m_lock);
    return int(std::count_if(m_voices.begin(), m_voices.end(), [](const Voice& v) { return v.inUse; }));
}

void Mixer::skip(std::size_t frames)
{
    std::lock_guard lock(m_lock);
    for (Voice& v : m_voices) {
        if (!v.inUse || !v.playing || v.paused)
            continue;
        ++v.serial;
        if (!advance(v.position, frames, *v.clip, v.loop)) {
            v.playing = false;
            v.position = 0;
        }
    }
}

void Mixer::collectRetired()
{
    if (m_retired.empty())
        return;
    std::uint64_t finished;
    {
        std::lock_guard lock(m_lock);
        finished = m_mixFinished;
    }
    std::erase_if(m_retired, [finished](const Retired& r) { return r.freeAfterMix <= finished; });
}

std::uint64_t Mixer::framesMixed() const
{
    std::lock_guard lock(m_lock);
    return m_framesMixed;
}

void Mixer::mixVoice(Job& job, float* out, std::size_t frames)
{
    const std::size_t length = job.clip->frames();
    const std::uint64_t end = length * kSubframes;
    // A clip's rate is at most kMixRate: a step never passes over a frame.
    const auto step = std::uint32_t(job.clip->rate());
    const std::int16_t* samples = job.clip->samples();
    // One multiply per sample turns it to float and applies the voice's volume.
    const float gain = job.volume / kSampleFullScale;
    // Past the end a loop starts over, keeping how far it ran past; a one-shot voice ends, and so does
    // an empty clip, which cannot loop.
    auto passEnd = [&] {
        job.ended = !job.loop || end == 0;
        job.position = job.ended ? 0 : job.position - end;
    };
    std::size_t done = 0;
    while (done < frames && !job.ended) {
        if (job.position >= end) {
            passEnd();
            continue;
        }
        float* dst = out + done * kMixChannels;
        std::size_t run;
        if (step == kSubframes) {
            // At the mix rate every move is a whole frame, so every position is one: copied as it is.
            run = std::size_t(std::min<std::uint64_t>(frames - done, (end - job.position) / kSubframes));
            if (job.volume > 0.0f)
                addFrames(dst, samples + job.position / kSubframes * kMixChannels, run, gain);
        } else {
            // Up to the last frame both neighbours lie in the clip. The last frame leads into the first
            // when looping and is held otherwise: that pair is read from a copy.
            const std::uint64_t lastFrame = end - kSubframes;
            const std::int16_t* src = samples;
            std::uint64_t from = job.position;
            std::uint64_t to = lastFrame;
            std::int16_t seam[2 * kMixChannels];
            if (from >= lastFrame) {
                const std::int16_t* last = samples + (length - 1) * kMixChannels;
                const std::int16_t* next = job.loop ? samples : last;
                seam[0] = last[0];
                seam[1] = last[1];
                seam[2] = next[0];
                seam[3] = next[1];
                src = seam;
                from -= lastFrame;
                to = kSubframes;
            }
            run = std::size_t(std::min<std::uint64_t>(frames - done, ceilDiv(to - from, step)));
            if (job.volume > 0.0f)
                addInterpolated(dst, src, from, step, run, gain);
        }
        job.position += std::uint64_t(run) * step;
        done += run;
    }
    // Reaching the end exactly at the buffer's end ends the voice now, not one buffer late.
    if (!job.ended && job.position >= end)
        passEnd();
}

void Mixer::mix(float* out, std::size_t frames)
{
    int jobs = 0;
    {
        std::lock_guard lock(m_lock);
        ++m_mixStarted;
        for (int i = 0; i < kMaxVoices; ++i) {
            const Voice& v = m_voices[std::size_t(i)];
            if (v.inUse && v.playing && !v.paused)
                m_jobs[std::size_t(jobs++)] = {v.clip, v.position, v.serial, v.volume, i, v.loop, false};
        }
    }

    std::memset(out, 0, frames * kMixChannels * sizeof(float));
    for (int j = 0; j < jobs; ++j)
        mixVoice(m_jobs[std::size_t(j)], out, frames);
    for (std::size_t k = 0; k < frames * kMixChannels; ++k)
        out[k] = std::clamp(out[k], -1.0f, 1.0f);

    std::lock_guard lock(m_lock);
    for (int j = 0; j < jobs; ++j) {
        const Job& job = m_jobs[std::size_t(j)];
        Voice& v = m_voices[std::size_t(job.index)];
        if (v.serial != job.serial)
            continue;
        v.position = job.position;
        if (job.ended)
            v.playing = false;
    }
    m_framesMixed += frames;
    m_mixFinished = m_mixStarted;
}

} // namespace engine
