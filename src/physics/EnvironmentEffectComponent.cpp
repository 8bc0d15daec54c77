#include "physics/EnvironmentEffectComponent.h"

#include <cmath>
#include <vector>

#include "base/ErrorLog.h"
#include "base/FrameClock.h"
#include "base/GameFlags.h"
#include "base/LevelText.h"
#include "objects/Object.h"
#include "physics/PhysicsComponent.h"

namespace {

constexpr const char* kModule = "src\\EnvironmentEffectComponent";
// The push turns with the zone: rotation 0 pushes along +x.
constexpr double kQuarterTurn = static_cast<double>(1.5707963705062866f);
// Background fade of the water and air switches, alpha units per second.
constexpr double kBackgroundFadePerSecond = 1.0;

// The table is called without null tests, so its defaults have to be real functions.
bool NoPlayerUp(GameObject*) { return false; }
void NoGathering(GameObject*) {}
void NoMusicSwitch(music) {}
void NoStageClear() {}

constexpr EnvironmentEffectCallTable kDefaultCalls = {NoPlayerUp, NoGathering, NoMusicSwitch, NoStageClear};

// Zero counts as having no sign, so a resting axis or a zero push gives false.
bool OppositeSigns(double a, double b) { return (a > 0.0 && b < 0.0) || (a < 0.0 && b > 0.0); }

// Adds the push to one axis while below the speed limit; braking always works.
void PushAxis(double& velocity, double push, double maxSpeed) {
    // The limit is tested before adding, so one step may overshoot it: with maxSpeed 5, velocity
    // 4.9 and push 0.5 give 5.4, after which further pushes the same way are refused but a push of
    // -0.5 still works.
    if (std::fabs(velocity) < maxSpeed || OppositeSigns(push, velocity)) velocity += push;
}

void BoundedPush(const EnvironmentEffectData& effect, GameObject* effectObject, GameObject* player) {
    auto* physics = GetComponentData<PhysicsData>(player, ComponentType::Physics);
    if (physics == nullptr) return;
    const double theta = effectObject->Rotation + kQuarterTurn;
    // Strength is an acceleration, so the frame time turns it into this frame's change of
    // velocity.
    const double strength = static_cast<double>(effect.Strength) * FrameDelta;
    // With theta = Rotation + π/2, a Rotation of 0 gives (1, 0) and a Rotation of π/2 gives (0,
    // 1), up to rounding. The limit holds per axis, so a diagonal push can exceed MaxSpeed in
    // total.
    PushAxis(physics->Velocity.x, std::sin(theta) * strength, effect.MaxSpeed);
    PushAxis(physics->Velocity.y, -std::cos(theta) * strength, effect.MaxSpeed);
}

// Replaces a gravity of exactly `from` by `to`; any other gravity stays.
void SwitchGravity(GameObject* player, double from, double to) {
    auto* gravity = static_cast<ForceData*>(FindForce(player, ForceType::Gravity));
    // The exact comparison works because kWaterGravityY is a float value widened to double, which
    // survives storage in either type. On later frames in the same zone the gravity is already
    // `to`, so nothing more happens.
    if (gravity != nullptr && gravity->Value.y == from) gravity->Value.y = to;
}

// The cross-fade the last water or air zone started. A player who crosses a
// zone in a few frames would otherwise leave the backdrop half faded, which
// shows the clear colour, so the fade carries on without them.
struct BackgroundFade {
    bool running = false;
    // Set when a zone has stepped the fade, so that ContinueBackgroundFade does not step it a
    // second time.
    bool steppedThisFrame = false;
    Texture backdrop = Texture::BoundingBoxRectangle;
    // Colour an object takes on with the new backdrop; the zones pass alpha 0 so that the fade-in
    // starts from invisible.
    Color4f arrival{};
    music track = music::None;
};
BackgroundFade PendingFade;

// While an object of the rearmost layer fades out and back in, a stand-in
// in front of it shows the arriving backdrop, fading in meanwhile: the view
// cross-fades instead of showing the clear colour behind the layer. The
// stand-ins go once every object shows the backdrop.
struct StandIn {
    int objectId;
    int standInId;
};
std::vector<StandIn> StandIns;

bool HasStandIn(int objectId) {
    for (const StandIn& s : StandIns) {
        if (s.objectId == objectId || s.standInId == objectId) return true;
    }
    return false;
}

void AddStandIn(const GameObject& object, const BackgroundFade& fade) {
    GameObject* standIn =
        CreateObject(fade.backdrop, object.Layer, 0, CollisionType::Rectangle, false, -1, CollisionLayer::Not_Specified,
                     object.Position.x, object.Position.y, object.Scale.x, object.Scale.y, fade.arrival.r,
                     fade.arrival.g, fade.arrival.b, 0.0f, object.Rotation);
    if (standIn == nullptr) return;
    standIn->Collidable = false;
    standIn->Ghost = true;
    StandIns.push_back({object.Id, standIn->Id});
}

void RemoveStandIns() {
    for (const StandIn& s : StandIns) {
        if (GameObject* standIn = GetObject(s.standInId)) QueueDestroy(standIn);
    }
    StandIns.clear();
}

// A fade turned round on its way: the stand-ins show the new backdrop instead.
void RetargetStandIns(const BackgroundFade& fade) {
    for (const StandIn& s : StandIns) {
        GameObject* standIn = GetObject(s.standInId);
        if (standIn == nullptr) continue;
        standIn->TextureSlot = fade.backdrop;
        standIn->Color = fade.arrival;
        standIn->Moved = true;
    }
}

// One step of the rearmost layer's cross-fade: objects already showing the
// backdrop fade in, the others fade out and then take it on. True once every
// object shows the backdrop fully.
bool StepBackgroundFade(const BackgroundFade& fade) {
    const double step = FrameDelta * kBackgroundFadePerSecond;
    bool done = true;
    std::vector<GameObject*> withoutStandIn;
    for (GameObject* object : LayerPools[LayerCount - 1]) {
        if (object->PoolIndex == -1) continue;
        if (object->TextureSlot != fade.backdrop && !HasStandIn(object->Id)) withoutStandIn.push_back(object);
        if (object->TextureSlot == fade.backdrop) {
            object->Color.a = static_cast<float>(std::fmin(1.0, object->Color.a + step));
            done = done && object->Color.a >= 1.0f;
            continue;
        }
        done = false;
        object->Color.a = static_cast<float>(object->Color.a - step);
        if (object->Color.a < 0.0f) {
            object->TextureSlot = fade.backdrop;
            object->Color = fade.arrival;
            object->Moved = true;
            EnvironmentEffectCalls().switchMusic(fade.track);
        }
    }
    for (const GameObject* object : withoutStandIn) AddStandIn(*object, fade);
    if (done) RemoveStandIns();
    return done;
}

void FadeBackgroundTo(Texture backdrop, Color4f arrival, music track) {
    const bool turned = PendingFade.backdrop != backdrop;
    PendingFade = {true, true, backdrop, arrival, track};
    if (turned) RetargetStandIns(PendingFade);
    if (StepBackgroundFade(PendingFade)) PendingFade.running = false;
}

}  // namespace

