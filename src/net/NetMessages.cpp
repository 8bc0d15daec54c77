/*
 * Turns each network message struct into bytes and checks such bytes back into the struct.
 * Encoders start a Writer, which puts down the four header bytes, append the fields in a fixed
 * order and take the buffer out. Decoders check the header and its type first, then read the same
 * fields in the same order through a Reader, which remembers a short read or a refused value until
 * Result() reports it. The two sides of a message must change together, as nothing in the bytes
 * names a field; only object entries carry a mask of the groups that follow.
 */
#include "net/NetMessages.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/Input.h"
#include "objects/Object.h"

namespace {

constexpr std::uint8_t kMagic0 = 'Q';
constexpr std::uint8_t kMagic1 = 'F';
// Two magic bytes, the version and the type; Reader starts after them.
constexpr std::size_t kHeaderBytes = 4;
// The smallest snapshot entry: identifier and field mask.
constexpr std::size_t kMinEntryBytes = 6;
// Texture and frame 2 + 2, five floats 20, color 4, the front flag 1: 29. It must match what
// WriteObjectFields puts down, since the decoder multiplies it by the count to see whether the
// bytes left can hold the overlays.
constexpr std::size_t kOverlayBytes = 29;
// Emitter 1, texture and frame 2 + 2, five floats 20, color 4.
constexpr std::size_t kParticleBytes = 29;
// Serial 4, kind 1, index 2, object 4, layer 1, two floats 8.
constexpr std::size_t kSoundEventBytes = 20;
constexpr std::size_t kRemovedBytes = 4;

class Writer {
public:
    explicit Writer(NetMessage type) {
        bytes_ = {kMagic0, kMagic1, NetProtocolVersion, static_cast<std::uint8_t>(EnumValue(type))};
    }
    void U8(std::uint8_t v) { bytes_.push_back(v); }
    // Low byte first whatever the machine's own order: 0x1234 goes out as 34 12. U32 builds on
    // this, low half first.
    void U16(std::uint16_t v) {
        U8(static_cast<std::uint8_t>(v));
        U8(static_cast<std::uint8_t>(v >> 8));
    }
    void U32(std::uint32_t v) {
        U16(static_cast<std::uint16_t>(v));
        U16(static_cast<std::uint16_t>(v >> 16));
    }
    void F32(float v) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        U32(bits);
    }
    // Moves the buffer out, so it has to be the last call on a Writer.
    std::vector<std::uint8_t> Take() { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
};

// Reads past the header; any read beyond the end marks the reader failed
// and yields zero, so a decoder checks Ok() once at the end.
class Reader {
public:
    // Reading starts behind the header, so the caller must have had the header accepted first;
    // with fewer than four bytes at_ would start beyond the end.
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size), at_(kHeaderBytes) {}
    std::uint8_t U8() {
        if (at_ + 1 > size_) return Fail();
        return data_[at_++];
    }
    std::uint16_t U16() {
        // The low byte is read in a statement of its own: within one expression the order of the
        // two U8 calls would not be fixed.
        const std::uint16_t lo = U8();
        return static_cast<std::uint16_t>(lo | (U8() << 8));
    }
    std::uint32_t U32() {
        const std::uint32_t lo = U16();
        return lo | (static_cast<std::uint32_t>(U16()) << 16);
    }
    float F32() {
        const std::uint32_t bits = U32();
        float v;
        std::memcpy(&v, &bits, sizeof v);
        // NaN and infinity are refused here for every float, so the decoders need no such check of
        // their own.
        if (!std::isfinite(v)) badValue_ = true;
        return v;
    }
    std::size_t Left() const { return at_ <= size_ ? size_ - at_ : 0; }
    void BadValue() { badValue_ = true; }
    // A short read wins over a refused value, as the zeros it yields can themselves fail a range
    // check. Bytes left over count only when nothing else is wrong.
    NetDecodeResult Result() const {
        if (short_) return NetDecodeResult::TooShort;
        if (badValue_) return NetDecodeResult::BadValue;
        if (at_ != size_) return NetDecodeResult::TooLong;
        return NetDecodeResult::Ok;
    }
    bool Failed() const { return short_ || badValue_; }

private:
    std::uint8_t Fail() {
        short_ = true;
        at_ = size_;
        return 0;
    }
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_;
    bool short_ = false;
    bool badValue_ = false;
};

