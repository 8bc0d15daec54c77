#include "Music.h"

#include "audio/FModStudioPaths.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kSectionBars = 8;
constexpr int kBeatsPerBar = 4;
constexpr double kSectionRampBeats = 2.0;  // level changes between sections glide over this
constexpr double kPadSpreadSeconds = 0.013;  // right pad delayed: a wide, soft bed
// Every tune has the same loudness, so no screen or level is louder than the
// menu; the ceiling leaves the narration and effects room above it.
constexpr double kMusicLoudnessDb = -16.0;
constexpr double kMusicCeiling = 0.8;
// Tunes the ear (and a K-weighted meter) hears louder than their level says
// sit lower: the Neon Trees' bright leads, and the Octopus Garden's, which
// plays through the whole sea level under its sharks and vents.
constexpr double kBrightTuneTrimDb = -1.5;
constexpr double kSeaTuneTrimDb = -1.0;
constexpr int kNeonTreesSlot = 3;
constexpr int kFastNeonTreesSlot = 10;
constexpr int kOctopusGardenSlot = 5;
constexpr int kFastOctopusGardenSlot = 12;

double LoudnessTrimDb(int slot) {
    switch (slot) {
        case kNeonTreesSlot:
        case kFastNeonTreesSlot: return kBrightTuneTrimDb;
        case kOctopusGardenSlot:
        case kFastOctopusGardenSlot: return kSeaTuneTrimDb;
        default: return 0.0;
    }
}

enum class Drums { None, Rock, Disco, HalfTime, March };

struct TuneStyle {
    int seed;
    double bpm;
    int root;            // MIDI note of the key
    int mode[7];         // semitones of the scale degrees
    // Degrees count from zero: 0 is the key note and 4 the fifth step of the scale.
    int progression[4];  // scale degree of each bar's chord, repeated
    Wave lead, bass, pad;
    Drums drums;
    double leadVibrato;  // cents
    double drive;        // > 1 distorts the lead
};

constexpr int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
constexpr int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};
constexpr int kDorian[7] = {0, 2, 3, 5, 7, 9, 10};
constexpr int kLydian[7] = {0, 2, 4, 6, 7, 9, 11};
constexpr int kMixolydian[7] = {0, 2, 4, 5, 7, 9, 10};
constexpr int kPhrygianDominant[7] = {0, 1, 4, 5, 7, 8, 10};
constexpr int kHarmonicMinor[7] = {0, 2, 3, 5, 7, 8, 11};

TuneStyle Style(int seed, int root, const int (&mode)[7], std::initializer_list<int> progression,
                Wave lead, Wave bass, Wave pad, Drums drums, double vibrato, double drive) {
    TuneStyle s{seed, MusicTempo(seed), root, {}, {}, lead, bass, pad, drums, vibrato, drive};
    std::copy(mode, mode + 7, s.mode);
    std::copy(progression.begin(), progression.end(), s.progression);
    return s;
}

// Standard-speed style of each tune by music value; the fast ones (10..15)
// reuse the world they speed up (3..8).
TuneStyle StyleOf(int slot) {
    switch (slot) {
        case 2: return Style(2, 60, kMajor, {0, 4, 5, 3}, Wave::Square, Wave::Triangle, Wave::Saw, Drums::March, 15, 1);
        case 3: return Style(3, 57, kMinor, {0, 5, 2, 6}, Wave::Saw, Wave::Saw, Wave::Saw, Drums::Rock, 10, 1);
        case 4: return Style(4, 62, kPhrygianDominant, {0, 1, 0, 6}, Wave::Triangle, Wave::Triangle, Wave::Sine, Drums::HalfTime, 30, 1);
        case 5: return Style(5, 65, kMajor, {0, 3, 5, 4}, Wave::Sine, Wave::Sine, Wave::Triangle, Drums::HalfTime, 40, 1);
        case 6: return Style(6, 55, kDorian, {0, 3, 0, 4}, Wave::Pulse25, Wave::Square, Wave::Saw, Drums::Disco, 8, 1);
        case 7: return Style(7, 64, kLydian, {0, 1, 5, 4}, Wave::Triangle, Wave::Triangle, Wave::Triangle, Drums::Rock, 5, 1);
        case 8: return Style(8, 58, kMixolydian, {0, 6, 3, 0}, Wave::Square, Wave::Triangle, Wave::Triangle, Drums::March, 20, 1);
        case 9: return Style(9, 52, kHarmonicMinor, {0, 5, 4, 4}, Wave::Saw, Wave::Saw, Wave::Saw, Drums::Rock, 10, 3);
        default: return Style(1, 57, kMajor, {0, 5, 3, 4}, Wave::Sine, Wave::Sine, Wave::Triangle, Drums::None, 0, 1);
    }
}

