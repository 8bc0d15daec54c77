#pragma once
// The PsychoKiller's behaviour: it appears and then stands where it is for
// good. Uses: base, objects, physics, audio, ai.

#include "ai/Enemy.h"
#include "objects/Component.h"

struct GameObject;

// One frame, driven by the AI dispatch while the PsychoKiller is on screen.
void UpdatePsychoKiller(ComponentRecord& record, GameObject* object);
const StateHandlerTable& PsychoKillerStateTable();
