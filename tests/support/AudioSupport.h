/*
 * Tests describe sounds as TestEvent records, and PcmBank turns them into the bytes of a bank. A
 * LoopbackSystem loads those bytes from memory, while WriteGameBanks lays out a set of bank files
 * on disk. Once a test has an instance by its event path, Render hands back the mix as interleaved
 * stereo floats, which Rms and ToneFrequency reduce to a level and a pitch. Synthesis, bank
 * headers, mixer format and measurements share one sample rate, so a pitch put in can be compared
 * directly with the pitch read back.
 */
#pragma once
// Helpers for the audio tests: banks of PCM tones built in memory, and a
// loopback system whose mixed output the tests read back.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "audio/EventAudio.h"
#include "audio/EventAudioBank.h"
#include "audio/FModStudioPaths.h"

constexpr int kTestRate = 44100;

// A sine tone as interleaved 16-bit little-endian bytes.
inline std::vector<std::uint8_t> TonePcm(double hz, double seconds, int channels = 1, double amplitude = 0.5) {
    std::vector<std::uint8_t> bytes;
    // The fraction of a frame is dropped; 0.3 s gives 13230 frames, or 26460 bytes in mono.
    int frames = static_cast<int>(seconds * kTestRate);
    for (int i = 0; i < frames; ++i) {
        // The default amplitude peaks at 16384; an amplitude above 1 would no longer fit 16 bits.
        auto v = static_cast<std::int16_t>(std::lround(amplitude * 32767 * std::sin(2 * M_PI * hz * i / kTestRate)));
        // Every channel carries the same sample, so a frame takes 2 * channels bytes.
        for (int c = 0; c < channels; ++c) {
            bytes.push_back(static_cast<std::uint8_t>(v & 0xff));
            bytes.push_back(static_cast<std::uint8_t>((v >> 8) & 0xff));
        }
    }
    return bytes;
}

struct TestEvent {
    TestEvent(std::string p, double h, double s, bool l = false, bool st = false, std::vector<BankParameter> ps = {})
        : path(std::move(p)), hz(h), seconds(s), loop(l), stream(st), parameters(std::move(ps)) {}
    std::string path;
    double hz;
    double seconds;
    bool loop;
    bool stream;
    std::vector<BankParameter> parameters;
    // Not a constructor argument: a test that wants another volume sets it on the finished record.
    float baseVolume = 1;
};

inline std::vector<std::uint8_t> PcmBank(const std::vector<TestEvent>& events) {
    BankContents contents;
    // Runs parallel to contents.events: entry i holds the samples of event i, so both grow once
    // per pass.
    std::vector<std::vector<std::uint8_t>> audio;
    for (const TestEvent& t : events) {
        BankEvent e;
        e.path = t.path;
        e.loop = t.loop;
        e.stream = t.stream;
        e.codec = kBankCodecPcm16;
        e.channels = 1;
        e.sampleRate = kTestRate;
        audio.push_back(TonePcm(t.hz, t.seconds));
        // Two bytes make a frame only because the tone is mono; it has to change along with
        // e.channels.
        e.frames = static_cast<std::uint32_t>(audio.back().size() / 2);
        e.baseVolume = t.baseVolume;
        e.parameters = t.parameters;
        contents.events.push_back(e);
    }
    return SerializeBank(contents, audio);
}

// The range counts single samples, not frames, so frame n of a stereo render starts at 2 * n. An
// empty range gives 0 instead of dividing by zero.
inline double Rms(const std::vector<float>& samples, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    to = std::min(to, samples.size());
    if (to <= from) return 0;
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += samples[i] * samples[i];
    return std::sqrt(sum / (to - from));
}

// Frequency of a stereo render's left channel from its rising zero crossings.
inline double ToneFrequency(const std::vector<float>& stereo, int rate = kTestRate) {
    // Only whole crossings count, so one second of sound resolves to about 1 Hz and half a second
    // to 2 Hz. The tone must fill the render: 441 Hz sounding for half of it reads as about 220.
    // The render must not be empty, since its length is the divisor.
    int crossings = 0;
    for (std::size_t i = 2; i < stereo.size(); i += 2)
        crossings += stereo[i - 2] < 0 && stereo[i] >= 0;
    return crossings * static_cast<double>(rate) / (stereo.size() / 2.0);
}

