// mixcheck: measures a recording of the game's output (16-bit or float WAV,
// as OpenAL Soft's wave writer writes it).
//
//   mixcheck loudness FILE [FROM TO]
//       integrated loudness (LUFS: K-weighted, 400 ms blocks, gated at
//       -70 LUFS and 10 LU under the mean) and the highest sample (dBFS) of
//       the stretch FROM..TO seconds (the whole file by default)
//   mixcheck windows FILE SECONDS
//       the level (dBFS RMS) of each window of SECONDS, one a line
//   mixcheck silence FILE [FROM TO]
//       where the first sound comes and the longest stretch of digital
//       silence after it (seconds)
//   mixcheck instep FILE MUSIC_BANK SWAP_LOG
//       for each change of a level between its own tunes (the play tool's
//       --log-music-swaps lines), how closely the music just after it
//       matches the new tune where the song had got to (the same share of
//       its loop as the old tune) and how closely it matches that tune's
//       own start: a tune that starts again matches its start better
//
// Prints "name value" lines; exits 2 on a bad command line or file.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Loudness.h"
#include "audio/EventAudioBank.h"
#include "audio/FModStudioPaths.h"

#define STB_VORBIS_HEADER_ONLY
#include "stb_vorbis.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Wave {
    int rate = 0;
    int channels = 0;
    std::vector<float> samples;  // interleaved
    std::size_t Frames() const { return channels > 0 ? samples.size() / channels : 0; }
};

std::uint32_t Le(const std::vector<unsigned char>& d, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= static_cast<std::uint32_t>(d[at + i]) << (8 * i);
    return v;
}

// RIFF WAVE with 16-bit PCM or 32-bit float samples. A data size past the
// end (a writer stopped before it could fix its header) reads to the end.
bool ReadWave(const std::string& path, Wave* out, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (d.size() < 12 || std::string(d.begin(), d.begin() + 4) != "RIFF" ||
        std::string(d.begin() + 8, d.begin() + 12) != "WAVE") {
        *error = path + ": not a WAVE file";
        return false;
    }
    int format = 0, bits = 0;
    for (std::size_t at = 12; at + 8 <= d.size();) {
        std::string id(d.begin() + at, d.begin() + at + 4);
        std::size_t size = Le(d, at + 4, 4);
        std::size_t body = at + 8;
        if (size > d.size() - body) size = d.size() - body;
        if (id == "fmt " && size >= 16) {
            format = static_cast<int>(Le(d, body, 2));
            out->channels = static_cast<int>(Le(d, body + 2, 2));
            out->rate = static_cast<int>(Le(d, body + 4, 4));
            bits = static_cast<int>(Le(d, body + 14, 2));
            if (format == 0xFFFE && size >= 26) format = static_cast<int>(Le(d, body + 24, 2));
        } else if (id == "data") {
            if (out->channels <= 0 || out->rate <= 0) break;
            if (format == 1 && bits == 16) {
                for (std::size_t i = 0; i + 1 < size; i += 2)
                    out->samples.push_back(static_cast<std::int16_t>(Le(d, body + i, 2)) / 32768.0f);
            } else if (format == 3 && bits == 32) {
                for (std::size_t i = 0; i + 3 < size; i += 4) {
                    std::uint32_t u = Le(d, body + i, 4);
                    float f;
                    std::memcpy(&f, &u, 4);
                    out->samples.push_back(f);
                }
            } else {
                *error = path + ": only 16-bit PCM and 32-bit float are read";
                return false;
            }
            return true;
        }
        at = body + size + (size & 1);
    }
    *error = path + ": no audio data";
    return false;
}

struct Span {
    std::size_t from, to;  // frames
};

Span SpanOf(const Wave& w, double fromSeconds, double toSeconds) {
    auto frame = [&](double s) {
        return std::min(w.Frames(), static_cast<std::size_t>(std::max(0.0, s) * w.rate));
    };
    return {frame(fromSeconds), toSeconds < 0 ? w.Frames() : frame(toSeconds)};
}

