#include "net/NetMessages.h"

#include <cmath>
#include <cstring>

#include "base/Input.h"
#include "objects/Object.h"

namespace {

constexpr std::uint8_t kMagic0 = 'Q';
constexpr std::uint8_t kMagic1 = 'F';
constexpr std::size_t kHeaderBytes = 4;
// The smallest snapshot entry: identifier and field mask.
constexpr std::size_t kMinEntryBytes = 5;
constexpr std::size_t kRemovedBytes = 4;
constexpr std::size_t kDeviceInputBytes = 12;

class Writer {
public:
    explicit Writer(NetMessage type) {
        bytes_ = {kMagic0, kMagic1, NetProtocolVersion, static_cast<std::uint8_t>(EnumValue(type))};
    }
    void U8(std::uint8_t v) { bytes_.push_back(v); }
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
    std::vector<std::uint8_t> Take() { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
};

// Reads past the header; any read beyond the end marks the reader failed
// and yields zero, so a decoder checks Ok() once at the end.
class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size), at_(kHeaderBytes) {}
    std::uint8_t U8() {
        if (at_ + 1 > size_) return Fail();
        return data_[at_++];
    }
    std::uint16_t U16() {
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
        if (!std::isfinite(v)) badValue_ = true;
        return v;
    }
    std::size_t Left() const { return at_ <= size_ ? size_ - at_ : 0; }
    void BadValue() { badValue_ = true; }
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

std::vector<std::uint8_t> EncodeFarewell(NetMessage type, const NetFarewellMessage& message) {
    Writer w(type);
    w.U8(static_cast<std::uint8_t>(EnumValue(message.reason)));
    return w.Take();
}

void WriteObjectFields(Writer& w, const NetObjectEntry& e) {
    w.U32(static_cast<std::uint32_t>(e.state.id));
    w.U8(e.fields);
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
    if (e.fields & NetFieldColor) {
        for (std::uint8_t c : s.color) w.U8(c);
    }
}

void ReadObjectFields(Reader& r, NetObjectEntry& e) {
    const std::uint32_t id = r.U32();
    if (id >= static_cast<std::uint32_t>(NetMaxObjectId)) r.BadValue();
    e.state.id = static_cast<std::int32_t>(id);
    e.fields = r.U8();
    if (e.fields == 0 || (e.fields & ~NetFieldAll) != 0) r.BadValue();
    NetObjectState& s = e.state;
    if (e.fields & NetFieldLook) {
        s.layer = r.U8();
        s.texture = r.U16();
        if (s.layer >= LayerCount || s.texture >= EnumValue(Texture::Last)) r.BadValue();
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
    if (e.fields & NetFieldColor) {
        for (std::uint8_t& c : s.color) c = r.U8();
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
    const std::size_t length = message.levelName.size() < NetMaxLevelName ? message.levelName.size() : NetMaxLevelName;
    w.U8(static_cast<std::uint8_t>(length));
    for (std::size_t i = 0; i < length; ++i) w.U8(static_cast<std::uint8_t>(message.levelName[i]));
    return w.Take();
}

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
    }
    w.U16(static_cast<std::uint16_t>(message.removed.size()));
    for (std::int32_t id : message.removed) w.U32(static_cast<std::uint32_t>(id));
    w.U16(static_cast<std::uint16_t>(message.entries.size()));
    for (const NetObjectEntry& e : message.entries) WriteObjectFields(w, e);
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
    if (out.newestFrame == 0 || out.deviceCount < 1 || out.deviceCount > NetMaxDevices || out.frameCount < 1 ||
        out.frameCount > NetInputHistory || out.frameCount > out.newestFrame) {
        r.BadValue();
        return r.Result();
    }
    static_assert(InputActionCount < 32, "one bit per action in a 32-bit word");
    constexpr std::uint32_t kActionBits = (1u << InputActionCount) - 1u;
    for (int f = 0; f < out.frameCount; ++f) {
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

NetDecodeResult DecodeNetSnapshot(const std::uint8_t* data, std::size_t size, NetSnapshot& out) {
    if (const NetDecodeResult h = ExpectHeader(data, size, NetMessage::Snapshot); h != NetDecodeResult::Ok) return h;
    Reader r(data, size);
    out.sequence = r.U32();
    out.baseline = r.U32();
    if (out.sequence == 0 || out.baseline >= out.sequence) r.BadValue();
    for (NetCameraState& c : out.cameras) {
        c.x = r.F32();
        c.y = r.F32();
        c.zoomX = r.F32();
        c.zoomY = r.F32();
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
    if (entryCount > NetMaxSnapshotObjects || entryCount * kMinEntryBytes > r.Left()) r.BadValue();
    if (r.Failed()) return r.Result();
    out.entries.reserve(entryCount);
    for (int i = 0; i < entryCount && !r.Failed(); ++i) {
        NetObjectEntry e;
        ReadObjectFields(r, e);
        out.entries.push_back(e);
    }
    return r.Result();
}
