// Network play's messages and snapshot differences: every message survives
// its own encoding, every damaged form is refused with a reason (never read
// past its end, never a large allocation from a small message), and a chain
// of differences with lost, late and repeated snapshots rebuilds exactly
// what the host drew.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "net/NetMessages.h"
#include "net/NetSession.h"
#include "objects/Object.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds sample messages and worlds, sends them through the encoders and decoders, and checks that
// they come back equal or are refused with the expected result. Small builders feed SampleSnapshot
// and SampleInput, which the damage tests alter either in the encoded bytes or before encoding.
// The snapshot tests work one layer higher: DiffWorldStates turns two worlds into a snapshot, and
// ApplySnapshotToState rebuilds the newer world from it. Both sides must start from the same
// baseline, named by its sequence number, with 0 for none. The byte offsets in the tables follow
// the wire layout and have to change with it.
NetObjectState Object(int id, float x, std::uint16_t texture = 3) {
    NetObjectState o;
    o.id = id;
    o.layer = 28;
    o.texture = texture;
    o.frame = 2;
    o.x = x;
    o.y = -4.5f;
    o.scaleX = 5;
    o.scaleY = 5;
    o.rotation = 0.25f;
    o.color[0] = o.color[1] = o.color[2] = 255;
    o.color[3] = 128;
    return o;
}

// Floats are compared exactly, because the values have to cross the wire unchanged and a tolerance
// would hide a lossy encoding. A field added to NetObjectState has to be added here too, or its
// loss goes unnoticed.
bool SameObject(const NetObjectState& a, const NetObjectState& b) {
    return a.id == b.id && a.layer == b.layer && a.texture == b.texture && a.frame == b.frame && a.x == b.x &&
           a.y == b.y && a.scaleX == b.scaleX && a.scaleY == b.scaleY && a.rotation == b.rotation &&
           std::memcmp(a.color, b.color, 4) == 0 && a.effect == b.effect && a.effectText == b.effectText &&
           a.overlays == b.overlays && a.emitters == b.emitters && a.emittersInFront == b.emittersInFront &&
           a.particles == b.particles;
}

// Fields not set here keep their defaults. inFront is a number and not a bool, which lets a damage
// test put a 2 in it.
NetOverlayState Overlay(std::uint16_t frame, bool inFront) {
    NetOverlayState o;
    o.texture = 7;
    o.frame = frame;
    o.offsetX = 0.5f;
    o.scaleAddY = -1;
    o.rotationAdd = 0.1f;
    o.color[0] = o.color[3] = 255;
    o.inFront = inFront ? 1 : 0;
    return o;
}

// The rotation follows x, so a particle that moves also turns and both changes have to arrive.
NetParticleState Particle(std::uint8_t emitter, float x) {
    NetParticleState p;
    p.emitter = emitter;
    p.texture = 11;
    p.frame = 1;
    p.x = x;
    p.y = 2;
    p.scaleX = p.scaleY = 0.3f;
    p.rotation = x / 10;
    p.color[1] = p.color[3] = 200;
    return p;
}

// An object drawn with everything besides its quad: an effect, two
// overlays and two emitters (the second in front) with three particles.
NetObjectState DressedObject(int id, float x) {
    NetObjectState o = Object(id, x);
    o.effect = static_cast<std::uint8_t>(EnumValue(ComponentType::TextureWrapEffect));
    o.effectText = "2.5 , 4 , ";
    o.overlays = {Overlay(0, false), Overlay(3, true)};
    o.emitters = 2;
    // One bit for each emitter, the lowest for emitter 0: 2 is binary 10, so the second is in
    // front. Particles name their emitter by index, which has to stay below emitters.
    o.emittersInFront = 2;
    o.particles = {Particle(0, x), Particle(1, x + 1), Particle(1, x + 2)};
    return o;
}

