/*
 * Moves objects along a timeline of snapshots. A follower reads its host's current time, finds the
 * keyframes on either side of it and eases its transform from the one behind to the one ahead;
 * texture, frame, ghost flag and components step over from the one behind. The stored keyframe
 * index is both the starting point of the next search and the sign that components must be
 * exchanged. The sync functions work that index out afresh from the host's time and leave the
 * transform to the next update.
 */
#include "physics/Keyframe.h"

#include <cmath>

#include "base/ErrorLog.h"
#include "base/MathTypes.h"
#include "physics/KeyFrameComponent.h"
#include "objects/Object.h"

namespace {

constexpr const char* kModule = "src\\Keyframe";
// The curves use single-precision π widened to double.
constexpr double kHalfPi = kPiFloat / 2;

// u is the elapsed share of the segment, b the start value and c the total change. Circ needs u to
// be at most 1, or it takes the root of a negative number; followers keep u below 1.
double EaseIn(EaseFamily f, double u, double b, double c) {
    switch (f) {
        case EaseFamily::Linear: return c * u + b;
        case EaseFamily::Sine: return -c * std::cos(u * kHalfPi) + c + b;
        case EaseFamily::Quad: return c * u * u + b;
        case EaseFamily::Cube: return c * u * u * u + b;
        case EaseFamily::Qrt: return c * u * u * u * u + b;
        case EaseFamily::Qnt: return c * u * u * u * u * u + b;
        case EaseFamily::Expo: return c * std::pow(2.0, 10 * (u - 1)) + b;
        case EaseFamily::Circ: return -c * (std::sqrt(1 - u * u) - 1) + b;
    }
    return b;
}

double EaseOut(EaseFamily f, double u, double b, double c) {
    // v runs from -1 to 0, so the power curves measure back from the end: Cube at u = 0.5 gives
    // -0.125 + 1, or 0.875 of the change.
    const double v = u - 1;
    switch (f) {
        case EaseFamily::Linear: return c * u + b;
        case EaseFamily::Sine: return c * std::sin(u * kHalfPi) + b;
        case EaseFamily::Quad: return -c * u * (u - 2) + b;
        case EaseFamily::Cube: return c * (v * v * v + 1) + b;
        case EaseFamily::Qrt: return -c * (v * v * v * v - 1) + b;
        case EaseFamily::Qnt: return c * (v * v * v * v * v + 1) + b;
        case EaseFamily::Expo: return c * (1 - std::pow(2.0, -10 * u)) + b;
        case EaseFamily::Circ: return c * std::sqrt(1 - v * v) + b;
    }
    return b;
}

// e counts half durations from 0 to 2, and e < 1 picks the first half of the curve. Quad with b =
// 0 and c = 8 gives 1 at e = 0.5 and 7 at e = 1.5, mirrored around the midpoint 4.
double EaseInOut(EaseFamily f, double u, double e, double b, double c) {
    const double h = c / 2;
    const double w = e - 2;
    switch (f) {
        case EaseFamily::Linear: return c * u + b;
        case EaseFamily::Sine: return -h * (std::cos(kPiFloat * u) - 1) + b;
        case EaseFamily::Quad: return e < 1 ? h * e * e + b : -h * ((e - 1) * (e - 3) - 1) + b;
        case EaseFamily::Cube: return e < 1 ? h * e * e * e + b : h * (w * w * w + 2) + b;
        case EaseFamily::Qrt: return e < 1 ? h * e * e * e * e + b : -h * (w * w * w * w - 2) + b;
        case EaseFamily::Qnt: return e < 1 ? h * e * e * e * e * e + b : h * (w * w * w * w * w + 2) + b;
        case EaseFamily::Expo:
            return e < 1 ? h * std::pow(2.0, 10 * (e - 1)) + b : h * (2 - std::pow(2.0, -10 * (e - 1))) + b;
        case EaseFamily::Circ: return e < 1 ? -h * (std::sqrt(1 - e * e) - 1) + b : h * (std::sqrt(1 - w * w) + 1) + b;
    }
    return b;
}

bool IsKeyframeKind(ComponentType kind) {
    return kind == ComponentType::KeyframedHost || kind == ComponentType::KeyframedMovement;
}


// The host is looked up by identifier on each call, so no pointer to it is kept between frames. An
// object without a KeyframedHost also gives null.
KeyframedHostData* HostOf(const KeyframedMovementData& m) {
    GameObject* host = GetObject(m.Host);
    return host != nullptr ? GetComponentData<KeyframedHostData>(host, ComponentType::KeyframedHost) : nullptr;
}

}  // namespace

