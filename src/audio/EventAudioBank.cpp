/*
 * Turns bank bytes into records of events or event paths and writes such records back to bytes.
 * Parsing checks the header and the checksum first, then pulls each record through one
 * bounds-checked cursor whose failure flag sticks, and tests every event's audio range once all
 * records are read. Writing runs the same field order in reverse, leaving zeros for values known
 * only later and patching them in at the end. A field added on one side must be added at the same
 * place on the other.
 */
#include "audio/EventAudioBank.h"

#include <cmath>
#include <cstring>

namespace {

constexpr std::uint32_t kMinSampleRate = 8000;
constexpr std::uint32_t kMaxSampleRate = 192000;
constexpr std::uint32_t kMaxSeconds = 3600;
// Upper bound for volume and pitch factors and for an event's base volume; kMaxGain and kMaxPitch
// in playback have the same value.
constexpr float kMaxFactor = 16.0f;
// No Ogg Vorbis stream decodes to more than this per byte: an audio packet
// takes at least one byte and one lacing byte and yields at most half of the
// longest block (8192 samples). A claim above it is a forged length.
constexpr std::uint64_t kMaxVorbisFramesPerByte = 2048;

// Bounds-checked little-endian reader: once a read fails every later read
// fails too, so parsing code checks `ok` only where it decides something.
struct ByteReader {
    const std::uint8_t* data;
    std::size_t size;
    // Never exceeds size, which is what keeps the subtraction size - at from wrapping.
    std::size_t at = 0;
    bool ok = true;

    bool Take(void* out, std::size_t count) {
        // Comparing count with the bytes left avoids at + count, which could overflow. On failure
        // the output is zeroed, so the typed readers below return 0 instead of uninitialised
        // memory.
        if (!ok || count > size - at) {
            ok = false;
            std::memset(out, 0, count);
            return false;
        }
        std::memcpy(out, data + at, count);
        at += count;
        return true;
    }
    std::uint8_t U8() { std::uint8_t v; Take(&v, 1); return v; }
    std::uint16_t U16() {
        std::uint8_t b[2];
        Take(b, 2);
        return static_cast<std::uint16_t>(b[0] | b[1] << 8);
    }
    // Bytes are assembled by shifts, so the result doesn't depend on the host's byte order. Each
    // is widened to unsigned first, because a top byte of 0x80 or more shifted by 24 would
    // overflow an int.
    std::uint32_t U32() {
        std::uint8_t b[4];
        Take(b, 4);
        return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
               static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
    }
    float F32() {
        std::uint32_t bits = U32();
        float v;
        std::memcpy(&v, &bits, 4);
        return v;
    }
    // The length is checked before the string is built, so a bad length costs no allocation. A
    // failed length read gives 0 and still returns empty, since ok is already false.
    std::string Text(std::size_t length) {
        if (!ok || length > size - at) {
            ok = false;
            return {};
        }
        std::string s(reinterpret_cast<const char*>(data + at), length);
        at += length;
        return s;
    }
};

struct ByteWriter {
    std::vector<std::uint8_t> bytes;
    void U8(std::uint8_t v) { bytes.push_back(v); }
    void U16(std::uint16_t v) { U8(v & 0xff); U8(v >> 8); }
    void U32(std::uint32_t v) { for (int i = 0; i < 4; ++i) U8((v >> (8 * i)) & 0xff); }
    void F32(float v) { std::uint32_t bits; std::memcpy(&bits, &v, 4); U32(bits); }
    void Text(const std::string& s) { bytes.insert(bytes.end(), s.begin(), s.end()); }
    // Overwrites four bytes already written and never grows the vector, so at + 4 must lie within
    // it.
    void PatchU32(std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = (v >> (8 * i)) & 0xff;
    }
};

bool FactorInRange(float f) { return std::isfinite(f) && f >= 0.0f && f <= kMaxFactor; }

bool ValidPath(const std::string& path) {
    // The prefix takes seven characters, so a minimum of eight demands at least one after it.
    if (path.size() < 8 || path.size() > kBankMaxPath || path.compare(0, 7, "event:/") != 0) return false;
    // Reading as unsigned keeps bytes from 0x80 up, as in UTF-8 text, from looking negative and
    // being rejected as control characters.
    for (unsigned char c : path)
        if (c < 0x20) return false;
    return true;
}

bool ReadParameter(ByteReader& in, BankParameter* p) {
    p->name = in.Text(in.U8());
    p->minimum = in.F32();
    p->maximum = in.F32();
    p->initial = in.F32();
    p->volumeAtMinimum = in.F32();
    p->volumeAtMaximum = in.F32();
    p->pitchAtMinimum = in.F32();
    p->pitchAtMaximum = in.F32();
    // The strict minimum < maximum keeps ParameterFactor from dividing by zero. A NaN initial
    // value fails its comparisons and needs no isfinite test.
    return in.ok && !p->name.empty() && std::isfinite(p->minimum) && std::isfinite(p->maximum) &&
           p->minimum < p->maximum && p->initial >= p->minimum && p->initial <= p->maximum &&
           FactorInRange(p->volumeAtMinimum) && FactorInRange(p->volumeAtMaximum) &&
           FactorInRange(p->pitchAtMinimum) && FactorInRange(p->pitchAtMaximum) && p->pitchAtMinimum > 0 &&
           p->pitchAtMaximum > 0;
}

bool ReadEvent(ByteReader& in, BankEvent* e) {
    e->path = in.Text(in.U16());
    std::uint8_t flags = in.U8();
    e->loop = flags & kBankEventLoop;
    e->stream = flags & kBankEventStream;
    e->codec = in.U8();
    e->channels = in.U8();
    e->sampleRate = in.U32();
    e->frames = in.U32();
    e->baseVolume = in.F32();
    std::size_t parameterCount = in.U8();
    // Unknown flag bits are refused, not ignored. The length test divides to whole seconds, so at
    // 44100 Hz up to 158804099 frames pass: 3600 seconds and a remainder below one second.
    if (!in.ok || !ValidPath(e->path) || (flags & ~(kBankEventLoop | kBankEventStream)) ||
        (e->codec != kBankCodecVorbis && e->codec != kBankCodecPcm16) ||
        (e->channels != 1 && e->channels != 2) || e->sampleRate < kMinSampleRate ||
        e->sampleRate > kMaxSampleRate || e->frames == 0 || e->frames / e->sampleRate > kMaxSeconds ||
        !FactorInRange(e->baseVolume) || parameterCount > kBankMaxParameters)
        return false;
    // The count was capped at kBankMaxParameters above, so this allocation stays small whatever
    // the file claims.
    e->parameters.resize(parameterCount);
    for (BankParameter& p : e->parameters)
        if (!ReadParameter(in, &p)) return false;
    e->dataOffset = in.U32();
    e->dataSize = in.U32();
    // PCM size must match exactly: 1000 stereo frames need 1000 * 2 * 2 = 4000 bytes.
    if (e->codec == kBankCodecPcm16 && e->dataSize != static_cast<std::uint64_t>(e->frames) * e->channels * 2)
        return false;
    // A 10-byte stream may claim at most 20480 frames.
    if (e->codec == kBankCodecVorbis && e->frames > static_cast<std::uint64_t>(e->dataSize) * kMaxVorbisFramesPerByte)
        return false;
    return in.ok && e->dataSize > 0;
}

}  // namespace