void ExpectSameWorld(const NetWorldState& a, const NetWorldState& b) {
    // Has to stop at a size mismatch, as the loop below indexes b by the size of a. Objects are
    // paired by position, so their order counts as well.
    ASSERT_EQ(a.objects.size(), b.objects.size());
    for (std::size_t i = 0; i < a.objects.size(); ++i) EXPECT_TRUE(SameObject(a.objects[i], b.objects[i])) << i;
    // Of a camera just x is compared, the field that the loss test moves from frame to frame.
    for (int c = 0; c < CameraCount; ++c) EXPECT_EQ(a.cameras[c].x, b.cameras[c].x);
}

NetSnapshot SampleSnapshot() {
    NetSnapshot s;
    s.sequence = 9;
    // A baseline has to be older than its snapshot, here 7 against 9; an equal number is refused.
    s.baseline = 7;
    s.cameras[4] = NetCameraState{12.5f, -3, 0.1f, 0.1f, 0.5f};
    // The largest exponent below infinity: one more bit makes it infinite.
    const std::uint32_t nearInfinity = 0x7f000000u;
    // Copied as bits, so that no conversion changes them. The third byte on the wire is 0; with
    // 0x80 there the value becomes 0x7f800000, which is infinity.
    std::memcpy(&s.cameras[0].x, &nearInfinity, sizeof nearInfinity);
    // 70000 does not fit in 16 bits, so it shows that removed identifiers travel in a wider form.
    s.removed = {4, 70000};
    s.entries.push_back(NetObjectEntry{Object(1, 2), NetFieldAll});
    // A partial entry: the mask says which fields are sent, so a reader may use the position and
    // the frame but nothing else of this object.
    s.entries.push_back(NetObjectEntry{Object(8, -1), NetFieldPosition | NetFieldFrame});
    s.entries.push_back(NetObjectEntry{DressedObject(9, 3), NetFieldAll});
    s.music = static_cast<std::uint16_t>(EnumValue(music::Neon_Trees));
    NetSoundEvent jump;
    // Serials in use begin above 0, because 0 is refused as a serial.
    jump.serial = 12;
    jump.index = static_cast<std::uint16_t>(EnumValue(soundFX::ActionJumpStart));
    jump.object = 9;
    jump.layer = 28;
    jump.x = 3;
    NetSoundEvent narration;
    narration.serial = 13;
    // The kind decides which list the index belongs to: dialogue here, sound effects for the jump
    // above.
    narration.kind = NetSoundKind::DialogueStarted;
    narration.index = 1;
    s.sounds = {jump, narration};
    return s;
}

NetInputMessage SampleInput() {
    NetInputMessage m;
    m.newestFrame = 40;
    m.ackedSnapshot = 33;
    m.deviceCount = 2;
    m.frameCount = 3;
    m.frames[0].devices[0] = NetDeviceInput{0x25, 0x20, 0};
    // The 26 lowest bits together, the widest mask in the sample. It must pass, while the damage
    // test sets a higher bit that must not.
    m.frames[1].devices[1] = NetDeviceInput{0x3ffffff, 0, 0x1};
    m.frames[2].devices[0] = NetDeviceInput{0, 0, 0x25};
    return m;
}

