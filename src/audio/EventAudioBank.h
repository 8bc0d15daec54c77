#pragma once
// Reading and writing the event audio layer's bank files. The layout is
// documented in docs/bank-format.md; this module only knows bytes, so the
// sound generator tool and the tests share it with the runtime.
// Uses: base, audio.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "audio/EventAudio.h"

constexpr char kBankMagic[4] = {'Q', 'F', 'A', 'B'};
constexpr std::uint16_t kBankVersion = 1;
constexpr std::uint16_t kBankKindEvents = 0;
constexpr std::uint16_t kBankKindStrings = 1;
constexpr std::size_t kBankHeaderSize = 20;
constexpr std::size_t kBankMaxPath = 1024;
constexpr std::size_t kBankMaxParameters = 16;

constexpr std::uint8_t kBankEventLoop = 1;
constexpr std::uint8_t kBankEventStream = 2;

constexpr std::uint8_t kBankCodecVorbis = 0;  // an Ogg Vorbis stream
constexpr std::uint8_t kBankCodecPcm16 = 1;   // interleaved signed 16-bit little-endian samples

// A named parameter maps its value linearly between minimum and maximum onto
// a volume factor and a pitch factor (1 = no change).
struct BankParameter {
    std::string name;
    float minimum = 0, maximum = 1, initial = 0;
    float volumeAtMinimum = 1, volumeAtMaximum = 1;
    float pitchAtMinimum = 1, pitchAtMaximum = 1;
};

struct BankEvent {
    std::string path;
    bool loop = false;
    bool stream = false;
    std::uint8_t codec = kBankCodecVorbis;
    int channels = 1;
    std::uint32_t sampleRate = 44100;
    std::uint32_t frames = 0;  // exact length of the decoded audio
    float baseVolume = 1;
    std::vector<BankParameter> parameters;
    std::uint32_t dataOffset = 0;  // encoded audio within the file
    std::uint32_t dataSize = 0;
};

struct BankContents {
    std::uint16_t kind = kBankKindEvents;
    std::vector<BankEvent> events;       // kind events
    std::vector<std::string> directory;  // kind strings: every event path of the game
};

std::uint32_t BankChecksum(const std::uint8_t* data, std::size_t size);

// Never reads outside [data, data + size); on failure out is left empty.
AudioResult ParseBank(const std::uint8_t* data, std::size_t size, BankContents* out);

// audio[i] is the encoded stream of events[i]; offsets are filled in here.
std::vector<std::uint8_t> SerializeBank(const BankContents& contents,
                                        const std::vector<std::vector<std::uint8_t>>& audio);

// Linear factor of a parameter at value (value clamped to the range).
float ParameterFactor(float value, const BankParameter& parameter, float atMinimum, float atMaximum);