EnvironmentEffectCallTable& EnvironmentEffectCalls() {
    static EnvironmentEffectCallTable table = kDefaultCalls;
    return table;
}

void ResetEnvironmentEffectCalls() { EnvironmentEffectCalls() = kDefaultCalls; }

void ContinueBackgroundFade() {
    // While paused the stepped mark is kept, so it is used up by the first call after the pause.
    if (!PendingFade.running || GamePaused) return;
    // If a zone stepped the fade in frame 5, this call just clears the mark; with no zone contact
    // in frame 6 the next call takes over the stepping.
    if (PendingFade.steppedThisFrame) {
        PendingFade.steppedThisFrame = false;
        return;
    }
    if (StepBackgroundFade(PendingFade)) PendingFade.running = false;
}

void ForgetBackgroundFade() {
    PendingFade = BackgroundFade{};
    StandIns.clear();  // they went with the level's objects
}

void ApplyEffect(const EnvironmentEffectData& effect, GameObject* effectObject, GameObject* player) {
    switch (effect.EffectType) {
        case EnvironmentEffectType::Wind:
        case EnvironmentEffectType::Bubble: BoundedPush(effect, effectObject, player); return;
        case EnvironmentEffectType::JetStream:
            BoundedPush(effect, effectObject, player);
            EnvironmentEffectCalls().gatherPlayersAt(player);
            return;
        case EnvironmentEffectType::WaterPhysics:
            SwitchGravity(player, kAirGravityY, kWaterGravityY);
            if (EnvironmentEffectCalls().isPlayerUp(player)) {
                FadeBackgroundTo(Texture::OctopusGarden_Background2, {0.7f, 0.7f, 0.7f, 0.0f}, music::Octopus_Garden);
            }
            return;
        case EnvironmentEffectType::AirPhysics:
            SwitchGravity(player, kWaterGravityY, kAirGravityY);
            if (EnvironmentEffectCalls().isPlayerUp(player)) {
                FadeBackgroundTo(Texture::PlasticBeach_Background1, {1.0f, 1.0f, 1.0f, 0.0f}, music::Plastic_Beach);
            }
            return;
        // A pocket of air under the sea: the air's gravity without the sky
        // above the beach or its music, which belong to the surface alone.
        case EnvironmentEffectType::AirPocket: SwitchGravity(player, kWaterGravityY, kAirGravityY); return;
        // A haze of thin gravity, in space: the water's gravity without the
        // deep's backdrop or the sea's music.
        case EnvironmentEffectType::Haze: SwitchGravity(player, kAirGravityY, kWaterGravityY); return;
        case EnvironmentEffectType::WinZone: EnvironmentEffectCalls().triggerStageClear(); return;
        default: ReportErrorOnceFor(effectObject->Id, "Didn't account for this environment type.", kModule, 332); return;
    }
}