// Header of a message that must be of one of two types.
NetDecodeResult ExpectHeader(const std::uint8_t* data, std::size_t size, NetMessage a, NetMessage b) {
    NetMessage type;
    const NetDecodeResult header = DecodeNetHeader(data, size, type);
    if (header != NetDecodeResult::Ok) return header;
    return type == a || type == b ? NetDecodeResult::Ok : NetDecodeResult::WrongType;
}
NetDecodeResult ExpectHeader(const std::uint8_t* data, std::size_t size, NetMessage type) {
    return ExpectHeader(data, size, type, type);
}

// Refused and Goodbye share one body, a single reason byte, and DecodeNetFarewell reads both.
std::vector<std::uint8_t> EncodeFarewell(NetMessage type, const NetFarewellMessage& message) {
    Writer w(type);
    w.U8(static_cast<std::uint8_t>(EnumValue(message.reason)));
    return w.Take();
}

void WriteColor(Writer& w, const std::uint8_t (&color)[4]) {
    for (std::uint8_t c : color) w.U8(c);
}
void ReadColor(Reader& r, std::uint8_t (&color)[4]) {
    for (std::uint8_t& c : color) c = r.U8();
}
bool IsTexture(std::uint16_t texture) { return texture < EnumValue(Texture::Last); }

// Writes the identifier, the mask and then only the groups whose bit is set, in the order of the
// tests. ReadObjectFields must test the same bits in the same order. An entry with only
// NetFieldPosition takes 4 + 2 + 8 = 14 bytes.
void WriteObjectFields(Writer& w, const NetObjectEntry& e) {
    w.U32(static_cast<std::uint32_t>(e.state.id));
    w.U16(e.fields);
    const NetObjectState& s = e.state;
    if (e.fields & NetFieldLook) {
        w.U8(s.layer);
        w.U16(s.texture);
    }
    if (e.fields & NetFieldFrame) w.U16(s.frame);
    if (e.fields & NetFieldPosition) {
        w.F32(s.x);
        w.F32(s.y);
    }
    if (e.fields & NetFieldScale) {
        w.F32(s.scaleX);
        w.F32(s.scaleY);
    }
    if (e.fields & NetFieldRotation) w.F32(s.rotation);
    if (e.fields & NetFieldColor) WriteColor(w, s.color);
    if (e.fields & NetFieldEffect) {
        w.U8(s.effect);
        // Text and lists are cut to their limits and the cut count is what goes out, so count and
        // content agree.
        const std::size_t length = std::min<std::size_t>(s.effectText.size(), NetMaxEffectText);
        w.U8(static_cast<std::uint8_t>(length));
        for (std::size_t i = 0; i < length; ++i) w.U8(static_cast<std::uint8_t>(s.effectText[i]));
    }
    if (e.fields & NetFieldOverlays) {
        const std::size_t count = std::min<std::size_t>(s.overlays.size(), NetMaxOverlays);
        w.U8(static_cast<std::uint8_t>(count));
        for (std::size_t i = 0; i < count; ++i) {
            const NetOverlayState& o = s.overlays[i];
            w.U16(o.texture);
            w.U16(o.frame);
            w.F32(o.offsetX);
            w.F32(o.offsetY);
            w.F32(o.scaleAddX);
            w.F32(o.scaleAddY);
            w.F32(o.rotationAdd);
            WriteColor(w, o.color);
            w.U8(o.inFront);
        }
    }
    if (e.fields & NetFieldParticles) {
        w.U8(s.emitters);
        w.U8(s.emittersInFront);
        const std::size_t count = std::min<std::size_t>(s.particles.size(), NetMaxObjectParticles);
        w.U16(static_cast<std::uint16_t>(count));
        for (std::size_t i = 0; i < count; ++i) {
            const NetParticleState& p = s.particles[i];
            w.U8(p.emitter);
            w.U16(p.texture);
            w.U16(p.frame);
            w.F32(p.x);
            w.F32(p.y);
            w.F32(p.scaleX);
            w.F32(p.scaleY);
            w.F32(p.rotation);
            WriteColor(w, p.color);
        }
    }
}

