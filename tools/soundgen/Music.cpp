/*
 * Composes a looping stereo track from a style table and a seeded random generator. MakeMusic
 * picks a TuneStyle and builds a Composer, whose five mono stems share one length. It fills them
 * with either the ambience or the melody, harmony and drums, then applies drive and echo, pans the
 * stems into left and right, and scales the result to a fixed peak. Musical positions are counted
 * in beats and become seconds only when a sound is placed, so one set of notes serves both tempos.
 */
#include "Music.h"

#include <algorithm>
#include <cmath>

namespace {

// Melody picks its motif with bar / 8 and ChordOf switches section at bar 8, so raising this alone
// would index past the two motifs.
constexpr int kBars = 16;  // an A section and a B section of eight bars
constexpr int kBeatsPerBar = 4;
constexpr double kFastTempo = 1.3;  // the "speed" arrangements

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

// The progression must hold no more than four degrees, because the copy has no bounds check; with
// fewer, the rest stay 0.
TuneStyle Style(int seed, double bpm, int root, const int (&mode)[7], std::initializer_list<int> progression,
                Wave lead, Wave bass, Wave pad, Drums drums, double vibrato, double drive) {
    TuneStyle s{seed, bpm, root, {}, {}, lead, bass, pad, drums, vibrato, drive};
    std::copy(mode, mode + 7, s.mode);
    std::copy(progression.begin(), progression.end(), s.progression);
    return s;
}

// Standard-speed style of each tune by music value; the fast ones (10..15)
// reuse the world they speed up (3..8).
TuneStyle StyleOf(int slot) {
    switch (slot) {
        case 2: return Style(2, 120, 60, kMajor, {0, 4, 5, 3}, Wave::Square, Wave::Triangle, Wave::Saw, Drums::March, 15, 1);
        case 3: return Style(3, 110, 57, kMinor, {0, 5, 2, 6}, Wave::Saw, Wave::Saw, Wave::Saw, Drums::Rock, 10, 1);
        case 4: return Style(4, 100, 62, kPhrygianDominant, {0, 1, 0, 6}, Wave::Triangle, Wave::Triangle, Wave::Sine, Drums::HalfTime, 30, 1);
        case 5: return Style(5, 96, 65, kMajor, {0, 3, 5, 4}, Wave::Sine, Wave::Sine, Wave::Triangle, Drums::HalfTime, 40, 1);
        case 6: return Style(6, 124, 55, kDorian, {0, 3, 0, 4}, Wave::Pulse25, Wave::Square, Wave::Saw, Drums::Disco, 8, 1);
        case 7: return Style(7, 108, 64, kLydian, {0, 1, 5, 4}, Wave::Triangle, Wave::Triangle, Wave::Triangle, Drums::Rock, 5, 1);
        case 8: return Style(8, 92, 58, kMixolydian, {0, 6, 3, 0}, Wave::Square, Wave::Triangle, Wave::Triangle, Drums::March, 20, 1);
        case 9: return Style(9, 150, 52, kHarmonicMinor, {0, 5, 4, 4}, Wave::Saw, Wave::Saw, Wave::Saw, Drums::Rock, 10, 3);
        default: return Style(1, 70, 57, kMajor, {0, 5, 3, 4}, Wave::Sine, Wave::Sine, Wave::Triangle, Drums::None, 0, 1);
    }
}

struct Stems {
    Buffer lead, harmony, bass, drums, pad;
};

struct Composer {
    TuneStyle style;
    bool fast;
    double beat;  // seconds
    Rng rng;
    Stems stems;
    // Drum and wind noise draws from its own generator, so changing the percussion can't alter the
    // random sequence that shapes the notes.
    Rng noise{99};

