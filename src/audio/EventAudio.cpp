/*
 * Plays events from sound banks through OpenAL behind a handle-based interface. A system is
 * created, optionally given an output format, then initialised; only then can banks be loaded,
 * events looked up and instances made from them. The public functions turn a handle into its data,
 * check the arguments and report an AudioResult, leaving voices and decoding to internal helpers.
 * A system owns its banks and instances, a bank owns its events, and instances point back at
 * events, so teardown runs from instances to banks to output. Playback moves forward only through
 * the update calls or loopback rendering.
 */
#include "audio/EventAudio.h"

#include <AL/alext.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "audio/EventAudioInternal.h"
#include "audio/EventAudioOgg.h"
#include "base/FileCheck.h"

using namespace audio_detail;

namespace {

// The game's largest bank holds about 6 MiB; the format's size field could
// name up to 4 GiB, far more than any bank of the game needs.
constexpr std::uintmax_t kLargestBankFile = 256u << 20;  // bytes

// Indexed directly by AudioResult, so the texts must stay in the order of that enumeration; a new
// result needs its text at the same position.
const char* const kResultTexts[AUDIO_RESULT_COUNT] = {
    "Success.",
    "An argument is invalid.",
    "The handle is invalid or has been released.",
    "The audio system is not initialised.",
    "The audio system is already initialised.",
    "Out of memory.",
    "No audio output device could be opened; audio is silent.",
    "The audio output failed.",
    "The bank file is malformed.",
    "The bank file's format version is not supported.",
    "The bank's checksum does not match its contents.",
    "The bank, or an event in it, is already loaded.",
    "Event not found.",
    "The event's bank is not loaded.",
    "Parameter not found.",
    "The event's audio could not be decoded.",
    "The file could not be read.",
    "The operation needs the loopback output.",
    "File not found.",
};

// Resolves a handle for calls that need an initialised system. Null means *result holds the error
// to return. On success the system's context is made current, because OpenAL calls act on
// whichever context is current.
SystemData* ReadySystem(AudioSystem handle, AudioResult* result) {
    SystemData* sys = Systems().Get(handle.id);
    *result = !sys ? AUDIO_ERR_INVALID_HANDLE : (!sys->initialised ? AUDIO_ERR_NOT_INITIALISED : AUDIO_OK);
    if (*result != AUDIO_OK) return nullptr;
    MakeCurrent(sys);
    return sys;
}

// Rebuilt from all remaining banks instead of removing one bank's entries, since two banks may
// list the same path and the other's entry has to survive.
void RebuildDirectory(SystemData* sys) {
    sys->directory.clear();
    for (const auto& bank : sys->banks) sys->directory.insert(bank->directory.begin(), bank->directory.end());
}

// Checks the encoded audio against its record and, for effects on a device,
// decodes it into an OpenAL buffer. A Vorbis stream is checked here, once,
// before any decoder opens it; the bank's bytes never change afterwards.
AudioResult PrepareEventAudio(SystemData* sys, EventData* ev) {
    if (ev->info.codec == kBankCodecVorbis &&
        CheckVorbisStream(ev->audio, ev->info.dataSize, ev->info.channels, ev->info.sampleRate) != AUDIO_OK)
        return AUDIO_ERR_DECODE;
    AudioReader reader;
    // Even a streamed event, or any event on a silent system, is opened once here, so audio that
    // cannot be opened fails the load and not a later start.
    bool readable = ReaderOpen(&reader, ev, 0);
    if (!readable || ev->info.stream || sys->silent) {
        ReaderClose(&reader);
        return readable ? AUDIO_OK : AUDIO_ERR_DECODE;
    }
    // The buffer grows with what the stream really decodes, never to the
    // length the record claims ahead of it: a forged claim costs nothing.
    const int channels = ev->info.channels;
    std::vector<std::int16_t> pcm;
    std::uint32_t got = 0;
    while (got < ev->info.frames) {
        // The last chunk is cut to the frames still claimed, so decoding never runs past the
        // record's length.
        const int want = static_cast<int>(std::min<std::uint32_t>(kDecodeChunkFrames, ev->info.frames - got));
        pcm.resize(static_cast<std::size_t>(got + want) * channels);
        const int n = ReaderRead(&reader, pcm.data() + static_cast<std::size_t>(got) * channels, want);
        if (n <= 0) break;
        got += static_cast<std::uint32_t>(n);
    }
    ReaderClose(&reader);
    // Nothing decoded is an error, while a partial decode is kept.
    if (got == 0) return AUDIO_ERR_DECODE;
    // A stream that ends before its claimed length is as long as it decodes.
    pcm.resize(static_cast<std::size_t>(got) * channels);
    pcm.shrink_to_fit();
    // The length query and seeking use this count, so it must match what the buffer really holds.
    ev->info.frames = got;
    alGenBuffers(1, &ev->buffer);
    ALenum format = channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    // The size is in bytes, two per 16-bit sample. OpenAL copies the data, so pcm may go out of
    // scope afterwards.
    alBufferData(ev->buffer, format, pcm.data(), static_cast<ALsizei>(pcm.size() * 2),
                 static_cast<ALsizei>(ev->info.sampleRate));
    return alGetError() == AL_NO_ERROR ? AUDIO_OK : AUDIO_ERR_OUTPUT;
}

// Events without a buffer, such as streamed ones, hold 0 and are skipped. Resetting the name to 0
// makes a second call harmless.
void FreeEventBuffers(BankData* bank) {
    for (auto& ev : bank->events)
        if (ev->buffer) {
            alDeleteBuffers(1, &ev->buffer);
            ev->buffer = 0;
        }
}

// Instances go first because they point at the bank's events and may be playing their buffers.
// Paths and handles are removed while the events still exist to supply them. Erasing the bank from
// the list destroys it, so bank must not be used after that line.
void UnloadBank(SystemData* sys, BankData* bank) {
    for (auto& inst : sys->instances)
        if (inst->event->bank == bank) KillInstance(inst.get());
    // Swept after the loop, not inside it, because removing list entries would disturb the
    // iteration.
    SweepDeadInstances(sys);
    FreeEventBuffers(bank);
    for (auto& ev : bank->events) {
        sys->events.erase(ev->info.path);
        Events().Remove(ev->handle);
    }
    Banks().Remove(bank->handle);
    std::erase_if(sys->banks, [bank](const std::unique_ptr<BankData>& b) { return b.get() == bank; });
    RebuildDirectory(sys);
}

// Opens the device and context for the chosen mode. The silent flag is cleared only at the very
// end, so each failure, like the silent mode itself, leaves it as it was and no half-opened device
// behind.
AudioResult OpenOutput(SystemData* sys, int outputMode, const char* deviceName) {
    if (outputMode == AUDIO_OUTPUT_SILENT) return AUDIO_OK;
    std::vector<ALCint> attrs;
    if (outputMode == AUDIO_OUTPUT_LOOPBACK) {
        // Fetched with a null device, because the loopback device does not exist yet.
        auto openLoopback =
            reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        if (!openLoopback) return AUDIO_ERR_OUTPUT;
        sys->device = openLoopback(nullptr);
        // A loopback device has no hardware format to fall back on, so layout, sample type and
        // rate are all spelled out, with 44100 Hz when no rate was requested.
        ALCint channels = sys->speakerMode == AUDIO_SPEAKERS_MONO          ? ALC_MONO_SOFT
                          : sys->speakerMode == AUDIO_SPEAKERS_SURROUND_5_1 ? ALC_5POINT1_SOFT
                                                                            : ALC_STEREO_SOFT;
        attrs = {ALC_FORMAT_CHANNELS_SOFT, channels, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                 ALC_FREQUENCY, sys->requestedRate > 0 ? sys->requestedRate : 44100};
    } else {
        // A null name asks OpenAL for its default device.
        sys->device = alcOpenDevice(deviceName);
        if (!sys->device) return AUDIO_ERR_NO_DEVICE;
        if (sys->requestedRate > 0) attrs = {ALC_FREQUENCY, sys->requestedRate};
    }
    if (!sys->device) return AUDIO_ERR_OUTPUT;
    // The attribute list must end in 0; with no rate requested it is just that 0.
    attrs.push_back(0);
    sys->context = alcCreateContext(sys->device, attrs.data());
    if (!sys->context) {
        alcCloseDevice(sys->device);
        sys->device = nullptr;
        return AUDIO_ERR_OUTPUT;
    }
    alcMakeContextCurrent(sys->context);
    // The requested rate is only a hint to a device, so the rate actually in use is read back.
    alcGetIntegerv(sys->device, ALC_FREQUENCY, 1, &sys->outputRate);
    // In loopback the speaker mode's value serves as the channel count, which the render call uses
    // to step through its output.
    sys->outputChannels = outputMode == AUDIO_OUTPUT_LOOPBACK ? sys->speakerMode : 2;
    sys->silent = false;
    return AUDIO_OK;
}

// Without a context there are no voices or device to free. Otherwise the order matters: a source
// lets go of its buffers before they are deleted, and the context is made non-current before it is
// destroyed, which in turn comes before closing the device.
void CloseOutput(SystemData* sys) {
    if (!sys->context) return;
    MakeCurrent(sys);
    for (Voice& v : sys->voices) {
        alSourceStop(v.source);
        alSourcei(v.source, AL_BUFFER, 0);
        alDeleteSources(1, &v.source);
        alDeleteBuffers(kStreamBuffers, v.buffers);
    }
    sys->voices.clear();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(sys->context);
    alcCloseDevice(sys->device);
    sys->context = nullptr;
    sys->device = nullptr;
}

// Copies one value of a live instance to *out.
template <class T, class Read>
AudioResult ReadField(AudioEventInstance handle, T* out, Read read) {
    InstanceData* inst = LiveInstance(handle);
    // The handle is checked before the pointer, so a dead handle with a null out reports the
    // handle.
    if (!inst) return AUDIO_ERR_INVALID_HANDLE;
    if (!out) return AUDIO_ERR_INVALID_ARGUMENT;
    *out = read(*inst);
    return AUDIO_OK;
}

// Sets the instance's volume or pitch, clamped to [0, limit], and hands it
// to its voice at once.
AudioResult SetFactor(AudioEventInstance handle, float value, float InstanceData::*field, float limit) {
    InstanceData* inst = LiveInstance(handle);
    if (!inst) return AUDIO_ERR_INVALID_HANDLE;
    // Clamping would let a NaN through, because comparisons with it are false.
    if (!std::isfinite(value)) return AUDIO_ERR_INVALID_ARGUMENT;
    inst->*field = std::clamp(value, 0.0f, limit);
    ApplyVoiceProperties(inst);
    return AUDIO_OK;
}

// The index also fits the instance's own parameter values, which are created in the same order.
// Returns -1 for an unknown name.
int ParameterIndex(const InstanceData* inst, const char* name) {
    const std::vector<BankParameter>& params = inst->event->info.parameters;
    for (std::size_t i = 0; i < params.size(); ++i)
        if (params[i].name == name) return static_cast<int>(i);
    return -1;
}


// Takes the file's bytes; the bank keeps them, its events point into them.
AudioResult LoadBank(SystemData* sys, std::vector<std::uint8_t> bytes, AudioBank* out) {
    auto bank = std::make_unique<BankData>();
    bank->system = sys;
    // Moved into the bank before parsing, because the events below take pointers into this vector;
    // it must not be resized or replaced while they live.
    bank->bytes = std::move(bytes);
    BankContents contents;
    AudioResult result = ParseBank(bank->bytes.data(), bank->bytes.size(), &contents);
    if (result != AUDIO_OK) return result;
    // The verified checksum identifies the bank; equal bytes confirm it.
    std::memcpy(&bank->checksum, bank->bytes.data() + 12, 4);
    for (const auto& loaded : sys->banks)
        if (loaded->checksum == bank->checksum && loaded->bytes == bank->bytes) return AUDIO_ERR_ALREADY_LOADED;
    // Catches a path already held by a loaded bank and also one that appears twice within this
    // bank.
    std::unordered_set<std::string> paths;
    for (const BankEvent& e : contents.events)
        if (sys->events.count(e.path) || !paths.insert(e.path).second) return AUDIO_ERR_ALREADY_LOADED;

    for (BankEvent& e : contents.events) {
        auto ev = std::make_unique<EventData>();
        ev->audio = bank->bytes.data() + e.dataOffset;
        ev->info = std::move(e);
        ev->bank = bank.get();
        result = PrepareEventAudio(sys, ev.get());
        // Stored before the result is checked, so that the cleanup also reaches a buffer made by
        // the event that failed.
        bank->events.push_back(std::move(ev));
        if (result != AUDIO_OK) {
            FreeEventBuffers(bank.get());
            return result;
        }
    }
    bank->directory = std::move(contents.directory);
    // Handles and paths are published only after every event has been prepared; a failed load
    // therefore leaves nothing registered in the system.
    for (auto& ev : bank->events) {
        ev->handle = Events().Add(ev.get());
        sys->events[ev->info.path] = ev.get();
    }
    bank->handle = Banks().Add(bank.get());
    out->id = bank->handle;
    // Moving the owning pointer does not move the bank itself, so the handle table and the events'
    // back pointers stay valid.
    sys->banks.push_back(std::move(bank));
    RebuildDirectory(sys);
    return AUDIO_OK;
}

}  // namespace

