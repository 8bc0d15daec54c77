// Forged Ogg Vorbis streams inside banks whose own checksum is right, made
// from a real generated effect by changing one header field (and, as a forger
// would, recomputing the pages' CRCs). Each must be refused as undecodable,
// as an effect (decoded when the bank loads) and as a stream, and leave no
// trace. Skipped when the content was not built (QUILLFEN_CONTENT=OFF).

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "audio/EventAudioOgg.h"
#include "AudioSupport.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

void PutLe32(Bytes& bytes, std::size_t at, std::uint32_t v) {
    for (int b = 0; b < 4; ++b) bytes[at + b] = (v >> (8 * b)) & 0xff;
}

std::uint32_t Le32(const Bytes& bytes, std::size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

struct OggPage {
    std::size_t at, body, size;
};

// The pages that fit inside the bytes, in order.
std::vector<OggPage> Pages(const Bytes& ogg) {
    std::vector<OggPage> pages;
    for (std::size_t at = 0; ogg.size() - at >= 27;) {
        std::size_t segments = ogg[at + 26], size = 27 + segments;
        if (ogg.size() - at < size) break;
        for (std::size_t i = 0; i < segments; ++i) size += ogg[at + 27 + i];
        if (ogg.size() - at < size) break;
        pages.push_back({at, at + 27 + segments, size});
        at += size;
    }
    return pages;
}

void Reseal(Bytes& ogg) {
    for (const OggPage& p : Pages(ogg)) PutLe32(ogg, p.at + 22, OggPageChecksum(&ogg[p.at], p.size));
}

// Where the forged fields are in the original stream.
struct Layout {
    std::size_t id, comment, commentCount, setup, audioPage;
};

struct Forgery {
    const char* name;
    void (*forge)(Bytes& ogg, const Layout& at);
    bool reseal = true;
};

const Forgery kForgeries[] = {
    {"setup byte changed, page CRC left", [](Bytes& b, const Layout& at) { b[at.setup + 20] ^= 0x40; }, false},
    {"identification version 1", [](Bytes& b, const Layout& at) { b[at.id + 7] = 1; }},
    {"channel count unlike the record", [](Bytes& b, const Layout& at) { b[at.id + 11] = 2; }},
    {"sample rate unlike the record", [](Bytes& b, const Layout& at) { b[at.id + 12] ^= 1; }},
    {"short block of 32 samples", [](Bytes& b, const Layout& at) { b[at.id + 28] = (b[at.id + 28] & 0xf0) | 5; }},
    {"short block longer than the long", [](Bytes& b, const Layout& at) { b[at.id + 28] = 0x9b; }},
    {"long block of 16384 samples", [](Bytes& b, const Layout& at) { b[at.id + 28] = (b[at.id + 28] & 0x0f) | 0xe0; }},
    {"identification framing bit clear", [](Bytes& b, const Layout& at) { b[at.id + 29] = 0; }},
    // The next three crashed the decoder: a write just before its memory; a
    // read through a null list while it cleaned up after running out of
    // memory; writes far outside it after a list size overflowed.
    {"vendor length of -1", [](Bytes& b, const Layout& at) { PutLe32(b, at.comment + 7, 0xffffffffu); }},
    {"comment count of 2^24", [](Bytes& b, const Layout& at) { PutLe32(b, at.commentCount, 1u << 24); }},
    {"comment count of 2^30", [](Bytes& b, const Layout& at) { PutLe32(b, at.commentCount, 1u << 30); }},
    {"comment past its packet",
     [](Bytes& b, const Layout& at) { PutLe32(b, at.commentCount, Le32(b, at.commentCount) + 1); }},
    {"codebook of no dimensions", [](Bytes& b, const Layout& at) { b[at.setup + 11] = b[at.setup + 12] = 0; }},
    {"setup header of another type", [](Bytes& b, const Layout& at) { b[at.setup] = 4; }},
    {"audio page out of sequence", [](Bytes& b, const Layout& at) { ++b[at.audioPage + 18]; }},
    {"audio page of another stream", [](Bytes& b, const Layout& at) { b[at.audioPage + 14] ^= 1; }},
    {"cut inside the setup header", [](Bytes& b, const Layout& at) { b.resize(at.setup + 50); }},
    {"bytes after the last page", [](Bytes& b, const Layout&) { b.insert(b.end(), 8, 0); }},
};

struct ForgedVorbis : ::testing::Test {
    BankEvent effect;
    Bytes ogg;
    Layout at{};

    void SetUp() override {
        std::ifstream in("sound/sfx/SFX.bank", std::ios::binary);
        if (!in) GTEST_SKIP() << "sound banks not generated";
        Bytes bytes((std::istreambuf_iterator<char>(in)), {});
        BankContents contents;
        ASSERT_EQ(ParseBank(bytes.data(), bytes.size(), &contents), AUDIO_OK);
        effect = contents.events.at(0);
        ASSERT_EQ(effect.codec, kBankCodecVorbis);
        ASSERT_EQ(effect.channels, 1);
        ogg.assign(bytes.begin() + effect.dataOffset, bytes.begin() + effect.dataOffset + effect.dataSize);
        std::vector<OggPage> pages = Pages(ogg);
        ASSERT_GE(pages.size(), 3u);
        at.id = pages[0].body;
        at.comment = pages[1].body;
        at.commentCount = at.comment + 11 + Le32(ogg, at.comment + 7);
        // The comment packet's length is its lacing values up to the first below 255.
        const std::uint8_t* lacing = &ogg[pages[1].at + 27];
        at.setup = at.comment;
        do at.setup += *lacing; while (*lacing++ == 255);
        at.audioPage = pages.back().at;
        ASSERT_EQ(ogg[at.setup], 5);  // the setup header follows the comments
    }

    AudioResult Load(AudioSystem system, const Bytes& audio, bool stream) {
        BankContents contents;
        contents.events.push_back(effect);
        contents.events[0].stream = stream;
        Bytes bank = SerializeBank(contents, {audio});
        AudioBank loaded{};
        AudioResult result = AudioSystemLoadBankMemory(system, bank.data(), bank.size(), &loaded);
        if (result == AUDIO_OK) AudioBankUnload(loaded);
        EXPECT_EQ(result == AUDIO_OK, loaded.id != 0);
        return result;
    }
};

TEST_F(ForgedVorbis, ForgedHeadersAreUndecodableAndLeaveNoTrace) {
    LoopbackSystem audio;
    for (bool stream : {false, true}) {
        ASSERT_EQ(Load(audio.system, ogg, stream), AUDIO_OK) << "untouched, stream " << stream;
        for (const Forgery& f : kForgeries) {
            Bytes forged = ogg;
            f.forge(forged, at);
            if (f.reseal) Reseal(forged);
            ASSERT_NE(forged, ogg) << f.name;
            EXPECT_EQ(Load(audio.system, forged, stream), AUDIO_ERR_DECODE) << f.name << ", stream " << stream;
            AudioEventDescription event;
            EXPECT_EQ(AudioSystemGetEvent(audio.system, effect.path.c_str(), &event), AUDIO_ERR_EVENT_NOT_FOUND);
        }
    }
}

// A record may claim a longer decode than its stream gives. A claim no
// Vorbis stream of that size could decode to (an hour for a few kilobytes)
// is refused as malformed; a smaller one loads, and the effect is as long
// as its stream really decodes, its buffer sized from that, not the claim.
TEST_F(ForgedVorbis, ClaimedLengthsAreBoundedAndBuffersFollowTheDecode) {
    LoopbackSystem audio;
    const std::uint32_t decoded = effect.frames;
    struct Claim {
        const char* name;
        std::uint32_t frames;
        AudioResult result;
    };
    const Claim claims[] = {
        {"one hour", 3600u * effect.sampleRate, AUDIO_ERR_BANK_MALFORMED},
        {"just past the bound", effect.dataSize * 2048u + 1, AUDIO_ERR_BANK_MALFORMED},
        {"at the bound", effect.dataSize * 2048u, AUDIO_OK},
        {"ten times the decode", decoded * 10, AUDIO_OK},
    };
    for (const Claim& c : claims) {
        SCOPED_TRACE(c.name);
        BankContents contents;
        contents.events.push_back(effect);
        contents.events[0].frames = c.frames;
        Bytes bank = SerializeBank(contents, {ogg});
        AudioBank loaded{};
        ASSERT_EQ(AudioSystemLoadBankMemory(audio.system, bank.data(), bank.size(), &loaded), c.result);
        if (c.result != AUDIO_OK) continue;
        AudioEventDescription event;
        ASSERT_EQ(AudioSystemGetEvent(audio.system, effect.path.c_str(), &event), AUDIO_OK);
        int ms = 0;
        AudioEventGetLength(event, &ms);
        EXPECT_EQ(ms, static_cast<int>(static_cast<std::uint64_t>(decoded) * 1000 / effect.sampleRate));
        // It plays to its real end and stops.
        AudioEventInstance instance;
        AudioEventCreateInstance(event, &instance);
        AudioInstanceStart(instance);
        audio.Render(decoded / static_cast<double>(effect.sampleRate) + 0.1);
        EXPECT_EQ(PlaybackState(instance), AUDIO_PLAYBACK_STOPPED);
        AudioBankUnload(loaded);
    }
}

}  // namespace
