/*
 * Runs one network game from either side, with its state in the single Session behind S(). The
 * host puts remote input into controller slots before a frame; after it, the host captures the
 * drawn objects, cameras, music and sounds and sends each welcomed receiver the difference from
 * the last snapshot it confirmed. The receiver rebuilds those states, keeps ghost objects
 * (mirrors) matching the newest one, plays the sounds and answers with its input and that
 * snapshot's number. Starting either role first stops the one before. NetBeforeFrame must run
 * before the game reads its controllers, NetAfterFrame once the frame is done.
 */
#include "net/NetSession.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <unordered_map>

#include "base/ErrorLog.h"
#include "base/GameFlags.h"
#include "base/Input.h"
#include "base/Platform.h"
#include "audio/SoundComponent.h"
#include "net/NetTransport.h"
#include "objects/Component.h"
#include "objects/Object.h"
#include "players/CharacterCommon.h"
#include "players/Player.h"
#include "render/Camera.h"
#include "render/Draw.h"
#include "render/OverlayTextureComponent.h"
#include "render/ParticleEmitter.h"
#include "render/Texture.h"

namespace {

constexpr const char* kModule = "src\\net\\NetSession";
// Snapshots a side keeps to decode or encode differences against; a
// receiver that confirms nothing newer than this many frames gets a whole
// snapshot again.
constexpr int kSnapshotRing = 64;
// A connection that has not said hello this long after connecting, or that
// sent this many refused messages, is closed: it holds one of the three places.
constexpr std::uint32_t kHelloWithinMs = 5000;
constexpr int kBadMessagesAllowed = 64;
// A sound event rides in this many snapshots after it happened, so a lost
// datagram loses no sound; a receiver plays each one once.
constexpr std::uint32_t kSoundRepeatSnapshots = 8;
// Not 0, which is silence, so the first snapshot heard sets the music even when the host plays
// none.
constexpr std::uint16_t kMusicUnknown = 0xffff;

// What the host keeps for one connection, from its Connected event until its Disconnected event. A
// slot of -1 belongs to a device that found no free controller slot and is not heard. Once closing
// is set, messages from the peer are ignored.
struct RemoteReceiver {
    int peer = -1;
    bool welcomed = false;
    std::uint8_t number = 0;
    int deviceCount = 0;
    int slots[NetMaxDevices] = {-1, -1, -1, -1};  // controller slot of each of its devices
    std::uint32_t lastInputFrame = 0;
    std::uint32_t ackedSnapshot = 0;
    std::uint32_t connectedAt = 0;  // Platform ticks
    int badMessages = 0;
    bool closing = false;
};

// Holds states by sequence modulo 64, with the sequence beside each to tell whose state is in the
// slot. Number 70 lands in slot 6 and replaces number 6, so Find(6) then gives null. A pointer
// from Find is good only until Store reaches its slot again.
struct SnapshotRing {
    NetWorldState states[kSnapshotRing];
    std::uint32_t sequences[kSnapshotRing] = {};
    const NetWorldState* Find(std::uint32_t sequence) const {
        // 0 marks an empty slot and also a receiver that has confirmed nothing; without this test
        // it would match slot 0 of a cleared ring.
        if (sequence == 0) return nullptr;
        const int i = static_cast<int>(sequence % kSnapshotRing);
        return sequences[i] == sequence ? &states[i] : nullptr;
    }
    // Hands back the slot with its old state still inside; the caller must overwrite all of it.
    NetWorldState& Store(std::uint32_t sequence) {
        const int i = static_cast<int>(sequence % kSnapshotRing);
        sequences[i] = sequence;
        return states[i];
    }
    void Clear() { std::fill(std::begin(sequences), std::end(sequences), 0u); }
};

// Only one side's members are in use at a time. A member that must not carry over into the next
// game has to be reset in ForgetSession.
struct Session {
    NetRole role = NetRole::None;
    NetTransport transport;
    NetStatus status;
    SnapshotRing ring;
    // Host.
    std::vector<RemoteReceiver> receivers;
    std::uint32_t sequence = 0;
    bool stateAnnounced = false;
    GameState announcedState = GameState::Last;
    std::string announcedLevel;
    bool announcedPause = false;
    std::uint32_t soundSerial = 0;
    struct HeardSound {
        std::uint32_t firstSnapshot;  // the snapshot that carries it first
        NetSoundEvent event;
    };
    std::vector<HeardSound> recentSounds;
    // Receiver.
    bool connected = false;
    int localDevices[NetMaxDevices] = {KeyboardControllerIndex, -5, -5, -5};
    int localDeviceCount = 1;
    std::uint32_t inputFrame = 0;
    NetInputFrame inputHistory[NetInputHistory];  // [0] newest
    NetWorldState shown;                          // what the mirrors show
    std::unordered_map<std::int32_t, std::int32_t> mirrors;  // host identifier -> local identifier
    std::uint64_t mirrorRelease = 0;                          // PoolReleaseCount the mirrors belong to
    std::unordered_map<int, std::int32_t> speakers;           // layer -> hidden object sounds without a mirror play on
    std::uint32_t heardSound = 0;                             // serial of the newest sound event played
    std::uint16_t playingMusic = kMusicUnknown;
    bool ended = false;
};

Session& S() {
    static Session session;
    return session;
}

void NoAcceptance() {}
void NoEnd(const char*) {}

NetCallTable& Calls() {
    static NetCallTable calls{NoAcceptance, NoEnd};
    return calls;
}

// Clamped before scaling, as values outside 0..1 would not fit a byte. 0.5 becomes 127.5, rounds
// to 128 and is shown as about 0.502 on the other side.
std::uint8_t ColorByte(float c) {
    const float clamped = c < 0.0f ? 0.0f : (c > 1.0f ? 1.0f : c);
    return static_cast<std::uint8_t>(std::lround(clamped * 255.0f));
}

// The decoder refuses a message with NaN or infinity in it, so one such value would cost the
// receiver the whole snapshot; it is sent as 0.
float FiniteOrZero(double v) { return std::isfinite(v) ? static_cast<float>(v) : 0.0f; }

bool IsShaderEffect(ComponentType kind) {
    return kind > ComponentType::Shader_Effect_Start && kind < ComponentType::Shader_Effect_End;
}

// The colour-trip effects move their spots every frame, so their settings
// are sent only with a new kind; the receiver's copy moves its own.
bool EffectAnimatesItsSettings(std::uint8_t kind) {
    return kind == EnumValue(ComponentType::ColorTripEffect) || kind == EnumValue(ComponentType::FullColorTripEffect);
}

void ColorBytes(const Color4f& color, std::uint8_t (&out)[4]) {
    out[0] = ColorByte(color.r);
    out[1] = ColorByte(color.g);
    out[2] = ColorByte(color.b);
    out[3] = ColorByte(color.a);
}
Color4f ColorOfBytes(const std::uint8_t (&c)[4]) {
    return Color4f{c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, c[3] / 255.0f};
}

std::uint16_t FrameOf(std::int64_t frame) { return static_cast<std::uint16_t>(std::clamp<std::int64_t>(frame, 0, 0xffff)); }

// Field groups in which b differs from a. Floats are compared exactly, which works because both
// states hold values already narrowed to what is sent; an object at rest gives 0. The identifier
// is not compared, so callers pair the states first.
std::uint16_t ChangedFields(const NetObjectState& a, const NetObjectState& b) {
    std::uint16_t fields = 0;
    if (a.layer != b.layer || a.texture != b.texture) fields |= NetFieldLook;
    if (a.frame != b.frame) fields |= NetFieldFrame;
    if (a.x != b.x || a.y != b.y) fields |= NetFieldPosition;
    if (a.scaleX != b.scaleX || a.scaleY != b.scaleY) fields |= NetFieldScale;
    if (a.rotation != b.rotation) fields |= NetFieldRotation;
    if (!std::equal(std::begin(a.color), std::end(a.color), std::begin(b.color))) fields |= NetFieldColor;
    if (a.effect != b.effect || (!EffectAnimatesItsSettings(a.effect) && a.effectText != b.effectText))
        fields |= NetFieldEffect;
    if (a.overlays != b.overlays) fields |= NetFieldOverlays;
    if (a.emitters != b.emitters || a.emittersInFront != b.emittersInFront || a.particles != b.particles)
        fields |= NetFieldParticles;
    return fields;
}

// Counterpart of ChangedFields: takes over only the named groups and leaves the others as the
// baseline had them. A new group needs a line here, in ChangedFields and in both directions of the
// byte format.
void CopyFields(const NetObjectState& from, std::uint16_t fields, NetObjectState& to) {
    to.id = from.id;
    if (fields & NetFieldLook) {
        to.layer = from.layer;
        to.texture = from.texture;
    }
    if (fields & NetFieldFrame) to.frame = from.frame;
    if (fields & NetFieldPosition) {
        to.x = from.x;
        to.y = from.y;
    }
    if (fields & NetFieldScale) {
        to.scaleX = from.scaleX;
        to.scaleY = from.scaleY;
    }
    if (fields & NetFieldRotation) to.rotation = from.rotation;
    if (fields & NetFieldColor) std::copy(std::begin(from.color), std::end(from.color), std::begin(to.color));
    if (fields & NetFieldEffect) {
        to.effect = from.effect;
        to.effectText = from.effectText;
    }
    if (fields & NetFieldOverlays) to.overlays = from.overlays;
    if (fields & NetFieldParticles) {
        to.emitters = from.emitters;
        to.emittersInFront = from.emittersInFront;
        to.particles = from.particles;
    }
}

bool HasLiveParticles(const GameObject& o) {
    for (const ComponentRecord& r : o.Components) {
        if (r.type == ComponentType::ParticleEmitter && r.data != nullptr &&
            static_cast<const ParticleEmitterData*>(r.data)->LiveCount > 0)
            return true;
    }
    return false;
}

// What an object draws besides its quad: its shader effect, overlays and
// live particles. At most `particleBudget` particles are taken (the rest of
// the snapshot's share); the budget shrinks by what was taken.
void CaptureLooks(const GameObject& o, NetObjectState& s, int& particleBudget) {
    // Counts the emitters taken, which also gives each its number. Emitters without data or beyond
    // NetMaxEmitters get none.
    int emitter = 0;
    for (const ComponentRecord& r : o.Components) {
        if (r.data == nullptr) continue;
        if (IsShaderEffect(r.type) && s.effect == 0) {
            s.effect = static_cast<std::uint8_t>(EnumValue(r.type));
            std::ostringstream text;
            WriteComponent(text, r);
            for (char c : text.str()) {
                // Cut at the limit and cleared of characters the decoder would refuse. A line
                // break becomes a space, which still separates values when the text is read from a
                // stream.
                if (static_cast<int>(s.effectText.size()) >= NetMaxEffectText) break;
                s.effectText.push_back(c >= 0x20 && c <= 0x7e ? c : ' ');
            }
        } else if (r.type == ComponentType::OverlayTexture && static_cast<int>(s.overlays.size()) < NetMaxOverlays) {
            const auto& d = *static_cast<const OverlayTextureData*>(r.data);
            NetOverlayState ov;
            ov.texture = static_cast<std::uint16_t>(EnumValue(d.OverlayTextureSlot));
            ov.frame = FrameOf(d.Frame);
            ov.offsetX = FiniteOrZero(d.OverlayOffsetX);
            ov.offsetY = FiniteOrZero(d.OverlayOffsetY);
            ov.scaleAddX = FiniteOrZero(d.ScaleAddX);
            ov.scaleAddY = FiniteOrZero(d.ScaleAddY);
            ov.rotationAdd = FiniteOrZero(d.RotationAdd);
            ColorBytes(d.OverlayColor, ov.color);
            ov.inFront = d.InFront ? 1 : 0;
            s.overlays.push_back(ov);
        } else if (r.type == ComponentType::ParticleEmitter && emitter < NetMaxEmitters) {
            const auto& e = *static_cast<const ParticleEmitterData*>(r.data);
            // Emitter 2 sets bit 2, value 4, whether or not it has a live particle at the moment.
            if (e.InFront) s.emittersInFront = static_cast<std::uint8_t>(s.emittersInFront | (1u << emitter));
            for (const Particle& p : e.Slots) {
                if (!p.Alive) continue;
                // Leaves only the particle loop: the emitter is still counted below, so later
                // emitters keep their numbers once the budget is gone.
                if (particleBudget <= 0 || static_cast<int>(s.particles.size()) >= NetMaxObjectParticles) break;
                NetParticleState ps;
                ps.emitter = static_cast<std::uint8_t>(emitter);
                ps.texture = static_cast<std::uint16_t>(EnumValue(p.TextureSlot));
                ps.frame = FrameOf(p.AnimationFrame);
                ps.x = FiniteOrZero(p.Position.x);
                ps.y = FiniteOrZero(p.Position.y);
                ps.scaleX = FiniteOrZero(p.Scale.x);
                ps.scaleY = FiniteOrZero(p.Scale.y);
                ps.rotation = FiniteOrZero(p.Rotation);
                ColorBytes(p.Color, ps.color);
                s.particles.push_back(ps);
                --particleBudget;
            }
            ++emitter;
        }
    }
    s.emitters = static_cast<std::uint8_t>(emitter);
}

// ---- host ----

RemoteReceiver* ReceiverOfPeer(int peer) {
    for (RemoteReceiver& r : S().receivers) {
        if (r.peer == peer) return &r;
    }
    return nullptr;
}

void CountBadMessage(NetDecodeResult result) {
    Session& s = S();
    // One line per session: a peer that keeps sending damaged messages must
    // not flood the error stream.
    if (s.status.badMessages == 0) ReportError(NetDecodeResultText(result), kModule, __LINE__);
    ++s.status.badMessages;
}

// Players leave before the slot is released, so that a slot claimed anew does not still carry
// them. Slots and count are reset, which makes a second call do nothing.
void ReleaseReceiver(RemoteReceiver& r) {
    for (int d = 0; d < r.deviceCount; ++d) {
        if (r.slots[d] < 0) continue;
        LeavePlayersOfDevice(r.slots[d]);
        ReleaseRemoteControllerSlot(r.slots[d]);
        r.slots[d] = -1;
    }
    r.deviceCount = 0;
    r.welcomed = false;
}

// Lowest number no welcomed receiver has: with 1 and 3 taken it is 2. 0 means that all are taken.
std::uint8_t FreeReceiverNumber() {
    for (std::uint8_t n = 1; n <= NetMaxReceivers; ++n) {
        bool used = false;
        for (const RemoteReceiver& r : S().receivers) used = used || (r.welcomed && r.number == n);
        if (!used) return n;
    }
    return 0;
}

void SendStateChange(int peer) {
    // The name is cut and some characters are replaced because the decoder refuses more than
    // NetMaxLevelName bytes or anything but printable ASCII. Each byte is replaced singly, so a
    // two-byte UTF-8 letter becomes two question marks.
    NetStateChange change{CurrentGameState, CurrentLevelName.substr(0, NetMaxLevelName), GamePaused};
    for (char& c : change.levelName) {
        if (c < 0x20 || c > 0x7e) c = '?';
    }
    SendReliable(S().transport, peer, EncodeNetStateChange(change));
}

// The farewell has to be sent before the disconnect, so that the other side can tell its player
// the reason.
void Refuse(RemoteReceiver& r, NetFarewell reason) {
    SendReliable(S().transport, r.peer, EncodeNetRefused(NetFarewellMessage{reason}));
    DisconnectPeer(S().transport, r.peer);
}

void WelcomeReceiver(RemoteReceiver& r, const NetHello& hello) {
    if (r.welcomed) return;  // a repeated hello changes nothing
    // Slots are counted before one is claimed, which makes joining all or nothing: a hello with 3
    // devices is refused when 2 slots are free, and no claimed slot has to be given back.
    int free = 0;
    for (int c = 0; c < ControllerSlotCount; ++c) free += ControllerSlotInUse(c) ? 0 : 1;
    const std::uint8_t number = FreeReceiverNumber();
    if (free < hello.deviceCount || number == 0) {
        Refuse(r, NetFarewell::GameFull);
        return;
    }
    r.deviceCount = hello.deviceCount;
    for (int d = 0; d < r.deviceCount; ++d) r.slots[d] = ClaimRemoteControllerSlot();
    r.welcomed = true;
    r.number = number;
    SendReliable(S().transport, r.peer, EncodeNetWelcome(NetWelcome{number}));
    // HostSendFrame announces the state only when it changes, so a newcomer has to be told here.
    SendStateChange(r.peer);
}

// Feeds one decoded input message into the controller slots of its receiver. It relies on
// DecodeNetInput for counts that fit the arrays and for a frameCount no larger than newestFrame.
void ApplyRemoteInput(RemoteReceiver& r, const NetInputMessage& m) {
    // A receiver's devices only grow (a pad plugged in there); each new one
    // takes a free controller slot, or is not heard while none is free.
    if (m.deviceCount < r.deviceCount) {
        CountBadMessage(NetDecodeResult::BadValue);
        return;
    }
    for (; r.deviceCount < m.deviceCount; ++r.deviceCount) r.slots[r.deviceCount] = ClaimRemoteControllerSlot();
    // The confirmation is taken even from a message whose input is old. It only rises, and a
    // number above the newest snapshot captured is ignored, as no such snapshot exists yet.
    if (m.ackedSnapshot > r.ackedSnapshot && m.ackedSnapshot <= S().sequence) r.ackedSnapshot = m.ackedSnapshot;
    if (m.newestFrame <= r.lastInputFrame) return;  // late or repeated: nothing new
    NetDeviceInput merged[NetMaxDevices];
    // Frames not seen yet, oldest first: their presses and releases all count.
    for (int k = m.frameCount - 1; k >= 0; --k) {
        // With lastInputFrame 10 and a message of 8 frames ending at 13, k = 7..3 are frames 6..10
        // and are skipped; k = 2, 1, 0 bring 11, 12 and 13. The subtraction cannot wrap, since
        // frameCount is at most newestFrame.
        if (m.newestFrame - static_cast<std::uint32_t>(k) <= r.lastInputFrame) continue;
        for (int d = 0; d < r.deviceCount; ++d) {
            merged[d].pressed |= m.frames[k].devices[d].pressed;
            merged[d].released |= m.frames[k].devices[d].released;
        }
    }
    for (int d = 0; d < r.deviceCount; ++d) {
        if (r.slots[d] < 0) continue;
        ControllerSlot& slot = Controllers[r.slots[d]];
        // Held is a state, so the newest frame alone decides it; a press is an event and is
        // gathered from every new frame above.
        const std::uint32_t held = m.frames[0].devices[d].held;
        for (int a = 0; a < InputActionCount; ++a) {
            const std::uint32_t bit = 1u << a;
            slot.held[a] = (held & bit) != 0;
            // Added to what the slot has: when two messages arrive before the same game frame, the
            // second must not erase the first one's presses.
            slot.pressed[a] = slot.pressed[a] || (merged[d].pressed & bit) != 0;
            slot.released[a] = slot.released[a] || (merged[d].released & bit) != 0;
        }
    }
    r.lastInputFrame = m.newestFrame;
}

void CountBadMessageOf(RemoteReceiver& r, NetDecodeResult result) {
    CountBadMessage(result);
    if (++r.badMessages >= kBadMessagesAllowed && !r.closing) {
        r.closing = true;
        DisconnectPeer(S().transport, r.peer);
    }
}

void HostReceived(int peer, const std::vector<std::uint8_t>& bytes) {
    RemoteReceiver* r = ReceiverOfPeer(peer);
    if (r == nullptr || r->closing) return;
    NetMessage type;
    NetDecodeResult result = DecodeNetHeader(bytes.data(), bytes.size(), type);
    if (result == NetDecodeResult::WrongVersion) {
        Refuse(*r, NetFarewell::WrongVersion);
        return;
    }
    if (result != NetDecodeResult::Ok) {
        CountBadMessageOf(*r, result);
        return;
    }
    switch (type) {
        case NetMessage::Hello: {
            NetHello hello;
            result = DecodeNetHello(bytes.data(), bytes.size(), hello);
            if (result == NetDecodeResult::Ok) WelcomeReceiver(*r, hello);
            break;
        }
        case NetMessage::Input: {
            NetInputMessage input;
            result = DecodeNetInput(bytes.data(), bytes.size(), input);
            // Input that comes before the welcome is valid but has no slots to go to; it is
            // dropped and not counted as bad.
            if (result == NetDecodeResult::Ok && r->welcomed) ApplyRemoteInput(*r, input);
            break;
        }
        // Only the header is looked at, as the reason makes no difference here. The entry stays
        // until the Disconnected event releases its slots.
        case NetMessage::Goodbye:
            DisconnectPeer(S().transport, peer);
            break;
        default:
            result = NetDecodeResult::WrongType;  // a receiver sends nothing else
            break;
    }
    if (result != NetDecodeResult::Ok) CountBadMessageOf(*r, result);
}

// Drains everything the transport has, then recounts the welcomed receivers and closes connections
// whose hello is overdue. HostHeard queues nothing and HostSendFrame captures nothing while that
// count is 0, so it has to be fresh before the frame runs.
void HostEvents() {
    Session& s = S();
    for (NetTransportEvent e = PollTransport(s.transport); e.kind != NetTransportEventKind::None;
         e = PollTransport(s.transport)) {
        switch (e.kind) {
            case NetTransportEventKind::Connected: {
                RemoteReceiver r;
                r.peer = e.peer;
                r.connectedAt = PlatformCalls().ticks();
                s.receivers.push_back(r);
                break;
            }
            case NetTransportEventKind::Received:
                HostReceived(e.peer, e.bytes);
                break;
            case NetTransportEventKind::Disconnected: {
                auto gone = std::find_if(s.receivers.begin(), s.receivers.end(),
                                         [&](const RemoteReceiver& r) { return r.peer == e.peer; });
                if (gone != s.receivers.end()) {
                    // The slots must be freed before the entry goes, as the entry holds the record
                    // of which ones it claimed.
                    ReleaseReceiver(*gone);
                    s.receivers.erase(gone);
                }
                break;
            }
            case NetTransportEventKind::None:
                break;
        }
    }
    s.status.receivers = 0;
    for (RemoteReceiver& r : s.receivers) {
        s.status.receivers += r.welcomed ? 1 : 0;
        if (!r.welcomed && !r.closing && PlatformCalls().ticks() - r.connectedAt > kHelloWithinMs) {
            r.closing = true;
            DisconnectPeer(s.transport, r.peer);
        }
    }
}

// The tune the host's music channel plays or is switching to; 0 none.
std::uint16_t HostMusic() {
    const SoundComponent* channel = MusicChannel();
    if (channel == nullptr || channel->type != soundType::music) return 0;
    // A requested track wins over the current one, so receivers switch as soon as the host asks
    // for the change.
    const int track = channel->requested >= 0 ? channel->requested : channel->current;
    return track > 0 && track < EnumValue(music::Last) ? static_cast<std::uint16_t>(track) : 0;
}

// Queues one sound for the next snapshots. Without a welcomed receiver nothing is queued and no
// serial is used, which lets the callbacks stay installed in any role.
void HostHeard(NetSoundKind kind, int index, const GameObject* object) {
    Session& s = S();
    if (s.role != NetRole::Host || s.status.receivers == 0) return;
    NetSoundEvent e;
    e.serial = ++s.soundSerial;
    e.kind = kind;
    e.index = static_cast<std::uint16_t>(index);
    // The ScreenQuad and the narration belong to no layer with a view: heard in the middle.
    e.layer = static_cast<std::uint8_t>(EnumValue(Layer::None));
    if (object != nullptr && object != &ScreenQuad) {
        // An identifier outside the range the decoder takes stays -1, but the layer and place are
        // still filled in, so the receiver can play the sound there through a speaker.
        if (object->Id >= 0 && object->Id < NetMaxObjectId) e.object = object->Id;
        e.layer = static_cast<std::uint8_t>(EnumValue(object->Layer));
        e.x = FiniteOrZero(object->Position.x);
        e.y = FiniteOrZero(object->Position.y);
    }
    if (static_cast<int>(s.recentSounds.size()) >= NetMaxSoundEvents) s.recentSounds.erase(s.recentSounds.begin());
    // sequence + 1 is the snapshot HostSendFrame will number next, as it counts up before it
    // sends.
    s.recentSounds.push_back(Session::HeardSound{s.sequence + 1, e});
}

void HostHeardEffect(const GameObject* object, soundFX effect, bool sustained) {
    HostHeard(sustained ? NetSoundKind::SustainedStarted : NetSoundKind::EffectStarted, EnumValue(effect), object);
}
void HostHeardEffectStop(const GameObject* object, soundFX effect) {
    HostHeard(NetSoundKind::EffectStopped, EnumValue(effect), object);
}
void HostHeardDialogue(int index) { HostHeard(NetSoundKind::DialogueStarted, index, nullptr); }
void HostHeardDialogueStop() { HostHeard(NetSoundKind::DialogueStopped, 0, nullptr); }

void HostSendFrame() {
    Session& s = S();
    // Nobody to send to: no capture is made, but the transport is still flushed so that answers
    // such as a refusal go out.
    if (s.status.receivers == 0) {
        FlushTransport(s.transport);
        return;
    }
    if (!s.stateAnnounced || s.announcedState != CurrentGameState || s.announcedLevel != CurrentLevelName ||
        s.announcedPause != GamePaused) {
        for (const RemoteReceiver& r : s.receivers) {
            if (r.welcomed) SendStateChange(r.peer);
        }
        s.stateAnnounced = true;
        s.announcedState = CurrentGameState;
        s.announcedLevel = CurrentLevelName;
        s.announcedPause = GamePaused;
    }
    ++s.sequence;
    // Stored before the baselines are looked up, so the slot of number sequence - 64 is already
    // taken over and is no longer found under its old number. A baseline can therefore lie at most
    // 63 snapshots back.
    NetWorldState& now = s.ring.Store(s.sequence);
    CaptureWorldState(now);
    NetSnapshot snapshot;
    const std::uint16_t music = HostMusic();
    std::vector<NetSoundEvent> sounds;
    // A sound first carried by snapshot 101 goes out in 101 to 108; at 109, 101 + 8 <= 109 holds
    // and it is dropped.
    std::erase_if(s.recentSounds, [&](const Session::HeardSound& h) {
        return h.firstSnapshot + kSoundRepeatSnapshots <= s.sequence;
    });
    for (const Session::HeardSound& h : s.recentSounds) sounds.push_back(h.event);
    for (const RemoteReceiver& r : s.receivers) {
        if (!r.welcomed) continue;
        const NetWorldState* baseline = s.ring.Find(r.ackedSnapshot);
        // One snapshot object serves all receivers in turn; DiffWorldStates clears its lists and
        // the lines below set the rest, so nothing meant for one receiver reaches the next.
        DiffWorldStates(baseline, now, snapshot);
        snapshot.music = music;
        snapshot.sounds = sounds;
        snapshot.sequence = s.sequence;
        // A baseline no longer in the ring is announced as 0, to match the whole snapshot that
        // DiffWorldStates made for null.
        snapshot.baseline = baseline != nullptr ? r.ackedSnapshot : 0;
        const std::vector<std::uint8_t> bytes = EncodeNetSnapshot(snapshot);
        SendUnreliable(s.transport, r.peer, bytes);
        s.status.snapshotBytesSent += bytes.size();
        ++s.status.snapshotsSent;
    }
    FlushTransport(s.transport);
}

// ---- receiver ----

void EndReceiverGame(const char* message) {
    Session& s = S();
    // Several paths can end the game, and only the first message is reported. The role stays
    // Receiver until StopNetworkPlay, so other functions test ended as well. It is set before the
    // callback, so that stopping from inside the callback sends no goodbye over the closed
    // transport.
    if (s.ended) return;
    s.ended = true;
    CloseTransport(s.transport);
    Calls().receiverEnded(message);
}

NetDeviceInput CaptureDevice(int device) {
    NetDeviceInput in;
    if (!IsInputDevice(device)) return in;
    const KeyboardInputRecord* keyboard = KeyboardRecordOf(device);
    const bool* held = keyboard ? keyboard->held : Controllers[device].held;
    const bool* pressed = keyboard ? keyboard->pressed : Controllers[device].pressed;
    const bool* released = keyboard ? keyboard->released : Controllers[device].released;
    for (int a = 0; a < InputActionCount; ++a) {
        const std::uint32_t bit = 1u << a;
        if (held[a]) in.held |= bit;
        if (pressed[a]) in.pressed |= bit;
        if (released[a]) in.released |= bit;
    }
    return in;
}

bool IsLocalDevice(int device) {
    const Session& s = S();
    return std::find(s.localDevices, s.localDevices + s.localDeviceCount, device) != s.localDevices + s.localDeviceCount;
}

// Pads plugged in here since joining become devices of this receiver, as a
// pad plugged in during local play becomes a player.
void TakeNewPads() {
    // The list only grows and keeps its order while joined: a place in it is the device number the
    // host has tied to a controller slot, and the host refuses input with fewer devices than
    // before. Remote slots are left out, as they are not pads of this machine.
    Session& s = S();
    for (int c = 0; c < ControllerSlotCount && s.localDeviceCount < NetMaxDevices; ++c) {
        if (Controllers[c].joystick != nullptr && !Controllers[c].remote && !IsLocalDevice(c))
            s.localDevices[s.localDeviceCount++] = c;
    }
    s.status.devices = s.localDeviceCount;
}

// While the host's game is paused, Back on any device of this machine
// leaves the host's game (its players leave there) and returns to the menu.
bool ReceiverAsksToLeave() {
    const Session& s = S();
    if (!s.status.hostPaused || CurrentGameState != GameState::RemotePlay) return false;
    for (int d = 0; d < s.localDeviceCount; ++d) {
        if (CaptureDevice(s.localDevices[d]).pressed & (1u << EnumValue(InputActions::Back1))) return true;
    }
    return false;
}

void ReceiverSendInput() {
    Session& s = S();
    if (!s.status.welcomed) return;
    TakeNewPads();
    // Makes room at [0] by moving [0..6] to [1..7]. It has to run from the back, as a forward copy
    // would spread the newest frame over the whole history.
    std::copy_backward(s.inputHistory, s.inputHistory + NetInputHistory - 1, s.inputHistory + NetInputHistory);
    for (int d = 0; d < NetMaxDevices; ++d) {
        s.inputHistory[0].devices[d] = d < s.localDeviceCount ? CaptureDevice(s.localDevices[d]) : NetDeviceInput{};
    }
    // Counted up before use, so the first frame sent is 1; the decoder refuses 0.
    ++s.inputFrame;
    NetInputMessage m;
    m.newestFrame = s.inputFrame;
    m.ackedSnapshot = s.status.shownSnapshot;
    m.deviceCount = static_cast<std::uint8_t>(s.localDeviceCount);
    // In frame 3 only three frames exist and three are sent; from frame 8 on it is eight.
    m.frameCount = static_cast<std::uint8_t>(std::min<std::uint32_t>(s.inputFrame, NetInputHistory));
    std::copy(s.inputHistory, s.inputHistory + NetInputHistory, m.frames);
    SendUnreliable(s.transport, 0, EncodeNetInput(m));
    FlushTransport(s.transport);
}

void DestroyMirror(std::int32_t hostId) {
    Session& s = S();
    auto it = s.mirrors.find(hostId);
    if (it == s.mirrors.end()) return;
    if (GameObject* o = GetObject(it->second)) DestroyObject(o);
    s.mirrors.erase(it);
}

// Sets the plain fields whether or not they changed; looks that need components are left to the
// Show functions. The texture is loaded on demand, since the host may use one this machine has not
// needed yet.
void PlaceMirror(GameObject* o, const NetObjectState& state) {
    const Texture texture = static_cast<Texture>(state.texture);
    if (!IsTextureLoaded(texture)) LoadTexture(texture);
    o->TextureSlot = texture;
    o->AnimationFrame = state.frame;
    o->Position = Vec2d{state.x, state.y};
    o->Scale = Vec2d{state.scaleX, state.scaleY};
    o->Rotation = state.rotation;
    o->Color = Color4f{state.color[0] / 255.0f, state.color[1] / 255.0f, state.color[2] / 255.0f,
                       state.color[3] / 255.0f};
    o->Moved = true;
}

int CountOfKind(const GameObject* o, ComponentType kind) {
    int n = 0;
    for (const ComponentRecord& r : o->Components) n += r.type == kind ? 1 : 0;
    return n;
}

// Adds or removes the mirror's components of a kind until it has `count`.
void KeepComponentCount(GameObject* o, ComponentType kind, int count) {
    // Removes from the highest instance down, so the lower ones keep their numbers: going from 4
    // to 2 removes 4, then 3. Adding stops early when a component cannot be added, so callers must
    // still test for null.
    int have = CountOfKind(o, kind);
    while (have > count) RemoveComponent(o, kind, have--);
    while (have < count && AddComponent(o, kind) != nullptr) ++have;
}

// Replaces the effect instead of altering it, so settings missing from the new text fall back to
// defaults and not to the old effect's values. Nothing happens when kind and text are both as
// before.
void ShowEffect(GameObject* o, const NetObjectState& state, const NetObjectState* before) {
    ComponentType have = ComponentType::None;
    for (const ComponentRecord& r : o->Components) {
        if (IsShaderEffect(r.type)) have = r.type;
    }
    const ComponentType want = state.effect != 0 ? static_cast<ComponentType>(state.effect) : ComponentType::None;
    const bool newSettings = before == nullptr || before->effectText != state.effectText;
    if (have == want && !newSettings) return;
    if (have != ComponentType::None) RemoveComponent(o, have, 1);
    if (want == ComponentType::None) return;
    // The settings are read as a level file's: a reader that checks every
    // value and keeps its defaults for what it cannot read.
    if (ComponentRecord* r = AddComponent(o, want)) {
        std::istringstream in(state.effectText);
        ReadComponent(*r, in);
    }
}

void ShowOverlays(GameObject* o, const NetObjectState& state) {
    KeepComponentCount(o, ComponentType::OverlayTexture, static_cast<int>(state.overlays.size()));
    for (std::size_t i = 0; i < state.overlays.size(); ++i) {
        auto* d = GetComponentData<OverlayTextureData>(o, ComponentType::OverlayTexture, static_cast<int>(i) + 1);
        if (d == nullptr) break;
        const NetOverlayState& ov = state.overlays[i];
        d->OverlayTextureSlot = static_cast<Texture>(ov.texture);
        d->Frame = ov.frame;
        d->OverlayOffsetX = ov.offsetX;
        d->OverlayOffsetY = ov.offsetY;
        d->ScaleAddX = ov.scaleAddX;
        d->ScaleAddY = ov.scaleAddY;
        d->RotationAdd = ov.rotationAdd;
        d->OverlayColor = ColorOfBytes(ov.color);
        d->InFront = ov.inFront != 0;
    }
}

// Gives the object as many emitters as the host's object has and lays the particles into their
// slots in list order. Each emitter is told its own particle count before its slots are filled;
// the test on the slot number covers an emitter with fewer slots than particles.
void ShowParticles(GameObject* o, const NetObjectState& state) {
    KeepComponentCount(o, ComponentType::ParticleEmitter, state.emitters);
    for (int e = 0; e < state.emitters; ++e) {
        auto* emitter = GetComponentData<ParticleEmitterData>(o, ComponentType::ParticleEmitter, e + 1);
        if (emitter == nullptr) break;
        emitter->InFront = (state.emittersInFront >> e) & 1u;
        std::uint32_t count = 0;
        for (const NetParticleState& p : state.particles) count += p.emitter == e ? 1 : 0;
        HoldParticles(*emitter, count);
        std::uint32_t slot = 0;
        for (const NetParticleState& p : state.particles) {
            if (p.emitter != e || slot >= emitter->Slots.size()) continue;
            Particle& particle = emitter->Slots[slot++];
            particle.TextureSlot = static_cast<Texture>(p.texture);
            particle.AnimationFrame = p.frame;
            particle.Position = Vec2d{p.x, p.y};
            particle.Scale = Vec2d{p.scaleX, p.scaleY};
            particle.Rotation = p.rotation;
            particle.Color = ColorOfBytes(p.color);
        }
    }
}

// Updates one mirror, or creates it. before is the state the mirror shows now, or null when there
// is none; then all looks are set. Otherwise only changed looks are touched, since setting an
// effect anew would replace its component.
void ShowMirror(const NetObjectState& state, const NetObjectState* before) {
    Session& s = S();
    auto it = s.mirrors.find(state.id);
    GameObject* o = it != s.mirrors.end() ? GetObject(it->second) : nullptr;
    // A mirror is not moved between layers: it is destroyed and built anew on the other layer.
    if (o != nullptr && o->Layer != static_cast<Layer>(state.layer)) {
        DestroyMirror(state.id);
        o = nullptr;
    }
    if (o == nullptr) {
        o = CreateObject(static_cast<Texture>(state.texture), static_cast<Layer>(state.layer), state.frame,
                         CollisionType::Rectangle, false, 0, CollisionLayer::Not_Specified, state.x, state.y,
                         state.scaleX, state.scaleY, 1.0f, 1.0f, 1.0f, 1.0f, state.rotation);
        o->Ghost = true;  // mirrors neither collide nor enter the quadtree
        o->Collidable = false;
        s.mirrors[state.id] = o->Id;
        before = nullptr;  // a new mirror has none of the looks yet
    }
    PlaceMirror(o, state);
    if (before == nullptr || ChangedFields(*before, state) & NetFieldEffect) ShowEffect(o, state, before);
    if (before == nullptr || before->overlays != state.overlays) ShowOverlays(o, state);
    if (before == nullptr || ChangedFields(*before, state) & NetFieldParticles) ShowParticles(o, state);
}

// Brings the mirrors from the state they show to the newest one.
void ShowState(const NetWorldState& now) {
    // Walks the shown and the new list side by side, which needs both in ascending identifier
    // order; CaptureWorldState and ApplySnapshotToState deliver them so. With 3, 5, 8 shown and 5,
    // 9 new: 3 is destroyed, 5 compared, 8 destroyed on reaching 9, and 9 created.
    Session& s = S();
    if (s.mirrorRelease != PoolReleaseCount) {  // the objects went with a release: start over
        s.mirrors.clear();
        s.speakers.clear();
        s.shown = NetWorldState{};
        s.mirrorRelease = PoolReleaseCount;
    }
    std::size_t i = 0;
    for (const NetObjectState& o : now.objects) {
        while (i < s.shown.objects.size() && s.shown.objects[i].id < o.id) DestroyMirror(s.shown.objects[i++].id);
        const bool known = i < s.shown.objects.size() && s.shown.objects[i].id == o.id;
        // An object without a mirror is built even when its state has not changed, and null is
        // passed so that all its looks are set.
        if (!known || ChangedFields(s.shown.objects[i], o) != 0 || s.mirrors.count(o.id) == 0)
            ShowMirror(o, known && s.mirrors.count(o.id) != 0 ? &s.shown.objects[i] : nullptr);
        if (known) ++i;
    }
    while (i < s.shown.objects.size()) DestroyMirror(s.shown.objects[i++].id);
    for (int c = 0; c < CameraCount; ++c) {
        Camera& camera = Cameras[c];
        // Position and target get the same value and smoothing is off, so that the camera has
        // nothing left to move towards and stays where the host's camera is.
        camera.Type = CameraType::None;
        camera.Smooth = false;
        camera.Position = camera.TargetPosition = Vec2d{now.cameras[c].x, now.cameras[c].y};
        camera.Zoom = camera.TargetZoom = Vec2d{now.cameras[c].zoomX, now.cameras[c].zoomY};
        camera.Rotation = camera.TargetRotation = now.cameras[c].rotation;
        camera.MatrixDirty = true;
    }
    // Last, because the pointers handed to ShowMirror point into the old list.
    s.shown = now;
}

// A hidden object on the event's layer at its place, for a sound whose
// object has no mirror (it is not drawn, or it is the host's screen quad).
GameObject* Speaker(const NetSoundEvent& e) {
    Session& s = S();
    GameObject* o = nullptr;
    // One speaker per layer is kept and moved to each new sound, so that sounds do not pile up
    // objects.
    if (auto it = s.speakers.find(e.layer); it != s.speakers.end()) o = GetObject(it->second);
    if (o == nullptr || o->Layer != static_cast<Layer>(e.layer)) {
        // The alpha of 0, the last argument but one, keeps the object from being drawn.
        o = CreateObject(Texture::DebugGround, static_cast<Layer>(e.layer), 0, CollisionType::Rectangle, false, 0,
                         CollisionLayer::Not_Specified, e.x, e.y, 1.0, 1.0, 1.0f, 1.0f, 1.0f, 0.0f, 0.0);
        if (o == nullptr) return nullptr;
        o->Ghost = true;
        o->Collidable = false;
        s.speakers[e.layer] = o->Id;
    }
    o->Position = Vec2d{e.x, e.y};
    return o;
}

// The host's sounds, played here as local play plays them: effects on the
// mirror of their object (or a speaker at its place), so they are panned
// across this machine's own view.
void PlayHostSound(const NetSoundEvent& e) {
    GameObject* mirror = e.object >= 0 ? MirrorOfHostObject(e.object) : nullptr;
    const soundFX effect = static_cast<soundFX>(e.index);
    switch (e.kind) {
        case NetSoundKind::EffectStarted:
            PlayObjectSoundEffect(mirror != nullptr ? mirror : Speaker(e), effect);
            break;
        case NetSoundKind::SustainedStarted:
            StartSustainedSound(mirror != nullptr ? mirror : Speaker(e), effect);
            break;
        case NetSoundKind::EffectStopped:
            // Stopped on both: the sound may have begun on the speaker before the object got its
            // mirror, or on the mirror.
            if (mirror != nullptr) StopSustainedSound(mirror, effect);
            if (GameObject* speaker = Speaker(e)) StopSustainedSound(speaker, effect);
            break;
        case NetSoundKind::DialogueStarted:
            StartDialogue(e.index);
            break;
        case NetSoundKind::DialogueStopped:
            StopDialogue();
            break;
        case NetSoundKind::Count:
            break;
    }
    ++S().status.soundsPlayed;
}

void HearHost(const NetSnapshot& snapshot, bool showing) {
    Session& s = S();
    // Serials rise along the list and from snapshot to snapshot, so one number is enough to play
    // each sound once: sound 7, repeated in eight snapshots, plays the first time only.
    for (const NetSoundEvent& e : snapshot.sounds) {
        if (e.serial <= s.heardSound) continue;
        s.heardSound = e.serial;
        // Sounds that come while the remote game is not showing are marked as heard but not
        // played, so they do not all burst out once it is.
        if (showing) PlayHostSound(e);
    }
    if (!showing || snapshot.music == s.playingMusic) return;
    s.playingMusic = snapshot.music;
    s.status.hostMusic = snapshot.music;
    if (snapshot.music == 0)
        StartLevelMusic(music::None);
    else
        SwapLevelMusic(static_cast<music>(snapshot.music));
}

void ReceiverSnapshot(const std::vector<std::uint8_t>& bytes) {
    Session& s = S();
    NetSnapshot snapshot;
    const NetDecodeResult result = DecodeNetSnapshot(bytes.data(), bytes.size(), snapshot);
    if (result != NetDecodeResult::Ok) {
        CountBadMessage(result);
        return;
    }
    if (snapshot.sequence <= s.status.shownSnapshot) return;  // late or repeated
    HearHost(snapshot, CurrentGameState == GameState::RemotePlay);  // sounds need no baseline
    const NetWorldState* baseline = s.ring.Find(snapshot.baseline);
    // Not an error and not counted. shownSnapshot stays as it is, so the host goes on using the
    // older baseline until that has left its ring, and then sends a whole snapshot.
    if (snapshot.baseline != 0 && baseline == nullptr) return;  // built on a snapshot this side no longer has
    // Decoded into a state of its own, not into the ring: baseline 6 and snapshot 70 share slot 6,
    // and writing there would destroy the baseline while it is read.
    NetWorldState decoded;
    if (!ApplySnapshotToState(baseline, snapshot, decoded)) {
        CountBadMessage(NetDecodeResult::BadValue);
        return;
    }
    s.ring.Store(snapshot.sequence) = std::move(decoded);
    // Set only after the state is in the ring: the next input confirms this number, and the host
    // may then build on it.
    s.status.shownSnapshot = snapshot.sequence;
    ++s.status.snapshotsApplied;
}

void ReceiverReceived(const std::vector<std::uint8_t>& bytes) {
    Session& s = S();
    NetMessage type;
    NetDecodeResult result = DecodeNetHeader(bytes.data(), bytes.size(), type);
    if (result != NetDecodeResult::Ok) {
        if (result == NetDecodeResult::WrongVersion) EndReceiverGame("The host plays another version of the game.");
        else CountBadMessage(result);
        return;
    }
    switch (type) {
        case NetMessage::Welcome: {
            NetWelcome welcome;
            result = DecodeNetWelcome(bytes.data(), bytes.size(), welcome);
            // A second welcome is ignored, so the acceptance callback runs once per session.
            if (result == NetDecodeResult::Ok && !s.status.welcomed) {
                s.status.welcomed = true;
                s.status.receiverNumber = welcome.receiverNumber;
                Calls().receiverAccepted();
            }
            break;
        }
        case NetMessage::Snapshot:
            if (s.status.welcomed) ReceiverSnapshot(bytes);
            return;  // counted there
        case NetMessage::StateChange: {
            NetStateChange change;
            result = DecodeNetStateChange(bytes.data(), bytes.size(), change);
            if (result == NetDecodeResult::Ok) {
                s.status.hostState = change.state;
                s.status.hostPaused = change.paused;
                s.status.hostLevel = change.levelName;
            }
            break;
        }
        case NetMessage::Refused:
        case NetMessage::Goodbye: {
            NetFarewellMessage farewell;
            result = DecodeNetFarewell(bytes.data(), bytes.size(), farewell);
            if (result != NetDecodeResult::Ok) break;
            EndReceiverGame(farewell.reason == NetFarewell::GameFull       ? "The host's game is full."
                            : farewell.reason == NetFarewell::WrongVersion ? "The host plays another version of the game."
                                                                           : "The host has left the game.");
            return;
        }
        default:
            result = NetDecodeResult::WrongType;
            break;
    }
    if (result != NetDecodeResult::Ok) CountBadMessage(result);
}

void ReceiverEvents() {
    Session& s = S();
    for (NetTransportEvent e = PollTransport(s.transport); e.kind != NetTransportEventKind::None && !s.ended;
         e = PollTransport(s.transport)) {
        switch (e.kind) {
            case NetTransportEventKind::Connected: {
                // connected tells the two endings apart: a disconnect without it means the host
                // was never reached.
                s.connected = true;
                NetHello hello;
                hello.deviceCount = static_cast<std::uint8_t>(s.localDeviceCount);
                // The host closes a connection whose hello takes longer than kHelloWithinMs, so it
                // is sent and flushed right away.
                SendReliable(s.transport, 0, EncodeNetHello(hello));
                FlushTransport(s.transport);
                break;
            }
            case NetTransportEventKind::Received:
                ReceiverReceived(e.bytes);
                break;
            case NetTransportEventKind::Disconnected:
                EndReceiverGame(s.connected ? "The host has left the game." : "The host could not be reached.");
                break;
            case NetTransportEventKind::None:
                break;
        }
    }
    if (!s.ended) s.status.roundTripMs = PeerRoundTripMs(s.transport, 0);
}

// Puts the session back to its start. heardSound matters: a new host counts from 1, and a
// left-over 500 would mute its first 500 sounds. announcedState and announcedLevel need no reset,
// as stateAnnounced = false forces an announcement. Mirrors and speakers are only forgotten here,
// not destroyed.
void ForgetSession() {
    Session& s = S();
    CloseTransport(s.transport);
    s.role = NetRole::None;
    s.status = NetStatus{};
    s.ring.Clear();
    s.receivers.clear();
    s.sequence = 0;
    s.stateAnnounced = false;
    s.connected = false;
    s.inputFrame = 0;
    std::fill(std::begin(s.inputHistory), std::end(s.inputHistory), NetInputFrame{});
    s.shown = NetWorldState{};
    s.mirrors.clear();
    s.speakers.clear();
    s.heardSound = 0;
    s.playingMusic = kMusicUnknown;
    s.soundSerial = 0;
    s.recentSounds.clear();
    s.announcedPause = false;
    CamerasHeldInPlace = false;
    s.ended = false;
}

}  // namespace

