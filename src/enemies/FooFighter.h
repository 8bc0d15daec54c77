#pragma once
// The FooFighter's behaviour: it hovers near the top of the view above the
// nearest player, grabs one from above and carries them to and fro until they
// struggle free. Uses: base, objects, physics, render, audio, ai, players.

#include "ai/Enemy.h"
#include "objects/Component.h"

struct GameObject;

// One frame, driven by the AI dispatch once the saucer is in view or on the move.
void UpdateFooFighter(ComponentRecord& record, GameObject* object);
const StateHandlerTable& FooFighterStateTable();