struct Stems {
    Buffer lead, harmony, bass, drums, pad;
};

// What an eight-bar section of a tune does. The tune is a sequence of them,
// so it runs well over a minute and a half before it comes round again.
struct Section {
    int motif;      // which pair of melody motifs it sings (0 is the tune's theme)
    int octave;     // the melody an octave up in the climax
    double level;   // loudness of the whole section, 1 = full
    bool drums;     // a breakdown drops them
    bool busyDrums; // a build doubles the hats and adds kicks
    bool melody;    // the intro leaves the melody out for its first half
};

// Intro, theme, answer, theme again, breakdown, bridge, climax, and back:
// the plan repeats its middle if a tune needs more sections.
Section SectionOf(int index, int count) {
    static const Section kPlan[] = {
        {0, 0, 0.80, true, false, true},   // theme, sparse drums
        {1, 0, 0.88, true, false, true},   // answer
        {0, 0, 0.95, true, true, true},    // theme with the full kit
        {2, 0, 0.60, false, false, true},  // breakdown: pad, bass and a new line
        {3, 0, 0.82, true, false, true},   // bridge
        {0, 1, 1.00, true, true, true},    // climax: the theme an octave up
        {1, 0, 0.90, true, false, true},   // answer again
        {0, 0, 0.80, true, false, true},   // theme to close the loop
    };
    constexpr int kPlanLength = static_cast<int>(sizeof kPlan / sizeof kPlan[0]);
    if (index == count - 1) return kPlan[kPlanLength - 1];
    if (index == 0) {
        Section intro = kPlan[0];
        intro.melody = false;
        intro.level = 0.8;
        return intro;
    }
    return kPlan[1 + (index - 1) % (kPlanLength - 2)];
}

struct Composer {
    TuneStyle style;
    bool fast;
    int bars;
    double beat;  // seconds
    Rng rng;
    Stems stems;
    // Drum and wind noise draws from its own generator, so changing the percussion can't alter the
    // random sequence that shapes the notes.
    Rng noise{99};

    Composer(const TuneStyle& s, bool f, int loopBars)
        : style(s), fast(f), bars(loopBars), beat(60.0 / (s.bpm * (f ? kFastMusicTempo : 1.0))),
          rng(static_cast<std::uint32_t>(s.seed)) {
        double seconds = bars * kBeatsPerBar * beat;
        for (Buffer* b : {&stems.lead, &stems.harmony, &stems.bass, &stems.drums, &stems.pad}) *b = MakeBuffer(seconds);
    }

    int Sections() const { return bars / kSectionBars; }
    Section SectionAtBar(int bar) const { return SectionOf(bar / kSectionBars, Sections()); }

    // MIDI note of scale degree d (any integer; 7 steps per octave).
    int Degree(int d) const {
        // Floor on a real quotient rounds negative degrees down, where integer division would
        // round toward zero. For d = -2 the octave is -1 and the mode index 5, which in major
        // gives root - 12 + 9.
        int octave = static_cast<int>(std::floor(d / 7.0));
        return style.root + 12 * octave + style.mode[d - 7 * octave];
    }

    // Start and length are in beats, but decay is in seconds, so callers scale it by beat
    // themselves.
    void Note(Buffer& b, double beatAt, double beats, int midi, Wave wave, double amp, double decay,
              double vibrato = 0) {
        Tone t = MakeTone(beatAt * beat, beats * beat, MidiHz(midi), MidiHz(midi), wave, amp, {0.01, decay, 0.03});
        t.vibratoHz = vibrato > 0 ? 5.5 : 0;
        t.vibratoCents = vibrato;
        AddTone(b, t, true);
    }

    // Scale degree of a bar's chord: odd-numbered motifs start halfway round
    // the progression, so an answer answers the theme instead of repeating it.
    int ChordOf(int bar) const {
        int offset = SectionAtBar(bar).motif % 2 == 1 ? 2 : 0;
        return style.progression[(bar + offset) % 4];
    }