double Loudness(const Wave& w, Span span) {
    return IntegratedLoudnessLufs(w.samples.data() + span.from * w.channels, span.to - span.from, w.channels, w.rate);
}

double PeakDb(const Wave& w, Span span) {
    float top = 0;
    for (std::size_t i = span.from * w.channels; i < span.to * w.channels; ++i) top = std::max(top, std::fabs(w.samples[i]));
    return 20.0 * std::log10(std::max(top, 1e-10f));
}

// The longest run of samples (all channels) under one step of 16-bit audio,
// counted from the first sample above it.
constexpr float kDigitalSilence = 1.0f / 32768.0f;

struct Silence {
    double firstSound = -1, longest = 0;
};

Silence SilenceOf(const Wave& w, Span span) {
    Silence result;
    std::size_t runStart = 0;
    bool sounding = false;
    for (std::size_t i = span.from; i < span.to; ++i) {
        bool quiet = true;
        for (int c = 0; c < w.channels; ++c) quiet = quiet && std::fabs(w.samples[i * w.channels + c]) < kDigitalSilence;
        if (!quiet) {
            if (!sounding) result.firstSound = static_cast<double>(i) / w.rate;
            if (sounding) result.longest = std::max(result.longest, static_cast<double>(i - runStart) / w.rate);
            sounding = true;
            runStart = i + 1;
        }
    }
    if (sounding) result.longest = std::max(result.longest, static_cast<double>(span.to - runStart) / w.rate);
    return result;
}

// Mono, in the melody's band (the bass, the kick and the low pad left out)
// at a quarter of the rate: the tunes' chords repeat every four bars, their
// melodies do not, so this is what tells one bar from another.
std::vector<double> MelodySketch(const Wave& w, int* rate) {
    constexpr int kStep = 4;
    constexpr double kHighPassHz = 500.0, kLowPassHz = 3000.0;
    *rate = w.rate / kStep;
    const double high = std::exp(-2.0 * kPi * kHighPassHz / w.rate);
    const double low = 1.0 - std::exp(-2.0 * kPi * kLowPassHz / w.rate);
    std::vector<double> out;
    double y1 = 0, x1 = 0, y2 = 0, x2 = 0, lowState = 0, acc = 0;
    for (std::size_t i = 0; i < w.Frames(); ++i) {
        double m = 0;
        for (int c = 0; c < w.channels; ++c) m += w.samples[i * w.channels + c];
        m /= w.channels;
        y1 = high * (y1 + m - x1), x1 = m;      // two high-pass stages
        y2 = high * (y2 + y1 - x2), x2 = y1;
        lowState += low * (y2 - lowState);
        acc += lowState;
        if ((i + 1) % kStep == 0) out.push_back(acc / kStep), acc = 0;
    }
    return out;
}

// The tunes of a music bank named in `wanted` (by music value), decoded.
bool ReadTunes(const std::string& path, const std::vector<bool>& wanted, std::vector<Wave>* tunes,
               std::string* error) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    BankContents bank;
    if (ParseBank(d.data(), d.size(), &bank) != AUDIO_OK) {
        *error = path + ": not a music bank";
        return false;
    }
    tunes->assign(kMusicEventSlots, Wave{});
    for (const BankEvent& e : bank.events) {
        int slot = 1;
        while (slot < kMusicEventSlots && e.path != kMusicEventPaths[slot]) ++slot;
        if (slot == kMusicEventSlots || !wanted[slot] || e.codec != kBankCodecVorbis) continue;
        int channels = 0, rate = 0;
        short* pcm = nullptr;
        const int frames = stb_vorbis_decode_memory(d.data() + e.dataOffset, static_cast<int>(e.dataSize), &channels,
                                                    &rate, &pcm);
        if (frames <= 0 || pcm == nullptr) {
            *error = path + ": cannot decode " + e.path;
            return false;
        }
        Wave& w = (*tunes)[slot];
        w.rate = rate;
        w.channels = channels;
        w.samples.resize(static_cast<std::size_t>(frames) * channels);
        for (std::size_t i = 0; i < w.samples.size(); ++i) w.samples[i] = pcm[i] / 32768.0f;
        std::free(pcm);
    }
    return true;
}