// Reads one entry and fills only the groups its mask names; the other members of the state keep
// what they had. A refused value marks the reader and reading goes on, except where a count would
// size a list or run a loop.
void ReadObjectFields(Reader& r, NetObjectEntry& e) {
    const std::uint32_t id = r.U32();
    // Compared unsigned, so a number that would turn negative as an int32 is refused as well.
    if (id >= static_cast<std::uint32_t>(NetMaxObjectId)) r.BadValue();
    e.state.id = static_cast<std::int32_t>(id);
    e.fields = r.U16();
    if (e.fields == 0 || (e.fields & ~NetFieldAll) != 0) r.BadValue();
    NetObjectState& s = e.state;
    if (e.fields & NetFieldLook) {
        s.layer = r.U8();
        s.texture = r.U16();
        if (s.layer >= LayerCount || !IsTexture(s.texture)) r.BadValue();
    }
    if (e.fields & NetFieldFrame) s.frame = r.U16();
    if (e.fields & NetFieldPosition) {
        s.x = r.F32();
        s.y = r.F32();
    }
    if (e.fields & NetFieldScale) {
        s.scaleX = r.F32();
        s.scaleY = r.F32();
    }
    if (e.fields & NetFieldRotation) s.rotation = r.F32();
    if (e.fields & NetFieldColor) ReadColor(r, s.color);
    if (e.fields & NetFieldEffect) {
        s.effect = r.U8();
        // Start and End are markers around the effect kinds, so both ends are excluded; 0 stands
        // for no effect.
        const bool isEffect = s.effect > EnumValue(ComponentType::Shader_Effect_Start) &&
                              s.effect < EnumValue(ComponentType::Shader_Effect_End);
        if (s.effect != 0 && !isEffect) r.BadValue();
        const std::uint8_t length = r.U8();
        if (length > r.Left()) r.BadValue();
        s.effectText.clear();
        for (int i = 0; i < length && !r.Failed(); ++i) {
            const std::uint8_t c = r.U8();
            if (c < 0x20 || c > 0x7e) r.BadValue();
            s.effectText.push_back(static_cast<char>(c));
        }
    }
    if ((e.fields & NetFieldOverlays) && !r.Failed()) {
        const std::uint8_t count = r.U8();
        // Three overlays need 3 * 29 = 87 bytes: with 86 left the count is refused and the list
        // stays empty, so the loop below has nothing to fill.
        if (count > NetMaxOverlays || count * kOverlayBytes > r.Left()) r.BadValue();
        s.overlays.clear();
        if (!r.Failed()) s.overlays.resize(count);
        for (NetOverlayState& o : s.overlays) {
            o.texture = r.U16();
            o.frame = r.U16();
            o.offsetX = r.F32();
            o.offsetY = r.F32();
            o.scaleAddX = r.F32();
            o.scaleAddY = r.F32();
            o.rotationAdd = r.F32();
            ReadColor(r, o.color);
            o.inFront = r.U8();
            if (!IsTexture(o.texture) || o.inFront > 1) r.BadValue();
        }
    }
    if ((e.fields & NetFieldParticles) && !r.Failed()) {
        s.emitters = r.U8();
        s.emittersInFront = r.U8();
        const std::uint16_t count = r.U16();
        // The emitter limit is tested first, which keeps the shift at eight at most. The shift
        // finds front bits without an emitter: with 2 emitters a mask of 3 gives 3 >> 2 = 0 and
        // passes, a mask of 4 gives 1 and is refused. Particles on an object without emitters are
        // refused too.
        if (s.emitters > NetMaxEmitters || (s.emittersInFront >> s.emitters) != 0 || count > NetMaxObjectParticles ||
            count * kParticleBytes > r.Left() || (count > 0 && s.emitters == 0))
            r.BadValue();
        s.particles.clear();
        if (!r.Failed()) s.particles.resize(count);
        for (NetParticleState& p : s.particles) {
            p.emitter = r.U8();
            p.texture = r.U16();
            p.frame = r.U16();
            p.x = r.F32();
            p.y = r.F32();
            p.scaleX = r.F32();
            p.scaleY = r.F32();
            p.rotation = r.F32();
            ReadColor(r, p.color);
            if (p.emitter >= s.emitters || !IsTexture(p.texture)) r.BadValue();
        }
    }
}

}  // namespace

const char* NetDecodeResultText(NetDecodeResult result) {
    switch (result) {
        case NetDecodeResult::Ok: return "ok";
        case NetDecodeResult::TooShort: return "message too short";
        case NetDecodeResult::TooLong: return "message too long";
        case NetDecodeResult::BadMagic: return "not a message of this game";
        case NetDecodeResult::WrongVersion: return "message of another protocol version";
        case NetDecodeResult::WrongType: return "message of an unexpected type";
        case NetDecodeResult::BadValue: return "message with a value out of range";
    }
    return "unknown decode result";
}