// The reflected CRC-32 with inverted start and end, as used by zlib; empty input yields 0. The
// table is filled on the first call and reused afterwards.
std::uint32_t BankChecksum(const std::uint8_t* data, std::size_t size) {
    static std::uint32_t table[256];
    static bool built = false;
    if (!built) {
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[i] = c;
        }
        built = true;
    }
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xff] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

AudioResult ParseBank(const std::uint8_t* data, std::size_t size, BankContents* out) {
    *out = BankContents{};
    // The size test comes first, so the magic and all header reads below stay in bounds and size -
    // 16 can't wrap.
    if (!data || size < kBankHeaderSize || std::memcmp(data, kBankMagic, 4) != 0) return AUDIO_ERR_BANK_MALFORMED;
    ByteReader in{data, size, 4};
    std::uint16_t version = in.U16();
    std::uint16_t kind = in.U16();
    std::uint32_t fileSize = in.U32();
    std::uint32_t checksum = in.U32();
    std::uint32_t recordCount = in.U32();
    // Tested before size, kind and checksum, so a bank of another version is reported as such even
    // if its layout differs.
    if (version != kBankVersion) return AUDIO_ERR_BANK_VERSION;
    if (fileSize != size || (kind != kBankKindEvents && kind != kBankKindStrings)) return AUDIO_ERR_BANK_MALFORMED;
    // Covers the record count at byte 16 and everything after it; the fields before that are
    // outside the sum.
    if (BankChecksum(data + 16, size - 16) != checksum) return AUDIO_ERR_BANK_CHECKSUM;
    BankContents contents;
    contents.kind = kind;
    if (kind == kBankKindStrings) {
        // Records are appended as they are read, so a huge count in a short
        // file fails at the first missing byte instead of allocating.
        for (std::uint32_t i = 0; i < recordCount; ++i) {
            std::string path = in.Text(in.U16());
            if (!in.ok || !ValidPath(path)) return AUDIO_ERR_BANK_MALFORMED;
            contents.directory.push_back(std::move(path));
        }
    } else {
        for (std::uint32_t i = 0; i < recordCount; ++i) {
            BankEvent e;
            if (!ReadEvent(in, &e)) return AUDIO_ERR_BANK_MALFORMED;
            contents.events.push_back(std::move(e));
        }
        // Audio may begin only after the last record, so this bound is known only once all of them
        // are read.
        std::size_t recordsEnd = in.at;
        // The offset is compared with size before it is subtracted, so the difference can't wrap.
        // In a 1000-byte file, audio at 900 may hold 100 bytes but not 101.
        for (const BankEvent& e : contents.events)
            if (e.dataOffset < recordsEnd || e.dataOffset > size || e.dataSize > size - e.dataOffset)
                return AUDIO_ERR_BANK_MALFORMED;
    }
    *out = std::move(contents);
    return AUDIO_OK;
}