// The best normalised correlation of `reference` with `s` starting anywhere
// in from..to.
double BestMatch(const std::vector<double>& s, std::size_t from, std::size_t to, const std::vector<double>& reference) {
    const std::size_t n = reference.size();
    if (n == 0 || s.size() < n) return 0;
    double refMean = 0, refEnergy = 0;
    for (double v : reference) refMean += v;
    refMean /= n;
    for (double v : reference) refEnergy += (v - refMean) * (v - refMean);
    double best = 0;
    to = std::min(to, s.size() - n);
    for (std::size_t at = from; at <= to; ++at) {
        double mean = 0;
        for (std::size_t i = 0; i < n; ++i) mean += s[at + i];
        mean /= n;
        double dot = 0, energy = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const double x = s[at + i] - mean;
            dot += x * (reference[i] - refMean);
            energy += x * x;
        }
        if (energy > 0 && refEnergy > 0) best = std::max(best, dot / std::sqrt(energy * refEnergy));
    }
    return best;
}

// `count` sketch samples of a tune from `from` on, wrapping round its loop.
std::vector<double> LoopSlice(const std::vector<double>& tune, std::size_t from, std::size_t count) {
    std::vector<double> out(count);
    for (std::size_t i = 0; i < count && !tune.empty(); ++i) out[i] = tune[(from + i) % tune.size()];
    return out;
}

// The music after a swap is compared once the cross-fade has passed, over
// this stretch, searching this far either side of the logged time (the
// log's clock and the recording's differ by the mixer's latency).
constexpr double kAfterSwapSeconds = 1.0;
constexpr double kCompareSeconds = 1.0;
constexpr double kSearchSeconds = 0.8;

int InStep(const Wave& w, const std::string& bankPath, const std::string& logPath) {
    struct Swap {
        double seconds;
        int from, fromMs, to;
    };
    std::vector<Swap> swaps;
    std::ifstream log(logPath);
    for (std::string word; log >> word;) {
        if (word != "music-swap") continue;
        Swap swap{};
        int frame = 0;
        if (log >> frame >> swap.seconds >> swap.from >> swap.fromMs >> swap.to) swaps.push_back(swap);
    }
    std::vector<bool> wanted(kMusicEventSlots, false);
    for (const Swap& swap : swaps)
        for (int t : {swap.from, swap.to})
            if (t > 0 && t < kMusicEventSlots) wanted[t] = true;
    std::vector<Wave> tunes;
    std::string error;
    if (!ReadTunes(bankPath, wanted, &tunes, &error)) {
        std::fprintf(stderr, "mixcheck: %s\n", error.c_str());
        return 2;
    }
    int rate = 0;
    const std::vector<double> heard = MelodySketch(w, &rate);
    std::vector<std::vector<double>> sketches(tunes.size());
    int checked = 0, restarts = 0;
    for (std::size_t i = 0; i < swaps.size(); ++i) {
        const Swap& swap = swaps[i];
        const bool known = swap.from > 0 && swap.from < kMusicEventSlots && swap.to > 0 && swap.to < kMusicEventSlots &&
                           swap.fromMs >= 0 && !tunes[swap.from].samples.empty() && !tunes[swap.to].samples.empty();
        // A swap followed too soon by the next, or too near the end, is not judged.
        const double until = i + 1 < swaps.size() ? swaps[i + 1].seconds : 1e9;
        const double end = static_cast<double>(w.Frames()) / w.rate;
        if (!known || until - swap.seconds < kAfterSwapSeconds + kCompareSeconds + kSearchSeconds ||
            swap.seconds + kAfterSwapSeconds + kCompareSeconds + kSearchSeconds > end)
            continue;
        for (int t : {swap.from, swap.to}) {
            int tuneRate = 0;
            if (sketches[t].empty()) sketches[t] = MelodySketch(tunes[t], &tuneRate);
            if (tunes[t].rate != w.rate) {
                std::fprintf(stderr, "mixcheck: the bank's rate differs from the recording's\n");
                return 2;
            }
        }
        const double fromLength = static_cast<double>(tunes[swap.from].Frames()) / tunes[swap.from].rate;
        const std::vector<double>& tune = sketches[swap.to];
        const double share = swap.fromMs / 1000.0 / fromLength;
        const auto samples = [&](double seconds) { return static_cast<std::size_t>(std::max(0.0, seconds) * rate); };
        const std::size_t count = samples(kCompareSeconds);
        const std::vector<double> expected = LoopSlice(tune, samples(share * tune.size() / rate + kAfterSwapSeconds), count);
        const std::vector<double> start = LoopSlice(tune, samples(kAfterSwapSeconds), count);
        const std::size_t from = samples(swap.seconds + kAfterSwapSeconds - kSearchSeconds);
        const std::size_t to = samples(swap.seconds + kAfterSwapSeconds + kSearchSeconds);
        const double inStep = BestMatch(heard, from, to, expected), again = BestMatch(heard, from, to, start);
        ++checked;
        if (again >= inStep) ++restarts;
        std::printf("swap %.2f %.3f %.3f\n", swap.seconds, inStep, again);
    }
    std::printf("swaps %d\nrestarts %d\n", checked, restarts);
    return 0;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: mixcheck loudness FILE [FROM TO]\n"
                 "       mixcheck windows FILE SECONDS\n"
                 "       mixcheck silence FILE [FROM TO]\n"
                 "       mixcheck instep FILE MUSIC_BANK SWAP_LOG\n");
    return 2;
}

