/*
 * Renders tones, noise and bells by adding them sample by sample into float buffers, and filters,
 * echoes and levels those buffers in place. AddTone and AddNoise follow one path: times become
 * sample counts, a source value is computed and scaled by EnvelopeAt, and Place picks the index to
 * add to or rejects it. The loudness functions measure first, derive a gain from the distance to
 * the target, and apply it through ScaleUnderCeiling, so anything added or filtered afterwards
 * shifts the level again. The only state that outlives a call is the Rng a caller passes to
 * AddNoise.
 */
#include "Synth.h"

#include "Loudness.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Index of sample i of a sound placed in b: wrapped for loops, -1 when it
// falls outside a one-shot.
long Place(const Buffer& b, long i, bool wrap) {
    long n = static_cast<long>(b.size());
    // The remainder of a negative index is negative in C++, hence the second addition: -3 in a
    // buffer of 10 gives 7. Wrapping needs a buffer that is not empty.
    if (wrap) return ((i % n) + n) % n;
    return i >= 0 && i < n ? i : -1;
}

}  // namespace

Tone MakeTone(double start, double length, double hz0, double hz1, Wave wave, double amp, Envelope env) {
    Tone t;
    t.start = start;
    t.length = length;
    t.hz0 = hz0;
    t.hz1 = hz1;
    t.wave = wave;
    t.amp = amp;
    t.env = env;
    return t;
}

Noise MakeNoise(double start, double length, double amp, Envelope env, double lowHz0, double lowHz1, double highHz) {
    Noise n;
    n.start = start;
    n.length = length;
    n.amp = amp;
    n.env = env;
    n.lowHz0 = lowHz0;
    n.lowHz1 = lowHz1;
    n.highHz = highHz;
    return n;
}

Buffer MakeBuffer(double seconds) { return Buffer(static_cast<std::size_t>(seconds * kSynthRate), 0.0f); }

double Seconds(const Buffer& b) { return static_cast<double>(b.size()) / kSynthRate; }

// Note 69 is 440 Hz and 12 notes make an octave, so 57 gives 220 Hz. Fractional notes work too.
double MidiHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

namespace {

// Residual of a band-limited step (PolyBLEP): subtracted where a naive wave
// jumps, it rounds the edge over one sample either side so the step's
// harmonics above the Nyquist frequency no longer fold back as noise.
double PolyBlep(double p, double increment) {
    if (increment <= 0) return 0;
    // Just after the jump the result climbs from -1 to 0, and just before it from 0 to 1. At p = 0
    // a pulse therefore gets 1 - 1 = 0, the middle of its step.
    if (p < increment) {
        double x = p / increment;
        return x + x - x * x - 1.0;
    }
    if (p > 1.0 - increment) {
        double x = (p - 1.0) / increment;
        return x * x + x + x + 1.0;
    }
    return 0;
}

// A pulse of the given duty: +1 for the first `duty` of the cycle, -1 after.
double Pulse(double p, double increment, double duty) {
    double naive = p < duty ? 1.0 : -1.0;
    // Shifts the phase so that the falling edge sits at 0, where PolyBlep expects a jump. With a
    // duty of 0.25, p = 0.2 becomes 0.95, just before the edge.
    double fall = p - duty;
    fall -= std::floor(fall);
    return naive + PolyBlep(p, increment) - PolyBlep(fall, increment);
}

}  // namespace