NetCallTable& NetCalls() { return Calls(); }
void ResetNetCalls() { Calls() = NetCallTable{NoAcceptance, NoEnd}; }

// The role is set only after the transport has opened, so a failed start leaves the session in no
// role.
bool StartHosting(std::uint16_t port) {
    StopNetworkPlay();
    Session& s = S();
    if (!OpenHostTransport(s.transport, port)) return false;
    s.role = NetRole::Host;
    s.status.role = NetRole::Host;
    return true;
}

// True means that the transport opened, not that the host has answered: the acceptance comes later
// through receiverAccepted, a failure through receiverEnded.
bool StartJoining(const std::string& address, std::uint16_t port) {
    StopNetworkPlay();
    Session& s = S();
    // The devices this machine brings: its keyboard and every pad plugged in.
    s.localDeviceCount = 0;
    s.localDevices[s.localDeviceCount++] = KeyboardControllerIndex;
    for (int c = 0; c < ControllerSlotCount && s.localDeviceCount < NetMaxDevices; ++c) {
        if (Controllers[c].joystick != nullptr) s.localDevices[s.localDeviceCount++] = c;
    }
    if (!OpenReceiverTransport(s.transport, address, port)) return false;
    s.role = NetRole::Receiver;
    s.status.role = NetRole::Receiver;
    return true;
}