// The order decides the answer: the size comes before a byte is looked at, and the magic before
// the version, so bytes of some other program are not reported as another version. type is written
// only on Ok.
NetDecodeResult DecodeNetHeader(const std::uint8_t* data, std::size_t size, NetMessage& type) {
    if (data == nullptr || size < kHeaderBytes) return NetDecodeResult::TooShort;
    if (size > NetMaxMessageBytes) return NetDecodeResult::TooLong;
    if (data[0] != kMagic0 || data[1] != kMagic1) return NetDecodeResult::BadMagic;
    if (data[2] != NetProtocolVersion) return NetDecodeResult::WrongVersion;
    if (data[3] >= EnumValue(NetMessage::Last)) return NetDecodeResult::WrongType;
    type = static_cast<NetMessage>(data[3]);
    return NetDecodeResult::Ok;
}

std::vector<std::uint8_t> EncodeNetHello(const NetHello& message) {
    Writer w(NetMessage::Hello);
    w.U8(message.deviceCount);
    return w.Take();
}

std::vector<std::uint8_t> EncodeNetWelcome(const NetWelcome& message) {
    Writer w(NetMessage::Welcome);
    w.U8(message.receiverNumber);
    return w.Take();
}

std::vector<std::uint8_t> EncodeNetRefused(const NetFarewellMessage& message) {
    return EncodeFarewell(NetMessage::Refused, message);
}
std::vector<std::uint8_t> EncodeNetGoodbye(const NetFarewellMessage& message) {
    return EncodeFarewell(NetMessage::Goodbye, message);
}

std::vector<std::uint8_t> EncodeNetStateChange(const NetStateChange& message) {
    Writer w(NetMessage::StateChange);
    w.U8(static_cast<std::uint8_t>(EnumValue(message.state)));
    w.U8(message.paused ? 1 : 0);
    // A longer name is cut to NetMaxLevelName bytes. The characters go out as they are; the
    // decoder refuses the message for one outside printable ASCII, so the caller has to replace
    // those first.
    const std::size_t length = message.levelName.size() < NetMaxLevelName ? message.levelName.size() : NetMaxLevelName;
    w.U8(static_cast<std::uint8_t>(length));
    for (std::size_t i = 0; i < length; ++i) w.U8(static_cast<std::uint8_t>(message.levelName[i]));
    return w.Take();
}

// The two counts go out as given, while the loops also stop at the array limits. The caller must
// therefore keep both within 1 and their limit, or the decoder refuses the message. A message with
// 8 frames of 4 devices takes 14 + 8 * 4 * 12 = 398 bytes.
std::vector<std::uint8_t> EncodeNetInput(const NetInputMessage& message) {
    Writer w(NetMessage::Input);
    w.U32(message.newestFrame);
    w.U32(message.ackedSnapshot);
    w.U8(message.deviceCount);
    w.U8(message.frameCount);
    for (int f = 0; f < message.frameCount && f < NetInputHistory; ++f) {
        for (int d = 0; d < message.deviceCount && d < NetMaxDevices; ++d) {
            const NetDeviceInput& in = message.frames[f].devices[d];
            w.U32(in.held);
            w.U32(in.pressed);
            w.U32(in.released);
        }
    }
    return w.Take();
}

std::vector<std::uint8_t> EncodeNetSnapshot(const NetSnapshot& message) {
    Writer w(NetMessage::Snapshot);
    w.U32(message.sequence);
    w.U32(message.baseline);
    for (const NetCameraState& c : message.cameras) {
        w.F32(c.x);
        w.F32(c.y);
        w.F32(c.zoomX);
        w.F32(c.zoomY);
        w.F32(c.rotation);
    }
    // Both list lengths must fit 16 bits, and the decoder takes at most NetMaxSnapshotObjects of
    // each; CaptureWorldState keeps to that limit.
    w.U16(static_cast<std::uint16_t>(message.removed.size()));
    for (std::int32_t id : message.removed) w.U32(static_cast<std::uint32_t>(id));
    w.U16(static_cast<std::uint16_t>(message.entries.size()));
    for (const NetObjectEntry& e : message.entries) WriteObjectFields(w, e);
    w.U16(message.music);
    const std::size_t sounds = std::min<std::size_t>(message.sounds.size(), NetMaxSoundEvents);
    w.U8(static_cast<std::uint8_t>(sounds));
    for (std::size_t i = 0; i < sounds; ++i) {
        const NetSoundEvent& e = message.sounds[i];
        w.U32(e.serial);
        w.U8(static_cast<std::uint8_t>(e.kind));
        w.U16(e.index);
        // -1, no object, becomes 0xffffffff and is turned back by the decoder.
        w.U32(static_cast<std::uint32_t>(e.object));
        w.U8(e.layer);
        w.F32(e.x);
        w.F32(e.y);
    }
    return w.Take();
}

