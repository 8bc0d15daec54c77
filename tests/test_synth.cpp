// The sound generator's oscillators: the stepped waves are band-limited, so
// a high note's spectrum above half the Nyquist frequency holds its own
// harmonics and not the folded-back images of the ones it cannot carry.

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

#include "../tools/soundgen/Loudness.h"
#include "../tools/soundgen/Synth.h"

namespace {

constexpr int kFrames = 16384;  // one analysis block: a power of two
constexpr int kCycles = 700;    // whole cycles in the block (about 1.9 kHz), so no leakage

void Fft(std::vector<std::complex<double>>& a) {
    const std::size_t n = a.size();
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> w = std::polar(1.0, -2.0 * M_PI / static_cast<double>(len));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> wk = 1;
            for (std::size_t k = 0; k < len / 2; ++k, wk *= w) {
                std::complex<double> u = a[i + k], v = a[i + k + len / 2] * wk;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
}

struct UpperBand {
    double aliasDb;     // energy off the harmonics, relative to the whole signal
    double harmonicDb;  // energy on the harmonics, relative to the whole signal
};

// Spectrum of one block of `wave` between Nyquist/2 and Nyquist.
UpperBand Measure(Wave wave, bool bandLimited) {
    const double increment = static_cast<double>(kCycles) / kFrames;
    std::vector<std::complex<double>> a(kFrames);
    for (int i = 0; i < kFrames; ++i) a[i] = Oscillator(wave, i * increment, bandLimited ? increment : 0.0);
    Fft(a);
    double total = 0, alias = 0, harmonic = 0;
    for (int k = 1; k < kFrames / 2; ++k) {
        const double e = std::norm(a[k]);
        total += e;
        if (k < kFrames / 4) continue;
        (k % kCycles == 0 ? harmonic : alias) += e;
    }
    return {10 * std::log10(alias / total + 1e-30), 10 * std::log10(harmonic / total + 1e-30)};
}

TEST(Synth, SteppedWavesKeepTheUpperBandFreeOfAliases) {
    for (Wave wave : {Wave::Saw, Wave::Square, Wave::Pulse25}) {
        const UpperBand raw = Measure(wave, false);
        const UpperBand limited = Measure(wave, true);
        SCOPED_TRACE(static_cast<int>(wave));
        std::printf("wave %d: aliases above Nyquist/2 %.1f dB raw, %.1f dB band-limited; harmonics %.1f / %.1f dB\n",
                    static_cast<int>(wave), raw.aliasDb, limited.aliasDb, raw.harmonicDb, limited.harmonicDb);
        EXPECT_LT(limited.aliasDb, -26.0);
        EXPECT_LT(limited.aliasDb, raw.aliasDb - 10.0);
        // The wave keeps its brightness: the harmonics it can carry are still there.
        EXPECT_GT(limited.harmonicDb, raw.harmonicDb - 6.0);
    }
}

TEST(Synth, SmoothWavesAreUnchangedByTheIncrement) {
    for (Wave wave : {Wave::Sine, Wave::Triangle})
        for (double phase : {0.0, 0.1, 0.49, 0.5, 0.99})
            EXPECT_FLOAT_EQ(Oscillator(wave, phase, 0.05), Oscillator(wave, phase, 0.0));
}

TEST(Synth, BandLimitedStepsStayInsideTheNaiveRange) {
    for (Wave wave : {Wave::Saw, Wave::Square, Wave::Pulse25})
        for (int i = 0; i < 1000; ++i) EXPECT_LE(std::fabs(Oscillator(wave, i * 0.0371, 0.0371)), 0.8f + 1e-6f);
}

Buffer Sine(double hz, double amplitude, double seconds) {
    Buffer b = MakeBuffer(seconds);
    for (std::size_t i = 0; i < b.size(); ++i)
        b[i] = static_cast<float>(amplitude * std::sin(2.0 * M_PI * hz * static_cast<double>(i) / kSynthRate));
    return b;
}

double Lufs(const Buffer& left, const Buffer& right) {
    if (right.empty()) return IntegratedLoudnessLufs(left.data(), left.size(), 1, kSynthRate);
    std::vector<float> both;
    for (std::size_t i = 0; i < left.size(); ++i) both.insert(both.end(), {left[i], right[i]});
    return IntegratedLoudnessLufs(both.data(), left.size(), 2, kSynthRate);
}

// A meter's reference readings: a full-scale 1 kHz sine reads -3.01 LUFS in
// one channel and 0 in both. A pause between two bursts is gated out (the
// average over the whole would read 3 LU lower; only the blocks at the
// bursts' edges pull it down a little).
TEST(Loudness, ReadsTheMetersReferenceTones) {
    const Buffer tone = Sine(1000, 1.0, 3.0);
    EXPECT_NEAR(Lufs(tone, {}), -3.01, 0.05);
    EXPECT_NEAR(Lufs(tone, tone), 0.0, 0.05);
    Buffer bursts = Sine(1000, 0.1, 4.0);
    for (std::size_t i = bursts.size() / 4; i < bursts.size() * 3 / 4; ++i) bursts[i] = 0;
    EXPECT_NEAR(Lufs(bursts, {}), -23.01, 0.8);
    EXPECT_EQ(IntegratedLoudnessLufs(Buffer(kSynthRate).data(), kSynthRate, 1, kSynthRate), -120.0);
}

// Tunes are set by what a meter hears: a dull tune and a bright one of the
// same power come out equally loud, the bright one at less power.
TEST(Loudness, WeightedNormalisingMatchesBrightAndDullSounds) {
    Buffer dullLeft = Sine(80, 0.3, 3.0), dullRight = dullLeft;
    Buffer brightLeft = Sine(4000, 0.3, 3.0), brightRight = brightLeft;
    NormalizeWeightedLoudness(dullLeft, dullRight, -16.0, 0.8);
    NormalizeWeightedLoudness(brightLeft, brightRight, -16.0, 0.8);
    EXPECT_NEAR(Lufs(dullLeft, dullRight), -16.0, 0.1);
    EXPECT_NEAR(Lufs(brightLeft, brightRight), -16.0, 0.1);
    EXPECT_GT(GatedLoudnessDb(dullLeft, dullRight), GatedLoudnessDb(brightLeft, brightRight) + 3.0);
    // A target above the ceiling is bent under it, never past it.
    NormalizeWeightedLoudness(dullLeft, dullRight, 0.0, 0.8);
    for (float v : dullLeft) ASSERT_LE(std::fabs(v), 0.8f);
}

}  // namespace
