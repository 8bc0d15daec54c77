// mixcheck: measures a recording of the game's output (16-bit or float WAV,
// as OpenAL Soft's wave writer writes it).
//
//   mixcheck loudness FILE [FROM TO]
//       integrated loudness (LUFS: K-weighted, 400 ms blocks, gated at
//       -70 LUFS and 10 LU under the mean) and the highest sample (dBFS) of
//       the stretch FROM..TO seconds (the whole file by default)
//   mixcheck restart FILE REF_FROM REF_SECONDS FROM TO
//       the highest normalised correlation, anywhere in FROM..TO, of the
//       stretch REF_FROM..REF_FROM+REF_SECONDS: near 1 where that passage
//       plays again from the same point, low where it does not
//   mixcheck windows FILE SECONDS
//       the level (dBFS RMS) of each window of SECONDS, one a line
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

struct Biquad {
    double b0, b1, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double Run(double x) {
        double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        return y;
    }
};

// The two stages of the loudness weighting (a high shelf for the head's
// effect, a high-pass for the low end), designed for any sample rate.
std::vector<Biquad> KWeighting(int rate) {
    const double shelfHz = 1681.974450955533, shelfDb = 3.999843853973347, shelfQ = 0.7071752369554196;
    double k = std::tan(kPi * shelfHz / rate);
    double vh = std::pow(10.0, shelfDb / 20.0), vb = std::pow(vh, 0.4996667741545416);
    double a0 = 1.0 + k / shelfQ + k * k;
    Biquad shelf{(vh + vb * k / shelfQ + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / shelfQ + k * k) / a0,
                 2.0 * (k * k - 1.0) / a0, (1.0 - k / shelfQ + k * k) / a0};
    const double passHz = 38.13547087602444, passQ = 0.5003270373238773;
    k = std::tan(kPi * passHz / rate);
    a0 = 1.0 + k / passQ + k * k;
    Biquad pass{1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / passQ + k * k) / a0};
    return {shelf, pass};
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
    std::vector<std::vector<Biquad>> filters(w.channels, KWeighting(w.rate));
    std::vector<double> weighted(span.to - span.from, 0.0);  // summed power of the channels
    for (std::size_t i = span.from; i < span.to; ++i)
        for (int c = 0; c < w.channels; ++c) {
            double y = w.samples[i * w.channels + c];
            for (Biquad& f : filters[c]) y = f.Run(y);
            weighted[i - span.from] += y * y;
        }
    const std::size_t block = static_cast<std::size_t>(w.rate * 0.4), hop = block / 4;
    std::vector<double> blocks;
    for (std::size_t at = 0; at + block <= weighted.size(); at += hop) {
        double sum = 0;
        for (std::size_t i = at; i < at + block; ++i) sum += weighted[i];
        blocks.push_back(sum / block);
    }
    auto lufs = [](double power) { return -0.691 + 10.0 * std::log10(std::max(power, 1e-20)); };
    auto gatedMean = [&](double floorLufs) {
        double sum = 0;
        int n = 0;
        for (double b : blocks)
            if (lufs(b) > floorLufs) sum += b, ++n;
        return n > 0 ? sum / n : 0.0;
    };
    double absolute = gatedMean(-70.0);
    if (absolute <= 0) return -120.0;
    return lufs(gatedMean(lufs(absolute) - 10.0));
}

double PeakDb(const Wave& w, Span span) {
    float top = 0;
    for (std::size_t i = span.from * w.channels; i < span.to * w.channels; ++i) top = std::max(top, std::fabs(w.samples[i]));
    return 20.0 * std::log10(std::max(top, 1e-10f));
}

// Mono, band-limited to the melody's range and resampled to about 2.7 kHz:
// enough to recognise a passage, small enough to slide it along the file.
std::vector<double> Sketch(const Wave& w, int* rate) {
    const int step = std::max(1, w.rate / 2756);
    *rate = w.rate / step;
    std::vector<double> out;
    double low = 0, acc = 0;
    const double a = 1.0 - std::exp(-2.0 * kPi * 1200.0 / w.rate);
    for (std::size_t i = 0; i < w.Frames(); ++i) {
        double m = 0;
        for (int c = 0; c < w.channels; ++c) m += w.samples[i * w.channels + c];
        low += a * (m / w.channels - low);
        acc += low;
        if ((i + 1) % step == 0) out.push_back(acc / step), acc = 0;
    }
    return out;
}

double BestCorrelation(const std::vector<double>& s, std::size_t refFrom, std::size_t refLength, std::size_t from,
                       std::size_t to) {
    if (refFrom + refLength > s.size()) return 0;
    double refMean = 0, refEnergy = 0;
    for (std::size_t i = 0; i < refLength; ++i) refMean += s[refFrom + i];
    refMean /= refLength;
    for (std::size_t i = 0; i < refLength; ++i) refEnergy += (s[refFrom + i] - refMean) * (s[refFrom + i] - refMean);
    double best = 0;
    to = std::min(to, s.size() - std::min(s.size(), refLength));
    for (std::size_t at = from; at < to; ++at) {
        double mean = 0;
        for (std::size_t i = 0; i < refLength; ++i) mean += s[at + i];
        mean /= refLength;
        double dot = 0, energy = 0;
        for (std::size_t i = 0; i < refLength; ++i) {
            double x = s[at + i] - mean;
            dot += x * (s[refFrom + i] - refMean);
            energy += x * x;
        }
        if (energy > 0 && refEnergy > 0) best = std::max(best, dot / std::sqrt(energy * refEnergy));
    }
    return best;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: mixcheck loudness FILE [FROM TO]\n"
                 "       mixcheck restart FILE REF_FROM REF_SECONDS FROM TO\n"
                 "       mixcheck windows FILE SECONDS\n");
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
    std::vector<double> numbers;
    for (int i = 3; i < argc; ++i) {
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
    if (command == "restart" && numbers.size() == 4) {
        int rate = 0;
        std::vector<double> s = Sketch(w, &rate);
        auto at = [&](double seconds) { return static_cast<std::size_t>(std::max(0.0, seconds) * rate); };
        std::printf("correlation %.3f\n",
                    BestCorrelation(s, at(numbers[0]), at(numbers[1]), at(numbers[2]), at(numbers[3])));
        return 0;
    }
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
