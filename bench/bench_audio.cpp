// Audio layer costs on the generated banks (run from the game folder, or
// from the build folder beside it): loading the four banks, mixing 32
// effects over streamed music, and the resident memory of the loaded banks.
// Output goes through OpenAL Soft's loopback device, so the figures are the
// layer's and the mixer's work without a sound card.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "audio/EventAudio.h"
#include "audio/FModStudioPaths.h"

namespace {

constexpr int kRate = 48000;

// The generated banks' folder; empty (and the benchmark skipped) without them.
std::string SoundFolder(benchmark::State& state) {
    for (const char* folder : {"sound/", "game/sound/"})
        if (std::filesystem::exists(std::string(folder) + "sfx/SFX.bank")) return folder;
    state.SkipWithError("no generated banks: build with QUILLFEN_CONTENT=ON");
    return {};
}

AudioSystem LoopbackSystem(int voices) {
    AudioSystem system;
    AudioSystemCreate(&system);
    AudioMixer mixer;
    AudioSystemGetMixer(system, &mixer);
    AudioMixerSetOutputFormat(mixer, kRate, AUDIO_SPEAKERS_STEREO);
    AudioSystemInitialize(system, voices, AUDIO_OUTPUT_LOOPBACK, nullptr);
    return system;
}

bool LoadBanks(AudioSystem system, const std::string& folder) {
    bool ok = true;
    for (const char* bank : {"master/Master Bank.bank", "master/Master Bank.strings.bank", "music/Music.bank",
                             "sfx/SFX.bank"}) {
        AudioBank loaded;
        ok &= AudioSystemLoadBankFile(system, (folder + bank).c_str(), &loaded) == AUDIO_OK;
    }
    return ok;
}

AudioEventInstance Start(AudioSystem system, const char* path) {
    AudioEventDescription event;
    AudioEventInstance instance;
    AudioSystemGetEvent(system, path, &event);
    AudioEventCreateInstance(event, &instance);
    AudioInstanceStart(instance);
    return instance;
}

long ResidentKilobytes() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return 0;
    char line[256];
    long kb = 0;
    while (std::fgets(line, sizeof line, status))
        if (std::strncmp(line, "VmRSS:", 6) == 0) kb = std::strtol(line + 6, nullptr, 10);
    std::fclose(status);
    return kb;
}

double CpuSeconds() {
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

// Registered first, so no earlier benchmark has grown the heap already.
void BM_ResidentMemoryWithAllBanks(benchmark::State& state) {
    const std::string folder = SoundFolder(state);
    if (folder.empty()) return;
    for (auto _ : state) {
        long before = ResidentKilobytes();
        AudioSystem system = LoopbackSystem(32);
        LoadBanks(system, folder);
        std::vector<float> out(4096 * 2);
        Start(system, kMusicEventPaths[2]);
        AudioSystemRender(system, out.data(), 4096);
        state.counters["layer_rss_mb"] = (ResidentKilobytes() - before) / 1024.0;
        AudioSystemRelease(system);
    }
}
BENCHMARK(BM_ResidentMemoryWithAllBanks)->Iterations(1);

void BM_LoadFourBanks(benchmark::State& state) {
    const std::string folder = SoundFolder(state);
    if (folder.empty()) return;
    for (auto _ : state) {
        AudioSystem system = LoopbackSystem(32);
        auto begin = std::chrono::steady_clock::now();
        bool ok = LoadBanks(system, folder);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
        if (!ok) state.SkipWithError("a bank failed to load");
        AudioSystemRelease(system);
    }
}
BENCHMARK(BM_LoadFourBanks)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// 32 effects kept playing (each restarted as soon as it ends) over a
// streamed music loop, one second of output per iteration.
void BM_Mix32EffectsAndMusic(benchmark::State& state) {
    const std::string folder = SoundFolder(state);
    if (folder.empty()) return;
    AudioSystem system = LoopbackSystem(33);
    LoadBanks(system, folder);
    Start(system, kMusicEventPaths[3]);
    std::vector<AudioEventInstance> effects;
    for (int i = 0; i < 32; ++i) effects.push_back(Start(system, kSoundEventPaths[(i * 7) % kSoundEventSlots]));
    std::vector<float> out(static_cast<std::size_t>(kRate / 60) * 2);
    double cpu = 0, audio = 0;
    for (auto _ : state) {
        double before = CpuSeconds();
        for (int frame = 0; frame < 60; ++frame) {  // one second as 60 game frames
            AudioSystemRender(system, out.data(), kRate / 60);
            for (AudioEventInstance e : effects) {
                int playback = AUDIO_PLAYBACK_PLAYING;
                AudioInstanceGetPlaybackState(e, &playback);
                if (playback == AUDIO_PLAYBACK_STOPPED) AudioInstanceStart(e);
            }
        }
        cpu += CpuSeconds() - before;
        audio += 1.0;
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["cpu_ms_per_audio_s"] = cpu / audio * 1000.0;
    AudioSystemRelease(system);
}
BENCHMARK(BM_Mix32EffectsAndMusic)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