// Says goodbye, then flushes, then forgets; the order matters because ForgetSession closes the
// transport. It may be called in any role: with none it only flushes and resets. A receiver whose
// game has ended has a closed transport and sends no goodbye.
void StopNetworkPlay() {
    Session& s = S();
    if (s.role == NetRole::Host) {
        for (RemoteReceiver& r : s.receivers) {
            SendReliable(s.transport, r.peer, EncodeNetGoodbye(NetFarewellMessage{NetFarewell::HostLeft}));
            ReleaseReceiver(r);
        }
    } else if (s.role == NetRole::Receiver && !s.ended) {
        SendReliable(s.transport, 0, EncodeNetGoodbye(NetFarewellMessage{NetFarewell::ReceiverLeft}));
    }
    FlushTransport(s.transport);
    ForgetSession();
}

NetRole CurrentNetRole() { return S().role; }

// For the receiver the order is events, mirrors, leaving, input: the input sent last confirms the
// snapshot just decoded. ended is tested again after the events, as they can close the transport.
void NetBeforeFrame() {
    Session& s = S();
    if (s.role == NetRole::Host) {
        HostEvents();
    } else if (s.role == NetRole::Receiver && !s.ended) {
        ReceiverEvents();
        if (s.ended) return;
        if (CurrentGameState == GameState::RemotePlay) {
            if (const NetWorldState* newest = s.ring.Find(s.status.shownSnapshot)) ShowState(*newest);
        }
        if (ReceiverAsksToLeave()) {
            SendReliable(s.transport, 0, EncodeNetGoodbye(NetFarewellMessage{NetFarewell::ReceiverLeft}));
            FlushTransport(s.transport);
            EndReceiverGame(NetLeftMessage);
            return;
        }
        ReceiverSendInput();
    }
}