NetDecodeResult DecodeNetHello(const std::uint8_t* data, std::size_t size, NetHello& out) {
    if (const NetDecodeResult h = ExpectHeader(data, size, NetMessage::Hello); h != NetDecodeResult::Ok) return h;
    Reader r(data, size);
    out.deviceCount = r.U8();
    if (out.deviceCount < 1 || out.deviceCount > NetMaxDevices) r.BadValue();
    return r.Result();
}

NetDecodeResult DecodeNetWelcome(const std::uint8_t* data, std::size_t size, NetWelcome& out) {
    if (const NetDecodeResult h = ExpectHeader(data, size, NetMessage::Welcome); h != NetDecodeResult::Ok) return h;
    Reader r(data, size);
    out.receiverNumber = r.U8();
    if (out.receiverNumber < 1 || out.receiverNumber > 3) r.BadValue();
    return r.Result();
}

NetDecodeResult DecodeNetFarewell(const std::uint8_t* data, std::size_t size, NetFarewellMessage& out) {
    const NetDecodeResult h = ExpectHeader(data, size, NetMessage::Refused, NetMessage::Goodbye);
    if (h != NetDecodeResult::Ok) return h;
    Reader r(data, size);
    const std::uint8_t reason = r.U8();
    if (reason >= EnumValue(NetFarewell::Last)) r.BadValue();
    out.reason = static_cast<NetFarewell>(reason);
    return r.Result();
}

NetDecodeResult DecodeNetStateChange(const std::uint8_t* data, std::size_t size, NetStateChange& out) {
    if (const NetDecodeResult h = ExpectHeader(data, size, NetMessage::StateChange); h != NetDecodeResult::Ok) return h;
    Reader r(data, size);
    const std::uint8_t state = r.U8();
    if (state >= EnumValue(GameState::Last)) r.BadValue();
    out.state = static_cast<GameState>(state);
    const std::uint8_t paused = r.U8();
    if (paused > 1) r.BadValue();
    out.paused = paused == 1;
    const std::uint8_t length = r.U8();
    if (length > NetMaxLevelName) r.BadValue();
    out.levelName.clear();
    for (int i = 0; i < length && !r.Failed(); ++i) {
        const std::uint8_t c = r.U8();
        if (c < 0x20 || c > 0x7e) r.BadValue();
        out.levelName.push_back(static_cast<char>(c));
    }
    return r.Result();
}

NetDecodeResult DecodeNetInput(const std::uint8_t* data, std::size_t size, NetInputMessage& out) {
    if (const NetDecodeResult h = ExpectHeader(data, size, NetMessage::Input); h != NetDecodeResult::Ok) return h;
    Reader r(data, size);
    out.newestFrame = r.U32();
    out.ackedSnapshot = r.U32();
    out.deviceCount = r.U8();
    out.frameCount = r.U8();
    // frameCount may not exceed newestFrame because frames count from 1: a message whose newest is
    // 3 can bring frames 3, 2 and 1 only. The return comes before the loops, as the counts index
    // fixed arrays.
    if (out.newestFrame == 0 || out.deviceCount < 1 || out.deviceCount > NetMaxDevices || out.frameCount < 1 ||
        out.frameCount > NetInputHistory || out.frameCount > out.newestFrame) {
        r.BadValue();
        return r.Result();
    }
    // Shifting a 32-bit 1 by 32 is undefined, so the count has to stay below that. With 5 actions
    // the mask would be 32 - 1 = 31, and a bit at position 5 or above is refused.
    static_assert(InputActionCount < 32, "one bit per action in a 32-bit word");
    constexpr std::uint32_t kActionBits = (1u << InputActionCount) - 1u;
    for (int f = 0; f < out.frameCount; ++f) {
        // Cleared for all devices, so the ones this message does not bring read as idle even when
        // out is reused.
        for (int d = 0; d < NetMaxDevices; ++d) out.frames[f].devices[d] = NetDeviceInput{};
        for (int d = 0; d < out.deviceCount; ++d) {
            NetDeviceInput& in = out.frames[f].devices[d];
            in.held = r.U32();
            in.pressed = r.U32();
            in.released = r.U32();
            if (((in.held | in.pressed | in.released) & ~kActionBits) != 0) r.BadValue();
        }
    }
    return r.Result();
}

