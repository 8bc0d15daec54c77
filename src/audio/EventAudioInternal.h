#pragma once
// Inside the event audio layer: the records behind the handles, shared by
// the public calls (EventAudio.cpp) and playback (EventAudioPlayback.cpp).
// Uses: base, audio; OpenAL, stb_vorbis.

#include <AL/al.h>
#include <AL/alc.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "audio/EventAudio.h"
#include "audio/EventAudioBank.h"

#define STB_VORBIS_HEADER_ONLY
#include "stb_vorbis.h"

namespace audio_detail {

constexpr int kStreamBuffers = 4;
constexpr int kStreamBufferFrames = 8192;  // 4 x 8192 frames: about 0.74 s queued at 44.1 kHz
constexpr int kMaxStreamWrapsPerBuffer = 4;  // loops shorter than 2048 frames fill buffers partly
constexpr int kRenderBlockFrames = 512;
constexpr int kDecodeChunkFrames = 65536;  // an effect's buffer grows by this while it decodes
constexpr std::size_t kDecoderArenaMin = 256 * 1024;  // enough for the game's streams
constexpr std::size_t kDecoderArenaMax = 4 * 1024 * 1024;
constexpr float kMaxGain = 16.0f;
constexpr float kMaxPitch = 16.0f;

// Objects live in slots; a handle is (generation << 32 | slot + 1), so a
// released slot's old handles stop matching as soon as it is freed.
template <class T>
class HandleTable {
public:
    std::uint64_t Add(T* object) {
        std::uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<std::uint32_t>(slots_.size());
            slots_.push_back({});
        }
        slots_[index].object = object;
        return static_cast<std::uint64_t>(slots_[index].generation) << 32 | (index + 1);
    }
    T* Get(std::uint64_t id) const {
        std::uint32_t index = static_cast<std::uint32_t>(id & 0xffffffffu) - 1;
        if ((id & 0xffffffffu) == 0 || index >= slots_.size()) return nullptr;
        const Slot& slot = slots_[index];
        return slot.generation == (id >> 32) ? slot.object : nullptr;
    }
    void Remove(std::uint64_t id) {
        if (!Get(id)) return;
        std::uint32_t index = static_cast<std::uint32_t>(id & 0xffffffffu) - 1;
        slots_[index].object = nullptr;
        ++slots_[index].generation;
        free_.push_back(index);
    }

private:
    struct Slot {
        T* object = nullptr;
        std::uint32_t generation = 1;
    };
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
};

struct SystemData;
struct BankData;
struct InstanceData;

struct EventData {
    BankEvent info;
    BankData* bank = nullptr;
    const std::uint8_t* audio = nullptr;  // inside the bank's bytes
    ALuint buffer = 0;                    // decoded audio of a non-streamed event
    std::uint64_t handle = 0;
};

struct BankData {
    SystemData* system = nullptr;
    std::vector<std::uint8_t> bytes;
    std::uint32_t checksum = 0;
    std::vector<std::unique_ptr<EventData>> events;
    std::vector<std::string> directory;
    std::uint64_t handle = 0;
};

// Sequential access to an event's encoded audio, whatever its codec.
struct AudioReader {
    const EventData* event = nullptr;
    stb_vorbis* vorbis = nullptr;
    std::uint32_t cursor = 0;  // next frame of a PCM event
    // The decoder's whole memory. With an arena stb_vorbis never calls
    // malloc or free itself, so a damaged stream can neither ask for a huge
    // block nor free a pointer it never allocated.
    std::vector<char> arena;
    std::vector<float> decoded;  // samples on their way to 16 bits
};

struct Voice {
    ALuint source = 0;
    ALuint buffers[kStreamBuffers] = {};
    InstanceData* owner = nullptr;
};

struct InstanceData {
    EventData* event = nullptr;
    std::uint64_t handle = 0;  // 0 once released
    bool playing = false;
    bool paused = false;
    bool dead = false;  // swept out of the system's list
    float volume = 1, pitch = 1;
    float pan = 0;  // -1 left .. 1 right
    std::vector<float> parameters;
    double position = 0;  // frames; authoritative while no voice is attached
    Voice* voice = nullptr;
    AudioReader reader;           // streamed events with a voice
    std::uint32_t decodedTo = 0;  // stream frame the reader will produce next
    bool decoderEnded = false;
    std::deque<std::uint32_t> queuedStarts;  // stream frame where each queued buffer begins
};

struct SystemData {
    std::uint64_t handle = 0, mixerHandle = 0;
    bool initialised = false;
    int outputMode = AUDIO_OUTPUT_DEVICE;
    int requestedRate = 0;
    int speakerMode = AUDIO_SPEAKERS_STEREO;
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool silent = true;
    int outputRate = 44100;
    int outputChannels = 2;
    std::vector<Voice> voices;
    std::vector<std::unique_ptr<BankData>> banks;
    std::unordered_map<std::string, EventData*> events;
    std::unordered_set<std::string> directory;
    std::vector<std::unique_ptr<InstanceData>> instances;
    std::chrono::steady_clock::time_point lastUpdate;
    std::vector<std::int16_t> scratch;
};

// One table per kind of handle, for the whole process.
HandleTable<SystemData>& Systems();
HandleTable<SystemData>& Mixers();
HandleTable<BankData>& Banks();
HandleTable<EventData>& Events();
HandleTable<InstanceData>& Instances();

void MakeCurrent(SystemData* sys);
SystemData* SystemOf(InstanceData* inst);
// Looks an instance up and makes its system's context current.
InstanceData* LiveInstance(AudioEventInstance handle);
void ApplyVoiceProperties(InstanceData* inst);
double WrapPosition(const EventData* ev, double frames);
// Frames from the start; authoritative from the voice while one is attached.
double ReadPosition(const InstanceData* inst);

void ReaderClose(AudioReader* r);
// False when the audio is unreadable or does not match its record. A Vorbis
// stream must have passed CheckVorbisStream (done when its bank loads).
bool ReaderOpen(AudioReader* r, const EventData* ev, std::uint32_t frame);
// Up to `frames` frames into out; 0 at the end of the audio.
int ReaderRead(AudioReader* r, std::int16_t* out, int frames);

void DetachVoice(InstanceData* inst, bool keepPosition);
// Binds a voice and starts it at the instance's position (held when paused).
void AttachVoice(SystemData* sys, InstanceData* inst, Voice* voice);
// Starts from the beginning, on a voice when one can be had.
void BeginPlayback(SystemData* sys, InstanceData* inst);
void EndPlayback(InstanceData* inst);
// Stops at once and invalidates the handle; swept by SweepDeadInstances.
void KillInstance(InstanceData* inst);
void SweepDeadInstances(SystemData* sys);
// Refills streams, notices ended instances, advances voiceless ones.
void UpdateInstances(SystemData* sys, double seconds);

}  // namespace audio_detail