bool Number(const char* text, double* out) {
    char* end = nullptr;
    *out = std::strtod(text, &end);
    return end != text && *end == '\0' && std::isfinite(*out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Usage();
    const std::string command = argv[1];
    const int firstNumber = command == "instep" ? 5 : 3;
    if (command == "instep" && argc != 5) return Usage();
    std::vector<double> numbers;
    for (int i = firstNumber; i < argc; ++i) {
        double v;
        if (!Number(argv[i], &v)) return Usage();
        numbers.push_back(v);
    }
    Wave w;
    std::string error;
    if (!ReadWave(argv[2], &w, &error)) {
        std::fprintf(stderr, "mixcheck: %s\n", error.c_str());
        return 2;
    }
    if (command == "loudness" && (numbers.empty() || numbers.size() == 2)) {
        Span span = numbers.empty() ? Span{0, w.Frames()} : SpanOf(w, numbers[0], numbers[1]);
        std::printf("loudness %.2f\npeak %.2f\nseconds %.2f\n", Loudness(w, span), PeakDb(w, span),
                    static_cast<double>(span.to - span.from) / w.rate);
        return 0;
    }
    if (command == "silence" && (numbers.empty() || numbers.size() == 2)) {
        const Silence silence = SilenceOf(w, numbers.empty() ? Span{0, w.Frames()} : SpanOf(w, numbers[0], numbers[1]));
        std::printf("first_sound %.2f\nlongest_silence %.2f\n", silence.firstSound, silence.longest);
        return 0;
    }
    if (command == "instep") return InStep(w, argv[3], argv[4]);
    if (command == "windows" && numbers.size() == 1 && numbers[0] > 0) {
        const std::size_t window = static_cast<std::size_t>(numbers[0] * w.rate);
        for (std::size_t at = 0; window > 0 && at + window <= w.Frames(); at += window) {
            double sum = 0;
            for (std::size_t i = at * w.channels; i < (at + window) * w.channels; ++i) sum += w.samples[i] * w.samples[i];
            std::printf("%.2f %.2f\n", static_cast<double>(at) / w.rate,
                        10.0 * std::log10(std::max(sum / (window * w.channels), 1e-20)));
        }
        return 0;
    }
    return Usage();
}
