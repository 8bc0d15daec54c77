#pragma once
// Event audio layer: a studio-like system that loads banks of named events
// and plays instances of them through OpenAL Soft. Events are looked up by
// path ("event:/..."); instances start, stop, pause, seek and take a volume,
// a pitch and named parameters. Short events are decoded into buffers when
// their bank loads; long ones (music, dialogue) stream through buffer queues.
//
// Handles are small values checked on every call: a handle whose object was
// released yields AUDIO_ERR_INVALID_HANDLE and changes nothing, so copies of
// a handle held in several places can never reach freed memory.
//
// When no output device can be opened the system still initialises (the
// result says so once) and runs silently: instances advance on the update
// clock, so one-shots still end.
// Uses: base, audio.

#include <cstddef>
#include <cstdint>

using AudioResult = int;

constexpr AudioResult AUDIO_OK = 0;
constexpr AudioResult AUDIO_ERR_INVALID_ARGUMENT = 1;
constexpr AudioResult AUDIO_ERR_INVALID_HANDLE = 2;
constexpr AudioResult AUDIO_ERR_NOT_INITIALISED = 3;
constexpr AudioResult AUDIO_ERR_ALREADY_INITIALISED = 4;
constexpr AudioResult AUDIO_ERR_OUT_OF_MEMORY = 5;
constexpr AudioResult AUDIO_ERR_NO_DEVICE = 6;
constexpr AudioResult AUDIO_ERR_OUTPUT = 7;
constexpr AudioResult AUDIO_ERR_BANK_MALFORMED = 8;
constexpr AudioResult AUDIO_ERR_BANK_VERSION = 9;
constexpr AudioResult AUDIO_ERR_BANK_CHECKSUM = 10;
constexpr AudioResult AUDIO_ERR_ALREADY_LOADED = 11;
constexpr AudioResult AUDIO_ERR_EVENT_NOT_FOUND = 12;
constexpr AudioResult AUDIO_ERR_EVENT_NOT_LOADED = 13;
constexpr AudioResult AUDIO_ERR_PARAMETER_NOT_FOUND = 14;
constexpr AudioResult AUDIO_ERR_DECODE = 15;
constexpr AudioResult AUDIO_ERR_FILE_READ = 16;
constexpr AudioResult AUDIO_ERR_NEEDS_LOOPBACK = 17;
constexpr AudioResult AUDIO_ERR_FILE_NOT_FOUND = 18;
constexpr AudioResult AUDIO_RESULT_COUNT = 19;

// Text of a result code; codes outside the table yield "Unknown error.".
const char* AudioResultText(AudioResult result);

// How the system reaches the speakers.
constexpr int AUDIO_OUTPUT_DEVICE = 0;    // the default (or named) device; silent when none opens
constexpr int AUDIO_OUTPUT_LOOPBACK = 1;  // the caller pulls samples with AudioSystemRender
constexpr int AUDIO_OUTPUT_SILENT = 2;    // no device at all

// Speaker modes are channel counts.
constexpr int AUDIO_SPEAKERS_MONO = 1;
constexpr int AUDIO_SPEAKERS_STEREO = 2;
constexpr int AUDIO_SPEAKERS_SURROUND_5_1 = 6;

constexpr int AUDIO_PLAYBACK_PLAYING = 0;
constexpr int AUDIO_PLAYBACK_PAUSED = 1;  // started, held by a pause; still counts as running
constexpr int AUDIO_PLAYBACK_STOPPED = 2;

struct AudioSystem { std::uint64_t id = 0; };
struct AudioMixer { std::uint64_t id = 0; };
struct AudioBank { std::uint64_t id = 0; };
struct AudioEventDescription { std::uint64_t id = 0; };
struct AudioEventInstance { std::uint64_t id = 0; };

