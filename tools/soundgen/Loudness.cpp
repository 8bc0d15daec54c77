/*
 * Turns interleaved samples into one loudness figure in stages. Each channel runs through a high
 * shelf and then a high-pass, and the squared results add up frame by frame in one array. Means
 * over overlapping blocks of that array are gated twice, the second floor coming from the mean
 * that the first gate leaves. Filter state lives for one channel of one call, so calls share
 * nothing.
 */
#include "Loudness.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kBlockSeconds = 0.4;
constexpr int kBlockHops = 4;  // blocks overlap by three quarters
constexpr double kAbsoluteGateLufs = -70.0;
constexpr double kRelativeGateLu = -10.0;

struct Biquad {
    double b0, b1, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double Run(double x) {
        double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        // The older values must be moved first: x2 takes x1 before x1 is overwritten, and y2
        // likewise.
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        return y;
    }
};

// The two stages of the weighting (a high shelf for the head's effect, a
// high-pass for the low end), designed for any sample rate.
void KWeighting(int rate, Biquad* shelfOut, Biquad* passOut) {
    const double shelfHz = 1681.974450955533, shelfDb = 3.999843853973347, shelfQ = 0.7071752369554196;
    double k = std::tan(kPi * shelfHz / rate);
    double vh = std::pow(10.0, shelfDb / 20.0), vb = std::pow(vh, 0.4996667741545416);
    double a0 = 1.0 + k / shelfQ + k * k;
    *shelfOut = {(vh + vb * k / shelfQ + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / shelfQ + k * k) / a0,
                 2.0 * (k * k - 1.0) / a0, (1.0 - k / shelfQ + k * k) / a0};
    const double passHz = 38.13547087602444, passQ = 0.5003270373238773;
    k = std::tan(kPi * passHz / rate);
    a0 = 1.0 + k / passQ + k * k;
    *passOut = {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / passQ + k * k) / a0};
}

// The floor keeps the logarithm finite: zero power gives about -200.7, far below both gates.
double Lufs(double power) { return -0.691 + 10.0 * std::log10(std::max(power, 1e-20)); }

}  // namespace

double IntegratedLoudnessLufs(const float* interleaved, std::size_t frames, int channels, int rate) {
    if (frames == 0 || channels <= 0 || rate <= 0) return -120.0;
    std::vector<double> weighted(frames, 0.0);  // summed power of the channels
    for (int c = 0; c < channels; ++c) {
        Biquad shelf{}, pass{};
        KWeighting(rate, &shelf, &pass);
        for (std::size_t i = 0; i < frames; ++i) {
            const double y = pass.Run(shelf.Run(interleaved[i * channels + c]));
            weighted[i] += y * y;
        }
    }
    // At 44100 Hz a block is 17640 frames and a hop 4410. The hop is at least 1, or the block loop
    // would never advance.
    const std::size_t block = std::max<std::size_t>(1, static_cast<std::size_t>(rate * kBlockSeconds));
    const std::size_t hop = std::max<std::size_t>(1, block / kBlockHops);
    std::vector<double> blocks;
    // Dividing by the full block counts the missing frames as silence, so a steady 0.2 s sound
    // reads about 3 dB lower than a longer one.
    if (frames < block) {
        double sum = 0;
        for (double p : weighted) sum += p;
        blocks.push_back(sum / static_cast<double>(block));
    }
    for (std::size_t at = 0; at + block <= frames; at += hop) {
        double sum = 0;
        for (std::size_t i = at; i < at + block; ++i) sum += weighted[i];
        blocks.push_back(sum / static_cast<double>(block));
    }
    auto gatedMean = [&](double floorLufs) {
        double sum = 0;
        int n = 0;
        for (double b : blocks)
            if (Lufs(b) > floorLufs) sum += b, ++n;
        return n > 0 ? sum / n : 0.0;
    };
    const double absolute = gatedMean(kAbsoluteGateLufs);
    if (absolute <= 0) return -120.0;
    // With a first mean of -20 LUFS the floor becomes -30. The loudest block is never under the
    // mean, so this pass always keeps something.
    return Lufs(gatedMean(Lufs(absolute) + kRelativeGateLu));
}