void NetAfterFrame() {
    if (S().role == NetRole::Host) HostSendFrame();
}

// Starts the remote scene without objects. mirrorRelease is taken after the release, or ShowState
// would notice that release and start over; shown is emptied so that the first state creates every
// mirror.
void RemotePlayInit() {
    Session& s = S();
    ReleaseAllObjects();
    s.mirrors.clear();
    s.speakers.clear();
    s.shown = NetWorldState{};
    s.mirrorRelease = PoolReleaseCount;
    s.playingMusic = kMusicUnknown;
    CamerasHeldInPlace = true;  // the host's cameras, as the snapshots place them
}

void RemotePlayShutdown() {
    Session& s = S();
    s.mirrors.clear();
    s.speakers.clear();
    s.shown = NetWorldState{};
    CamerasHeldInPlace = false;
}

// HostHeard tests the role itself, so the table can be used whether or not a game is hosted.
SoundEventCallTable NetSoundEventCalls() {
    return SoundEventCallTable{HostHeardEffect, HostHeardEffectStop, HostHeardDialogue, HostHeardDialogueStop};
}

// A reference to the live status: it changes as events are handled and is reset by
// StopNetworkPlay.
const NetStatus& CurrentNetStatus() { return S().status; }
std::uint16_t HostingPort() { return TransportPort(S().transport); }
std::string HostingAddressText() { return LocalAddressText() + ":" + std::to_string(HostingPort()); }