// System lifetime: create, optionally set the output format on its mixer,
// initialise, then update once per frame; release frees every bank and
// instance it holds.
AudioResult AudioSystemCreate(AudioSystem* out);
AudioResult AudioSystemGetMixer(AudioSystem system, AudioMixer* out);
// sampleRate 0 takes the device's rate. On a real device the speaker mode
// is a request that OpenAL Soft resolves from the device's configuration.
AudioResult AudioMixerSetOutputFormat(AudioMixer mixer, int sampleRate, int speakerMode);
// maxVoices: instances heard at once; further ones run silently on the clock
// and take a voice when one frees. deviceName: null for the default device.
AudioResult AudioSystemInitialize(AudioSystem system, int maxVoices, int outputMode, const char* deviceName);
// Refills streams, notices ended instances and advances silent ones by the
// wall-clock time since the previous update (no advance for loopback output,
// where rendering is the clock).
AudioResult AudioSystemUpdate(AudioSystem system);
// The same with an explicit time step in seconds.
AudioResult AudioSystemUpdateBy(AudioSystem system, double seconds);
// Loopback output only: mixes `frames` frames of interleaved float samples
// (the mixer's channel count) into out, updating between blocks.
AudioResult AudioSystemRender(AudioSystem system, float* out, int frames);
// Output actually in use: rate, channel count and whether it is silent.
AudioResult AudioSystemGetOutputInfo(AudioSystem system, int* sampleRate, int* channels, bool* silent);
AudioResult AudioSystemRelease(AudioSystem system);

// Banks (format: docs/bank-format.md). A bank is parsed completely before
// anything of it becomes visible; a malformed one leaves no trace.
AudioResult AudioSystemLoadBankFile(AudioSystem system, const char* path, AudioBank* out);
AudioResult AudioSystemLoadBankMemory(AudioSystem system, const void* data, std::size_t size, AudioBank* out);
AudioResult AudioBankGetEventCount(AudioBank bank, int* count);
AudioResult AudioBankUnload(AudioBank bank);

AudioResult AudioSystemGetEvent(AudioSystem system, const char* path, AudioEventDescription* out);
AudioResult AudioEventGetLength(AudioEventDescription event, int* milliseconds);
AudioResult AudioEventIsLooping(AudioEventDescription event, bool* looping);
AudioResult AudioEventCreateInstance(AudioEventDescription event, AudioEventInstance* out);
AudioResult AudioEventGetInstanceCount(AudioEventDescription event, int* count);
AudioResult AudioEventReleaseAllInstances(AudioEventDescription event);

// Instances are created stopped. Start plays from the beginning (again, when
// already playing or after a stop); a paused instance starts held.
AudioResult AudioInstanceStart(AudioEventInstance instance);
AudioResult AudioInstanceStop(AudioEventInstance instance);  // immediate
// The handle dies at once; a still-playing instance is freed once it stops.
AudioResult AudioInstanceRelease(AudioEventInstance instance);
AudioResult AudioInstanceSetPaused(AudioEventInstance instance, bool paused);
AudioResult AudioInstanceGetPaused(AudioEventInstance instance, bool* paused);
AudioResult AudioInstanceSetVolume(AudioEventInstance instance, float volume);  // 1 = full
AudioResult AudioInstanceGetVolume(AudioEventInstance instance, float* volume);
AudioResult AudioInstanceSetPitch(AudioEventInstance instance, float pitch);  // 1 = normal rate
AudioResult AudioInstanceGetPitch(AudioEventInstance instance, float* pitch);
// Where a mono event is heard across the speakers: -1 full left, 0 centre
// (the default), 1 full right; clamped. Stereo events keep their own image.
AudioResult AudioInstanceSetPan(AudioEventInstance instance, float pan);
// Values are clamped to the parameter's range in the bank.
AudioResult AudioInstanceSetParameter(AudioEventInstance instance, const char* name, float value);
AudioResult AudioInstanceGetParameter(AudioEventInstance instance, const char* name, float* value);
// Seeks a started instance; a stopped one is not affected (start rewinds).
AudioResult AudioInstanceSetTimelinePosition(AudioEventInstance instance, int milliseconds);
AudioResult AudioInstanceGetTimelinePosition(AudioEventInstance instance, int* milliseconds);
// A released handle reports AUDIO_PLAYBACK_STOPPED along with the error.
AudioResult AudioInstanceGetPlaybackState(AudioEventInstance instance, int* state);