TEST(NetMessages, EveryMessageReadsBackAsWritten) {
    NetHello hello;
    // A hello is 5 bytes long, the header of 4 and the device count. The encoded bytes are a
    // temporary that lives until this statement ends, long enough for the decoder to read them.
    ASSERT_EQ(DecodeNetHello(EncodeNetHello(NetHello{3}).data(), 5, hello), NetDecodeResult::Ok);
    EXPECT_EQ(hello.deviceCount, 3);

    NetWelcome welcome;
    const Bytes w = EncodeNetWelcome(NetWelcome{2});
    ASSERT_EQ(DecodeNetWelcome(w.data(), w.size(), welcome), NetDecodeResult::Ok);
    EXPECT_EQ(welcome.receiverNumber, 2);

    NetFarewellMessage farewell;
    const Bytes g = EncodeNetGoodbye(NetFarewellMessage{NetFarewell::ReceiverLeft});
    ASSERT_EQ(DecodeNetFarewell(g.data(), g.size(), farewell), NetDecodeResult::Ok);
    EXPECT_EQ(farewell.reason, NetFarewell::ReceiverLeft);

    NetStateChange change;
    const Bytes c = EncodeNetStateChange(NetStateChange{GameState::LevelEnd, "A Nice Start"});
    ASSERT_EQ(DecodeNetStateChange(c.data(), c.size(), change), NetDecodeResult::Ok);
    EXPECT_EQ(change.state, GameState::LevelEnd);
    EXPECT_EQ(change.levelName, "A Nice Start");
    const Bytes p = EncodeNetStateChange(NetStateChange{GameState::Game, "x", true});
    // Read into the same variable as the message before, so the decoder has to overwrite what that
    // one left.
    ASSERT_EQ(DecodeNetStateChange(p.data(), p.size(), change), NetDecodeResult::Ok);
    EXPECT_TRUE(change.paused);

    NetInputMessage input;
    const Bytes i = EncodeNetInput(SampleInput());
    ASSERT_EQ(DecodeNetInput(i.data(), i.size(), input), NetDecodeResult::Ok);
    EXPECT_EQ(input.newestFrame, 40u);
    EXPECT_EQ(input.ackedSnapshot, 33u);
    EXPECT_EQ(input.frames[1].devices[1].held, 0x3ffffffu);
    EXPECT_EQ(input.frames[2].devices[0].released, 0x25u);

    NetSnapshot snapshot;
    const NetSnapshot sample = SampleSnapshot();
    const Bytes s = EncodeNetSnapshot(sample);
    ASSERT_EQ(DecodeNetSnapshot(s.data(), s.size(), snapshot), NetDecodeResult::Ok);
    EXPECT_EQ(snapshot.removed, sample.removed);
    ASSERT_EQ(snapshot.entries.size(), 3u);
    EXPECT_TRUE(SameObject(snapshot.entries[0].state, sample.entries[0].state));
    // The partial entry is checked by its mask and its x, not with SameObject, since the fields
    // outside the mask do not travel.
    EXPECT_EQ(snapshot.entries[1].fields, NetFieldPosition | NetFieldFrame);
    EXPECT_EQ(snapshot.entries[1].state.x, -1.0f);
    EXPECT_TRUE(SameObject(snapshot.entries[2].state, sample.entries[2].state));
    EXPECT_EQ(snapshot.cameras[4].x, 12.5f);
    EXPECT_EQ(snapshot.cameras[4].rotation, 0.5f);
    EXPECT_EQ(snapshot.music, sample.music);
    EXPECT_EQ(snapshot.sounds, sample.sounds);
}

// Every proper prefix of a valid message is refused, and so is any extra byte.
TEST(NetMessages, CutOrLengthenedMessagesAreRefused) {
    const std::vector<Bytes> messages = {EncodeNetHello(NetHello{1}), EncodeNetStateChange({GameState::Game, "x"}),
                                         EncodeNetInput(SampleInput()), EncodeNetSnapshot(SampleSnapshot())};
    for (const Bytes& full : messages) {
        // The cuts start at length 0, so an empty buffer is tried too. Each cut goes through four
        // decoders, which means that a cut message must also fail in the decoder of another type.
        for (std::size_t n = 0; n < full.size(); ++n) {
            NetSnapshot s;
            NetInputMessage in;
            NetHello h;
            NetStateChange c;
            const Bytes cut(full.begin(), full.begin() + static_cast<long>(n));
            EXPECT_NE(DecodeNetSnapshot(cut.data(), cut.size(), s), NetDecodeResult::Ok);
            EXPECT_NE(DecodeNetInput(cut.data(), cut.size(), in), NetDecodeResult::Ok);
            EXPECT_NE(DecodeNetHello(cut.data(), cut.size(), h), NetDecodeResult::Ok);
            EXPECT_NE(DecodeNetStateChange(cut.data(), cut.size(), c), NetDecodeResult::Ok);
        }
        Bytes longer = full;
        longer.push_back(0);
        NetMessage type;
        // The header must still read well in spite of the extra byte, since its type picks the
        // decoder below. State changes take the last branch, being the one type left in the list.
        ASSERT_EQ(DecodeNetHeader(longer.data(), longer.size(), type), NetDecodeResult::Ok);
        NetSnapshot s;
        NetInputMessage in;
        NetHello h;
        NetStateChange c;
        const NetDecodeResult r = type == NetMessage::Snapshot ? DecodeNetSnapshot(longer.data(), longer.size(), s)
                                  : type == NetMessage::Input  ? DecodeNetInput(longer.data(), longer.size(), in)
                                  : type == NetMessage::Hello  ? DecodeNetHello(longer.data(), longer.size(), h)
                                                               : DecodeNetStateChange(longer.data(), longer.size(), c);
        // The body is complete and valid, so the byte left over has to be named as the reason.
        EXPECT_EQ(r, NetDecodeResult::TooLong);
    }
}