void ApplyEnvironmentEffect(GameObject* effectObject, GameObject* player) {
    if (effectObject == nullptr || player == nullptr) return;
    const auto* effect = GetComponentData<EnvironmentEffectData>(effectObject, ComponentType::EnvironmentEffect);
    if (effect != nullptr) ApplyEffect(*effect, effectObject, player);
}

bool IsJetStream(const GameObject* object) {
    // The const_cast is there for the lookup's parameter type; the object is only read.
    const auto* effect =
        GetComponentData<EnvironmentEffectData>(const_cast<GameObject*>(object), ComponentType::EnvironmentEffect);
    return effect != nullptr && effect->EffectType == EnvironmentEffectType::JetStream;
}

bool ConstructEnvironmentEffect(ComponentRecord& record) { return ConstructRecordData<EnvironmentEffectData>(record); }
void DestroyEnvironmentEffect(ComponentRecord& record) { DestroyRecordData<EnvironmentEffectData>(record); }
// The two context numbers go unused because the data holds no object identifiers to remap.
void CopyEnvironmentEffect(ComponentRecord& target, const ComponentRecord& source, int, int) {
    CopyRecordData<EnvironmentEffectData>(target, source);
}

void ReadEnvironmentEffect(ComponentRecord& record, std::istream& in) {
    auto& effect = RecordData<EnvironmentEffectData>(record);
    // The order type, Strength, MaxSpeed must match WriteEnvironmentEffect.
    ReadEnum(in, "EnvironmentEffectType", effect.EffectType);
    ReadValue(in, effect.Strength);
    ReadValue(in, effect.MaxSpeed);
}

void WriteEnvironmentEffect(std::ostream& out, const EnvironmentEffectData& effect) {
    WriteSpelling(out, EnvironmentEffectTypeEnumMacroRecord, effect.EffectType);
    WriteFloat(out, effect.Strength);
    WriteFloat(out, effect.MaxSpeed);
}
