#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

// Where a voice is after `frames` more frames of a clip `length` frames long; false when it ended.
bool advanceCursor(std::size_t& cursor, std::size_t frames, std::size_t length, bool loop)
{
    if (length == 0)
        return false;
    if (loop) {
        cursor = (cursor + frames) % length;
        return true;
    }
    cursor += frames;
    return cursor < length;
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
        m_retired.push_back({ std::move(clip), horizon });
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
        v = Voice {};
        v.serial = serial;
        v.inUse = true;
        v.generation = m_nextGeneration;
        return { i, v.generation };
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
        v->cursor = 0;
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
        v->cursor = 0;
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
    return v ? double(v->cursor) / kMixRate : 0.0;
}

bool Mixer::anyAudible() const
{
    std::lock_guard lock(m_lock);
    return std::any_of(m_voices.begin(), m_voices.end(),
        [](const Voice& v) { return v.inUse && v.playing && !v.paused && v.volume > 0.0f && v.clip->frames() > 0; });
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
        if (!advanceCursor(v.cursor, frames, v.clip->frames(), v.loop)) {
            v.playing = false;
            v.cursor = 0;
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

void Mixer::mix(float* out, std::size_t frames)
{
    int jobs = 0;
    {
        std::lock_guard lock(m_lock);
        ++m_mixStarted;
        for (int i = 0; i < kMaxVoices; ++i) {
            const Voice& v = m_voices[std::size_t(i)];
            if (v.inUse && v.playing && !v.paused)
                m_jobs[std::size_t(jobs++)] = { v.clip, v.cursor, v.serial, v.volume, i, v.loop, false };
        }
    }

    std::memset(out, 0, frames * kMixChannels * sizeof(float));
    for (int j = 0; j < jobs; ++j) {
        Job& job = m_jobs[std::size_t(j)];
        const std::size_t length = job.clip->frames();
        const std::int16_t* samples = job.clip->samples();
        // One multiply per sample turns it to float and applies the voice's volume.
        const float gain = job.volume / kSampleFullScale;
        std::size_t done = 0;
        while (done < frames && !job.ended) {
            if (job.cursor >= length) {
                // An empty clip cannot loop: it ends at once.
                job.ended = !job.loop || length == 0;
                job.cursor = 0;
                continue;
            }
            std::size_t run = std::min(frames - done, length - job.cursor);
            if (job.volume > 0.0f) {
                const std::int16_t* src = samples + job.cursor * kMixChannels;
                float* dst = out + done * kMixChannels;
                for (std::size_t k = 0; k < run * kMixChannels; ++k)
                    dst[k] += float(src[k]) * gain;
            }
            job.cursor += run;
            done += run;
        }
        // Reaching the last frame exactly at the buffer's end ends the voice now, not one buffer late.
        if (job.cursor >= length) {
            job.ended = job.ended || !job.loop || length == 0;
            job.cursor = 0;
        }
    }
    for (std::size_t k = 0; k < frames * kMixChannels; ++k)
        out[k] = std::clamp(out[k], -1.0f, 1.0f);

    std::lock_guard lock(m_lock);
    for (int j = 0; j < jobs; ++j) {
        const Job& job = m_jobs[std::size_t(j)];
        Voice& v = m_voices[std::size_t(job.index)];
        if (v.serial != job.serial)
            continue;
        v.cursor = job.cursor;
        if (job.ended)
            v.playing = false;
    }
    m_framesMixed += frames;
    m_mixFinished = m_mixStarted;
}

} // namespace engine
