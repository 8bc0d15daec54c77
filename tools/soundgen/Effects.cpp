/*
 * Synthesises sound effects from code, one per slot number, by layering tones and filtered noise
 * into a buffer. Synthesise picks a recipe by slot; the recipe creates a Kit, whose methods add to
 * one shared buffer at times given in seconds, and then hands it to Finish or FinishLoop, which
 * set a peak level and move the buffer into a SynthSound. MakeEffect, the entry point, runs the
 * recipe and then brings the result to the loudness LoudnessOf gives for that slot. A recipe has
 * to add its layers and any Drive before finishing, because the Kit's buffer is moved away there.
 */
#include "Effects.h"

#include <cmath>
#include <initializer_list>

namespace {

// "Parameter 1" as the game drives it: the splash hum swells with it, the
// drill and the barrier rise in pitch and force, the orchestral hit of the
// level-end tally is brightest for the winner.
BankParameter ParameterOne(float volumeLow, float volumeHigh, float pitchLow, float pitchHigh) {
    // The arguments are the volume and pitch at the two ends of a 0 to 1 range. The drill, for
    // example, passes 0.55 and 1.0 for volume and 0.7 and 1.3 for pitch, so a higher value means
    // louder and higher.
    BankParameter p;
    p.name = "Parameter 1";
    p.minimum = 0;
    p.maximum = 1;
    // Starts halfway, so a sound begins between its two extremes until the parameter is set.
    p.initial = 0.5f;
    p.volumeAtMinimum = volumeLow;
    p.volumeAtMaximum = volumeHigh;
    p.pitchAtMinimum = pitchLow;
    p.pitchAtMaximum = pitchHigh;
    return p;
}

// Working state for one effect. Layers overlap freely because the methods add to the same buffer,
// and nothing here limits the sum; the level is settled when the sound is finished. Random draws
// come from one generator, so inserting or reordering calls that use it changes the details of the
// later ones.
struct Kit {
    Buffer b;
    Rng rng;
    // The generator is seeded from the number passed in, which gives a slot the same random
    // sequence on each run. The cast comes before the addition, so the sum is unsigned: slot 0
    // seeds with 17, slot 79 with 96.
    Kit(double seconds, int seed) : b(MakeBuffer(seconds)), rng(static_cast<std::uint32_t>(seed) + 17) {}