// One damaged byte (by offset from the start) and the reason it is refused.
struct Damage {
    const char* what;
    std::size_t offset;
    std::uint8_t value;
    NetDecodeResult expected;
};

TEST(NetMessages, DamagedSnapshotsAreRefusedWithTheirReason) {
    // Layout: header 4, sequence 4, baseline 4, cameras 20 each, removed count 2, ...
    const std::size_t cameras = 12 + 20 * CameraCount;
    // From the removed count, this skips the count (2), the sample's two removed identifiers (4
    // each) and the entry count (2). Another number of removals in SampleSnapshot would move it.
    const std::size_t firstEntry = cameras + 2 + 8 + 2;
    // Numbers are sent lowest byte first, so the last byte of a number weighs most: 0xf0 turns the
    // removed count 2 into 0xf002 = 61442, and 0x10 turns identifier 1 into 0x10000001. At offset
    // 8 the baseline goes from 7 to 9, equal to the sequence.
    const Damage cases[] = {
        {"magic", 0, 'X', NetDecodeResult::BadMagic},
        {"version", 2, NetProtocolVersion + 1, NetDecodeResult::WrongVersion},
        {"unknown type", 3, 200, NetDecodeResult::WrongType},
        {"another type", 3, static_cast<std::uint8_t>(EnumValue(NetMessage::Input)), NetDecodeResult::WrongType},
        {"baseline not older", 8, 9, NetDecodeResult::BadValue},
        {"camera infinite", 12 + 2, 0x80, NetDecodeResult::BadValue},
        {"too many removals", cameras + 1, 0xf0, NetDecodeResult::BadValue},
        {"identifier too large", firstEntry + 3, 0x10, NetDecodeResult::BadValue},
        {"unknown field bits", firstEntry + 5, 0xff, NetDecodeResult::BadValue},
        {"layer out of range", firstEntry + 6, 200, NetDecodeResult::BadValue},
        {"texture out of range", firstEntry + 8, 0xff, NetDecodeResult::BadValue},
    };
    const Bytes good = EncodeNetSnapshot(SampleSnapshot());
    for (const Damage& d : cases) {
        // A new copy for each case, so that the reason comes from one damaged byte alone.
        Bytes bad = good;
        ASSERT_LT(d.offset, bad.size()) << d.what;
        bad[d.offset] = d.value;
        NetSnapshot out;
        EXPECT_EQ(DecodeNetSnapshot(bad.data(), bad.size(), out), d.expected) << d.what;
    }
}