const char* AudioResultText(AudioResult result) {
    // The result may come from a caller as any number, so both ends are checked before it is used
    // as an index.
    if (result < 0 || result >= AUDIO_RESULT_COUNT) return "Unknown error.";
    return kResultTexts[result];
}

AudioResult AudioSystemCreate(AudioSystem* out) {
    if (!out) return AUDIO_ERR_INVALID_ARGUMENT;
    // The system lives until AudioSystemRelease deletes it. Its two handles, one for the system
    // and one for the mixer, lead to the same data.
    auto* sys = new SystemData;
    sys->handle = Systems().Add(sys);
    sys->mixerHandle = Mixers().Add(sys);
    out->id = sys->handle;
    return AUDIO_OK;
}

AudioResult AudioSystemGetMixer(AudioSystem system, AudioMixer* out) {
    SystemData* sys = Systems().Get(system.id);
    if (!sys) return AUDIO_ERR_INVALID_HANDLE;
    if (!out) return AUDIO_ERR_INVALID_ARGUMENT;
    out->id = sys->mixerHandle;
    return AUDIO_OK;
}

// Accepted only before initialisation, because the format is used when the output is opened. A
// rate of 0 leaves the choice to the device, or gives 44100 Hz in loopback.
AudioResult AudioMixerSetOutputFormat(AudioMixer mixer, int sampleRate, int speakerMode) {
    SystemData* sys = Mixers().Get(mixer.id);
    if (!sys) return AUDIO_ERR_INVALID_HANDLE;
    if (sys->initialised) return AUDIO_ERR_ALREADY_INITIALISED;
    if (sampleRate < 0 || sampleRate > 192000 ||
        (speakerMode != AUDIO_SPEAKERS_MONO && speakerMode != AUDIO_SPEAKERS_STEREO &&
         speakerMode != AUDIO_SPEAKERS_SURROUND_5_1))
        return AUDIO_ERR_INVALID_ARGUMENT;
    sys->requestedRate = sampleRate;
    sys->speakerMode = speakerMode;
    return AUDIO_OK;
}

