#include "Voice.h"

#include "audio/NarrationScript.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// The script and its pacing are shared with the game's subtitles.
constexpr int kBreakMs = kNarrationBreakMs;
const auto& kScript = kNarrationScript;
// Speech is set by its loudness, not its peak: espeak's peaks vary from
// line to line, and the narration has to sit well above the (lowered) music.
constexpr double kNarrationLoudnessDb = -14.0;
constexpr double kNarrationCeiling = 0.95;

// Single-quotes a string for the shell. A quote inside closes the string, adds an escaped quote
// and reopens it: it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Little-endian read of up to four bytes: 0x44 0xAC gives 0xAC44, or 44100. The caller must keep
// at + bytes inside d.
std::uint32_t Le(const std::vector<unsigned char>& d, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= static_cast<std::uint32_t>(d[at + i]) << (8 * i);
    return v;
}

// Mono 16-bit PCM from a RIFF WAVE file; false when it is anything else.
bool ReadWav(const std::string& path, SynthSound* out) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (d.size() < 12 || std::string(d.begin(), d.begin() + 4) != "RIFF") return false;
    int channels = 0, bits = 0, rate = 0;
    // The condition leaves room for a whole chunk header, so d.size() - body below cannot wrap.
    for (std::size_t at = 12; at + 8 <= d.size();) {
        std::string id(d.begin() + at, d.begin() + at + 4);
        std::size_t size = Le(d, at + 4, 4);
        std::size_t body = at + 8;
        // espeak-ng writes 0xFFFFFFFF as the data size when it streams.
        if (id == "data" && size > d.size() - body) size = d.size() - body;
        if (size > d.size() - body) return false;
        if (id == "fmt " && size >= 16) {
            channels = static_cast<int>(Le(d, body + 2, 2));
            rate = static_cast<int>(Le(d, body + 4, 4));
            bits = static_cast<int>(Le(d, body + 14, 2));
        } else if (id == "data") {
            // The zeros set above make a data chunk that comes before fmt fail here too.
            if (channels != 1 || bits != 16 || rate <= 0) return false;
            // The int16_t cast restores the sign, so 0x8000 becomes -1.0; a leftover odd byte is
            // dropped.
            for (std::size_t i = 0; i + 1 < size; i += 2)
                out->left.push_back(static_cast<std::int16_t>(Le(d, body + i, 2)) / 32768.0f);
            out->sampleRate = rate;
            return !out->left.empty();
        }
        // Chunks are padded to an even length: a 5-byte body moves at on by 14, header included.
        at = body + size + (size & 1);
    }
    return false;
}

bool Speak(const std::string& workDir, SynthSound* out) {
    std::string textPath = workDir + "/.narration.txt";
    std::string wavPath = workDir + "/.narration.wav";
    {
        std::ofstream text(textPath);
        text << "<speak>";
        for (const char* line : kScript) text << line << " <break time=\"" << kBreakMs << "ms\"/> ";
        text << "</speak>\n";
    }
    std::string command = "espeak-ng -m -v en-gb -s " + std::to_string(kNarrationWordsPerMinute) + " -p 45 -w " + Quote(wavPath) + " -f " + Quote(textPath) +
                          " > /dev/null 2>&1";
    bool ok = std::system(command.c_str()) == 0 && ReadWav(wavPath, out);
    std::remove(textPath.c_str());
    std::remove(wavPath.c_str());
    return ok;
}

// Voice-like babble: pitched, formant-filtered syllables with pauses.
SynthSound Babble() {
    Buffer b = MakeBuffer(140.0);
    Rng rng(4242);
    double t = 0.5;
    for (const char* line : kScript) {
        for (const char* c = line; *c; ++c) {
            // Each space yields one syllable, so a six-word line gives five.
            if (*c != ' ') continue;
            double length = 0.16 + 0.08 * rng.Unit();
            double hz = 120 + 30 * rng.Unit();
            Tone v = MakeTone(t, length, hz, hz * (0.85 + 0.2 * rng.Unit()), Wave::Saw, 0.4, {0.02, 0.2, 0.04});
            v.vibratoHz = 5;
            v.vibratoCents = 20;
            AddTone(b, v);
            AddNoise(b, MakeNoise(t, 0.04, 0.15, {0.005, 0.02, 0.01}, 20000, 20000, 3000), rng);
            t += v.length + 0.03;
            if (t > 138) break;
        }
        t += kBreakMs / 1000.0;
    }
    LowPass(b, 2200);
    LowPass(b, 2200);
    // Cuts the buffer half a second after the last break; min keeps resize from lengthening it.
    b.resize(std::min(b.size(), static_cast<std::size_t>((t + 0.5) * kSynthRate)));
    SynthSound out;
    out.left = std::move(b);
    return out;
}

}  // namespace

// Where each line is heard: runs of sound parted by the long breaks
// between lines (a comma's pause is far shorter than the break).
std::vector<std::pair<double, double>> SpokenLines(const SynthSound& voice) {
    constexpr float kQuiet = 0.01f;       // below this a sample is silence
    constexpr double kGapSeconds = 3.0;   // a silence this long parts two lines
    const double rate = voice.sampleRate > 0 ? voice.sampleRate : kSynthRate;
    std::vector<std::pair<double, double>> lines;
    std::size_t lastLoud = 0;
    bool inLine = false;
    for (std::size_t i = 0; i < voice.left.size(); ++i) {
        if (std::fabs(voice.left[i]) < kQuiet) continue;
        if (inLine && (i - lastLoud) / rate >= kGapSeconds) {
            lines.back().second = lastLoud / rate;
            inLine = false;
        }
        if (!inLine) lines.push_back({i / rate, i / rate});
        inLine = true;
        lastLoud = i;
    }
    if (inLine) lines.back().second = lastLoud / rate;
    return lines;
}

// The game's subtitles follow this file; without it (or with another count
// of lines) they fall back to the voice's estimated pace.
void WriteNarrationTiming(const std::string& folder, const SynthSound& voice) {
    const std::string path = folder + "/" + kNarrationTimingFile;
    const std::vector<std::pair<double, double>> lines = SpokenLines(voice);
    if (lines.size() != kNarrationLineCount) {
        std::fprintf(stderr, "soundgen: the narration has %zu spoken parts for %zu lines; no %s\n", lines.size(),
                     kNarrationLineCount, kNarrationTimingFile);
        std::remove(path.c_str());
        return;
    }
    std::ofstream out(path);
    out << "# Seconds into the narration at which each line starts and ends, one line a row.\n";
    char row[64];
    for (const auto& [start, end] : lines) {
        std::snprintf(row, sizeof row, "%.3f %.3f\n", start, end);
        out << row;
    }
}

SynthSound MakeDialogue(const std::string& workDir) {
    SynthSound out;
    if (!Speak(workDir, &out)) {
        std::fprintf(stderr, "soundgen: espeak-ng unavailable, narration is synthesised babble\n");
        out = Babble();
    }
    NormalizeLoudness(out.left, out.right, kNarrationLoudnessDb, kNarrationCeiling);
    WriteNarrationTiming(workDir, out);
    return out;
}