// Values the encoder passes on as given, each out of its range in the
// looks and sounds of a snapshot.
TEST(NetMessages, LooksAndSoundsOutOfRangeAreRefused) {
    struct Case {
        const char* what;
        // Changes the structure and not the bytes, because these fields lie behind texts and lists
        // of varying length and have no simple offset.
        void (*damage)(NetSnapshot&);
    };
    // Several limits are exclusive: the music, sound, dialogue, object and layer limits are
    // themselves refused. The dressed object has two emitters, numbered 0 and 1, so a particle of
    // emitter 2 and the in-front bit 4 both name a third one.
    const Case cases[] = {
        {"effect kind that is no effect", [](NetSnapshot& s) { s.entries[2].state.effect = EnumValue(ComponentType::Physics); }},
        {"control character in the effect", [](NetSnapshot& s) { s.entries[2].state.effectText[1] = '\n'; }},
        {"overlay texture", [](NetSnapshot& s) { s.entries[2].state.overlays[0].texture = 0xffff; }},
        {"overlay in front neither 0 nor 1", [](NetSnapshot& s) { s.entries[2].state.overlays[1].inFront = 2; }},
        {"overlay offset infinite", [](NetSnapshot& s) { s.entries[2].state.overlays[0].offsetX = INFINITY; }},
        {"particle of an emitter the object lacks", [](NetSnapshot& s) { s.entries[2].state.particles[2].emitter = 2; }},
        {"in-front bit of an emitter it lacks", [](NetSnapshot& s) { s.entries[2].state.emittersInFront = 4; }},
        {"particles without emitters", [](NetSnapshot& s) { s.entries[2].state.emitters = 0; }},
        {"too many emitters", [](NetSnapshot& s) { s.entries[2].state.emitters = NetMaxEmitters + 1; }},
        {"particle position not a number", [](NetSnapshot& s) { s.entries[2].state.particles[0].y = NAN; }},
        {"music beyond the last tune", [](NetSnapshot& s) { s.music = EnumValue(music::Last); }},
        {"sound serial 0", [](NetSnapshot& s) { s.sounds[0].serial = 0; }},
        {"sound kind unknown", [](NetSnapshot& s) { s.sounds[0].kind = NetSoundKind::Count; }},
        {"effect beyond the last", [](NetSnapshot& s) { s.sounds[0].index = EnumValue(soundFX::Last); }},
        {"dialogue beyond the last", [](NetSnapshot& s) { s.sounds[1].index = EnumValue(dialog::Last); }},
        {"sound object too large", [](NetSnapshot& s) { s.sounds[0].object = NetMaxObjectId; }},
        {"sound layer out of range", [](NetSnapshot& s) { s.sounds[0].layer = LayerCount; }},
    };
    for (const Case& c : cases) {
        NetSnapshot damaged = SampleSnapshot();
        c.damage(damaged);
        const Bytes bytes = EncodeNetSnapshot(damaged);
        NetSnapshot out;
        EXPECT_EQ(DecodeNetSnapshot(bytes.data(), bytes.size(), out), NetDecodeResult::BadValue) << c.what;
    }
}

TEST(NetMessages, DamagedInputAndStateChangesAreRefused) {
    const Bytes input = EncodeNetInput(SampleInput());
    // After the header come the newest frame at 4, the confirmed snapshot at 8, the device count
    // at 12, the frame count at 13 and the masks from 14. The last case hits the top byte of the
    // first held mask and turns 0x25 into 0x80000025.
    const Damage inputCases[] = {
        {"frame 0", 4, 0, NetDecodeResult::BadValue},  // newest frame 40 -> 0 (its low byte)
        {"no devices", 12, 0, NetDecodeResult::BadValue},
        {"five devices", 12, 5, NetDecodeResult::BadValue},
        {"nine frames", 13, 9, NetDecodeResult::BadValue},
        {"a bit beyond the last action", 14 + 3, 0x80, NetDecodeResult::BadValue},
    };
    for (const Damage& d : inputCases) {
        Bytes bad = input;
        bad[d.offset] = d.value;
        NetInputMessage out;
        EXPECT_EQ(DecodeNetInput(bad.data(), bad.size(), out), d.expected) << d.what;
    }
    const Bytes change = EncodeNetStateChange(NetStateChange{GameState::Game, "Deep Dive"});
    // The state is at 4, paused at 5, the name's length at 6 and its first letter at 7. The length
    // case expects BadValue although the bytes run out too, so the limit has to be tested before
    // the name is read.
    const Damage changeCases[] = {
        {"state beyond the last", 4, 99, NetDecodeResult::BadValue},
        {"paused neither 0 nor 1", 5, 2, NetDecodeResult::BadValue},
        {"name too long", 6, NetMaxLevelName + 1, NetDecodeResult::BadValue},
        {"control character in the name", 7, '\n', NetDecodeResult::BadValue},
    };
    for (const Damage& d : changeCases) {
        Bytes bad = change;
        bad[d.offset] = d.value;
        NetStateChange out;
        EXPECT_EQ(DecodeNetStateChange(bad.data(), bad.size(), out), d.expected) << d.what;
    }
}