    // The seed comes from the style, so a fast track draws the same motifs as the tune it speeds
    // up. At 120 bpm a beat is 0.5 s and the 64 beats last 32 s. The stems must stay equal in
    // length, since MakeMusic sizes its output from the lead alone.
    Composer(const TuneStyle& s, bool f)
        : style(s), fast(f), beat(60.0 / (s.bpm * (f ? kFastTempo : 1.0))), rng(static_cast<std::uint32_t>(s.seed)) {
        double seconds = kBars * kBeatsPerBar * beat;
        for (Buffer* b : {&stems.lead, &stems.harmony, &stems.bass, &stems.drums, &stems.pad}) *b = MakeBuffer(seconds);
    }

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

    // Scale degree of a bar's chord: the B section starts halfway round the
    // progression, so it answers the A section instead of repeating it.
    int ChordOf(int bar) const { return style.progression[(bar + (bar >= 8 ? 2 : 0)) % 4]; }

    // A melody line: in each section a two-bar motif, its answer on the next
    // chords, the motif again and a close; the tune ends on the tonic so the
    // loop returns home. Each world's tune is recognisable by its motifs.
    void Melody() {
        // Each motif is a random walk of 16 eighth notes from degree 4, moving at most two steps
        // at a time within 0..9. A value of -100 marks a rest; the first of every four notes is
        // never one. The walk moves on through rests, so the next note may leap further.
        int motifs[2][16];
        for (auto& motif : motifs) {
            int at = 4;
            for (int i = 0; i < 16; ++i) {
                int step = static_cast<int>(rng.Next() % 5) - 2;
                at = std::clamp(at + step, 0, 9);
                motif[i] = rng.Unit() < 0.18 && i % 4 != 0 ? -100 : at;
            }
        }
        for (int bar = 0; bar < kBars; ++bar) {
            int chord = ChordOf(bar);
            // Bars 3 and 4 of each group of four move the motif by the distance between their
            // chord and the one two bars earlier. With progression 0, 4, 5, 3, bar index 2 shifts
            // by 5 - 0 = 5 and bar index 3 by 3 - 4 = -1.
            int shift = (bar / 2) % 2 == 1 ? chord - ChordOf(bar - 2) : 0;
            for (int e = 0; e < 8; ++e) {
                int d = motifs[bar / 8][(bar % 2) * 8 + e];
                if (bar == kBars - 1 && e >= 4) d = e == 4 ? 7 : -100;  // cadence on the tonic
                if (d == -100) continue;
                int deg = d + shift;
                // Strong beats snap to the chord so the line sits on the harmony.
                if (e % 2 == 0) {
                    // The second modulo keeps rel in 0..6 when the note lies below the chord root:
                    // deg 2 over chord 5 gives -3, then 4.
                    int rel = ((deg - chord) % 7 + 7) % 7;
                    if (rel != 0 && rel != 2 && rel != 4) deg += rel == 1 || rel == 3 ? -1 : 1;
                }
                // The held note starts at beat 62 and lasts two beats, filling the silenced
                // eighths up to the loop point.
                double length = (bar == kBars - 1 && e == 4) ? 2.0 : 0.5;
                Note(stems.lead, bar * 4 + e * 0.5, length, Degree(deg) + 12, style.lead, 0.3, beat * 1.5,
                     style.leadVibrato);
                // Two scale steps below the lead is a third within the key, major or minor as the
                // mode dictates.
                if (e % 4 == 0) Note(stems.harmony, bar * 4 + e * 0.5, 0.5, Degree(deg - 2) + 12, Wave::Triangle, 0.12, beat);
            }
        }
    }