// t is the time since the segment began and d its length, which must not be 0.
double Ease(EaseFamily family, EaseShape shape, double t, double d, double b, double c) {
    const double u = t / d;
    switch (shape) {
        case EaseShape::In: return EaseIn(family, u, b, c);
        case EaseShape::Out: return EaseOut(family, u, b, c);
        case EaseShape::InOut: return EaseInOut(family, u, t / (d / 2), b, c);
    }
    return b;
}

bool CurvesOf(KeyframeMovementType type, CurvePair* curves) {
    const int value = EnumValue(type);
    if (type == KeyframeMovementType::Linear) {
        *curves = {EaseFamily::Linear, EaseShape::In, EaseShape::In};
        return true;
    }
    // A value outside this range leaves curves untouched, so the caller must check the result
    // before using them.
    if (value < EnumValue(KeyframeMovementType::Sine) || value >= EnumValue(KeyframeMovementType::Last)) return false;
    // Families come in threes: in-out, X (in along x, out along y), Y (the reverse).
    static constexpr EaseFamily kFamilies[] = {EaseFamily::Sine, EaseFamily::Quad, EaseFamily::Expo, EaseFamily::Circ,
                                               EaseFamily::Cube, EaseFamily::Qrt,  EaseFamily::Qnt};
    // Relies on the enum values running without gaps in the order of kFamilies. A value 4 past
    // Sine gives 4 / 3 = 1, Quad, and 4 % 3 = 1, in along x and out along y.
    const int index = value - EnumValue(KeyframeMovementType::Sine);
    const EaseFamily family = kFamilies[index / 3];
    switch (index % 3) {
        case 0: *curves = {family, EaseShape::InOut, EaseShape::InOut}; break;
        case 1: *curves = {family, EaseShape::In, EaseShape::Out}; break;
        default: *curves = {family, EaseShape::Out, EaseShape::In}; break;
    }
    return true;
}

// Removes the follower's components, then adds copies of the keyframe's. Both passes skip the two
// keyframe kinds, so the follower keeps its own timeline and host.
void ApplyKeyframeComponents(GameObject* follower, GameObject* keyframe) {
    // Backwards, so that a removal does not disturb the indexes still to be visited.
    for (std::size_t i = follower->Components.size(); i-- > 0;) {
        const ComponentRecord r = follower->Components[i];
        if (IsKeyframeKind(r.type)) continue;
        if (r.type == ComponentType::ParticleEmitter) {
            // An emitter stays if the keyframe has one with the same instance; without a match it
            // is removed like the rest.
            if (ComponentRecord* match = FindComponent(keyframe, ComponentType::ParticleEmitter, r.instance)) {
                if (r.data != nullptr && match->data != nullptr) KeyframeCalls().takeEmitterSettings(r, *match);
                continue;
            }
        }
        RemoveComponent(follower, r.type, r.instance);
    }
    for (std::size_t i = 0; i < keyframe->Components.size(); ++i) {
        const ComponentRecord from = keyframe->Components[i];
        // Emitters were settled in the first pass; one that only the keyframe has is not added.
        if (IsKeyframeKind(from.type) || from.type == ComponentType::ParticleEmitter) continue;
        if (ComponentRecord* to = AddComponent(follower, from.type)) CopyComponent(*to, from, -1, -1);
    }
}