    // Basic pitched layer, gliding from hz0 to hz1; pass the same value twice for a steady note.
    // The default decay of 1e9 seconds is so long beside these short sounds that the tone holds
    // its level to the end.
    void Sweep(double start, double length, double hz0, double hz1, Wave wave, double amp, double decay = 1e9,
               double attack = 0.004) {
        AddTone(b, MakeTone(start, length, hz0, hz1, wave, amp, {attack, decay, 0.01}));
    }
    // A held tone with vibrato, tremolo or both, set on the Tone before AddTone renders it.
    // Vibrato is given as a rate and a depth in cents. Passing 0 for both leaves the tremolo
    // alone, as the wing buzz in slot 13 does.
    void Wobble(double start, double length, double hz0, double hz1, Wave wave, double amp, double vibHz,
                double cents, double tremHz = 0, double tremDepth = 0) {
        Tone t = MakeTone(start, length, hz0, hz1, wave, amp, {0.02, 1e9, 0.05});
        t.vibratoHz = vibHz;
        t.vibratoCents = cents;
        t.tremoloHz = tremHz;
        t.tremoloDepth = tremDepth;
        AddTone(b, t);
    }
    // Both pitch ends are hz, so the note stays put and the movement lies in the modulation index
    // going from index0 to index1. A falling index makes a strike that starts bright and mellows;
    // a ratio that is not a whole number gives the clashing partials of metal.
    void Fm(double start, double length, double hz, double ratio, double index0, double index1, double amp,
            double decay) {
        Tone t = MakeTone(start, length, hz, hz, Wave::Sine, amp, {0.002, decay, 0.01});
        t.fmRatio = ratio;
        t.fmIndex0 = index0;
        t.fmIndex1 = index1;
        AddTone(b, t);
    }
    // Noise whose low0 to low1 setting moves over the length while high stays fixed. Unlike the
    // tone methods it uses the Kit's generator.
    void Hiss(double start, double length, double amp, double decay, double low0, double low1, double high = 0,
              double attack = 0.002) {
        AddNoise(b, MakeNoise(start, length, amp, {attack, decay, 0.01}, low0, low1, high), rng);
    }
    // Air moving: noise that opens and closes again.
    void Whoosh(double start, double length, double low, double high, double amp) {
        // The first half swells for its whole span because its attack equals its length; the
        // second starts almost at once and dies away. Both meet at the high setting, so the noise
        // does not jump in colour. With length 0.42 the halves last 0.21 s each and the second
        // decays over 0.07 s.
        Hiss(start, length / 2, amp, 1e9, low, high, low / 3, length / 2);
        Hiss(start + length / 2, length / 2, amp, length / 6, high, low, low / 3);
    }
    // A falling sine for the body and a noise click for the contact. The click stays 0.03 s
    // however long the body is, so a long slam still begins with a short, sharp edge.
    void Thud(double start, double hz0, double hz1, double length, double amp) {
        Sweep(start, length, hz0, hz1, Wave::Sine, amp, length / 3);
        Hiss(start, 0.03, amp * 0.5, 0.01, 3000, 500);
    }
    // Notes start step seconds apart and may overlap. The last one ends at start + (count - 1) *
    // step + noteLength, which the Kit's length should cover: slot 32 has four notes, so 3 * 0.05
    // + 0.3 = 0.45 s in a 0.6 s buffer.
    void Arpeggio(double start, std::initializer_list<double> midi, double step, Wave wave, double amp,
                  double noteLength) {
        double t = start;
        for (double m : midi) {
            Sweep(t, noteLength, MidiHz(m), MidiHz(m), wave, amp, noteLength / 2.5);
            t += step;
        }
    }
    // The amplitude applies to each note, so the total grows with the number of notes. The attack
    // is slower than Sweep's default, which softens the shared start.
    void Chord(double start, std::initializer_list<double> midi, double length, Wave wave, double amp, double decay) {
        for (double m : midi) Sweep(start, length, MidiHz(m), MidiHz(m), wave, amp, decay, 0.01);
    }
    // Scatters short chirps at random pitches and times. The latest can end near spread + length,
    // so the buffer must be longer: slot 26 needs up to 0.75 + 0.09 = 0.84 s and has 0.9. A rise
    // above 1 makes a chirp climb.
    void Blips(int count, double spread, double hzLow, double hzHigh, double length, double amp, double rise) {
        for (int i = 0; i < count; ++i) {
            // Pitch is drawn in a statement of its own, before the start time. C++ does not fix
            // the order in which arguments are evaluated, so two draws inside one call could swap
            // between compilers.
            double hz = hzLow + (hzHigh - hzLow) * rng.Unit();
            Sweep(spread * rng.Unit(), length, hz, hz * rise, Wave::Sine, amp, length / 3);
        }
    }
    void Crackle(double start, double length, double density, double amp) {
        Noise n = MakeNoise(start, length, amp, {0.05, 1e9, 0.1}, 6000, 6000, 800);
        // Hiss has no way to set this field, so the noise is built here and changed before
        // AddNoise renders it.
        n.crackle = density;
        AddNoise(b, n, rng);
    }
    // Major triad climbing in steps of 0.11 s, then a chord on the next beat at 0.33 s with the
    // octave on top. For root 60 that is 60, 64, 67, then 72, 67, 64, 60. The chord ends at 1.23
    // s, so callers need a Kit longer than that; they use 1.3.
    void Fanfare(double root, Wave wave) {
        Arpeggio(0, {root, root + 4, root + 7}, 0.11, wave, 0.35, 0.2);
        Chord(0.33, {root + 12, root + 7, root + 4, root}, 0.9, wave, 0.18, 0.35);
        // Doubles the top note about 7 cents sharp, so the two beat slowly against each other and
        // the chord sounds wider. At MIDI 72, 523 Hz against 525 Hz gives roughly two beats a
        // second.
        Sweep(0.33, 0.9, MidiHz(root + 12) * 1.004, MidiHz(root + 12) * 1.004, Wave::Triangle, 0.15, 0.4);
    }
    // The 23 Hz tremolo is fast enough to be heard as roughness in the voice rather than as
    // separate pulses. It begins at time 0, like Grunt, so other layers have to be timed around
    // it.
    void Growl(double length, double hz0, double hz1, double amp) {
        Wobble(0, length, hz0, hz1, Wave::Saw, amp, 7, 60, 23, 0.5);
        Hiss(0, length, amp * 0.3, length / 2, 900, 400);
    }
    // Shorter cousin of Growl without the tremolo. The breath noise stops at 60% of the length,
    // leaving the voice alone at the end.
    void Grunt(double hz0, double hz1, double length, double amp) {
        Wobble(0, length, hz0, hz1, Wave::Saw, amp, 9, 40);
        Hiss(0, length * 0.6, amp * 0.25, length / 3, 2000, 600);
    }
};

// Last step for one-shot sounds. The order matters: filtering changes both the peaks and the
// edges, so the fade follows it and the level is set last. A lowPass of 0 skips the filter. The
// peak is not the final level, since MakeEffect adjusts loudness afterwards. The Kit's buffer is
// moved out, so k must not be used again.
SynthSound Finish(Kit& k, double lowPass = 0, double peak = 0.9) {
    if (lowPass > 0) LowPass(k.b, lowPass);
    FadeEdges(k.b, 0.003);
    Normalize(k.b, peak);
    SynthSound s;
    s.left = std::move(k.b);
    return s;
}

// Loops keep their exact length and get no edge fade, so their ends meet.
SynthSound FinishLoop(Kit& k, BankParameter parameter, double peak = 0.8) {
    // Only the level is changed here. A low-pass filter that starts from rest would treat the
    // first samples differently from the last and could open a click at the seam.
    Normalize(k.b, peak);
    SynthSound s;
    s.left = std::move(k.b);
    s.loop = true;
    s.parameters.push_back(std::move(parameter));
    return s;
}

// A loop of whole cycles of every partial, so it repeats without a seam.
SynthSound HumLoop(double seconds, std::initializer_list<double> hz, double tremoloHz, BankParameter parameter,
                   double buzz) {
    Kit k(seconds, 76);
    for (double f : hz) {
        // Rounds to the nearest frequency that completes whole cycles in the loop. Over 2 s, 220.5
        // Hz is 441 cycles and stays as it is; over 1 s it would become 221. Anything below half a
        // cycle per loop rounds to 0, so very low values need a longer loop.
        double whole = std::round(f * seconds) / seconds;
        // Zero attack and no effective decay keep the level flat, so the end of the loop matches
        // its start.
        Tone t = MakeTone(0, seconds, whole, whole, Wave::Sine, 0.3, {0, 1e9, 0});
        // The tremolo is rounded in the same way, or the volume would jump at the seam even with
        // the pitch in step.
        t.tremoloHz = std::round(tremoloHz * seconds) / seconds;
        t.tremoloDepth = 0.3;
        AddTone(k.b, t);
        // The same Tone is added again as a saw, keeping its rounded pitch and tremolo. buzz
        // scales this copy against the sine: 0.3 gives an amplitude of 0.09, 0.5 gives 0.15.
        t.wave = Wave::Saw;
        t.amp = 0.3 * buzz;
        AddTone(k.b, t);
    }
    return FinishLoop(k, std::move(parameter));
}

// step indexes the seven-entry scale and is not checked, so it must be 0 to 6. The notes run from
// MIDI 72 to 83.
SynthSound NotePickup(int step) {
    static const int kScale[7] = {0, 2, 4, 5, 7, 9, 11};  // red .. purple climb a major scale
    Kit k(0.7, 36 + step);
    double hz = MidiHz(72 + kScale[step]);
    AddBell(k.b, 0, hz, 0.4, 0.18);
    // A brief triangle an octave above the bell marks the strike and has faded long before the
    // bell does.
    k.Sweep(0, 0.15, hz * 2, hz * 2, Wave::Triangle, 0.15, 0.05);
    return Finish(k);
}

// How loud each kind of effect is (gated loudness, dB). The ones a player
// hears every second (jumps, landings, swings, coins, cursor ticks) sit well
// under the occasional hits and pick-ups, and the rare rewards above them,
// so the music under a level is not buried by footwork and a hit or a
// pick-up is still heard over it. The title's hum and cues carry the title
// sequence over a soft bed of the menu ambience.
constexpr double kFrequentEffectDb = -31.0;
// The level for slots that LoudnessOf does not list. It sits 4 dB above the frequent effects and 3
// dB below the rewards, so changing it alone shifts the balance between the groups.
constexpr double kEffectDb = -27.0;
constexpr double kRewardEffectDb = -24.0;
constexpr double kTitleCueDb = -21.0;
// One ceiling shared by all slots, lower than the default peaks of Finish and FinishLoop.
constexpr double kEffectCeiling = 0.7;

// The numbers here must follow the cases in Synthesise: if an effect changes slot, its entry has
// to move too. A slot not listed gets kEffectDb without any warning.
double LoudnessOf(int slot) {
    switch (slot) {
        case 0: case 1: case 3: case 4: case 7: case 11: case 13: case 24: case 34: case 54: case 57: case 68:
            return kFrequentEffectDb;
        case 8: case 14: case 21: case 30: case 32: case 35: case 48: case 78: case 79:
            return kRewardEffectDb;
        case 70: case 71: case 72: case 73: case 74: case 75: case 76:
            return kTitleCueDb;
        default:
            return kEffectDb;
    }
}

// Declared early so MakeEffect can call it. Both unnamed namespace blocks in this source are the
// same namespace, so the definition further down is this function.
SynthSound Synthesise(int slot);

}  // namespace