// Reads in the order EncodeNetSnapshot writes: numbers, cameras, removals, entries, music, sounds.
// Each list follows one pattern: read the count, test it against its limit and the bytes left, and
// size the vector only if nothing has failed.
NetDecodeResult DecodeNetSnapshot(const std::uint8_t* data, std::size_t size, NetSnapshot& out) {
    if (const NetDecodeResult h = ExpectHeader(data, size, NetMessage::Snapshot); h != NetDecodeResult::Ok) return h;
    Reader r(data, size);
    out.sequence = r.U32();
    out.baseline = r.U32();
    // A snapshot can only build on an older one; baseline 0 means it stands alone, which passes
    // for every sequence from 1.
    if (out.sequence == 0 || out.baseline >= out.sequence) r.BadValue();
    for (NetCameraState& c : out.cameras) {
        c.x = r.F32();
        c.y = r.F32();
        c.zoomX = r.F32();
        c.zoomY = r.F32();
        c.rotation = r.F32();
    }
    const std::uint16_t removedCount = r.U16();
    // Counts are checked against the bytes that are left before anything is
    // reserved, so a short message cannot make the decoder allocate much.
    if (removedCount > NetMaxSnapshotObjects || removedCount * kRemovedBytes > r.Left()) r.BadValue();
    out.removed.clear();
    out.entries.clear();
    if (r.Failed()) return r.Result();
    out.removed.reserve(removedCount);
    for (int i = 0; i < removedCount; ++i) {
        const std::uint32_t id = r.U32();
        if (id >= static_cast<std::uint32_t>(NetMaxObjectId)) r.BadValue();
        out.removed.push_back(static_cast<std::int32_t>(id));
    }
    const std::uint16_t entryCount = r.U16();
    // An entry's size depends on its mask, so only the smallest, 6 bytes, can be assumed: 100
    // entries need at least 600 bytes left.
    if (entryCount > NetMaxSnapshotObjects || entryCount * kMinEntryBytes > r.Left()) r.BadValue();
    if (r.Failed()) return r.Result();
    out.entries.reserve(entryCount);
    std::size_t particles = 0;
    for (int i = 0; i < entryCount && !r.Failed(); ++i) {
        NetObjectEntry e;
        ReadObjectFields(r, e);
        // Adds up over all entries: at 2048 per object, four full objects reach the limit of 8192,
        // and one more particle refuses the snapshot.
        particles += e.state.particles.size();
        if (particles > NetMaxSnapshotParticles) r.BadValue();
        out.entries.push_back(std::move(e));
    }
    out.music = r.U16();
    if (out.music >= EnumValue(music::Last)) r.BadValue();
    const std::uint8_t sounds = r.U8();
    if (sounds > NetMaxSoundEvents || sounds * kSoundEventBytes > r.Left()) r.BadValue();
    out.sounds.clear();
    if (!r.Failed()) out.sounds.resize(sounds);
    for (NetSoundEvent& e : out.sounds) {
        e.serial = r.U32();
        const std::uint8_t kind = r.U8();
        e.index = r.U16();
        const std::uint32_t object = r.U32();
        e.layer = r.U8();
        e.x = r.F32();
        e.y = r.F32();
        e.kind = static_cast<NetSoundKind>(kind);
        e.object = object == 0xffffffffu ? -1 : static_cast<std::int32_t>(object);
        const bool isEffect = e.kind == NetSoundKind::EffectStarted || e.kind == NetSoundKind::SustainedStarted ||
                              e.kind == NetSoundKind::EffectStopped;
        // The kinds other than the three effect ones index the dialogue lines, so the limit
        // depends on the kind.
        const int indexLimit = isEffect ? EnumValue(soundFX::Last) : EnumValue(dialog::Last);
        if (e.serial == 0 || kind >= static_cast<std::uint8_t>(NetSoundKind::Count) || e.index >= indexLimit ||
            (object != 0xffffffffu && object >= static_cast<std::uint32_t>(NetMaxObjectId)) || e.layer >= LayerCount)
            r.BadValue();
    }
    return r.Result();
}