    void Harmony() {
        for (int bar = 0; bar < kBars; ++bar) {
            int chord = ChordOf(bar);
            // A decay of 1e9 seconds leaves the exponential practically flat, so the chord holds
            // its level for the whole bar.
            for (int k : {0, 2, 4}) Note(stems.pad, bar * 4, 4, Degree(chord + k), style.pad, 0.1, 1e9);
            int bassNote = Degree(chord) - 24;
            int hits = fast ? 8 : 4;
            for (int h = 0; h < hits; ++h) {
                double at = bar * 4 + h * (4.0 / hits);
                // Adds a fifth on the third hit of every four: once a bar at normal speed, twice
                // when fast. It is a fixed seven semitones, not a scale degree.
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
        double hatStep = fast ? 0.25 : 0.5;
        for (int bar = 0; bar < kBars; ++bar) {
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
            // Steps of 0.25 and 0.5 are exact in binary, so comparing fmod with 0 reliably finds
            // the whole beats, which get the louder hat.
            for (double h = 0; h < 4; h += hatStep) Hat(b0 + h, std::fmod(h, 1.0) == 0 ? 0.25 : 0.15);
        }
    }

    // The menu ambience: slow chords, drifting bells and wind.
    void Ambience() {
        for (int bar = 0; bar < kBars; ++bar) {
            int chord = ChordOf(bar);
            for (int k : {0, 2, 4, 7}) {
                double hz = MidiHz(Degree(chord + k));
                // Each chord lasts half a beat longer than its bar, so its fade-out overlaps the
                // next chord's slow rise; the last one wraps round to the start.
                Tone t = MakeTone(bar * 4 * beat, 4.5 * beat, hz, hz, style.pad, 0.12, {1.2, 1e9, 1.2});
                t.vibratoHz = 0.3;
                t.vibratoCents = 6;
                AddTone(stems.pad, t, true);
            }
            for (int i = 0; i < 3; ++i)
                AddBell(stems.lead, (bar * 4 + rng.Unit() * 4) * beat, MidiHz(Degree(chord + 7 + 2 * i) + 12), 0.1, 0.8, true);
        }
        // With no attack or release the wind keeps one level across the loop point. The harmony
        // stem gets no echo in MakeMusic.
        AddNoise(stems.harmony, MakeNoise(0, Seconds(stems.harmony), 0.25, {0, 1e9, 0}, 500, 500, 150), noise, true);
    }
};

}  // namespace

SynthSound MakeMusic(int slot) {
    bool fast = slot >= 10;
    // Slots 10..15 map to 3..8, so slot 12 plays the style of slot 5 at 1.3 times its tempo.
    TuneStyle style = StyleOf(fast ? slot - 7 : slot);
    Composer c(style, fast);
    if (slot == 1) {
        c.Ambience();
    } else {
        c.Melody();
        c.Harmony();
        c.DrumTrack();
    }
    Stems& s = c.stems;
    // Drive comes before the echo so that each repeat is a copy of the distorted lead; the other
    // way round, notes and echoes would distort each other. Delays are fractions of a beat and so
    // follow the tempo.
    if (style.drive > 1) Drive(s.lead, style.drive);
    Echo(s.lead, c.beat * 0.75, 0.35, 0.35, true);
    Echo(s.pad, c.beat * 1.5, 0.4, 0.3, true);

    SynthSound out;
    out.loop = true;
    out.left.assign(s.lead.size(), 0.0f);
    out.right.assign(s.lead.size(), 0.0f);
    // Fixed stereo placement of the stems: (left gain, right gain).
    const std::pair<const Buffer*, std::pair<float, float>> mix[] = {
        {&s.lead, {0.9f, 0.7f}}, {&s.harmony, {0.6f, 0.9f}}, {&s.bass, {0.8f, 0.8f}},
        {&s.drums, {0.7f, 0.8f}}, {&s.pad, {0.8f, 0.6f}}};
    for (const auto& [stem, gains] : mix)
        for (std::size_t i = 0; i < stem->size(); ++i) {
            out.left[i] += (*stem)[i] * gains.first;
            out.right[i] += (*stem)[i] * gains.second;
        }
    // One peak is taken over both channels so that scaling keeps the stereo balance: peaks of 1.7
    // and 1.2 become 0.85 and 0.6. The division needs a nonzero peak, which the notes or bells in
    // the lead provide.
    float top = 0;
    for (std::size_t i = 0; i < out.left.size(); ++i) top = std::max({top, std::fabs(out.left[i]), std::fabs(out.right[i])});
    for (std::size_t i = 0; i < out.left.size(); ++i) {
        out.left[i] *= 0.85f / top;
        out.right[i] *= 0.85f / top;
    }
    return out;
}