// An output failure is returned, yet the system counts as initialised and accepts banks and
// events. A caller cannot simply call again to retry: the second call reports that it is already
// initialised.
AudioResult AudioSystemInitialize(AudioSystem system, int maxVoices, int outputMode, const char* deviceName) {
    SystemData* sys = Systems().Get(system.id);
    if (!sys) return AUDIO_ERR_INVALID_HANDLE;
    if (sys->initialised) return AUDIO_ERR_ALREADY_INITIALISED;
    if (maxVoices < 0 || maxVoices > 255 || outputMode < AUDIO_OUTPUT_DEVICE || outputMode > AUDIO_OUTPUT_SILENT)
        return AUDIO_ERR_INVALID_ARGUMENT;
    sys->outputMode = outputMode;
    AudioResult result = OpenOutput(sys, outputMode, deviceName);
    sys->initialised = true;  // even without output: the system then runs silently
    // The first update measures its elapsed time from here.
    sys->lastUpdate = std::chrono::steady_clock::now();
    if (sys->silent) return result;
    // Creates as many voices as OpenAL grants, up to maxVoices. Running out is not an error: if 64
    // are asked for and the 33rd source fails, the system runs with 32.
    for (int i = 0; i < maxVoices; ++i) {
        Voice v;
        alGenSources(1, &v.source);
        if (alGetError() != AL_NO_ERROR) break;
        alGenBuffers(kStreamBuffers, v.buffers);
        if (alGetError() != AL_NO_ERROR) {
            // A voice needs both its source and its stream buffers, so a source without buffers is
            // given back.
            alDeleteSources(1, &v.source);
            break;
        }
        sys->voices.push_back(v);
    }
    return result;
}