    // The melody: each section's two-bar motif, its answer on the next
    // chords, the motif again and a close; the tune ends on the tonic so the
    // loop returns home. The theme (motif 0) makes each world recognisable.
    void Melody() {
        int motifs[4][16];
        for (auto& motif : motifs) {
            int at = 4;
            for (int i = 0; i < 16; ++i) {
                int step = static_cast<int>(rng.Next() % 5) - 2;
                at = std::clamp(at + step, 0, 9);
                motif[i] = rng.Unit() < 0.18 && i % 4 != 0 ? -100 : at;
            }
        }
        for (int bar = 0; bar < bars; ++bar) {
            const Section section = SectionAtBar(bar);
            if (!section.melody && bar % kSectionBars < kSectionBars / 2) continue;
            int chord = ChordOf(bar);
            int shift = (bar / 2) % 2 == 1 ? chord - ChordOf(bar - 2) : 0;
            for (int e = 0; e < 8; ++e) {
                int d = motifs[section.motif][(bar % 2) * 8 + e];
                if (bar == bars - 1 && e >= 4) d = e == 4 ? 7 : -100;  // cadence on the tonic
                if (d == -100) continue;
                int deg = d + shift;
                // Strong beats snap to the chord so the line sits on the harmony.
                if (e % 2 == 0) {
                    int rel = ((deg - chord) % 7 + 7) % 7;
                    if (rel != 0 && rel != 2 && rel != 4) deg += rel == 1 || rel == 3 ? -1 : 1;
                }
                double length = (bar == bars - 1 && e == 4) ? 2.0 : 0.5;
                // Off-beats a touch softer than the beats: the line breathes.
                double accent = e % 2 == 0 ? 0.3 : 0.24;
                Note(stems.lead, bar * 4 + e * 0.5, length, Degree(deg) + 12 + 12 * section.octave, style.lead,
                     accent, beat * 1.5, style.leadVibrato);
                if (e % 4 == 0) Note(stems.harmony, bar * 4 + e * 0.5, 0.5, Degree(deg - 2) + 12, Wave::Triangle, 0.12, beat);
            }
        }
    }

    void Harmony() {
        for (int bar = 0; bar < bars; ++bar) {
            int chord = ChordOf(bar);
            for (int k : {0, 2, 4}) Note(stems.pad, bar * 4, 4, Degree(chord + k), style.pad, 0.1, 1e9);
            int bassNote = Degree(chord) - 24;
            // The breakdown holds its bass notes; elsewhere they drive.
            int hits = !SectionAtBar(bar).drums ? 2 : fast ? 8 : 4;
            for (int h = 0; h < hits; ++h) {
                double at = bar * 4 + h * (4.0 / hits);
                int midi = h % 4 == 2 ? bassNote + 7 : bassNote;
                Note(stems.bass, at, 4.0 / hits * 0.9, midi, style.bass, 0.45, beat * 0.8);
            }
        }
    }

    // In the drum helpers only the position is in beats. Lengths and decays are in seconds, so a
    // faster tempo brings hits closer together without shortening them.
    void Kick(double at) {
        AddTone(stems.drums, MakeTone(at * beat, 0.18, 120, 45, Wave::Sine, 0.8, {0.001, 0.06, 0.01}), true);
    }
    void Snare(double at) {
        AddNoise(stems.drums, MakeNoise(at * beat, 0.16, 0.5, {0.001, 0.05, 0.01}, 9000, 9000, 900), noise, true);
        AddTone(stems.drums, MakeTone(at * beat, 0.1, 220, 160, Wave::Sine, 0.25, {0.001, 0.03, 0.01}), true);
    }
    void Hat(double at, double amp) {
        AddNoise(stems.drums, MakeNoise(at * beat, 0.04, amp, {0.001, 0.012, 0.005}, 16000, 16000, 7000), noise, true);
    }

    void DrumTrack() {
        if (style.drums == Drums::None) return;
        for (int bar = 0; bar < bars; ++bar) {
            const Section section = SectionAtBar(bar);
            if (!section.drums) continue;
            double hatStep = fast || section.busyDrums ? 0.25 : 0.5;
            double b0 = bar * 4;
            switch (style.drums) {
                case Drums::Disco:
                    for (int q = 0; q < 4; ++q) Kick(b0 + q);
                    Snare(b0 + 1);
                    Snare(b0 + 3);
                    break;
                case Drums::HalfTime:
                    Kick(b0);
                    Kick(b0 + 2.5);
                    Snare(b0 + 2);
                    break;
                case Drums::March:
                    Kick(b0);
                    Kick(b0 + 2);
                    Snare(b0 + 1);
                    Snare(b0 + 3);
                    Snare(b0 + 3.5);
                    break;
                default:
                    Kick(b0);
                    Kick(b0 + 1.5);
                    Kick(b0 + 2);
                    Snare(b0 + 1);
                    Snare(b0 + 3);
                    break;
            }
            // A fill in the last bar of each section leads into the next.
            if (section.busyDrums || bar % kSectionBars == kSectionBars - 1) Snare(b0 + 3.75);
            for (double h = 0; h < 4; h += hatStep) Hat(b0 + h, std::fmod(h, 1.0) == 0 ? 0.25 : 0.15);
        }
    }