void UpdateFollower(GameObject* o, KeyframedMovementData& m) {
    KeyframedHostData* h = HostOf(m);
    if (h == nullptr) {
        ReportErrorOnceFor(o->Id, "This keyframed object does not have a host!", kModule, 386);
        return;
    }
    const unsigned n = static_cast<unsigned>(m.Keyframes.size());
    if (n < 2 || m.CurrentKeyframe >= n) return;
    const double t = h->CurrentTime;
    const unsigned old = m.CurrentKeyframe;
    unsigned k = old;
    // Searches forward, then back for a timeline that looped or was rewound. With times 0, 1 and
    // 3, t = 1.5 and k = 1, this loop moves k to 2 and the next one leaves it there.
    while (t >= m.Keyframes[k].Time) {
        if (k == n - 1) return;  // past the last keyframe nothing changes
        ++k;
    }
    if (k == 0) return;
    while (m.Keyframes[k - 1].Time > t) {
        // Before the first keyframe the follower and its stored index stay as they are.
        if (k == 1) return;
        --k;
    }
    m.CurrentKeyframe = k;

    // Read both snapshots before a component exchange could touch anything.
    const GameObject& A = *m.Keyframes[k - 1].Object;
    const GameObject& B = *m.Keyframes[k].Object;
    // Here Keyframes[k - 1].Time <= t < Keyframes[k].Time, so D is above 0 and tau / D stays below
    // 1.
    const double tau = t - m.Keyframes[k - 1].Time;
    const double D = m.Keyframes[k].Time - m.Keyframes[k - 1].Time;
    // The curve comes from the keyframe being approached, not the one left behind.
    const KeyframeMovementType type = m.Keyframes[k].Type;
    CurvePair curves;
    if (type == KeyframeMovementType::None) {
        ReportErrorOnceFor(o->Id, "This object wasn't assigned a keyframe movement type!", kModule, 602);
    } else if (!CurvesOf(type, &curves)) {
        ReportErrorOnceFor(o->Id, "No AI for this keyframe movement type. Please add one.", kModule, 605);
    } else {
        auto x = [&](double a, double b) { return Ease(curves.family, curves.x, tau, D, a, b - a); };
        auto y = [&](double a, double b) { return Ease(curves.family, curves.y, tau, D, a, b - a); };
        if (m.AnimatePosition) o->Position = {x(A.Position.x, B.Position.x), y(A.Position.y, B.Position.y)};
        if (m.AnimateScale) o->Scale = {x(A.Scale.x, B.Scale.x), y(A.Scale.y, B.Scale.y)};
        if (m.AnimateRotation) o->Rotation = x(A.Rotation, B.Rotation);
        if (m.AnimateColour) {
            // Colour fades linearly whatever the curve.
            const float f = static_cast<float>(tau / D);
            o->Color = {A.Color.r + (B.Color.r - A.Color.r) * f, A.Color.g + (B.Color.g - A.Color.g) * f,
                        A.Color.b + (B.Color.b - A.Color.b) * f, A.Color.a + (B.Color.a - A.Color.a) * f};
        }
        // The collision box has no switch of its own: it is eased even when position and scale are
        // not animated.
        o->CollisionOffset = {x(A.CollisionOffset.x, B.CollisionOffset.x), y(A.CollisionOffset.y, B.CollisionOffset.y)};
        o->CollisionSize = {x(A.CollisionSize.x, B.CollisionSize.x), y(A.CollisionSize.y, B.CollisionSize.y)};
        o->CollisionRotation = x(A.CollisionRotation, B.CollisionRotation);
    }
    // Added after the easing; an animated value is rebuilt from the snapshots each frame, so its
    // offset does not build up.
    o->Position.x += h->OffsetX;
    o->Position.y += h->OffsetY;
    o->Scale.x += h->OffsetScaleX;
    o->Scale.y += h->OffsetScaleY;
    o->Rotation += h->OffsetRotation;
    if (m.AnimateFrame) o->AnimationFrame = A.AnimationFrame;
    if (m.AnimateTexture) o->TextureSlot = A.TextureSlot;
    o->Ghost = A.Ghost;
    // Only on a change of segment: exchanging every frame would keep setting the components back
    // to the snapshot's state. A jump over several keyframes applies just the last one passed.
    if (k != old) ApplyKeyframeComponents(o, m.Keyframes[k - 1].Object.get());
}

// Counts the keyframes before the host's time, which gives the one being approached if they are in
// time order: times 0, 1 and 3 at 1.5 give 2.
void SyncFollower(GameObject* follower) {
    auto* m = GetComponentData<KeyframedMovementData>(follower, ComponentType::KeyframedMovement);
    if (m == nullptr || m->Keyframes.empty()) return;
    KeyframedHostData* h = HostOf(*m);
    if (h == nullptr) return;
    unsigned below = 0;
    for (const Keyframe& k : m->Keyframes) below += k.Time < h->CurrentTime ? 1 : 0;
    const unsigned last = static_cast<unsigned>(m->Keyframes.size()) - 1;
    // Past the end the count equals the size, so it is held at the last keyframe.
    m->CurrentKeyframe = below < last ? below : last;
    if (m->CurrentKeyframe != 0) {
        ApplyKeyframeComponents(follower, m->Keyframes[m->CurrentKeyframe - 1].Object.get());
    }
}

void SyncAllFollowers() {
    for (int layer = 0; layer < LayerCount; ++layer) {
        for (GameObject* o : LayerPools[layer]) {
            if (o->PoolIndex != -1) SyncFollower(o);
        }
    }
}

// Moves the host's clock, so its other followers are affected too, though only node is synced
// here. False means the clock was not touched.
bool PlaceNodeOnPath(GameObject* node, GameObject* checkpoint) {
    auto* m = GetComponentData<KeyframedMovementData>(node, ComponentType::KeyframedMovement);
    if (m == nullptr) return false;
    KeyframedHostData* h = HostOf(*m);
    if (h == nullptr) return false;
    // Kept when there is no checkpoint or the call writes no time. Being above 0, it puts a
    // keyframe at time 0 behind the node, so that keyframe's components are applied at once.
    double time = 0.01;
    if (checkpoint != nullptr) KeyframeCalls().checkpointPathTime(checkpoint, &time);
    h->CurrentTime = time;
    SyncFollower(node);
    return true;
}