AudioResult AudioSystemUpdate(AudioSystem system) {
    AudioResult result;
    SystemData* sys = ReadySystem(system, &result);
    if (!sys) return result;
    auto now = std::chrono::steady_clock::now();
    double seconds = std::chrono::duration<double>(now - sys->lastUpdate).count();
    sys->lastUpdate = now;
    // In loopback, time advances with the frames rendered, so the wall clock adds 0 here;
    // otherwise instances would move forward twice.
    UpdateInstances(sys, sys->outputMode == AUDIO_OUTPUT_LOOPBACK ? 0.0 : seconds);
    return AUDIO_OK;
}

AudioResult AudioSystemUpdateBy(AudioSystem system, double seconds) {
    AudioResult result;
    SystemData* sys = ReadySystem(system, &result);
    if (!sys) return result;
    // Written as a negation so that NaN is refused along with negative values.
    if (!(seconds >= 0)) return AUDIO_ERR_INVALID_ARGUMENT;
    UpdateInstances(sys, seconds);
    return AUDIO_OK;
}

// Fills out with interleaved floats, so it must hold frames times the output's channel count.
AudioResult AudioSystemRender(AudioSystem system, float* out, int frames) {
    AudioResult result;
    SystemData* sys = ReadySystem(system, &result);
    if (!sys) return result;
    if (sys->outputMode != AUDIO_OUTPUT_LOOPBACK || sys->silent) return AUDIO_ERR_NEEDS_LOOPBACK;
    if (!out || frames < 0) return AUDIO_ERR_INVALID_ARGUMENT;
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(sys->device, "alcRenderSamplesSOFT"));
    if (!render) return AUDIO_ERR_OUTPUT;
    // Rendering goes block by block so that instances are updated in between, each time by the
    // audio time just produced: 441 frames at 44100 Hz count as 0.01 seconds.
    for (int done = 0; done < frames;) {
        int n = std::min(kRenderBlockFrames, frames - done);
        // The offset counts floats, not frames: after 1000 stereo frames the next block starts at
        // float 2000.
        render(sys->device, out + static_cast<std::size_t>(done) * sys->outputChannels, n);
        done += n;
        UpdateInstances(sys, static_cast<double>(n) / sys->outputRate);
    }
    return AUDIO_OK;
}