GameObject* MirrorOfHostObject(int hostId) {
    const auto it = S().mirrors.find(hostId);
    return it != S().mirrors.end() ? GetObject(it->second) : nullptr;
}
int MirrorCount() { return static_cast<int>(S().mirrors.size()); }

void ShowWorldState(const NetWorldState& state) { ShowState(state); }
// Plays without regard to the game state; sounds already heard are still skipped.
void HearHostSounds(const NetSnapshot& snapshot) { HearHost(snapshot, true); }

// Captures in ascending identifier order, which the comparing functions need. out may be a reused
// ring slot, so the list is cleared and each camera overwritten.
void CaptureWorldState(NetWorldState& out) {
    out.objects.clear();
    // Shared by all objects in the order of their identifiers: once 8192 particles are taken,
    // later objects go without theirs.
    int particleBudget = NetMaxSnapshotParticles;
    const int count = std::min<int>(static_cast<int>(ObjectTable.size()), NetMaxObjectId);
    for (int id = 0; id < count; ++id) {
        const GameObject* o = ObjectTable[id];
        // An object whose alpha is exactly 0 is not drawn, so receivers need
        // not know it, unless it emits particles: those are drawn whatever
        // their source's alpha.
        if (o == nullptr || o->PoolIndex < 0 || (o->Color.a == 0.0f && !HasLiveParticles(*o))) continue;
        if (static_cast<int>(out.objects.size()) >= NetMaxSnapshotObjects) break;
        NetObjectState s;
        s.id = id;
        s.layer = static_cast<std::uint8_t>(EnumValue(o->Layer));
        s.texture = static_cast<std::uint16_t>(EnumValue(o->TextureSlot));
        s.frame = static_cast<std::uint16_t>(std::clamp(o->AnimationFrame, 0, 0xffff));
        s.x = FiniteOrZero(o->Position.x);
        s.y = FiniteOrZero(o->Position.y);
        s.scaleX = FiniteOrZero(o->Scale.x);
        s.scaleY = FiniteOrZero(o->Scale.y);
        s.rotation = FiniteOrZero(o->Rotation);
        ColorBytes(o->Color, s.color);
        CaptureLooks(*o, s, particleBudget);
        out.objects.push_back(std::move(s));
    }
    for (int c = 0; c < CameraCount; ++c) {
        const Camera& camera = Cameras[c];
        out.cameras[c] = NetCameraState{FiniteOrZero(camera.Position.x), FiniteOrZero(camera.Position.y),
                                        FiniteOrZero(camera.Zoom.x), FiniteOrZero(camera.Zoom.y),
                                        FiniteOrZero(camera.Rotation)};
    }
}