// Needs an audio entry for every event and lengths that fit their fields, as names are stored with
// an 8-bit length and paths with a 16-bit one. The dataOffset and dataSize in contents are
// ignored.
std::vector<std::uint8_t> SerializeBank(const BankContents& contents,
                                        const std::vector<std::vector<std::uint8_t>>& audio) {
    ByteWriter w;
    w.Text(std::string(kBankMagic, 4));
    w.U16(kBankVersion);
    w.U16(contents.kind);
    w.U32(0);  // file size, patched below
    w.U32(0);  // checksum, patched below
    // Where each event's offset and size pair sits, in event order, so it can be filled once the
    // audio is placed.
    std::vector<std::size_t> offsetFields;
    if (contents.kind == kBankKindStrings) {
        w.U32(static_cast<std::uint32_t>(contents.directory.size()));
        for (const std::string& path : contents.directory) {
            w.U16(static_cast<std::uint16_t>(path.size()));
            w.Text(path);
        }
    } else {
        w.U32(static_cast<std::uint32_t>(contents.events.size()));
        for (const BankEvent& e : contents.events) {
            w.U16(static_cast<std::uint16_t>(e.path.size()));
            w.Text(e.path);
            w.U8((e.loop ? kBankEventLoop : 0) | (e.stream ? kBankEventStream : 0));
            w.U8(e.codec);
            w.U8(static_cast<std::uint8_t>(e.channels));
            w.U32(e.sampleRate);
            w.U32(e.frames);
            w.F32(e.baseVolume);
            w.U8(static_cast<std::uint8_t>(e.parameters.size()));
            for (const BankParameter& p : e.parameters) {
                w.U8(static_cast<std::uint8_t>(p.name.size()));
                w.Text(p.name);
                for (float f : {p.minimum, p.maximum, p.initial, p.volumeAtMinimum, p.volumeAtMaximum,
                                p.pitchAtMinimum, p.pitchAtMaximum})
                    w.F32(f);
            }
            offsetFields.push_back(w.bytes.size());
            w.U32(0);
            w.U32(0);
        }
        for (std::size_t i = 0; i < contents.events.size(); ++i) {
            // The current length is where this event's audio is about to be appended, so the patch
            // must precede the insert.
            w.PatchU32(offsetFields[i], static_cast<std::uint32_t>(w.bytes.size()));
            w.PatchU32(offsetFields[i] + 4, static_cast<std::uint32_t>(audio[i].size()));
            w.bytes.insert(w.bytes.end(), audio[i].begin(), audio[i].end());
        }
    }
    w.PatchU32(8, static_cast<std::uint32_t>(w.bytes.size()));
    // Must come last: the sum includes the offsets and sizes patched into the records above.
    w.PatchU32(12, BankChecksum(w.bytes.data() + 16, w.bytes.size() - 16));
    return w.bytes;
}

// With a range of 0 to 10 and factors 1 to 2, a value of 2.5 gives t = 0.25 and a factor of 1.25;
// a value of 12 is held at t = 1 and gives 2.
float ParameterFactor(float value, const BankParameter& parameter, float atMinimum, float atMaximum) {
    float t = (value - parameter.minimum) / (parameter.maximum - parameter.minimum);
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return atMinimum + (atMaximum - atMinimum) * t;
}