AudioResult AudioSystemGetOutputInfo(AudioSystem system, int* sampleRate, int* channels, bool* silent) {
    AudioResult result;
    SystemData* sys = ReadySystem(system, &result);
    if (!sys) return result;
    // Each output is optional; a null pointer just skips that value.
    if (sampleRate) *sampleRate = sys->outputRate;
    if (channels) *channels = sys->outputChannels;
    if (silent) *silent = sys->silent;
    return AUDIO_OK;
}

// Looks the handle up directly instead of through ReadySystem, so a system that was never
// initialised can be released too. Instances and banks go before the output closes, since their
// sources and buffers belong to its context. The handles are removed before the delete, so none is
// left leading to freed data.
AudioResult AudioSystemRelease(AudioSystem system) {
    SystemData* sys = Systems().Get(system.id);
    if (!sys) return AUDIO_ERR_INVALID_HANDLE;
    MakeCurrent(sys);
    for (auto& inst : sys->instances) KillInstance(inst.get());
    SweepDeadInstances(sys);
    while (!sys->banks.empty()) UnloadBank(sys, sys->banks.back().get());
    CloseOutput(sys);
    Systems().Remove(sys->handle);
    Mixers().Remove(sys->mixerHandle);
    delete sys;
    return AUDIO_OK;
}

