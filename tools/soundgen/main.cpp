// Sound generator: synthesises every effect, music loop and the narration
// of the game, encodes them as Ogg Vorbis and writes the four banks:
//   <out>/master/Master Bank.bank, <out>/master/Master Bank.strings.bank,
//   <out>/music/Music.bank, <out>/sfx/SFX.bank
// Usage: quillfen_soundgen <out folder>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Effects.h"
#include "audio/EventAudioBank.h"
#include "audio/FModStudioPaths.h"
#include "Music.h"
#include "Voice.h"
#include "VorbisEncode.h"

#define STB_VORBIS_HEADER_ONLY
#include "stb_vorbis.h"

namespace {

// Encoder VBR qualities; a higher value spends more bits.
constexpr float kEffectQuality = 0.4f;
constexpr float kMusicQuality = 0.25f;
constexpr float kVoiceQuality = 0.3f;

// One sound to build. The first four members are set in main, in this order, as its brace lists
// rely on it; Run fills the rest. An empty error means success.
struct Job {
    std::string path;
    bool stream;
    float quality;
    std::function<SynthSound()> make;
    BankEvent event;
    std::vector<std::uint8_t> audio;
    std::string error;
};

// Frames the runtime's decoder gets back: the bank records the exact length.
int DecodedFrames(const std::vector<std::uint8_t>& ogg) {
    int error = 0;
    stb_vorbis* v = stb_vorbis_open_memory(ogg.data(), static_cast<int>(ogg.size()), &error, nullptr);
    // -1 can never equal a real frame count, so undecodable data fails the check in Run.
    if (!v) return -1;
    int frames = static_cast<int>(stb_vorbis_stream_length_in_samples(v));
    stb_vorbis_close(v);
    return frames;
}

// Runs on a worker thread and writes only to its own job. Several make functions can run at once,
// so they must not share unguarded mutable state.
void Run(Job& job) {
    SynthSound s = job.make();
    job.audio = EncodeVorbis(s.left, s.right, s.sampleRate, job.quality);
    BankEvent& e = job.event;
    e.path = job.path;
    e.loop = s.loop;
    e.stream = job.stream;
    e.codec = kBankCodecVorbis;
    e.channels = s.right.empty() ? 1 : 2;
    e.sampleRate = static_cast<std::uint32_t>(s.sampleRate);
    // Frames count per channel, as the decoder's length does, so stereo is not doubled.
    e.frames = static_cast<std::uint32_t>(s.left.size());
    e.baseVolume = s.baseVolume;
    e.parameters = s.parameters;
    if (job.audio.empty() || DecodedFrames(job.audio) != static_cast<int>(e.frames))
        job.error = "encoded length of " + job.path + " does not match";
}

void RunAll(std::vector<Job>& jobs) {
    std::atomic<std::size_t> next{0};
    // hardware_concurrency may return 0 when the count is unknown; at least one worker is needed
    // or no job would run.
    unsigned workers = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::thread> threads;
    for (unsigned w = 0; w < workers; ++w)
        threads.emplace_back([&] {
            // The atomic increment hands each index to one worker. With 3 jobs and 2 workers, 0, 1
            // and 2 are claimed, then 3 and 4 end the loops. The vector must not be resized
            // meanwhile.
            for (std::size_t i; (i = next++) < jobs.size();) Run(jobs[i]);
        });
    for (std::thread& t : threads) t.join();
}

bool WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::create_directories(path.parent_path());
    // The bytes go to a sibling such as SFX.bank.tmp, which takes the final name only once the
    // stream is closed. A write error noticed before that returns without renaming.
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) return false;
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    return !ec;
}

// Packs the jobs in [from, to). Events and audio are pushed in step, so the same index in both
// lists belongs to one sound.
std::vector<std::uint8_t> EventBank(std::vector<Job>& jobs, std::size_t from, std::size_t to) {
    BankContents contents;
    std::vector<std::vector<std::uint8_t>> audio;
    for (std::size_t i = from; i < to; ++i) {
        contents.events.push_back(jobs[i].event);
        audio.push_back(jobs[i].audio);
    }
    return SerializeBank(contents, audio);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <sound folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path out = argv[1];
    // The folder must exist before the jobs run, since the narration puts its temporary files
    // there.
    std::filesystem::create_directories(out);

    std::vector<Job> jobs;
    // Starts at 1, so music slot 0 gets no job. slot is captured by value because the lambda runs
    // after the loop has ended.
    for (int slot = 1; slot < kMusicEventSlots; ++slot)
        jobs.push_back({kMusicEventPaths[slot], true, kMusicQuality, [slot] { return MakeMusic(slot); }, {}, {}, {}});
    const std::string workDir = out.string();
    // The temporary file names are fixed, so two narration jobs sharing this folder would
    // overwrite each other's files.
    jobs.push_back({kDialogEventPaths[1], true, kVoiceQuality, [workDir] { return MakeDialogue(workDir); }, {}, {}, {}});
    // Splits the list: jobs before this index go to the music bank, narration included, and the
    // rest to the effects bank.
    const std::size_t firstEffect = jobs.size();
    for (int slot = 0; slot < kSoundEventSlots; ++slot)
        jobs.push_back({kSoundEventPaths[slot], false, kEffectQuality, [slot] { return MakeEffect(slot); }, {}, {}, {}});
    RunAll(jobs);
    // One failed job stops the program before any bank is written; only the first error is
    // printed.
    for (const Job& job : jobs)
        if (!job.error.empty()) {
            std::fprintf(stderr, "soundgen: %s\n", job.error.c_str());
            return 1;
        }

    BankContents master;
    BankContents strings;
    strings.kind = kBankKindStrings;
    // Lists the paths of both event banks, in job order.
    for (const Job& job : jobs) strings.directory.push_back(job.path);
    // The && chain stops at the first failure, but banks already written stay on disk.
    bool ok = WriteFile(out / "master" / "Master Bank.bank", SerializeBank(master, {})) &&
              WriteFile(out / "master" / "Master Bank.strings.bank", SerializeBank(strings, {})) &&
              WriteFile(out / "music" / "Music.bank", EventBank(jobs, 0, firstEffect)) &&
              WriteFile(out / "sfx" / "SFX.bank", EventBank(jobs, firstEffect, jobs.size()));
    if (!ok) {
        std::fprintf(stderr, "soundgen: could not write the banks in %s\n", out.string().c_str());
        return 1;
    }
    return 0;
}