    // The menu ambience: slow chords, drifting bells and wind.
    void Ambience() {
        for (int bar = 0; bar < bars; ++bar) {
            int chord = ChordOf(bar);
            for (int k : {0, 2, 4, 7}) {
                double hz = MidiHz(Degree(chord + k));
                Tone t = MakeTone(bar * 4 * beat, 4.5 * beat, hz, hz, style.pad, 0.12, {1.2, 1e9, 1.2});
                t.vibratoHz = 0.3;
                t.vibratoCents = 6;
                AddTone(stems.pad, t, true);
            }
            for (int i = 0; i < 3; ++i)
                AddBell(stems.lead, (bar * 4 + rng.Unit() * 4) * beat, MidiHz(Degree(chord + 7 + 2 * i) + 12), 0.1, 0.8, true);
        }
        AddNoise(stems.harmony, MakeNoise(0, Seconds(stems.harmony), 0.25, {0, 1e9, 0}, 500, 500, 150), noise, true);
    }

    // Each section's level, gliding into the next over a couple of beats.
    void ShapeDynamics(Buffer& left, Buffer& right) const {
        const double sectionSeconds = kSectionBars * kBeatsPerBar * beat;
        const double ramp = kSectionRampBeats * beat;
        const int count = Sections();
        for (std::size_t i = 0; i < left.size(); ++i) {
            double t = static_cast<double>(i) / kSynthRate;
            int index = std::min(count - 1, static_cast<int>(t / sectionSeconds));
            double level = SectionOf(index, count).level;
            double untilNext = (index + 1) * sectionSeconds - t;
            if (untilNext < ramp) {
                double next = SectionOf((index + 1) % count, count).level;
                level += (next - level) * (1.0 - untilNext / ramp);
            }
            left[i] *= static_cast<float>(level);
            right[i] *= static_cast<float>(level);
        }
    }
};

// A copy of b delayed by `seconds`, wrapping round the loop.
Buffer Delayed(const Buffer& b, double seconds) {
    Buffer out(b.size());
    const std::size_t d = static_cast<std::size_t>(seconds * kSynthRate) % b.size();
    for (std::size_t i = 0; i < b.size(); ++i) out[(i + d) % b.size()] = b[i];
    return out;
}

}  // namespace

SynthSound MakeMusic(int slot) {
    bool fast = slot >= 10;
    TuneStyle style = StyleOf(fast ? slot - 7 : slot);
    Composer c(style, fast, MusicLoopBars(slot));
    if (slot == 1) {
        c.Ambience();
    } else {
        c.Melody();
        c.Harmony();
        c.DrumTrack();
    }
    Stems& s = c.stems;
    if (style.drive > 1) Drive(s.lead, style.drive);
    // The lead's echo comes back on the other side at a different time, and
    // the pad is widened by a short delay on the right: a stereo picture
    // instead of five stems stacked in the middle.
    Buffer leadLeft = s.lead, leadRight = s.lead;
    Echo(leadLeft, c.beat * 0.75, 0.35, 0.35, true);
    Echo(leadRight, c.beat * 0.5, 0.35, 0.35, true);
    Echo(s.pad, c.beat * 1.5, 0.4, 0.3, true);
    Buffer padRight = Delayed(s.pad, kPadSpreadSeconds);

    SynthSound out;
    out.loop = true;
    out.left.assign(s.lead.size(), 0.0f);
    out.right.assign(s.lead.size(), 0.0f);
    struct Placement {
        const Buffer* left;
        const Buffer* right;
        float leftGain, rightGain;
    };
    const Placement mix[] = {{&leadLeft, &leadRight, 0.95f, 0.65f}, {&s.harmony, &s.harmony, 0.4f, 0.95f},
                             {&s.bass, &s.bass, 0.8f, 0.8f},        {&s.drums, &s.drums, 0.72f, 0.8f},
                             {&s.pad, &padRight, 0.8f, 0.8f}};
    for (const Placement& p : mix)
        for (std::size_t i = 0; i < out.left.size(); ++i) {
            out.left[i] += (*p.left)[i] * p.leftGain;
            out.right[i] += (*p.right)[i] * p.rightGain;
        }
    c.ShapeDynamics(out.left, out.right);
    NormalizeLoudness(out.left, out.right, kMusicLoudnessDb + LoudnessTrimDb(slot), kMusicCeiling);
    return out;
}
