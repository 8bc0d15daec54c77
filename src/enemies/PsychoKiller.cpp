/*
 * Takes the PsychoKiller through its spawn delay and its death fade. Spawned counts its timer up
 * and then requests MovingForward; that state and Still have empty handlers, so nothing in the
 * table moves it on from there.
 */
#include "enemies/PsychoKiller.h"

#include <iterator>

#include "base/FrameClock.h"
#include "enemies/EnemyActions.h"
#include "enemies/PsychoKillerComponent.h"
#include "physics/PhysicsComponent.h"

namespace {

using S = PsychoKillerState;

PsychoKillerData& Data(void* component) { return *static_cast<PsychoKillerData*>(component); }

void SpawnedEnter(void* c, GameObject* o) { EnterSpawnedCommon(Data(c).header, o); }
// The comparison is strict, so a timer exactly at kSpawnSeconds waits one more frame.
void SpawnedUpdate(void* c, GameObject*) {
    PsychoKillerData& data = Data(c);
    data.header.timer += FrameDelta;
    if (data.header.timer > kSpawnSeconds) data.header.machine.nextState = EnumValue(S::MovingForward);
}
void DeathEnter(void* c, GameObject* o) { EnterDeathCommon(Data(c).header, o); }

// Rows follow the order of PsychoKillerState, each with enter, update and exit; the assertion
// below checks their number, not their order.
constexpr StateHandlerRow kRows[] = {
    /* Still */ {DoNothingHandler, DoNothingHandler, DoNothingHandler},
    /* Spawned */ {SpawnedEnter, SpawnedUpdate, ReleaseExit},
    /* MovingForward */ {DoNothingHandler, DoNothingHandler, DoNothingHandler},
    /* Death */ {DeathEnter, FadeOutUpdate, DestroyOnExit},
};
static_assert(std::size(kRows) == static_cast<std::size_t>(EnumValue(S::Last)));

constexpr StateHandlerTable kTable{kRows, EnumValue(S::Last), "src\\PsychoKiller", 117};

}  // namespace

const StateHandlerTable& PsychoKillerStateTable() { return kTable; }

// It has no health handling of its own: hits lower its health and nothing else.
void UpdatePsychoKiller(ComponentRecord& record, GameObject* object) {
    PsychoKillerData& data = RecordData<PsychoKillerData>(record);
    StepStateMachine(data.header.machine, &data, object, kTable);
}