// A count that the rest of the message cannot hold is refused before
// anything is reserved for it.
TEST(NetMessages, CountsBeyondTheBytesLeftAreRefusedBeforeStoring) {
    NetSnapshot empty;
    empty.sequence = 1;
    Bytes bytes = EncodeNetSnapshot(empty);
    // Counted from the end: 2 bytes for the entry count itself, 2 for the music and 1 for the
    // number of sounds. An empty snapshot has nothing in between.
    const std::size_t entryCount = bytes.size() - 5;  // before the music and the sound count
    bytes[entryCount] = 0x00;
    bytes[entryCount + 1] = 0x20;  // 8192 entries promised, none there
    NetSnapshot out;
    EXPECT_EQ(DecodeNetSnapshot(bytes.data(), bytes.size(), out), NetDecodeResult::BadValue);
    // The capacity is checked and not the size, since it would also show memory reserved before
    // the refusal when no entry was stored.
    EXPECT_EQ(out.entries.capacity(), 0u);
}

TEST(NetMessages, RandomBytesNeverDecode) {
    // The fixed seed gives the same bytes in each run, so a failure can be repeated.
    std::mt19937 random(37);
    for (int i = 0; i < 20000; ++i) {
        Bytes bytes(random() % 80);
        for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(random());
        // Without a proper header nearly all messages would be refused at their first bytes, and
        // the code that reads the bodies would hardly be tried.
        if (bytes.size() >= 4 && i % 2 == 0) {  // half of them with a proper header
            bytes[0] = 'Q';
            bytes[1] = 'F';
            bytes[2] = NetProtocolVersion;
            bytes[3] = static_cast<std::uint8_t>(random() % EnumValue(NetMessage::Last));
        }
        NetSnapshot s;
        NetInputMessage in;
        NetStateChange c;
        // Decoding must not crash; a random body almost never adds up exactly.
        DecodeNetSnapshot(bytes.data(), bytes.size(), s);
        DecodeNetInput(bytes.data(), bytes.size(), in);
        DecodeNetStateChange(bytes.data(), bytes.size(), c);
        // An entry takes at least 6 bytes, 4 for the identifier and 2 for the field mask. Even a
        // refused message must keep to that: 79 bytes, the longest here, may leave at most 15
        // entries.
        EXPECT_LE(s.entries.size(), bytes.size() / 5);
    }
}