float Oscillator(Wave wave, double phase, double increment) {
    double p = phase - std::floor(phase);
    // Half a cycle per sample is the Nyquist limit. Capping there also keeps PolyBlep's two
    // windows, at the start and end of the cycle, from overlapping.
    increment = std::min(std::fabs(increment), 0.5);
    switch (wave) {
        case Wave::Sine: return static_cast<float>(std::sin(kTwoPi * p));
        case Wave::Square: return static_cast<float>(0.7 * Pulse(p, increment, 0.5));
        case Wave::Pulse25: return static_cast<float>(0.7 * Pulse(p, increment, 0.25));
        case Wave::Saw: return static_cast<float>((2.0 * p - 1.0 - PolyBlep(p, increment)) * 0.8);
        case Wave::Triangle: return static_cast<float>(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
    }
    return 0;
}

double EnvelopeAt(const Envelope& env, double t, double length) {
    if (t < 0 || t > length) return 0;
    // The three factors multiply, so a sound shorter than its attack and release together never
    // reaches full level. A zero attack or release skips its ramp instead of dividing by zero; the
    // decay has no such guard and must be above zero.
    double a = env.attack > 0 ? std::min(1.0, t / env.attack) : 1.0;
    double d = std::exp(-std::max(0.0, t - env.attack) / env.decay);
    double r = env.release > 0 ? std::min(1.0, (length - t) / env.release) : 1.0;
    return a * d * r;
}

void AddTone(Buffer& b, const Tone& t, bool wrap) {
    long first = std::lround(t.start * kSynthRate);
    long count = std::lround(t.length * kSynthRate);
    double phase = 0, modPhase = 0;
    double ratio = t.hz1 / t.hz0;
    for (long k = 0; k < count; ++k) {
        double time = static_cast<double>(k) / kSynthRate;
        double u = count > 1 ? static_cast<double>(k) / (count - 1) : 0;
        // The glide is even in pitch, not in hertz: from 120 to 45 Hz the midpoint is about 73.5
        // Hz. Since ratio divides by hz0, the start frequency must not be zero.
        double hz = t.hz0 * std::pow(ratio, u);
        if (t.vibratoHz > 0) hz *= std::pow(2.0, t.vibratoCents / 1200.0 * std::sin(kTwoPi * t.vibratoHz * time));
        double sample;
        if (t.fmRatio > 0) {
            double index = t.fmIndex0 + (t.fmIndex1 - t.fmIndex0) * u;
            // The modulator follows the gliding, vibrating pitch, so its ratio to the carrier
            // holds through the whole tone.
            modPhase += hz * t.fmRatio / kSynthRate;
            sample = std::sin(kTwoPi * phase + index * std::sin(kTwoPi * modPhase));
        } else {
            sample = Oscillator(t.wave, phase, hz / kSynthRate);
        }
        // Adding up the phase step by step keeps the wave continuous while hz changes; computing
        // it as hz times time would bend the pitch wrongly during a glide.
        phase += hz / kSynthRate;
        double gain = t.amp * EnvelopeAt(t.env, time, t.length);
        // The factor swings between 1 - tremoloDepth and 1, so tremolo only ever lowers the level.
        if (t.tremoloHz > 0) gain *= 1.0 - t.tremoloDepth * 0.5 * (1.0 + std::sin(kTwoPi * t.tremoloHz * time));
        long at = Place(b, first + k, wrap);
        if (at >= 0) b[at] += static_cast<float>(sample * gain);
    }
}

void AddNoise(Buffer& b, const Noise& n, Rng& rng, bool wrap) {
    long first = std::lround(n.start * kSynthRate);
    long count = std::lround(n.length * kSynthRate);
    double low = 0, highState = 0, previous = 0;
    double highCoef = n.highHz > 0 ? std::exp(-kTwoPi * n.highHz / kSynthRate) : 0;
    for (long k = 0; k < count; ++k) {
        double time = static_cast<double>(k) / kSynthRate;
        double u = count > 1 ? static_cast<double>(k) / (count - 1) : 0;
        double x = rng.Signed();
        // Crackle takes a second draw per sample. Samples that later fall outside the buffer use
        // up draws too, so changing a noise's length or crackle alters every later sound that
        // shares this rng.
        if (n.crackle > 0) x = rng.Unit() < n.crackle ? x * 4.0 : 0.0;
        double cutoff = n.lowHz0 * std::pow(n.lowHz1 / n.lowHz0, u);
        double a = 1.0 - std::exp(-kTwoPi * std::min(cutoff, 20000.0) / kSynthRate);
        low += a * (x - low);
        double y = low;
        if (n.highHz > 0) {
            // This needs the previous input of the high-pass, not its output, so y is saved before
            // it is replaced.
            highState = highCoef * (highState + y - previous);
            previous = y;
            y = highState;
        }
        long at = Place(b, first + k, wrap);
        if (at >= 0) b[at] += static_cast<float>(y * n.amp * EnvelopeAt(n.env, time, n.length));
    }
}

void AddBell(Buffer& b, double start, double hz, double amp, double decay, bool wrap) {
    // Each row holds a frequency ratio, a level and a decay factor; higher partials are quieter
    // and die sooner. The tone lasts four decays, by which time the lowest partial has fallen to
    // about 2 % (e to the -4).
    static const double kPartials[][3] = {{1.0, 1.0, 1.0}, {2.0, 0.5, 0.6}, {2.76, 0.3, 0.4}, {5.4, 0.12, 0.25}};
    for (const auto& p : kPartials) {
        AddTone(b, MakeTone(start, decay * 4, hz * p[0], hz * p[0], Wave::Sine, amp * p[1], {0.002, decay * p[2], 0.02}),
                wrap);
    }
}

void LowPass(Buffer& b, double hz) {
    double a = 1.0 - std::exp(-kTwoPi * hz / kSynthRate);
    double y = 0;
    for (float& s : b) s = static_cast<float>(y += a * (s - y));
}

void HighPass(Buffer& b, double hz) {
    double c = std::exp(-kTwoPi * hz / kSynthRate);
    double y = 0, previous = 0;
    for (float& s : b) {
        y = c * (y + s - previous);
        // The raw sample has to be kept before the line below overwrites it in the buffer.
        previous = s;
        s = static_cast<float>(y);
    }
}

void Drive(Buffer& b, double amount) {
    // Dividing by this keeps a full-scale sample at full scale while quieter ones rise: with
    // amount 3, 0.5 becomes about 0.91. An amount of 0 would divide by zero.
    double norm = std::tanh(amount);
    for (float& s : b) s = static_cast<float>(std::tanh(s * amount) / norm);
}

void Echo(Buffer& b, double seconds, double feedback, double mix, bool circular) {
    long d = std::max(1L, std::lround(seconds * kSynthRate));
    long n = static_cast<long>(b.size());
    Buffer wet(b.size(), 0.0f);
    // Circular echoes settle after a few passes round the loop.
    int passes = circular ? 4 : 1;
    for (int pass = 0; pass < passes; ++pass)
        for (long i = 0; i < n; ++i) {
            long j = i - d;
            if (j < 0 && !circular) continue;
            j = ((j % n) + n) % n;
            // Reads the untouched dry sound plus the echo already computed one delay earlier. On
            // the first circular pass the wrapped part of wet is still zero; later passes fill in
            // the tail from the loop's end.
            wet[i] = static_cast<float>(b[j] + feedback * wet[j]);
        }
    for (long i = 0; i < n; ++i) b[i] += static_cast<float>(mix * wet[i]);
}

void Normalize(Buffer& b, double peak) {
    float top = 0;
    for (float s : b) top = std::max(top, std::fabs(s));
    if (top <= 0) return;
    float g = static_cast<float>(peak / top);
    for (float& s : b) s *= g;
}

void FadeEdges(Buffer& b, double seconds) {
    // Limiting each fade to half the buffer stops the two from overlapping. The outermost samples
    // become exactly zero.
    std::size_t n = std::min(b.size() / 2, static_cast<std::size_t>(seconds * kSynthRate));
    for (std::size_t i = 0; i < n; ++i) {
        float g = static_cast<float>(i) / n;
        b[i] *= g;
        b[b.size() - 1 - i] *= g;
    }
}

double GatedLoudnessDb(const Buffer& left, const Buffer& right) {
    // Mean square over 400 ms blocks with 75 % overlap; blocks quieter than
    // -70 dB, then those 10 dB under the mean of the rest, are left out, so
    // pauses between words or hits do not pull the figure down.
    const std::size_t block = kSynthRate * 4 / 10, hop = block / 4;
    std::vector<double> powers;
    auto power = [&](std::size_t from) {
        double sum = 0;
        std::size_t to = std::min(left.size(), from + block);
        for (std::size_t i = from; i < to; ++i) {
            double r = right.empty() ? left[i] : right[i];
            // Stereo takes the mean of both channels, so the same signal on both sides reads like
            // its mono version. A right channel that is not empty must be as long as the left.
            sum += right.empty() ? left[i] * left[i] : 0.5 * (left[i] * left[i] + r * r);
        }
        return sum / static_cast<double>(std::max<std::size_t>(1, to - from));
    };
    if (left.size() <= block) {
        powers.push_back(power(0));
    } else {
        for (std::size_t from = 0; from + block <= left.size(); from += hop) powers.push_back(power(from));
    }
    auto gatedMean = [&](double floor) {
        double sum = 0;
        int count = 0;
        for (double p : powers)
            if (p > floor) {
                sum += p;
                ++count;
            }
        return count > 0 ? sum / count : 0.0;
    };
    // These floors are powers, not decibels: 1e-7 is -70 dB, and a tenth of the first mean is 10
    // dB under it.
    double first = gatedMean(1e-7);
    if (first <= 0) return -120.0;
    double gated = gatedMean(first * 0.1);
    return 10.0 * std::log10(std::max(gated, 1e-12));
}

namespace {

// Applies `gain`; the few peaks that pass the knee are bent smoothly towards
// the ceiling instead of clipping: a few loud syllables or hits lose a
// little, the rest is untouched.
void ScaleUnderCeiling(Buffer& left, Buffer& right, double gain, double ceiling) {
    const double knee = ceiling * 0.6;
    auto shape = [&](float& s) {
        double x = s * gain, a = std::fabs(x);
        // The curve leaves the knee with slope 1, so there is no corner. For a ceiling of 0.8 the
        // knee is 0.48, and a scaled sample of 1.0 comes out near 0.78.
        if (a > knee) a = knee + (ceiling - knee) * std::tanh((a - knee) / (ceiling - knee));
        s = static_cast<float>(std::copysign(a, x));
    };
    for (float& s : left) shape(s);
    for (float& s : right) shape(s);
}

double WeightedLoudness(const Buffer& left, const Buffer& right) {
    // Channel powers are summed here, not averaged, so equal left and right channels read about 3
    // dB above the same sound in mono.
    if (right.empty()) return IntegratedLoudnessLufs(left.data(), left.size(), 1, kSynthRate);
    std::vector<float> interleaved(left.size() * 2);
    for (std::size_t i = 0; i < left.size(); ++i) {
        interleaved[2 * i] = left[i];
        interleaved[2 * i + 1] = right[i];
    }
    return IntegratedLoudnessLufs(interleaved.data(), left.size(), 2, kSynthRate);
}

}  // namespace

void NormalizeLoudness(Buffer& left, Buffer& right, double targetDb, double ceiling) {
    double now = GatedLoudnessDb(left, right);
    // The measurement returns -120 for silence, which would otherwise be given an enormous gain.
    // From -22 dB to a target of -16 the gain is about 2.
    if (now <= -120.0) return;
    ScaleUnderCeiling(left, right, std::pow(10.0, (targetDb - now) / 20.0), ceiling);
}

void NormalizeWeightedLoudness(Buffer& left, Buffer& right, double targetLufs, double ceiling) {
    const double now = WeightedLoudness(left, right);
    if (now <= -120.0) return;
    double gain = std::pow(10.0, (targetLufs - now) / 20.0);
    // The bent peaks take a little loudness away: measure once more and
    // make up for it, starting again from the unshaped sound.
    Buffer shapedLeft = left, shapedRight = right;
    ScaleUnderCeiling(shapedLeft, shapedRight, gain, ceiling);
    // Multiplies in only the remaining error: if the shaped copy reads 1 dB under the target, the
    // gain grows by 1 dB. Bending the peaks again makes the result close, not exact.
    gain *= std::pow(10.0, (targetLufs - WeightedLoudness(shapedLeft, shapedRight)) / 20.0);
    ScaleUnderCeiling(left, right, gain, ceiling);
}
