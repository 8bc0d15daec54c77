#pragma once
// The Stoopid's behaviour: walking, turning at walls, the charged leap at a
// level player and the spinning jump at one above. Uses: base, objects,
// physics, render, audio, ai, players.

#include "ai/Enemy.h"
#include "objects/Component.h"

struct GameObject;

// One frame, driven by the AI dispatch while the Stoopid is on screen.
void UpdateStoopid(ComponentRecord& record, GameObject* object);
const StateHandlerTable& StoopidStateTable();