// The host sends differences against the last snapshot a receiver
// confirmed; with snapshots lost on the way and the confirmations late, the
// receiver still shows exactly the host's state of the snapshot it applied.
TEST(NetSnapshots, DifferencesRebuildTheHostsStateThroughLossAndLateConfirmations) {
    std::vector<NetWorldState> host(30);
    for (int f = 0; f < 30; ++f) {
        // Objects are added in rising order of identifier, and ExpectSameWorld pairs them by
        // position, so the rebuilt state has to keep that order.
        for (int id = 0; id < 12; ++id) {
            if (id == 5 && f >= 10 && f < 20) continue;  // an object that goes and comes back
            if (id == 11 && f < 8) continue;             // one that appears later
            const std::uint16_t texture = id == 3 && f > 15 ? 9 : 3;
            // Objects 0, 3, 6 and 9 move half a unit a frame and the others keep their place here,
            // so a difference has to tell changed objects from unchanged ones.
            NetObjectState o = Object(id, id * 2.0f + (id % 3 == 0 ? f * 0.5f : 0), texture);
            if (id == 4) o = DressedObject(id, 8.0f + f * 0.1f);  // its particles move every frame
            if (id == 4 && f > 20) o.particles.pop_back();       // one dies
            // The overlay's frame changes every five frames and its side in each one, while the
            // object itself stands still. A change in the list alone must be enough to send it.
            if (id == 2) o.overlays = {Overlay(static_cast<std::uint16_t>(f / 5), f % 2 == 0)};
            if (id == 7 && f >= 12) o.effect = EnumValue(ComponentType::StaticEffect);  // an effect comes
            host[f].objects.push_back(o);
        }
        host[f].cameras[4].x = f * 0.25f;
    }
    // Indexed by sequence number, with 0 left free for no baseline. The host's list starts at 0
    // instead, so snapshot seq carries host[seq - 1].
    std::vector<NetWorldState> shown(31);
    std::vector<bool> received(31, false);
    std::uint32_t acked = 0;
    for (std::uint32_t seq = 1; seq <= 30; ++seq) {
        const NetWorldState& now = host[seq - 1];
        NetSnapshot snapshot;
        const std::uint32_t baseline = acked;  // the confirmation the host has seen
        // While nothing is confirmed the baseline is null and the whole world is sent. Later an
        // object may be new to an old baseline: snapshot 21 is made against 15, which lacks object
        // 5, so that object has to come with every field.
        DiffWorldStates(baseline ? &host[baseline - 1] : nullptr, now, snapshot);
        snapshot.sequence = seq;
        snapshot.baseline = baseline;
        const Bytes wire = EncodeNetSnapshot(snapshot);
        // Left before the confirmation at the end of the loop, so a lost snapshot never becomes a
        // baseline. Snapshot 6 is lost, for example, and 4 to 9 are all made against 3.
        if (seq % 4 == 2) continue;  // lost
        NetSnapshot decoded;
        ASSERT_EQ(DecodeNetSnapshot(wire.data(), wire.size(), decoded), NetDecodeResult::Ok);
        // Checks the loop itself: the receiver can apply a difference just to a state that it has
        // rebuilt before.
        ASSERT_TRUE(baseline == 0 || received[baseline]);
        // Builds on the receiver's own earlier state and not on the host's, so a mistake in one
        // snapshot would carry over into later ones and show.
        ASSERT_TRUE(ApplySnapshotToState(baseline ? &shown[baseline] : nullptr, decoded, shown[seq]));
        received[seq] = true;
        ExpectSameWorld(shown[seq], now);
        if (seq % 3 == 0) acked = seq;  // confirmations arrive only now and then
    }
}

TEST(NetSnapshots, AnObjectNewToTheBaselineMustCarryEveryField) {
    NetSnapshot partial;
    partial.sequence = 2;
    partial.entries.push_back(NetObjectEntry{Object(4, 1), NetFieldPosition});
    NetWorldState out;
    // There is no baseline to take the missing fields of object 4 from, so the snapshot is refused
    // and not filled up with defaults.
    EXPECT_FALSE(ApplySnapshotToState(nullptr, partial, out));
}

TEST(NetSnapshots, AnUnchangedWorldSendsNoObjects) {
    NetWorldState world;
    for (int id = 0; id < 100; ++id) world.objects.push_back(Object(id, static_cast<float>(id)));
    NetSnapshot snapshot;
    // The same world serves as baseline and as present state, so there is nothing to send.
    DiffWorldStates(&world, world, snapshot);
    EXPECT_TRUE(snapshot.entries.empty());
    EXPECT_TRUE(snapshot.removed.empty());
    // Header, sequences, cameras, two counts, the music and the sound count.
    EXPECT_EQ(EncodeNetSnapshot(snapshot).size(), 19u + 20u * CameraCount);
}

}  // namespace
