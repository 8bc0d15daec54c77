/*
 * Runs one frame of a surface-crawling enemy: it turns health changes into a Damage request, eases
 * the body toward its target angle, then steps the state machine over the same SleepyHeadData.
 * That data is allocated with the record and freed with it, and the saved text carries just state,
 * timer and facing.
 */
#include "enemies/SleepyHeadComponent.h"

#include "ai/HealthComponent.h"
#include "enemies/SleepyHead.h"
#include "base/FrameClock.h"
#include "base/LevelText.h"
#include "objects/Object.h"

namespace {

// How close the body's rotation must come before it snaps, radians.
constexpr double kSnapRotation = 0.1;

bool IsState(const SleepyHeadData& s, SleepyHeadState state) { return s.header.machine.state == EnumValue(state); }

// Hits interrupt walking and recovering, not the attacks, the spawn or the fall.
bool HitInterrupts(const SleepyHeadData& s) {
    for (SleepyHeadState busy : {SleepyHeadState::Shooting1, SleepyHeadState::Shooting2, SleepyHeadState::BiteAttack1,
                                 SleepyHeadState::BiteAttack2, SleepyHeadState::Damage, SleepyHeadState::Death,
                                 SleepyHeadState::Spawned}) {
        if (IsState(s, busy)) return false;
    }
    return true;
}

// Health at or below the minimum asks for Damage even in the middle of an attack; a lesser hit
// does so where HitInterrupts allows. lastChange is cleared either way, so a hit taken during an
// attack is not answered after it.
void ReadHits(SleepyHeadData& s, GameObject* object) {
    auto* health = GetComponentData<HealthData>(object, ComponentType::Health);
    if (health == nullptr) return;
    const bool dying = !IsState(s, SleepyHeadState::Damage) && !IsState(s, SleepyHeadState::Death);
    if (health->health <= health->minHealth && dying) {
        s.header.machine.nextState = EnumValue(SleepyHeadState::Damage);
    } else if (health->lastChange < 0 && HitInterrupts(s)) {
        s.header.machine.nextState = EnumValue(SleepyHeadState::Damage);
    }
    health->lastChange = 0;
}

// The difference is not wrapped at a full turn, so the target's value picks the direction: from
// 3.0 to -3.0 the body goes back through 0. At the default 2 rad/s a 1/60 s frame turns 0.033,
// well inside the 0.1 snap band.
void TurnBody(SleepyHeadData& s, GameObject* object) {
    const double d = s.targetRotation - object->Rotation;
    if (d > kSnapRotation) {
        object->Rotation += FrameDelta * s.rotationSpeed;
    } else if (d < -kSnapRotation) {
        object->Rotation -= FrameDelta * s.rotationSpeed;
    } else {
        object->Rotation = s.targetRotation;
    }
}

}  // namespace

bool ConstructSleepyHead(ComponentRecord& record) {
    record.data = new SleepyHeadData();
    return true;
}

void DestroySleepyHead(ComponentRecord& record) {
    delete static_cast<SleepyHeadData*>(record.data);
    record.data = nullptr;
}

void CopySleepyHead(ComponentRecord& target, const ComponentRecord& source, int, int) {
    if (target.data == nullptr || source.data == nullptr) return;
    *static_cast<SleepyHeadData*>(target.data) = *static_cast<const SleepyHeadData*>(source.data);
}

// Must read in the order WriteSleepyHead writes. Fields that are not saved keep what the
// constructed data already holds.
void ReadSleepyHead(ComponentRecord& record, std::istream& in) {
    SleepyHeadData& s = *static_cast<SleepyHeadData*>(record.data);
    ReadStateSpellings(in, "SleepyHeadState", s.header.machine, SleepyHeadStates());
    ReadValue(in, s.header.timer);
    ReadValue(in, s.header.facingRight);
}

void WriteSleepyHead(std::ostream& out, const SleepyHeadData& s) {
    WriteStateSpellings(out, "SleepyHeadState", s.header.machine);
    WriteFloat(out, s.header.timer);
    WriteBool(out, s.header.facingRight);
}


void UpdateSleepyHeadBehaviour(ComponentRecord& record, GameObject* object) {
    // The record may move when a state adds a component; its data does not.
    SleepyHeadData& s = *static_cast<SleepyHeadData*>(record.data);
    ScanInstantKillContacts(object);
    ReadHits(s, object);
    TurnBody(s, object);
    StepStateMachine(s.header.machine, &s, object, SleepyHeadStates());
}