AudioResult AudioSystemLoadBankFile(AudioSystem system, const char* path, AudioBank* out) {
    AudioResult result;
    SystemData* sys = ReadySystem(system, &result);
    if (!sys) return result;
    if (!path || !out) return AUDIO_ERR_INVALID_ARGUMENT;
    // Cleared first, so a failed load leaves handle 0 and not an old value.
    out->id = 0;
    // Only a regular file of a bank's size is read: a link to an endless
    // device or a pipe would otherwise fill the memory.
    switch (CheckReadableFile(path, kLargestBankFile)) {
        case FileProblem::None: break;
        case FileProblem::Missing: return AUDIO_ERR_FILE_NOT_FOUND;
        case FileProblem::TooLarge: return AUDIO_ERR_BANK_MALFORMED;
        case FileProblem::PermissionDenied:
        case FileProblem::NotARegularFile:
        case FileProblem::Unreadable: return AUDIO_ERR_FILE_READ;
    }
    std::FILE* file = std::fopen(path, "rb");
    // The file can vanish between the check and the opening, so a missing file is told apart here
    // again; ENOTDIR means that a part of the path is not a directory.
    if (!file) return errno == ENOENT || errno == ENOTDIR ? AUDIO_ERR_FILE_NOT_FOUND : AUDIO_ERR_FILE_READ;
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[65536];
    // The size is tested before each read, so the vector passes the limit by at most one 64 KiB
    // chunk.
    for (std::size_t n; bytes.size() <= kLargestBankFile && (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;)
        bytes.insert(bytes.end(), chunk, chunk + n);
    if (bytes.size() > kLargestBankFile) {
        std::fclose(file);
        return AUDIO_ERR_BANK_MALFORMED;  // it grew while it was read
    }
    // The error flag has to be read before fclose, which ends the use of the stream.
    bool failed = std::ferror(file);
    std::fclose(file);
    if (failed) return AUDIO_ERR_FILE_READ;
    return LoadBank(sys, std::move(bytes), out);
}

AudioResult AudioSystemLoadBankMemory(AudioSystem system, const void* data, std::size_t size, AudioBank* out) {
    AudioResult result;
    SystemData* sys = ReadySystem(system, &result);
    if (!sys) return result;
    if (!data || !out) return AUDIO_ERR_INVALID_ARGUMENT;
    out->id = 0;
    const auto* first = static_cast<const std::uint8_t*>(data);
    // The bytes are copied, so the caller may free its memory as soon as this returns.
    return LoadBank(sys, std::vector<std::uint8_t>(first, first + size), out);
}

AudioResult AudioBankGetEventCount(AudioBank bank, int* count) {
    BankData* b = Banks().Get(bank.id);
    if (!b) return AUDIO_ERR_INVALID_HANDLE;
    if (!count) return AUDIO_ERR_INVALID_ARGUMENT;
    *count = static_cast<int>(b->events.size());
    return AUDIO_OK;
}

AudioResult AudioBankUnload(AudioBank bank) {
    BankData* b = Banks().Get(bank.id);
    if (!b) return AUDIO_ERR_INVALID_HANDLE;
    // Unloading deletes OpenAL buffers, so the owning system's context must be current.
    MakeCurrent(b->system);
    UnloadBank(b->system, b);
    return AUDIO_OK;
}

// A path without a loaded event gives one of two errors: not loaded when the directory of some
// loaded bank lists it, not found when none does.
AudioResult AudioSystemGetEvent(AudioSystem system, const char* path, AudioEventDescription* out) {
    AudioResult result;
    SystemData* sys = ReadySystem(system, &result);
    if (!sys) return result;
    if (!path || !out) return AUDIO_ERR_INVALID_ARGUMENT;
    out->id = 0;
    auto found = sys->events.find(path);
    if (found == sys->events.end())
        return sys->directory.count(path) ? AUDIO_ERR_EVENT_NOT_LOADED : AUDIO_ERR_EVENT_NOT_FOUND;
    out->id = found->second->handle;
    return AUDIO_OK;
}

// The length is rounded down to whole milliseconds: 66150 frames at 44100 Hz give 1500. The
// product is taken in 64 bits, since 5,000,000 frames times 1000 would already overflow 32.
AudioResult AudioEventGetLength(AudioEventDescription event, int* milliseconds) {
    EventData* ev = Events().Get(event.id);
    if (!ev) return AUDIO_ERR_INVALID_HANDLE;
    if (!milliseconds) return AUDIO_ERR_INVALID_ARGUMENT;
    *milliseconds = static_cast<int>(static_cast<std::uint64_t>(ev->info.frames) * 1000 / ev->info.sampleRate);
    return AUDIO_OK;
}

AudioResult AudioEventIsLooping(AudioEventDescription event, bool* looping) {
    EventData* ev = Events().Get(event.id);
    if (!ev) return AUDIO_ERR_INVALID_HANDLE;
    if (!looping) return AUDIO_ERR_INVALID_ARGUMENT;
    *looping = ev->info.loop;
    return AUDIO_OK;
}

// The system's list owns the instance, while the handle table only points at it. Creating one
// starts no sound and takes no voice.
AudioResult AudioEventCreateInstance(AudioEventDescription event, AudioEventInstance* out) {
    if (out) out->id = 0;
    EventData* ev = Events().Get(event.id);
    if (!ev) return AUDIO_ERR_INVALID_HANDLE;
    if (!out) return AUDIO_ERR_INVALID_ARGUMENT;
    auto inst = std::make_unique<InstanceData>();
    inst->event = ev;
    // Values are kept in the order of the event's parameters, which lets one index serve both
    // lists.
    for (const BankParameter& p : ev->info.parameters) inst->parameters.push_back(p.initial);
    inst->handle = Instances().Add(inst.get());
    out->id = inst->handle;
    ev->bank->system->instances.push_back(std::move(inst));
    return AUDIO_OK;
}

AudioResult AudioEventGetInstanceCount(AudioEventDescription event, int* count) {
    EventData* ev = Events().Get(event.id);
    if (!ev) return AUDIO_ERR_INVALID_HANDLE;
    if (!count) return AUDIO_ERR_INVALID_ARGUMENT;
    *count = 0;
    // Instances that were released but are still playing have handle 0 and are not counted.
    for (const auto& inst : ev->bank->system->instances) *count += inst->event == ev && inst->handle != 0;
    return AUDIO_OK;
}

// Also ends instances whose handles were given up while they played, since it compares events, not
// handles.
AudioResult AudioEventReleaseAllInstances(AudioEventDescription event) {
    EventData* ev = Events().Get(event.id);
    if (!ev) return AUDIO_ERR_INVALID_HANDLE;
    SystemData* sys = ev->bank->system;
    MakeCurrent(sys);
    for (auto& inst : sys->instances)
        if (inst->event == ev) KillInstance(inst.get());
    SweepDeadInstances(sys);
    return AUDIO_OK;
}

AudioResult AudioInstanceStart(AudioEventInstance instance) {
    InstanceData* inst = LiveInstance(instance);
    if (!inst) return AUDIO_ERR_INVALID_HANDLE;
    BeginPlayback(SystemOf(inst), inst);
    return AUDIO_OK;
}

AudioResult AudioInstanceStop(AudioEventInstance instance) {
    InstanceData* inst = LiveInstance(instance);
    if (!inst) return AUDIO_ERR_INVALID_HANDLE;
    EndPlayback(inst);
    return AUDIO_OK;
}

// The handle dies at once, but a playing instance stays in the system's list and goes on sounding
// without it. Only one that is not playing is removed here.
AudioResult AudioInstanceRelease(AudioEventInstance instance) {
    InstanceData* inst = LiveInstance(instance);
    if (!inst) return AUDIO_ERR_INVALID_HANDLE;
    Instances().Remove(inst->handle);
    inst->handle = 0;
    if (!inst->playing) {
        inst->dead = true;
        SweepDeadInstances(SystemOf(inst));
    }
    return AUDIO_OK;
}

AudioResult AudioInstanceSetPaused(AudioEventInstance instance, bool paused) {
    InstanceData* inst = LiveInstance(instance);
    if (!inst) return AUDIO_ERR_INVALID_HANDLE;
    // Repeating the current state must do nothing, because alSourcePlay on a source that is
    // already playing starts it again from the beginning.
    if (inst->paused == paused) return AUDIO_OK;
    inst->paused = paused;
    // An instance without a voice only keeps the flag.
    if (inst->voice) {
        if (paused)
            alSourcePause(inst->voice->source);
        else
            alSourcePlay(inst->voice->source);
    }
    return AUDIO_OK;
}

AudioResult AudioInstanceGetPaused(AudioEventInstance instance, bool* paused) {
    return ReadField(instance, paused, [](const InstanceData& i) { return i.paused; });
}

AudioResult AudioInstanceSetVolume(AudioEventInstance instance, float volume) {
    return SetFactor(instance, volume, &InstanceData::volume, kMaxGain);
}

AudioResult AudioInstanceGetVolume(AudioEventInstance instance, float* volume) {
    return ReadField(instance, volume, [](const InstanceData& i) { return i.volume; });
}

AudioResult AudioInstanceSetPitch(AudioEventInstance instance, float pitch) {
    return SetFactor(instance, pitch, &InstanceData::pitch, kMaxPitch);
}

AudioResult AudioInstanceGetPitch(AudioEventInstance instance, float* pitch) {
    return ReadField(instance, pitch, [](const InstanceData& i) { return i.pitch; });
}

AudioResult AudioInstanceSetPan(AudioEventInstance instance, float pan) {
    InstanceData* inst = LiveInstance(instance);
    if (!inst) return AUDIO_ERR_INVALID_HANDLE;
    if (!std::isfinite(pan)) return AUDIO_ERR_INVALID_ARGUMENT;
    // Runs from -1 to 1; a value of 3 is stored as 1.
    inst->pan = std::clamp(pan, -1.0f, 1.0f);
    ApplyVoiceProperties(inst);
    return AUDIO_OK;
}

AudioResult AudioInstanceSetParameter(AudioEventInstance instance, const char* name, float value) {
    InstanceData* inst = LiveInstance(instance);
    if (!inst) return AUDIO_ERR_INVALID_HANDLE;
    if (!name || !std::isfinite(value)) return AUDIO_ERR_INVALID_ARGUMENT;
    int index = ParameterIndex(inst, name);
    if (index < 0) return AUDIO_ERR_PARAMETER_NOT_FOUND;
    const BankParameter& p = inst->event->info.parameters[index];
    // Kept within the event's own range without an error: with a range of 0 to 10, setting 12
    // stores 10.
    inst->parameters[index] = std::clamp(value, p.minimum, p.maximum);
    ApplyVoiceProperties(inst);
    return AUDIO_OK;
}

AudioResult AudioInstanceGetParameter(AudioEventInstance instance, const char* name, float* value) {
    InstanceData* inst = LiveInstance(instance);
    if (!inst) return AUDIO_ERR_INVALID_HANDLE;
    if (!name || !value) return AUDIO_ERR_INVALID_ARGUMENT;
    int index = ParameterIndex(inst, name);
    if (index < 0) return AUDIO_ERR_PARAMETER_NOT_FOUND;
    *value = inst->parameters[index];
    return AUDIO_OK;
}

// Seeks a playing instance. On a stopped one the call succeeds but changes nothing.
AudioResult AudioInstanceSetTimelinePosition(AudioEventInstance instance, int milliseconds) {
    InstanceData* inst = LiveInstance(instance);
    if (!inst) return AUDIO_ERR_INVALID_HANDLE;
    if (milliseconds < 0) return AUDIO_ERR_INVALID_ARGUMENT;
    if (!inst->playing) return AUDIO_OK;
    EventData* ev = inst->event;
    // Computed in double, so a large position cannot overflow: 1500 ms at 44100 Hz is frame 66150.
    double frames = static_cast<double>(milliseconds) * ev->info.sampleRate / 1000.0;
    inst->position = WrapPosition(ev, std::floor(frames));
    // Without a voice the stored position is all there is to change.
    if (!inst->voice) return AUDIO_OK;
    if (inst->position >= ev->info.frames) {
        EndPlayback(inst);  // seeking a one-shot to its end finishes it
        return AUDIO_OK;
    }
    // A fully decoded event sits in one buffer, so the source can jump within it.
    if (!ev->info.stream) {
        alSourcei(inst->voice->source, AL_SAMPLE_OFFSET, static_cast<ALint>(inst->position));
        return AUDIO_OK;
    }
    // A streamed voice holds only a few decoded pieces, so it is detached and attached again to
    // continue from the new position. The pointer is saved first so that the same voice can be
    // handed back.
    Voice* v = inst->voice;
    DetachVoice(inst, false);
    AttachVoice(SystemOf(inst), inst, v);
    return AUDIO_OK;
}

AudioResult AudioInstanceGetTimelinePosition(AudioEventInstance instance, int* milliseconds) {
    InstanceData* inst = LiveInstance(instance);
    if (!inst) return AUDIO_ERR_INVALID_HANDLE;
    if (!milliseconds) return AUDIO_ERR_INVALID_ARGUMENT;
    // A stopped instance reports 0, whatever position it last had.
    double frames = inst->playing ? ReadPosition(inst) : 0.0;
    *milliseconds = static_cast<int>(frames * 1000.0 / inst->event->info.sampleRate);
    return AUDIO_OK;
}

AudioResult AudioInstanceGetPlaybackState(AudioEventInstance instance, int* state) {
    InstanceData* inst = LiveInstance(instance);
    // Written before the handle check, so a caller that ignores the result sees a dead instance as
    // stopped.
    if (state) *state = AUDIO_PLAYBACK_STOPPED;
    if (!inst) return AUDIO_ERR_INVALID_HANDLE;
    if (!state) return AUDIO_ERR_INVALID_ARGUMENT;
    // The paused flag shows only while playing; a stopped instance that is still flagged paused
    // reports stopped.
    if (inst->playing) *state = inst->paused ? AUDIO_PLAYBACK_PAUSED : AUDIO_PLAYBACK_PLAYING;
    return AUDIO_OK;
}
