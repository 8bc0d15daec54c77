#pragma once
// Small synthesis kit for the sound generator: mono float buffers at one
// sample rate, shaped tones and noise, filters and a few effects. All
// randomness comes from a seeded generator so every build writes the same
// banks.

#include <cstdint>
#include <vector>

constexpr int kSynthRate = 44100;

using Buffer = std::vector<float>;

struct Rng {
    std::uint32_t state;
    explicit Rng(std::uint32_t seed) : state(seed * 2654435761u + 1) {}
    std::uint32_t Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    float Signed() { return static_cast<float>(Next() >> 8) / 8388608.0f - 1.0f; }  // [-1, 1)
    float Unit() { return static_cast<float>(Next() >> 8) / 16777216.0f; }           // [0, 1)
};

enum class Wave { Sine, Square, Saw, Triangle, Pulse25 };

// A note's loudness over time: linear attack, exponential decay with time
// constant `decay` (seconds), and a short release at its end.
struct Envelope {
    double attack = 0.005;
    double decay = 1e9;
    double release = 0.01;
};

struct Tone {
    double start = 0, length = 0.2;
    double hz0 = 440, hz1 = 440;  // exponential glide from hz0 to hz1
    Wave wave = Wave::Sine;
    double amp = 0.5;
    Envelope env;
    double vibratoHz = 0, vibratoCents = 0;
    double tremoloHz = 0, tremoloDepth = 0;  // amplitude modulation, depth 0..1
    double fmRatio = 0, fmIndex0 = 0, fmIndex1 = 0;  // frequency modulation when ratio > 0
};

struct Noise {
    double start = 0, length = 0.2;
    double amp = 0.5;
    Envelope env;
    double lowHz0 = 20000, lowHz1 = 20000;  // one-pole low-pass cutoff glide
    double highHz = 0;                      // one-pole high-pass cutoff
    double crackle = 0;                     // 0..1: fraction of samples kept (sparse clicks)
};

Tone MakeTone(double start, double length, double hz0, double hz1, Wave wave, double amp, Envelope env);
Noise MakeNoise(double start, double length, double amp, Envelope env, double lowHz0, double lowHz1, double highHz);

Buffer MakeBuffer(double seconds);
double Seconds(const Buffer& b);
double MidiHz(double midi);
// One sample of a wave at `phase` (cycles) advancing `increment` cycles per
// sample. Square, pulse and saw are band-limited (their steps are smoothed
// over a sample), so high notes do not alias; increment 0 gives raw steps.
float Oscillator(Wave wave, double phase, double increment);
double EnvelopeAt(const Envelope& env, double t, double length);

// Adds into b; samples past the end wrap to the start when wrap is set
// (seamless loops), otherwise they are dropped.
void AddTone(Buffer& b, const Tone& t, bool wrap = false);
void AddNoise(Buffer& b, const Noise& n, Rng& rng, bool wrap = false);
// A struck bell: a few inharmonic partials with their own decays.
void AddBell(Buffer& b, double start, double hz, double amp, double decay, bool wrap = false);

void LowPass(Buffer& b, double hz);
void HighPass(Buffer& b, double hz);
void Drive(Buffer& b, double amount);  // soft clipping, amount >= 1
// Feedback delay; circular for loops so the echo of the end lands on the start.
void Echo(Buffer& b, double seconds, double feedback, double mix, bool circular = false);
void Normalize(Buffer& b, double peak);
// Loudness of a sound in dB relative to a full-scale square wave: the mean
// power of its 400 ms blocks, gated so silences and pauses do not count.
// Pass an empty right channel for mono.
double GatedLoudnessDb(const Buffer& left, const Buffer& right);
// Scales a sound to `targetDb` of gated loudness; the few peaks that would
// pass `ceiling` are bent softly under it.
void NormalizeLoudness(Buffer& left, Buffer& right, double targetDb, double ceiling);
// The same by K-weighted integrated loudness (LUFS), as a loudness meter
// hears it: bright sounds count for more than dull ones of equal power.
void NormalizeWeightedLoudness(Buffer& left, Buffer& right, double targetLufs, double ceiling);
void FadeEdges(Buffer& b, double seconds);

