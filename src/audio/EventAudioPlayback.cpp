/*
 * Plays event instances through a system's pool of OpenAL sources and keeps time for those that
 * have none. BeginPlayback marks an instance as playing and tries to bind a voice. UpdateInstances
 * then services the voice an instance holds, refilling stream buffers and noticing the end, or
 * advances a voiceless instance by elapsed time until a voice frees. Streams decode through a
 * reader in the instance, while other events play the buffer stored with the event. An instance
 * and its voice point at each other, and AttachVoice and DetachVoice change both ends together.
 */
#include <algorithm>
#include <cmath>

#include "audio/EventAudioInternal.h"

namespace audio_detail {

HandleTable<SystemData>& Systems() { static HandleTable<SystemData> t; return t; }
HandleTable<SystemData>& Mixers() { static HandleTable<SystemData> t; return t; }
HandleTable<BankData>& Banks() { static HandleTable<BankData> t; return t; }
HandleTable<EventData>& Events() { static HandleTable<EventData> t; return t; }
HandleTable<InstanceData>& Instances() { static HandleTable<InstanceData> t; return t; }

// OpenAL source and buffer calls act on the current context, so it must be this system's before
// any of them. A system without a context leaves the current one alone.
void MakeCurrent(SystemData* sys) {
    if (sys->context && alcGetCurrentContext() != sys->context) alcMakeContextCurrent(sys->context);
}

SystemData* SystemOf(InstanceData* inst) { return inst->event->bank->system; }

InstanceData* LiveInstance(AudioEventInstance handle) {
    InstanceData* inst = Instances().Get(handle.id);
    if (inst) MakeCurrent(SystemOf(inst));
    return inst;
}

// Volume, the event's base volume and one factor per parameter multiply: 0.5 * 0.8 with a factor
// of 0.5 gives 0.2. The instance's parameter values run parallel to the event's list and must be
// at least as many.
static float EffectiveGain(const InstanceData* inst) {
    float gain = inst->volume * inst->event->info.baseVolume;
    const std::vector<BankParameter>& params = inst->event->info.parameters;
    for (std::size_t i = 0; i < params.size(); ++i)
        gain *= ParameterFactor(inst->parameters[i], params[i], params[i].volumeAtMinimum, params[i].volumeAtMaximum);
    return std::clamp(gain, 0.0f, kMaxGain);
}

static float EffectivePitch(const InstanceData* inst) {
    float pitch = inst->pitch;
    const std::vector<BankParameter>& params = inst->event->info.parameters;
    for (std::size_t i = 0; i < params.size(); ++i)
        pitch *= ParameterFactor(inst->parameters[i], params[i], params[i].pitchAtMinimum, params[i].pitchAtMaximum);
    return std::clamp(pitch, 0.0f, kMaxPitch);
}

void ApplyVoiceProperties(InstanceData* inst) {
    if (!inst->voice) return;
    alSourcef(inst->voice->source, AL_GAIN, EffectiveGain(inst));
    alSourcef(inst->voice->source, AL_PITCH, EffectivePitch(inst));
    // Centred sounds sit at the listener; panned ones on the unit circle in
    // front of it (no roll-off, so only the direction changes).
    if (inst->pan == 0.0f) {
        alSource3f(inst->voice->source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    } else {
        // A quarter turn per unit of pan: 0.5 gives 45 degrees, x 0.707 and z -0.707, and 1 lies
        // fully to the right.
        const float angle = inst->pan * 1.5707963f;
        alSource3f(inst->voice->source, AL_POSITION, std::sin(angle), 0.0f, -std::cos(angle));
    }
}

// With 1000 frames, 2500 becomes 500 in a loop and 1000 otherwise; a negative position becomes 0.
// A loop needs a nonzero length, as fmod by zero gives NaN.
double WrapPosition(const EventData* ev, double frames) {
    double length = ev->info.frames;
    if (ev->info.loop) return std::fmod(std::max(frames, 0.0), length);
    return std::clamp(frames, 0.0, length);
}

double ReadPosition(const InstanceData* inst) {
    if (!inst->voice) return inst->position;
    ALint offset = 0;
    alGetSourcei(inst->voice->source, AL_SAMPLE_OFFSET, &offset);
    if (!inst->event->info.stream) return offset;
    if (inst->queuedStarts.empty()) return inst->position;
    // The offset counts from the oldest buffer still queued. In a loop of 1000 frames, a buffer
    // begun at 900 with offset 300 is at frame 200.
    return WrapPosition(inst->event, static_cast<double>(inst->queuedStarts.front()) + offset);
}

void ReaderClose(AudioReader* r) {
    // Closed before the reset, because the decoder's state lives in the arena that the assignment
    // gives up.
    if (r->vorbis) stb_vorbis_close(r->vorbis);
    *r = AudioReader{};
}

bool ReaderOpen(AudioReader* r, const EventData* ev, std::uint32_t frame) {
    ReaderClose(r);
    r->event = ev;
    r->cursor = frame;
    if (ev->info.codec == kBankCodecPcm16) return frame <= ev->info.frames;
    int error = VORBIS_outofmem;
    // Starts with the smallest arena and quadruples it only after an out-of-memory error; a
    // different error ends the tries.
    for (std::size_t size = kDecoderArenaMin; !r->vorbis && error == VORBIS_outofmem && size <= kDecoderArenaMax;
         size *= 4) {
        // Zeroed for every attempt, so nothing of a failed one is left behind.
        r->arena.assign(size, 0);
        stb_vorbis_alloc alloc{r->arena.data(), static_cast<int>(size)};
        r->vorbis = stb_vorbis_open_memory(ev->audio, static_cast<int>(ev->info.dataSize), &error, &alloc);
    }
    if (!r->vorbis) return false;
    stb_vorbis_info vi = stb_vorbis_get_info(r->vorbis);
    // Buffer sizes and positions are worked out from the bank's figures, so a stream that
    // disagrees with them is refused.
    if (vi.channels != ev->info.channels || vi.sample_rate != ev->info.sampleRate) return false;
    return frame == 0 || stb_vorbis_seek(r->vorbis, frame);
}

// Converted here rather than by the decoder: a forged stream can decode to
// values far outside [-1, 1], or to NaN, which no integer can hold.
static std::int16_t ToSample(float value) {
    if (std::isnan(value)) return 0;
    // 1.0 scales to 32768 and is held at 32767. The cast drops the fraction, so half is added away
    // from zero first: 2.6 becomes 3 and -2.6 becomes -3.
    float scaled = std::clamp(value * 32768.0f, -32768.0f, 32767.0f);
    return static_cast<std::int16_t>(scaled + (scaled >= 0 ? 0.5f : -0.5f));
}

// Up to `frames` frames into out; 0 at the end of the audio.
int ReaderRead(AudioReader* r, std::int16_t* out, int frames) {
    const BankEvent& info = r->event->info;
    if (info.codec == kBankCodecPcm16) {
        int n = std::min<int>(frames, static_cast<int>(info.frames - r->cursor));
        // Two bytes a sample, low byte first: frame 10 of a stereo event starts at byte 40.
        const std::uint8_t* src = r->event->audio + static_cast<std::size_t>(r->cursor) * info.channels * 2;
        for (int i = 0; i < n * info.channels; ++i)
            out[i] = static_cast<std::int16_t>(src[2 * i] | src[2 * i + 1] << 8);
        r->cursor += n;
        return n;
    }
    r->decoded.resize(static_cast<std::size_t>(frames) * info.channels);
    int n = stb_vorbis_get_samples_float_interleaved(r->vorbis, info.channels, r->decoded.data(),
                                                     frames * info.channels);
    n = std::clamp(n, 0, frames);  // a decoder misled by a forged seek can miscount
    for (int i = 0; i < n * info.channels; ++i) out[i] = ToSample(r->decoded[i]);
    return n;
}

static bool ReaderRewind(AudioReader* r) {
    r->cursor = 0;
    return !r->vorbis || stb_vorbis_seek_start(r->vorbis);
}

static void CloseDecoder(InstanceData* inst) {
    ReaderClose(&inst->reader);
    inst->queuedStarts.clear();
}

static bool OpenDecoderAt(InstanceData* inst, std::uint32_t frame) {
    CloseDecoder(inst);
    inst->decodedTo = frame;
    inst->decoderEnded = false;
    return ReaderOpen(&inst->reader, inst->event, frame);
}

// Decodes the next stretch of a stream into buf and queues it; a looping
// stream wraps to its start inside the buffer. False when nothing was left.
static bool QueueStreamBuffer(SystemData* sys, InstanceData* inst, ALuint buf) {
    const BankEvent& info = inst->event->info;
    sys->scratch.resize(static_cast<std::size_t>(kStreamBufferFrames) * info.channels);
    // Kept before decoding moves decodedTo on, so that ReadPosition can turn an offset in this
    // buffer into a frame of the event.
    std::uint32_t start = inst->decodedTo;
    int got = 0, wraps = 0;
    bool wrappedEmpty = false;
    while (got < kStreamBufferFrames && !inst->decoderEnded) {
        // Stops at the declared length: with 100 frames left of a loop and room for 300, it takes
        // 100, rewinds and then takes 200.
        int want = std::min<int>(kStreamBufferFrames - got, static_cast<int>(info.frames - inst->decodedTo));
        int n = want > 0 ? ReaderRead(&inst->reader, sys->scratch.data() + got * info.channels, want) : 0;
        got += n;
        inst->decodedTo += n;
        if (n > 0) {
            wrappedEmpty = false;
            continue;
        }
        // End of the stream (or of the frames the bank declares). Each rewind
        // costs a decoder restart, so a loop only a few frames long fills a
        // buffer partly, and the next refill carries on from here.
        if (info.loop && wraps == kMaxStreamWrapsPerBuffer) break;
        if (info.loop && !wrappedEmpty && ReaderRewind(&inst->reader)) {
            ++wraps;
            inst->decodedTo = 0;
            wrappedEmpty = true;  // a stream that yields nothing after a rewind is broken
        } else {
            inst->decoderEnded = true;
        }
    }
    if (got == 0) return false;
    ALenum format = info.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    // OpenAL copies the samples, so the shared scratch buffer is free for the next stream.
    alBufferData(buf, format, sys->scratch.data(), got * info.channels * 2, static_cast<ALsizei>(info.sampleRate));
    alSourceQueueBuffers(inst->voice->source, 1, &buf);
    inst->queuedStarts.push_back(start);
    return true;
}

// The position is read first, since stopping the source and closing the decoder lose the offset
// and the queued starts it depends on.
void DetachVoice(InstanceData* inst, bool keepPosition) {
    if (!inst->voice) return;
    if (keepPosition) inst->position = ReadPosition(inst);
    ALuint source = inst->voice->source;
    alSourceStop(source);
    // Detaches the whole queue at once, which OpenAL allows on a stopped source but not on a
    // playing one.
    alSourcei(source, AL_BUFFER, 0);
    inst->voice->owner = nullptr;
    inst->voice = nullptr;
    CloseDecoder(inst);
}

// Binds a free voice and starts it at the instance's position (held when paused).
void AttachVoice(SystemData* sys, InstanceData* inst, Voice* voice) {
    inst->voice = voice;
    voice->owner = inst;
    const EventData* ev = inst->event;
    ALuint source = voice->source;
    alSourceRewind(source);
    alSourcei(source, AL_BUFFER, 0);
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    alSourcef(source, AL_MAX_GAIN, kMaxGain);
    ApplyVoiceProperties(inst);
    std::uint32_t start = static_cast<std::uint32_t>(WrapPosition(ev, inst->position));
    if (ev->info.stream) {
        // Loops are made in the decoder. A looping source would go round its own queue and not
        // report buffers as processed.
        alSourcei(source, AL_LOOPING, AL_FALSE);
        if (!OpenDecoderAt(inst, start)) {
            inst->decoderEnded = true;
            return;  // nothing queued: the next update sees the voice stopped
        }
        for (ALuint buf : voice->buffers)
            if (!QueueStreamBuffer(sys, inst, buf)) break;
    } else {
        alSourcei(source, AL_LOOPING, ev->info.loop ? AL_TRUE : AL_FALSE);
        alSourcei(source, AL_BUFFER, static_cast<ALint>(ev->buffer));
        // WrapPosition can return the length itself for an event that does not loop, while the
        // last valid offset is one less: 1000 becomes 999.
        alSourcei(source, AL_SAMPLE_OFFSET, static_cast<ALint>(std::min(start, ev->info.frames - 1)));
    }
    if (!inst->paused) alSourcePlay(source);
}

static Voice* FreeVoice(SystemData* sys) {
    for (Voice& v : sys->voices)
        if (!v.owner) return &v;
    return nullptr;
}

// Streams (music, dialogue) may take the voice of the quietest effect, which
// carries on silently and gets a voice back when one frees.
static Voice* VoiceFor(SystemData* sys, InstanceData* inst) {
    if (Voice* v = FreeVoice(sys)) return v;
    if (!inst->event->info.stream) return nullptr;
    InstanceData* victim = nullptr;
    // No voice is free at this point, so each has an owner to look at.
    for (Voice& v : sys->voices)
        if (!v.owner->event->info.stream && (!victim || EffectiveGain(v.owner) < EffectiveGain(victim)))
            victim = v.owner;
    if (!victim) return nullptr;
    Voice* v = victim->voice;
    DetachVoice(victim, true);
    return v;
}

// Restarts from frame 0. Without a voice the instance still counts as playing, and AdvanceSilently
// moves it along.
void BeginPlayback(SystemData* sys, InstanceData* inst) {
    DetachVoice(inst, false);
    inst->playing = true;
    inst->position = 0;
    if (sys->silent) return;
    if (Voice* v = VoiceFor(sys, inst)) AttachVoice(sys, inst, v);
}

// Marks rather than erases, because UpdateInstances may be walking the list; SweepDeadInstances
// removes it afterwards.
void EndPlayback(InstanceData* inst) {
    DetachVoice(inst, false);
    inst->playing = false;
    inst->position = 0;
    if (!inst->handle) inst->dead = true;  // released while playing
}

void KillInstance(InstanceData* inst) {
    DetachVoice(inst, false);
    inst->playing = false;
    Instances().Remove(inst->handle);
    inst->handle = 0;
    inst->dead = true;
}

void SweepDeadInstances(SystemData* sys) {
    std::erase_if(sys->instances, [](const std::unique_ptr<InstanceData>& i) { return i->dead; });
}

static void ServiceVoice(SystemData* sys, InstanceData* inst) {
    ALuint source = inst->voice->source;
    if (inst->event->info.stream) {
        ALint processed = 0;
        alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
        while (processed-- > 0) {
            ALuint buf = 0;
            alSourceUnqueueBuffers(source, 1, &buf);
            // queuedStarts mirrors the source's queue: one entry leaves with each buffer taken off
            // and one arrives with each buffer queued.
            if (!inst->queuedStarts.empty()) inst->queuedStarts.pop_front();
            if (!inst->decoderEnded) QueueStreamBuffer(sys, inst, buf);
        }
    }
    // A paused source is not playing either, and would be taken below for one that has ended.
    if (inst->paused) return;
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING) return;
    ALint queued = 0;
    if (inst->event->info.stream) alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
    if (queued > 0) {
        alSourcePlay(source);  // the queue ran dry before it was refilled
        return;
    }
    EndPlayback(inst);
}

static void AdvanceSilently(SystemData* sys, InstanceData* inst, double seconds) {
    if (inst->paused) return;
    const EventData* ev = inst->event;
    // Half a second at 44100 Hz and pitch 1.0 adds 22050 frames.
    inst->position += seconds * ev->info.sampleRate * EffectivePitch(inst);
    if (inst->position >= ev->info.frames) {
        if (!ev->info.loop) {
            EndPlayback(inst);
            return;
        }
        inst->position = std::fmod(inst->position, static_cast<double>(ev->info.frames));
    }
    if (!sys->silent)
        if (Voice* v = FreeVoice(sys)) AttachVoice(sys, inst, v);
}

void UpdateInstances(SystemData* sys, double seconds) {
    MakeCurrent(sys);
    for (std::size_t i = 0; i < sys->instances.size(); ++i) {
        InstanceData* inst = sys->instances[i].get();
        if (!inst->playing) continue;
        if (inst->voice)
            ServiceVoice(sys, inst);
        else
            AdvanceSilently(sys, inst, seconds);
    }
    SweepDeadInstances(sys);
}


}  // namespace audio_detail
