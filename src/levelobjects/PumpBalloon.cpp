/*
 * Runs the balloon as a two-state machine that turns lost health into inflation and then into a
 * burst. Each Default frame drains the pending health change into `pumped`, lets `inflation` chase
 * it, and rebuilds position, scale and rotation from the rest pose recorded on entry. Past the
 * burst limit the machine is sent to Exploding, which clears the stage, hides the balloon and
 * throws out notes whose ids are kept in `confetti`. From then on the hidden balloon serves as the
 * launch point for notes that drift out of view. The first update after construction or reading
 * only sets the machine up.
 */
#include "levelobjects/PumpBalloon.h"

#include <cmath>

#include "ai/HealthComponent.h"
#include "audio/SoundComponent.h"
#include "base/FrameClock.h"
#include "base/GameRandom.h"
#include "base/MathTypes.h"
#include "levelobjects/Collectables.h"
#include "levelobjects/PumpBalloonComponent.h"
#include "objects/Object.h"
#include "physics/PhysicsComponent.h"
#include "players/Player.h"
#include "render/ParticleEmitter.h"

namespace {

// Deflation, units of `pumped` per second, and how fast inflation chases it.
constexpr double kDeflationPerSecond = 0.5;
constexpr double kInflationChase = 12.0;
// At full inflation the balloon has risen this much and grown this much wider and taller.
constexpr double kFullRise = 11.5;
constexpr double kFullGrowth = 15.0;
// The sway: a 4 s cycle between -0.2 and 0.2 once the balloon has some air in it.
constexpr double kSwayAmplitude = 0.2;
constexpr double kSwayHalfPeriod = 2.0;
// Compared with `inflation`, which runs up to 35, so the sway begins early in the pumping.
constexpr double kSwayStartInflation = 1.0;
constexpr double kSwayRotationDivisor = 1.8;
constexpr int kPumpSoundOneIn = 10;
// The burst.
constexpr int kBurstParticles = 50;
constexpr float kBurstLifetime = 1.0f;  // seconds
constexpr int kConfettiNotes = 20;
constexpr double kNoteScale = 2.66222;
constexpr Vec2d kNoteBoxOffset = {-0.0176182, -0.0197931};
constexpr Vec2d kNoteBoxSize = {1.27839, 1.6403};
// Random draws (0..32767) spread into the launch ranges.
constexpr double kAngleDivisor = 5215.03;   // 0 to 2π
constexpr double kSpeedDivisor = 2184.4666; // + 10: 10 to 25 units/s
constexpr double kMinSpeed = 10.0;
constexpr double kSpinDivisor = 5461.1665;  // - 3: -3 to 3 rad/s
constexpr double kSpinOffset = 3.0;
constexpr double kSpreadDivisor = 4095.875; // - 4: -4 to 4 units around the balloon
constexpr double kSpreadOffset = 4.0;

constexpr int kDefault = EnumValue(PumpBalloonState::Default);
constexpr int kExploding = EnumValue(PumpBalloonState::Exploding);

void NoStageClear() {}

PumpBalloonData& Data(void* component) { return *static_cast<PumpBalloonData*>(component); }

// Dividing by a larger number gives a narrower range: 32767 / 2184.4666 is 15, which with
// kMinSpeed added makes the top speed 25.
double Draw(double divisor) { return static_cast<double>(GameRand()) / divisor; }

// Draw r mod 7: 0 purple, 1 indigo, 2 blue, ... 6 red.
Texture RandomNoteTexture() {
    constexpr Texture kByDraw[7] = {Texture::Collectable_Note7_Purple, Texture::Collectable_Note6_Indigo,
                                    Texture::Collectable_Note5_Blue,   Texture::Collectable_Note4_Green,
                                    Texture::Collectable_Note3_Yellow, Texture::Collectable_Note2_Orange,
                                    Texture::Collectable_Note1_Red};
    return kByDraw[GameRand() % 7];
}

// Gives a note a fresh random velocity, spin and position near the balloon. It serves both the
// first throw and each later return, so it overwrites whatever motion the note had.
void Launch(GameObject* note, const GameObject* balloon) {
    auto* physics = GetComponentData<PhysicsData>(note, ComponentType::Physics);
    // Without Physics the note is not moved at all, not even back to the balloon.
    if (physics == nullptr) return;
    const double angle = Draw(kAngleDivisor);
    const double speed = Draw(kSpeedDivisor) + kMinSpeed;
    // The angle is measured from the y axis: 0 flies along +y, and a quarter turn at speed 10
    // gives (10, 0).
    physics->Velocity = {std::sin(angle) * speed, std::cos(angle) * speed};
    physics->AngularVelocity = Draw(kSpinDivisor) - kSpinOffset;
    const double dx = Draw(kSpreadDivisor) - kSpreadOffset;
    const double dy = Draw(kSpreadDivisor) - kSpreadOffset;
    note->Position = {balloon->Position.x + dx, balloon->Position.y + dy};
    note->Moved = true;
}

GameObject* MakeConfettiNote(const GameObject* balloon) {
    GameObject* note = CreateObject(RandomNoteTexture(), Layer::NormalLayerFront, 0, CollisionType::Rectangle, false, -1,
                                    CollisionLayer::Collectables, balloon->Position.x, balloon->Position.y, kNoteScale,
                                    kNoteScale, 1.0f, 1.0f, 1.0f, 1.0f, 0.0);
    if (note == nullptr) return nullptr;
    note->HasCollisionBox = true;
    note->CollisionOffset = kNoteBoxOffset;
    note->CollisionSize = kNoteBoxSize;
    if (ComponentRecord* record = AddComponent(note, ComponentType::Collectables); record && record->data) {
        auto& collectable = *static_cast<CollectablesData*>(record->data);
        collectable.collectableType = CollectableTypes::NoteSmall;
        // Set on the note's own component data, so it applies to this note alone.
        collectable.persistent = false;
    }
    if (ComponentRecord* record = AddComponent(note, ComponentType::Physics); record && record->data) {
        static_cast<PhysicsData*>(record->data)->PassThrough = true;
    }
    // Has to follow the adding of Physics, because Launch looks that component up and does nothing
    // when it is missing.
    Launch(note, balloon);
    return note;
}

// A confetti note still flying: alive, a note, not yet picked up.
GameObject* LiveNote(int id) {
    GameObject* note = GetObject(id);
    if (note == nullptr) return nullptr;
    auto* collectable = GetComponentData<CollectablesData>(note, ComponentType::Collectables);
    // The component check also rejects an id that finds an object which is not a collectable.
    return collectable != nullptr && !collectable->collected ? note : nullptr;
}

// Records the pose that all later frames add growth to. It must run while the object still has its
// uninflated position and scale, or the growth would be counted twice.
void DefaultEnter(void* component, GameObject* object) {
    PumpBalloonData& balloon = Data(component);
    balloon.inflation = balloon.pumped = balloon.inflationSpeed = balloon.wobble = 0.0;
    balloon.growth = {};
    balloon.wobbleTime = 0.0;
    balloon.restPose = {object->Position.x, object->Position.y, object->Scale.x, object->Scale.y, object->Rotation};
}

// Two cosine halves joined without a jump: t = 0 gives -0.2, t = 1 gives 0, t = 2 gives 0.2 from
// either branch, t = 3 gives 0 and t = 4 is back at -0.2.
double Sway(double t) {
    if (t < kSwayHalfPeriod) return -kSwayAmplitude - (std::cos(t * kPi / 2.0) - 1.0) * kSwayAmplitude;
    return (std::cos((t - kSwayHalfPeriod) * kPi / 2.0) - 1.0) * kSwayAmplitude + kSwayAmplitude;
}

void DefaultUpdate(void* component, GameObject* object) {
    // With nobody joined the balloon freezes: it neither deflates nor sways, and a pending health
    // change waits.
    if (JoinedCount() == 0) return;
    PumpBalloonData& balloon = Data(component);
    const double dt = FrameDelta;
    // Deflation stops at zero, so a long idle time leaves no debt that later hits would first have
    // to make up.
    balloon.pumped = std::fmax(0.0, balloon.pumped - kDeflationPerSecond * dt);
    if (auto* health = GetComponentData<HealthData>(object, ComponentType::Health)) {
        const int change = health->lastChange;
        // Cleared once read, so that one hit is not counted again on the next frame.
        health->lastChange = 0;
        // Only a loss of health pumps: a change of -3 adds 3 to `pumped`, while a gain is consumed
        // without effect.
        if (change < 0) {
            balloon.pumped += -change;
            if (GameRand() % kPumpSoundOneIn == 0) PlayObjectSoundEffect(object, soundFX::Action_Balloon_Pump);
        }
    }
    // The speed is proportional to the remaining gap, so growth starts fast and eases in. With a
    // gap of 5 and a frame of 1/60 s the speed is 60, the step is 1 and a gap of 4 remains.
    balloon.inflationSpeed = kInflationChase * (balloon.pumped - balloon.inflation);
    balloon.inflation += dt * balloon.inflationSpeed;
    // Only requests the change; the rest of this frame still poses the balloon. Exactly 35 does
    // not burst it.
    if (balloon.inflation > kBalloonBurstInflation) balloon.header.machine.nextState = kExploding;

    // Halfway, at inflation 17.5, the balloon has risen by 5.75 and gained 7.5 in each scale.
    const double fullness = balloon.inflation / kBalloonBurstInflation;
    balloon.growth.y = fullness * kFullRise;
    balloon.growth.scaleX = balloon.growth.scaleY = fullness * kFullGrowth;

    const BalloonPose& rest = balloon.restPose;
    if (balloon.inflation > kSwayStartInflation) {
        balloon.wobbleTime += dt;
        if (balloon.wobbleTime < 2.0 * kSwayHalfPeriod) {
            balloon.wobble = Sway(balloon.wobbleTime);
        } else {
            // `wobble` keeps its last value for this frame. That value is close to -0.2, which is
            // also where the next cycle starts, so the wrap does not show as a jump.
            balloon.wobbleTime = 0.0;
        }
        // At the peak of the sway this adds 0.2 / 1.8, about 0.11, to the rest rotation.
        object->Rotation = rest.rotation + balloon.growth.rotation + balloon.wobble / kSwayRotationDivisor;
    }
    const BalloonPose& g = balloon.growth;
    const double w = balloon.wobble;
    // The pose is computed afresh from the rest pose instead of being added to the current one, so
    // nothing accumulates between frames. The sway scales only the growth: a rise of 10 with
    // wobble 0.2 becomes 12, while an empty balloon does not move.
    object->Position = {rest.x + g.x + w * g.x, rest.y + g.y + w * g.y};
    object->Scale = {rest.scaleX + g.scaleX + w * g.scaleX, rest.scaleY + g.scaleY + w * g.scaleY};
    object->Moved = true;
}

void ExplodingEnter(void* component, GameObject* object) {
    PumpBalloonData& balloon = Data(component);
    LevelObjectCalls().triggerStageClear();
    // The balloon is made invisible but not destroyed, since ExplodingUpdate still needs its
    // position and its list of notes.
    object->Color.a = 0.0f;
    ParticleEmitterData* burst = CreateParticleEmitter(object, ParticleType::BalloonExplosion, kBurstParticles,
                                                       kBurstLifetime, kBurstParticles, {0.0, 0.0}, 0.0f);
    if (burst != nullptr) {
        burst->Looping = false;
        burst->RemoveWhenDone = true;
    }
    PlayObjectSoundEffect(object, soundFX::Action_Balloon_Pop);
    balloon.confetti.clear();
    for (int i = 0; i < kConfettiNotes; ++i) {
        // Notes that could not be created are left out, so the list may hold fewer than
        // kConfettiNotes ids.
        if (GameObject* note = MakeConfettiNote(object)) balloon.confetti.push_back(note->Id);
    }
}

// Notes that left the view come back from the balloon until collected.
void ExplodingUpdate(void* component, GameObject* object) {
    PumpBalloonData& balloon = Data(component);
    std::vector<int>& notes = balloon.confetti;
    std::size_t kept = 0;
    for (int id : notes) {
        GameObject* note = LiveNote(id);
        if (note == nullptr) continue;
        // Compacts the list in place while reading it. `kept` never passes the element being read,
        // so no id is overwritten before its turn: of {4, 7, 9} with 7 collected, {4, 9} remains.
        notes[kept++] = id;
        if (!TouchesCameraView(note)) Launch(note, object);
    }
    // Drops the leftover tail. Once the last note is collected the list is empty and later frames
    // have nothing to do.
    notes.resize(kept);
}

// Neither Exploding handler requests another state, so the burst is final until the machine is set
// up again.
constexpr StateHandlerRow kRows[] = {
    {DefaultEnter, DefaultUpdate, DoNothingHandler},      // Default
    {ExplodingEnter, ExplodingUpdate, DoNothingHandler},  // Exploding
};
constexpr StateHandlerTable kTable = {kRows, static_cast<int>(sizeof(kRows) / sizeof(kRows[0])), "src\\PumpBalloon",
                                      64};

}  // namespace

LevelObjectCallTable& LevelObjectCalls() {
    // The table starts out with a callable entry, which lets ExplodingEnter call through it
    // without a null check. A real stage clear is installed by assigning through the returned
    // reference.
    static LevelObjectCallTable table = {NoStageClear};
    return table;
}

void ResetLevelObjectCalls() { LevelObjectCalls() = {NoStageClear}; }

const StateHandlerTable& PumpBalloonStates() { return kTable; }

void UpdatePumpBalloonBehaviour(ComponentRecord& behaviour, GameObject* object) {
    if (behaviour.data == nullptr) return;
    PumpBalloonData& balloon = Data(behaviour.data);
    StateMachine& machine = balloon.header.machine;
    if (!balloon.started) {
        // Overrides whatever state was read from a stream: a balloon saved while Exploding starts
        // again in Default.
        machine.state = machine.nextState = machine.previousState = kDefault;
        balloon.started = true;
        InstallStateHandlers(machine, kDefault, kTable);
        // Called directly so that the rest pose is recorded before the first DefaultUpdate, which
        // runs on the next frame at the earliest.
        DefaultEnter(&balloon, object);
        return;
    }
    StepStateMachine(machine, &balloon, object, kTable);
}
