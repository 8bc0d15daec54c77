#pragma once
// Handlers and checks shared by the enemies and the state-driven level
// objects: fading out, attack boxes, instant-kill contacts. Uses: base,
// objects, physics, ai.

#include "Enums.h"
#include "objects/StateMachine.h"

struct GameObject;

// Shared handlers. The fade-out update needs the kind's header first in its data.
void FadeOutUpdate(void* component, GameObject* object);  // alpha down by dt, then back to the first state
void DestroyOnExit(void* component, GameObject* object);
void ReleaseExit(void* component, GameObject* object);         // clears ImpulseImmune and Ghost
void DropAttackBoxExit(void* component, GameObject* object);   // removes the first CollisionBox

// Each CollisionTracker contact that carries InstantKill costs 500 of the
// object's own health, without the latch.
void ScanInstantKillContacts(GameObject* object);
// An enemy's melee hit: every non-dodging player in the box's contacts loses 1.
void HitPlayersInAttackBox(GameObject* object);

// Reported for a particle that carries an enemy or AI kind.
void ReportEnemyKindOnParticle(const char* module, int line);
void ReportAIKindOnParticle(const char* module, int line);
