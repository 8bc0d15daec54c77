#pragma once
// The Desperado's behaviour: it hunts the nearest player, probes the way every
// second, jumps when the target is above or it is stuck, and paces its floor
// for a way up or down when the line is blocked. Running into a player hurts
// them and springs it back, so it never stands inside one. Uses: base, objects, physics,
// audio, ai, players.

#include "ai/Enemy.h"
#include "objects/Component.h"

struct GameObject;

// One frame, driven by the AI dispatch while the Desperado is on screen.
void UpdateDesperado(ComponentRecord& record, GameObject* object);
const StateHandlerTable& DesperadoStateTable();