// Walks two ascending lists side by side: before 2, 4, 7 and now 4, 5 gives 2 and 7 as removed, 4
// as an entry if something changed, and 5 as a whole entry. Music, sounds and the two numbers are
// left for the caller to set.
void DiffWorldStates(const NetWorldState* baseline, const NetWorldState& now, NetSnapshot& out) {
    out.removed.clear();
    out.entries.clear();
    std::copy(std::begin(now.cameras), std::end(now.cameras), std::begin(out.cameras));
    static const NetWorldState kNothing;
    const std::vector<NetObjectState>& before = baseline != nullptr ? baseline->objects : kNothing.objects;
    std::size_t i = 0;
    for (const NetObjectState& o : now.objects) {
        while (i < before.size() && before[i].id < o.id) out.removed.push_back(before[i++].id);
        if (i < before.size() && before[i].id == o.id) {
            const std::uint16_t fields = ChangedFields(before[i], o);
            if (fields != 0) out.entries.push_back(NetObjectEntry{o, fields});
            ++i;
        } else {
            out.entries.push_back(NetObjectEntry{o, NetFieldAll});
        }
    }
    while (i < before.size()) out.removed.push_back(before[i++].id);
}

// The reverse of DiffWorldStates. It works on a copy, as later snapshots may still build on the
// same baseline, and returns false before touching out. Removing an unknown identifier does
// nothing.
bool ApplySnapshotToState(const NetWorldState* baseline, const NetSnapshot& snapshot, NetWorldState& out) {
    std::unordered_map<std::int32_t, NetObjectState> objects;
    if (baseline != nullptr) {
        objects.reserve(baseline->objects.size() + snapshot.entries.size());
        for (const NetObjectState& o : baseline->objects) objects.emplace(o.id, o);
    }
    for (std::int32_t id : snapshot.removed) objects.erase(id);
    for (const NetObjectEntry& e : snapshot.entries) {
        auto it = objects.find(e.state.id);
        if (it == objects.end()) {
            // Without a baseline state the missing groups would only hold defaults, so a new
            // object must bring all of them.
            if (e.fields != NetFieldAll) return false;
            objects.emplace(e.state.id, e.state);
        } else {
            CopyFields(e.state, e.fields, it->second);
        }
    }
    out.objects.clear();
    out.objects.reserve(objects.size());
    for (const auto& [id, o] : objects) out.objects.push_back(o);
    // The map has no order, and ShowState needs ascending identifiers.
    std::sort(out.objects.begin(), out.objects.end(),
              [](const NetObjectState& a, const NetObjectState& b) { return a.id < b.id; });
    std::copy(std::begin(snapshot.cameras), std::end(snapshot.cameras), std::begin(out.cameras));
    return true;
}