// The recipe decides the character of the sound and this step decides how loud it is heard.
// Amplitudes inside a recipe therefore mainly set the balance between its layers; to make a whole
// effect louder, change its group in LoudnessOf.
SynthSound MakeEffect(int slot) {
    SynthSound s = Synthesise(slot);
    NormalizeLoudness(s.left, s.right, LoudnessOf(slot), kEffectCeiling);
    return s;
}

namespace {

// The recipes share one pattern: a Kit a little longer than its last layer, the layers, then a
// finishing call. The braces around a case that declares a Kit are required, since C++ does not
// allow a jump to a later label past the initialisation of k in the same scope.
SynthSound Synthesise(int slot) {
    switch (slot) {
        case 0: {  // ActionJumpStart
            Kit k(0.2, slot);
            k.Sweep(0, 0.16, 280, 760, Wave::Square, 0.3, 0.08);
            k.Hiss(0, 0.06, 0.1, 0.02, 4000, 1500);
            return Finish(k, 6000);
        }
        case 1: {  // ActionJumpLand
            Kit k(0.2, slot);
            k.Thud(0, 130, 50, 0.16, 0.6);
            k.Hiss(0, 0.08, 0.25, 0.03, 1500, 300);
            return Finish(k);
        }
        case 2: {  // ActionBluntHit
            Kit k(0.3, slot);
            k.Thud(0, 170, 55, 0.22, 0.7);
            k.Hiss(0, 0.1, 0.5, 0.03, 3000, 700);
            // Drive comes after both layers so that they distort together as one impact, and
            // before Finish, which sets the level again.
            Drive(k.b, 2.5);
            return Finish(k);
        }
        case 3: {  // ActionSlowSwing
            Kit k(0.45, slot);
            k.Whoosh(0, 0.42, 250, 1400, 0.6);
            return Finish(k);
        }
        case 4: {  // ActionFastSwing
            Kit k(0.24, slot);
            k.Whoosh(0, 0.22, 700, 4500, 0.6);
            return Finish(k);
        }
        case 5: {  // Critical_Samson: a weakened lion's roar
            Kit k(0.9, slot);
            k.Growl(0.85, 150, 80, 0.5);
            return Finish(k, 2500);
        }
        case 6: {  // GetHit_Samson
            Kit k(0.3, slot);
            k.Grunt(220, 140, 0.26, 0.5);
            return Finish(k, 3000);
        }
        case 7: {  // AttackScissorsCut: two snips
            Kit k(0.3, slot);
            // Two identical snips; the second starts at 0.13 s, after the first has ended at 0.08
            // s, so they stay separate.
            for (double t : {0.0, 0.13}) {
                k.Fm(t, 0.08, 2400, 1.41, 3, 0.5, 0.3, 0.02);
                k.Hiss(t, 0.05, 0.4, 0.015, 12000, 8000, 3000);
            }
            return Finish(k);
        }
        case 8: {  // Action_Samson_Victory
            Kit k(1.3, slot);
            k.Fanfare(60, Wave::Square);
            return Finish(k, 5000);
        }
        case 9: {  // Critical_Styx: failing chitter
            Kit k(0.7, slot);
            // Vibrato is off; the chitter comes entirely from the deep 38 Hz tremolo on a falling
            // square wave.
            k.Wobble(0, 0.65, 2600, 1200, Wave::Square, 0.3, 0, 0, 38, 0.9);
            return Finish(k, 5000);
        }
        case 10: {  // GetHit_Styx
            Kit k(0.25, slot);
            k.Wobble(0, 0.22, 1500, 650, Wave::Saw, 0.4, 30, 80);
            return Finish(k, 5000);
        }
        case 11: {  // AttackDrill: whirring loop, Parameter 1 spins it up
            Kit k(1.0, slot);
            // This loop is not rounded the way HumLoop does it, so the numbers must fit by hand:
            // 110, 330 and 30 Hz all make whole cycles in 1.0 s. A value such as 110.5 would leave
            // a step at the seam.
            Tone t = MakeTone(0, 1.0, 110, 110, Wave::Saw, 0.4, {0, 1e9, 0});
            t.tremoloHz = 30;
            t.tremoloDepth = 0.6;
            AddTone(k.b, t);
            // Both ends have to change together or the layer would glide. 330 is three times 110,
            // so it reinforces a harmonic of the saw, and it inherits the same tremolo, which
            // keeps the layers pulsing together.
            t.hz0 = t.hz1 = 330;
            t.wave = Wave::Square;
            t.amp = 0.12;
            AddTone(k.b, t);
            return FinishLoop(k, ParameterOne(0.55f, 1.0f, 0.7f, 1.3f));
        }
        case 12: {  // Attack_Dash
            Kit k(0.35, slot);
            k.Whoosh(0, 0.32, 500, 3000, 0.5);
            k.Sweep(0, 0.25, 300, 900, Wave::Triangle, 0.3, 0.15);
            return Finish(k);
        }
        case 13: {  // ActionFly: wing buzz
            Kit k(0.5, slot);
            k.Wobble(0, 0.48, 190, 210, Wave::Square, 0.35, 0, 0, 26, 0.8);
            return Finish(k, 2500);
        }
        case 14: {  // Action_Styx_Victory
            Kit k(1.3, slot);
            // Same shape as slot 8 but five semitones higher and on a narrower pulse wave, which
            // tells the characters' victories apart.
            k.Fanfare(65, Wave::Pulse25);
            return Finish(k, 6000);
        }
        case 15: {  // Action_Transform (Chromeo): robot power-up
            Kit k(0.9, slot);
            k.Fm(0, 0.85, 220, 2.0, 0.5, 6, 0.3, 0.6);
            k.Sweep(0, 0.85, 200, 1400, Wave::Square, 0.15, 1e9, 0.05);
            return Finish(k, 7000);
        }
        case 16: {  // Action_Chromeo_GroundPound
            Kit k(0.8, slot);
            k.Thud(0, 90, 30, 0.75, 0.8);
            k.Hiss(0, 0.5, 0.4, 0.15, 2500, 200);
            Drive(k.b, 2);
            return Finish(k);
        }
        case 17: {  // Attack_Shoot_Hit
            Kit k(0.18, slot);
            k.Sweep(0, 0.14, 900, 180, Wave::Square, 0.3, 0.05);
            k.Hiss(0, 0.08, 0.4, 0.02, 6000, 1500);
            return Finish(k);
        }
        case 18: {  // Attack_Shoot_Start: laser
            Kit k(0.2, slot);
            k.Sweep(0, 0.18, 1600, 280, Wave::Square, 0.4, 0.1);
            return Finish(k, 8000);
        }
        case 19: {  // Action_Chromeo_LaserCharge
            Kit k(1.1, slot);
            // The second layer stays an octave above the first, but their vibrato rates of 11 and
            // 13 Hz differ, so they waver against each other as the charge builds.
            k.Wobble(0, 1.05, 200, 1700, Wave::Sine, 0.4, 11, 50);
            k.Wobble(0, 1.05, 400, 3400, Wave::Triangle, 0.12, 13, 30);
            return Finish(k);
        }
        case 20: {  // Action_Chromeo_ChargeShot
            Kit k(0.6, slot);
            k.Sweep(0, 0.55, 1300, 90, Wave::Saw, 0.45, 0.25);
            k.Hiss(0, 0.4, 0.4, 0.1, 8000, 800);
            return Finish(k, 7000);
        }
        case 21: {  // Action_Chromeo_Victory
            Kit k(1.3, slot);
            k.Fanfare(62, Wave::Saw);
            return Finish(k, 3500);
        }
        case 22: {  // GetHit_Chromeo: metal clang
            Kit k(0.4, slot);
            k.Fm(0, 0.38, 520, 3.7, 4, 1, 0.4, 0.1);
            return Finish(k);
        }
        case 23: {  // Critical_Chromeo: falling alarm
            Kit k(0.9, slot);
            // Four beeps, each sagging by 100 Hz and starting 200 Hz below the one before: 1200 to
            // 1100 first, 600 to 500 last. Starts are 0.2 s apart and each beep lasts 0.15 s,
            // leaving short gaps; the last ends at 0.75 s.
            for (int i = 0; i < 4; ++i) k.Sweep(i * 0.2, 0.15, 1200 - i * 200, 1100 - i * 200, Wave::Square, 0.3, 1e9);
            return Finish(k, 5000);
        }
        case 24: {  // AttackWhip: whoosh then crack
            Kit k(0.35, slot);
            k.Whoosh(0, 0.2, 600, 3000, 0.35);
            // The crack starts exactly when the whoosh ends and is much louder, so it stands out.
            k.Hiss(0.2, 0.05, 0.9, 0.008, 15000, 15000, 1500);
            return Finish(k);
        }
        case 25:  // Action_Reznor_Barrier: shield hum, Parameter 1 charges it
            // 441 is deliberately not 440: it beats once a second against the second harmonic of
            // the 220 Hz saw, which is one full beat in the 1 s loop.
            return HumLoop(1.0, {220, 330, 441}, 6, ParameterOne(0.5f, 1.0f, 0.8f, 1.25f), 0.3);
        case 26: {  // Action_Reznor_Liquidify: bubbles
            Kit k(0.9, slot);
            k.Blips(22, 0.75, 300, 900, 0.09, 0.3, 1.8);
            return Finish(k);
        }
        case 27: {  // Action_Reznor_PuffUp: inflating
            Kit k(0.55, slot);
            k.Sweep(0, 0.5, 140, 520, Wave::Triangle, 0.4, 1e9, 0.05);
            k.Hiss(0, 0.5, 0.2, 1e9, 500, 2500, 200, 0.1);
            return Finish(k);
        }
        case 28: {  // Action_Reznor_Transform: alien warble
            Kit k(0.9, slot);
            k.Fm(0, 0.85, 330, 1.5, 8, 1, 0.35, 0.5);
            k.Wobble(0, 0.85, 660, 990, Wave::Sine, 0.15, 9, 150);
            return Finish(k);
        }
        case 29: {  // Action_Reznor_Web: thwip
            Kit k(0.35, slot);
            k.Sweep(0, 0.3, 1800, 300, Wave::Sine, 0.4, 0.1);
            k.Hiss(0, 0.12, 0.3, 0.04, 9000, 3000, 1000);
            return Finish(k);
        }
        case 30: {  // Action_Reznor_Victory: whole-tone fanfare
            Kit k(1.3, slot);
            k.Arpeggio(0, {64, 66, 68, 70}, 0.1, Wave::Triangle, 0.4, 0.25);
            // The chord enters at 0.4 s, while the last arpeggio note, which runs from 0.3 to 0.55
            // s, is still fading, so there is no gap between them.
            k.Chord(0.4, {76, 70, 66}, 0.85, Wave::Triangle, 0.25, 0.35);
            return Finish(k);
        }
        case 31: {  // GetHit_Reznor: squish
            Kit k(0.3, slot);
            k.Wobble(0, 0.26, 700, 250, Wave::Sine, 0.5, 24, 120);
            return Finish(k);
        }
        case 32: {  // Token_Get: sparkle
            Kit k(0.6, slot);
            k.Arpeggio(0, {84, 88, 91, 96}, 0.05, Wave::Triangle, 0.35, 0.3);
            return Finish(k);
        }
        case 33: {  // Money_Bill_Get: rustle and a till bell
            Kit k(0.6, slot);
            k.Hiss(0, 0.12, 0.3, 0.04, 7000, 4000, 1500);
            AddBell(k.b, 0.08, 1760, 0.4, 0.12);
            return Finish(k);
        }
        case 34: {  // Money_Coin_Get
            Kit k(0.35, slot);
            k.Sweep(0, 0.07, MidiHz(83), MidiHz(83), Wave::Square, 0.3, 1e9);
            // The second note, a fourth higher, begins where the first stops. Only this one
            // decays, so the ring is heard on the upper note.
            k.Sweep(0.07, 0.26, MidiHz(88), MidiHz(88), Wave::Square, 0.3, 0.1);
            return Finish(k, 9000);
        }
        case 35: {  // Egg_Get: soft pop and chime
            Kit k(0.6, slot);
            k.Sweep(0, 0.06, 300, 900, Wave::Sine, 0.5, 0.03);
            AddBell(k.b, 0.05, MidiHz(79), 0.3, 0.12);
            AddBell(k.b, 0.12, MidiHz(86), 0.25, 0.12);
            return Finish(k);
        }
        case 36: case 37: case 38: case 39: case 40: case 41: case 42:  // Red .. Purple notes
            // Slots 36 to 42 become steps 0 to 6, exactly the range NotePickup's scale table
            // holds.
            return NotePickup(slot - 36);
        case 43: {  // Action_Object_Metal_Break
            Kit k(0.8, slot);
            k.Fm(0, 0.75, 310, 2.73, 6, 2, 0.4, 0.18);
            k.Fm(0.09, 0.6, 470, 3.11, 5, 1, 0.3, 0.12);
            k.Hiss(0, 0.2, 0.4, 0.06, 9000, 3000, 1500);
            return Finish(k);
        }
        case 44: {  // Action_Object_Rock_Break: crumbling
            Kit k(0.7, slot);
            k.Thud(0, 110, 45, 0.3, 0.5);
            // Nine noise bursts that get quieter, from 0.5 down to 0.18. They start every 0.065 s
            // and last 0.07 s, so they just overlap into one crumble; the last ends at 0.61 s.
            for (int i = 0; i < 9; ++i) k.Hiss(0.02 + 0.065 * i, 0.07, 0.5 - 0.04 * i, 0.02, 1800, 600, 100);
            return Finish(k);
        }
        case 45: {  // Action_Object_Wood_Break: crack and knocks
            Kit k(0.6, slot);
            k.Hiss(0, 0.05, 0.8, 0.015, 5000, 2000, 600);
            // Later knocks are lower because the start time is subtracted from the pitch: 320 Hz
            // at 0 s, 293 at 0.09 s and 260 at 0.2 s.
            for (double t : {0.0, 0.09, 0.2}) k.Sweep(t, 0.12, 320 - t * 300, 260 - t * 300, Wave::Triangle, 0.4, 0.03);
            return Finish(k);
        }
        case 46: {  // Action_Balloon_Pop
            Kit k(0.3, slot);
            k.Hiss(0, 0.06, 1.0, 0.012, 16000, 6000, 300);
            k.Thud(0, 200, 80, 0.12, 0.4);
            return Finish(k);
        }
        case 47: {  // Action_Balloon_Pump: air push and a rubbery squeak
            Kit k(0.45, slot);
            k.Hiss(0, 0.3, 0.5, 1e9, 400, 2500, 150, 0.08);
            k.Wobble(0.18, 0.22, 500, 800, Wave::Triangle, 0.2, 16, 60);
            return Finish(k);
        }
        case 48: {  // Action_Checkpoint_Get: rising chime
            Kit k(1.0, slot);
            // Each bell is a fourth above the one before, MIDI 76, 81, 86 and 91, and they ring
            // over each other because they start only 0.08 s apart.
            for (int i = 0; i < 4; ++i) AddBell(k.b, i * 0.08, MidiHz(76 + 5 * i), 0.3, 0.2);
            return Finish(k);
        }
        case 49: {  // Action_Checkpoint_Respawn: shimmer up
            Kit k(0.9, slot);
            k.Wobble(0, 0.85, 300, 1500, Wave::Triangle, 0.3, 9, 40, 14, 0.5);
            k.Hiss(0, 0.85, 0.1, 1e9, 4000, 12000, 2000, 0.3);
            return Finish(k);
        }
        case 50: {  // Action_Enemy_Stoopid_Attack
            Kit k(0.4, slot);
            k.Grunt(160, 110, 0.2, 0.4);
            k.Thud(0.15, 140, 50, 0.2, 0.6);
            return Finish(k, 3000);
        }
        case 51: {  // Action_Enemy_Stoopid_Charge: revving up
            Kit k(0.9, slot);
            k.Wobble(0, 0.85, 70, 180, Wave::Saw, 0.45, 0, 0, 18, 0.6);
            return Finish(k, 1800);
        }
        case 52: {  // Action_Enemy_Ready: alert
            Kit k(0.35, slot);
            k.Sweep(0, 0.1, 880, 880, Wave::Square, 0.3, 1e9);
            k.Sweep(0.12, 0.18, 1320, 1320, Wave::Square, 0.3, 0.1);
            return Finish(k, 6000);
        }
        case 53: {  // Action_Fire_Burst
            Kit k(0.7, slot);
            k.Hiss(0, 0.65, 0.9, 0.25, 600, 2500, 80, 0.03);
            k.Crackle(0, 0.6, 0.01, 0.4);
            return Finish(k);
        }
        case 54: {  // Action_Fire_Crackling
            Kit k(1.5, slot);
            k.Hiss(0, 1.45, 0.35, 1e9, 700, 700, 60, 0.2);
            k.Crackle(0, 1.45, 0.004, 0.7);
            return Finish(k);
        }
        case 55: {  // Action_Foo_Fighter_Capture: tractor beam
            Kit k(0.9, slot);
            k.Wobble(0, 0.85, 300, 900, Wave::Sine, 0.4, 7, 200, 20, 0.4);
            return Finish(k);
        }
        case 56: {  // Action_Foo_Fighter_CaptureAttack
            Kit k(0.6, slot);
            // The index falls to 0, where modulation vanishes, so a harsh start settles into a
            // plain sine.
            k.Fm(0, 0.55, 900, 0.5, 6, 0, 0.4, 0.2);
            k.Sweep(0, 0.5, 1200, 200, Wave::Saw, 0.2, 0.2);
            return Finish(k, 6000);
        }
        case 57: {  // Action_Foo_Fighter_Float: saucer hum
            Kit k(1.0, slot);
            // Both layers share the same vibrato, and since its depth is in cents their 3:2
            // interval stays constant while they waver.
            k.Wobble(0, 0.95, 420, 420, Wave::Sine, 0.4, 6, 90);
            k.Wobble(0, 0.95, 630, 630, Wave::Triangle, 0.12, 6, 90);
            return Finish(k);
        }
        case 58: {  // Action_Foo_Fighter_Hit: bonk on a hull
            Kit k(0.4, slot);
            k.Fm(0, 0.35, 260, 1.9, 3, 0.5, 0.5, 0.09);
            return Finish(k);
        }
        case 59: {  // Action_Enemy_Sharkbullet_Explode
            Kit k(0.9, slot);
            k.Thud(0, 100, 35, 0.6, 0.7);
            k.Hiss(0, 0.85, 0.8, 0.2, 5000, 300);
            Drive(k.b, 2);
            return Finish(k);
        }
        case 60: {  // Action_Enemy_Sharkbullet_Launch
            Kit k(0.45, slot);
            k.Thud(0, 180, 70, 0.15, 0.6);
            k.Whoosh(0.05, 0.35, 400, 2500, 0.4);
            return Finish(k);
        }
        case 61: {  // Action_ScytheDude_Attack: swish and a blade ring
            Kit k(0.6, slot);
            k.Whoosh(0, 0.25, 800, 5000, 0.5);
            k.Fm(0.2, 0.38, 1900, 2.4, 1.5, 0.2, 0.2, 0.12);
            return Finish(k);
        }
        case 62: {  // Action_ScytheDude_Jump: boing
            Kit k(0.35, slot);
            k.Wobble(0, 0.3, 180, 600, Wave::Triangle, 0.5, 18, 100);
            return Finish(k);
        }
        case 63: {  // Action_ScytheDude_StartUp: engine turning over
            Kit k(1.1, slot);
            k.Wobble(0, 1.05, 45, 120, Wave::Saw, 0.5, 0, 0, 12, 0.8);
            k.Hiss(0, 1.0, 0.15, 1e9, 800, 1500, 100, 0.3);
            // Drive adds harmonics, and the 2500 Hz low pass inside Finish then trims the harshest
            // of them. Filtering first would let the distortion bring them back.
            Drive(k.b, 3);
            return Finish(k, 2500);
        }
        case 64: {  // Action_SleepyHead_BiteAttack: chomp chomp
            Kit k(0.35, slot);
            for (double t : {0.0, 0.14}) {
                k.Thud(t, 240, 90, 0.1, 0.5);
                k.Hiss(t, 0.04, 0.4, 0.01, 4000, 1500, 500);
            }
            return Finish(k);
        }
        case 65: {  // Action_SleepyHead_SpitAttack
            Kit k(0.35, slot);
            k.Hiss(0, 0.18, 0.7, 0.05, 6000, 1500, 400);
            k.Sweep(0.02, 0.1, 500, 1100, Wave::Sine, 0.4, 0.04);
            return Finish(k);
        }
        case 66: {  // Action_SleepyHead_SpitCharge: gurgle rising
            Kit k(0.8, slot);
            k.Wobble(0, 0.75, 120, 360, Wave::Triangle, 0.4, 14, 300);
            k.Blips(10, 0.7, 200, 500, 0.06, 0.15, 1.5);
            return Finish(k);
        }
        case 67: {  // Action_SleepyHead_Squish
            Kit k(0.35, slot);
            k.Wobble(0, 0.3, 420, 110, Wave::Sine, 0.6, 20, 150);
            k.Hiss(0, 0.15, 0.2, 0.05, 1500, 400);
            return Finish(k);
        }
        case 68: {  // Action_Cursor_Move: tick
            Kit k(0.06, slot);
            k.Sweep(0, 0.045, 1250, 1250, Wave::Square, 0.3, 0.012);
            return Finish(k, 7000, 0.6);
        }
        case 69: {  // Action_Cursor_Select: confirm
            Kit k(0.22, slot);
            k.Sweep(0, 0.07, 880, 880, Wave::Square, 0.3, 1e9);
            k.Sweep(0.07, 0.14, 1320, 1320, Wave::Square, 0.3, 0.06);
            return Finish(k, 7000, 0.7);
        }
        case 70: {  // Action_MainMenu_ItemsFall: clatter of falling things
            Kit k(1.3, slot);
            for (int i = 0; i < 7; ++i) {
                // A small random delay keeps the seven falls from sounding mechanical. Even the
                // latest, near 0.93 s, fits: its thud comes 0.1 s later and is over by about 1.13
                // s of the 1.3 s buffer.
                double t = 0.15 * i + 0.03 * k.rng.Unit();
                k.Sweep(t, 0.12, 900 - 60 * i, 500 - 40 * i, Wave::Triangle, 0.25, 0.05);
                k.Thud(t + 0.1, 200, 80, 0.1, 0.3);
            }
            return Finish(k);
        }
        case 71: {  // Action_MainMenu_LogoBounce
            Kit k(0.45, slot);
            k.Wobble(0, 0.4, 140, 420, Wave::Sine, 0.6, 14, 120);
            return Finish(k);
        }
        case 72: {  // Action_MainMenu_LogoGrow
            Kit k(0.9, slot);
            k.Sweep(0, 0.85, 200, 900, Wave::Triangle, 0.35, 1e9, 0.2);
            k.Whoosh(0, 0.85, 400, 4000, 0.3);
            return Finish(k);
        }
        case 73: {  // Action_MainMenu_StageHitsGround: slam and rumble
            Kit k(1.1, slot);
            k.Thud(0, 80, 28, 1.0, 0.9);
            k.Hiss(0, 1.0, 0.5, 0.3, 900, 120);
            Drive(k.b, 2.5);
            return Finish(k);
        }
        case 74: {  // Action_MainMenu_Samson_Jump
            Kit k(0.35, slot);
            k.Sweep(0, 0.3, 220, 880, Wave::Square, 0.35, 0.15);
            k.Whoosh(0, 0.25, 600, 3000, 0.2);
            return Finish(k, 6000);
        }
        case 75: {  // Action_MainMenu_StageFall: falling whistle
            Kit k(1.1, slot);
            k.Wobble(0, 1.05, 1800, 350, Wave::Sine, 0.4, 5, 25);
            return Finish(k);
        }
        case 76:  // Action_MainMenu_Hum: the splash hum, swelling with Parameter 1
            // 220.5 Hz beats against the harmonics of the lower partials at 220 Hz every 2 s, and
            // the 0.5 Hz tremolo also takes 2 s, so both complete one cycle per loop. A shorter
            // loop would change these frequencies through rounding.
            return HumLoop(2.0, {55, 110, 165, 220.5}, 0.5, ParameterOne(0.1f, 1.0f, 0.85f, 1.15f), 0.5);
        case 77: {  // Action_MainMenu_Invalid: buzz
            Kit k(0.3, slot);
            k.Sweep(0, 0.11, 150, 150, Wave::Square, 0.4, 1e9);
            k.Sweep(0.14, 0.14, 130, 130, Wave::Square, 0.4, 1e9);
            return Finish(k, 3000, 0.7);
        }
        case 78: {  // Action_Stage_Clear: a proper fanfare
            Kit k(2.0, slot);
            // Notes last exactly one step, so the three repeated ones are heard as separate
            // strikes. The fourth ends at 4 * 0.14 = 0.56 s, where the chords and the noise burst
            // come in; a new step or note count means moving those starts as well.
            k.Arpeggio(0, {67, 67, 67, 72}, 0.14, Wave::Square, 0.3, 0.14);
            k.Chord(0.56, {72, 76, 79, 84}, 1.4, Wave::Saw, 0.15, 0.6);
            k.Chord(0.56, {48, 60}, 1.4, Wave::Triangle, 0.3, 0.6);
            k.Hiss(0.56, 0.5, 0.2, 0.15, 8000, 3000, 2000);
            return Finish(k, 6000);
        }
        case 79: {  // Action_Orchestral_Hit: brightest for the winner (Parameter 1 = 1)
            Kit k(1.3, slot);
            // Seven notes at 0.15 could add up to 1.05 before the noise and thud are counted, so
            // the mix relies on Finish to bring the peak down.
            k.Chord(0, {48, 55, 60, 64, 67, 72, 76}, 1.25, Wave::Saw, 0.15, 0.3);
            k.Hiss(0, 0.2, 0.5, 0.05, 6000, 1500, 300);
            k.Thud(0, 90, 50, 0.4, 0.6);
            SynthSound s = Finish(k, 4500);
            // Finish attaches no parameters, unlike FinishLoop, so this one-shot adds its own
            // afterwards. At 0 it plays quieter and lower; at 1 both volume and pitch are at their
            // full value of 1.0.
            s.parameters.push_back(ParameterOne(0.6f, 1.0f, 0.84f, 1.0f));
            return s;
        }
        default: {
            // A slot with no recipe still returns a valid one-shot sound: a 0.1 s buffer to which
            // no layer has been added.
            Kit k(0.1, slot);
            return Finish(k);
        }
    }
}

}  // namespace