struct LoopbackSystem {
    AudioSystem system;
    explicit LoopbackSystem(int voices = 8) {
        EXPECT_EQ(AudioSystemCreate(&system), AUDIO_OK);
        AudioMixer mixer;
        EXPECT_EQ(AudioSystemGetMixer(system, &mixer), AUDIO_OK);
        // The format is set before the system is initialised; Render relies on its two channels
        // when sizing the buffer.
        EXPECT_EQ(AudioMixerSetOutputFormat(mixer, kTestRate, AUDIO_SPEAKERS_STEREO), AUDIO_OK);
        EXPECT_EQ(AudioSystemInitialize(system, voices, AUDIO_OUTPUT_LOOPBACK, nullptr), AUDIO_OK);
    }
    ~LoopbackSystem() { AudioSystemRelease(system); }
    std::vector<float> Render(double seconds) {
        // Two floats per frame: 0.5 s gives 22050 frames and 44100 floats.
        std::vector<float> out(static_cast<std::size_t>(seconds * kTestRate) * 2);
        EXPECT_EQ(AudioSystemRender(system, out.data(), static_cast<int>(out.size() / 2)), AUDIO_OK);
        return out;
    }
    AudioBank Load(const std::vector<std::uint8_t>& bytes) {
        AudioBank bank;
        EXPECT_EQ(AudioSystemLoadBankMemory(system, bytes.data(), bytes.size(), &bank), AUDIO_OK);
        return bank;
    }
    AudioEventInstance Instance(const char* path) {
        AudioEventDescription event;
        EXPECT_EQ(AudioSystemGetEvent(system, path, &event), AUDIO_OK);
        AudioEventInstance instance;
        EXPECT_EQ(AudioEventCreateInstance(event, &instance), AUDIO_OK);
        return instance;
    }
};

inline int PlaybackState(AudioEventInstance instance) {
    // Stays -1 if the call writes nothing, since its result is not checked here.
    int state = -1;
    AudioInstanceGetPlaybackState(instance, &state);
    return state;
}

inline int PositionMs(AudioEventInstance instance) {
    int ms = -1;
    AudioInstanceGetTimelinePosition(instance, &ms);
    return ms;
}

// The four game banks with every event path, as PCM tones: effects are
// 0.3 s one-shots, music 2 s looping streams, the narration a 1 s stream.
inline void WriteBankFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The temporary stream closes at the end of the statement, so the file is complete when a test
    // goes on to load it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// The folder must end in a slash, as TempFolder's path does, because the file names are simply
// appended.
inline void WriteGameBanks(const std::string& folder) {
    std::vector<TestEvent> music, effects;
    BankContents strings;
    strings.kind = kBankKindStrings;
    // Slot 0 is skipped; slot 1 sounds at 242.55 Hz and each later one 22.05 Hz higher.
    for (int i = 1; i < kMusicEventSlots; ++i) music.push_back({kMusicEventPaths[i], 220.5 + i * 22.05, 2.0, true, true});
    music.push_back({kDialogEventPaths[1], 441, 1.0, false, true});
    // The events the game drives "Parameter 1" on carry it; the drill, the
    // barrier and the hum loop like the real ones.
    const BankParameter parameterOne{"Parameter 1", 0, 1, 0, 0.5f, 1.0f, 1.0f, 1.0f};
    for (int i = 0; i < kSoundEventSlots; ++i) {
        bool driven = i == 11 || i == 25 || i == 76 || i == 79;
        // Slots 11, 25 and 76 loop; 79 carries the parameter but plays once.
        bool loops = driven && i != 79;
        effects.push_back({kSoundEventPaths[i], 441 + i * 11.025, 0.3, loops, false,
                           driven ? std::vector<BankParameter>{parameterOne} : std::vector<BankParameter>{}});
    }
    for (const TestEvent& e : music) strings.directory.push_back(e.path);
    for (const TestEvent& e : effects) strings.directory.push_back(e.path);
    WriteBankFile(folder + "master/Master Bank.bank", SerializeBank(BankContents{}, {}));
    WriteBankFile(folder + "master/Master Bank.strings.bank", SerializeBank(strings, {}));
    WriteBankFile(folder + "music/Music.bank", PcmBank(music));
    WriteBankFile(folder + "sfx/SFX.bank", PcmBank(effects));
}

// A scratch folder of the test's own, removed afterwards.
struct TempFolder {
    std::string path;
    TempFolder() {
        // mkdtemp writes the final name over the X's, so this must be a writable array.
        char name[] = "/tmp/quillfen_audio_XXXXXX";
        path = std::string(mkdtemp(name)) + "/";
    }
    // A copy of this struct would remove the same folder when it goes, so keep to one object per
    // folder.
    ~TempFolder() { std::filesystem::remove_all(path); }
};
