/*
 * Inspects an in-memory Ogg Vorbis stream without decoding its audio. CheckVorbisStream has
 * ReadPages walk the pages first, checking framing and CRCs and copying the first three packets
 * into a VorbisHeaders; the packets are examined after that, in stream order, down to the
 * codebooks of the setup header. Lengths found in the data are compared with the bytes left before
 * they move a position. The first mismatch returns false up the chain and becomes
 * AUDIO_ERR_DECODE. The CRC table is the one thing kept between calls.
 */
#include "audio/EventAudioOgg.h"

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr std::size_t kPageHeaderSize = 27;
constexpr std::size_t kPageChecksumAt = 22;
constexpr std::uint8_t kPageContinued = 1;  // the page begins inside a packet
constexpr std::uint8_t kPageFirst = 2;
constexpr std::uint8_t kPageLast = 4;

// 7 bytes of type and "vorbis", 4 version, 1 channels, 4 sample rate, 12 bitrates, 1 block sizes,
// 1 framing: 30 in total.
constexpr std::size_t kIdentificationSize = 30;
constexpr int kMinBlockExponent = 6;   // 64 samples
constexpr int kMaxBlockExponent = 13;  // 8192 samples
constexpr std::uint8_t kPacketIdentification = 1;
constexpr std::uint8_t kPacketComment = 3;
constexpr std::uint8_t kPacketSetup = 5;
constexpr std::uint32_t kMaxCodewordLength = 30;

std::uint32_t Le32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// The three header packets, gathered from the pages that carry them.
struct VorbisHeaders {
    std::vector<std::uint8_t> packets[3];
    int complete = 0;
    bool setupEndsPage = false;
};

// True when a packet begins with its type byte and "vorbis".
bool IsHeader(const std::vector<std::uint8_t>& packet, std::uint8_t type) {
    return packet.size() >= 7 && packet[0] == type && std::memcmp(packet.data() + 1, "vorbis", 6) == 0;
}

bool ValidIdentification(const std::vector<std::uint8_t>& id, int channels, std::uint32_t sampleRate) {
    if (id.size() != kIdentificationSize || !IsHeader(id, kPacketIdentification)) return false;
    int small = id[28] & 0x0f, large = id[28] >> 4;
    return Le32(&id[7]) == 0 && id[11] == channels && Le32(&id[12]) == sampleRate && small >= kMinBlockExponent &&
           small <= large && large <= kMaxBlockExponent && (id[29] & 1);
}

// Vendor string, comment count and every comment's length must stay inside
// the packet, followed by the framing bit.
bool ValidComments(const std::vector<std::uint8_t>& packet) {
    if (!IsHeader(packet, kPacketComment)) return false;
    std::size_t at = 7;
    // at never passes packet.size(), so the subtractions cannot wrap, and comparing length with
    // what is left avoids an overflowing at + length.
    auto skipString = [&] {
        if (packet.size() - at < 4) return false;
        std::uint32_t length = Le32(&packet[at]);
        at += 4;
        if (length > packet.size() - at) return false;
        at += length;
        return true;
    };
    if (!skipString() || packet.size() - at < 4) return false;
    std::uint32_t count = Le32(&packet[at]);
    at += 4;
    // A huge count costs little: each comment takes at least 4 bytes, so the loop fails once the
    // packet runs out.
    for (std::uint32_t i = 0; i < count; ++i)
        if (!skipString()) return false;
    return at < packet.size() && (packet[at] & 1);
}

// LSB-first bits of a packet; a read past its end fails, as do all after it.
struct BitReader {
    const std::vector<std::uint8_t>& bytes;
    std::uint64_t bit = 0;
    bool ok = true;

    std::uint64_t Left() const { return bytes.size() * 8ull - bit; }
    bool Skip(std::uint64_t count) {
        ok = ok && count <= Left();
        if (ok) bit += count;
        return ok;
    }
    // Moves past the bits first, then reads them back from bit - count, so nothing is read unless
    // the whole field fits. A failed read gives 0, which can also be a real value; callers have to
    // look at ok. Example: the first 3 bits of 0x05 come out as 1, 0, 1 and give 5.
    std::uint32_t Bits(int count) {
        if (!Skip(count)) return 0;
        std::uint32_t v = 0;
        for (std::uint64_t b = bit - count, i = 0; b < bit; ++b, ++i)
            v |= static_cast<std::uint32_t>(bytes[b >> 3] >> (b & 7) & 1) << i;
        return v;
    }
};

int BitsFor(std::uint32_t v) {
    int n = 0;
    for (; v; v >>= 1) ++n;
    return n;
}

// Largest r with r^dimensions <= entries, in integers (dimensions >= 1).
std::uint64_t Lookup1Values(std::uint32_t entries, std::uint32_t dimensions) {
    auto fits = [&](std::uint64_t r) {
        if (r <= 1) return true;
        std::uint64_t power = 1;
        for (std::uint32_t d = 0; d < dimensions && power <= entries; ++d) power *= r;
        return power <= entries;
    };
    // The floating-point root is a first guess that may land one off: for 125 entries in 3
    // dimensions it can truncate to 4, and the integer loops then settle on 5.
    auto r = static_cast<std::uint64_t>(std::pow(static_cast<double>(entries), 1.0 / dimensions));
    while (r > 0 && !fits(r)) --r;
    while (fits(r + 1)) ++r;
    return r;
}

// One codebook of the setup header, read only to find where the next begins.
// Refused: no dimensions or no entries (the decoder divides by the
// dimensions), and codewords of 31 or 32 bits (it builds their masks in an int).
bool SkipCodebook(BitReader& in) {
    constexpr std::uint32_t kCodebookSync = 0x564342;
    if (in.Bits(24) != kCodebookSync) return false;
    std::uint32_t dimensions = in.Bits(16), entries = in.Bits(24);
    if (!in.ok || dimensions == 0 || entries == 0) return false;
    if (in.Bits(1)) {  // ordered: the entries come in runs of one length each
        std::uint32_t length = in.Bits(5) + 1;
        // Each run's field is just wide enough for the entries left: 8 left means 4 bits. A run of
        // 0 is accepted and moves on to the next length; the field has at least one bit, so even a
        // long row of zero runs uses up the packet and ends the loop.
        for (std::uint32_t entry = 0; in.ok && entry < entries; ++length) {
            std::uint32_t run = in.Bits(BitsFor(entries - entry));
            if (run > entries - entry || (run > 0 && length > kMaxCodewordLength)) return false;
            entry += run;
        }
    } else {
        bool sparse = in.Bits(1);
        for (std::uint32_t entry = 0; in.ok && entry < entries; ++entry)
            if ((!sparse || in.Bits(1)) && in.Bits(5) + 1 > kMaxCodewordLength) return false;
    }
    std::uint32_t lookup = in.Bits(4);
    if (lookup > 2) return false;
    if (lookup == 0) return in.ok;
    in.Skip(64);  // minimum and delta
    std::uint32_t valueBits = in.Bits(4) + 1;
    in.Bits(1);
    // Type 1 stores one list of values shared by the dimensions, type 2 a value for each entry and
    // dimension: 81 entries of 4 dimensions need 3 values or 324. An earlier failed read also
    // surfaces here, as Skip keeps returning false once ok is cleared.
    std::uint64_t values = lookup == 1 ? Lookup1Values(entries, dimensions) : std::uint64_t{entries} * dimensions;
    return in.Skip(values * valueBits);
}

bool ValidCodebooks(const std::vector<std::uint8_t>& setup) {
    // Starts after the 7 bytes IsHeader matches, so the caller must have run IsHeader first: on a
    // shorter packet Left() would wrap.
    BitReader in{setup, 7 * 8};
    int count = static_cast<int>(in.Bits(8)) + 1;
    for (int i = 0; i < count; ++i)
        if (!SkipCodebook(in)) return false;
    return in.ok;
}

// Walks every page: framing, bounds, CRC, one logical stream with
// consecutive sequence numbers, continuation flags matching the packets, the
// identification header alone on the first page. Gathers the headers.
bool ReadPages(const std::uint8_t* data, std::size_t size, VorbisHeaders* headers) {
    std::uint32_t serial = 0, sequence = 0;
    bool insidePacket = false, ended = false;
    for (std::size_t at = 0, page = 0; at < size; ++page) {
        const std::uint8_t* p = data + at;
        std::size_t left = size - at;
        if (ended || left < kPageHeaderSize || std::memcmp(p, "OggS", 4) != 0 || p[4] != 0 || (p[5] & ~7)) return false;
        std::size_t segments = p[26];
        if (left - kPageHeaderSize < segments) return false;
        const std::uint8_t* lacing = p + kPageHeaderSize;
        std::size_t body = 0;
        for (std::size_t i = 0; i < segments; ++i) body += lacing[i];
        if (left - kPageHeaderSize - segments < body) return false;
        std::size_t pageSize = kPageHeaderSize + segments + body;
        if (Le32(p + kPageChecksumAt) != OggPageChecksum(p, pageSize)) return false;

        bool first = p[5] & kPageFirst;
        // insidePacket still holds how the previous page ended, so a page must claim to continue a
        // packet exactly when one was left open.
        if (first != (page == 0) || ((p[5] & kPageContinued) != 0) != insidePacket) return false;
        if (page > 0 && (Le32(p + 14) != serial || Le32(p + 18) != sequence + 1)) return false;
        serial = Le32(p + 14);
        sequence = Le32(p + 18);
        ended = p[5] & kPageLast;

        const std::uint8_t* segment = lacing + segments;
        int packetsEnded = 0;
        for (std::size_t i = 0; i < segments; segment += lacing[i++]) {
            if (headers->complete < 3) {
                std::vector<std::uint8_t>& packet = headers->packets[headers->complete];
                packet.insert(packet.end(), segment, segment + lacing[i]);
            }
            // A 255 segment means the packet goes on, maybe into the next page; a shorter one ends
            // it. A 510-byte packet is laced 255, 255, 0.
            insidePacket = lacing[i] == 255;
            if (insidePacket) continue;
            ++packetsEnded;
            if (headers->complete < 3 && ++headers->complete == 3) headers->setupEndsPage = i + 1 == segments;
        }
        if (page == 0 && (packetsEnded != 1 || insidePacket)) return false;
        at += pageSize;
    }
    // Empty input gets here too, with no packet complete; CheckVorbisStream refuses it for that.
    return true;
}

}  // namespace

std::uint32_t OggPageChecksum(const std::uint8_t* page, std::size_t size) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i << 24;
            for (int k = 0; k < 8; ++k) c = (c & 0x80000000u) ? (c << 1) ^ 0x04c11db7u : c << 1;
            t[i] = c;
        }
        return t;
    }();
    // Four zero bytes stand in for the CRC field, so the page itself stays unmodified.
    std::uint32_t crc = 0;
    auto add = [&](std::uint8_t byte) { crc = (crc << 8) ^ table[((crc >> 24) ^ byte) & 0xff]; };
    for (std::size_t i = 0; i < size && i < kPageChecksumAt; ++i) add(page[i]);
    for (std::size_t i = kPageChecksumAt; i < size && i < kPageChecksumAt + 4; ++i) add(0);
    for (std::size_t i = kPageChecksumAt + 4; i < size; ++i) add(page[i]);
    return crc;
}

AudioResult CheckVorbisStream(const std::uint8_t* data, std::size_t size, int channels, std::uint32_t sampleRate) {
    VorbisHeaders headers;
    if (!data || !ReadPages(data, size, &headers) || headers.complete < 3 || !headers.setupEndsPage ||
        !ValidIdentification(headers.packets[0], channels, sampleRate) || !ValidComments(headers.packets[1]) ||
        !IsHeader(headers.packets[2], kPacketSetup) || !ValidCodebooks(headers.packets[2]))
        return AUDIO_ERR_DECODE;
    return AUDIO_OK;
}
