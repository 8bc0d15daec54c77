#pragma once
// The IHeartShark's behaviour: it grows in, then charges straight ahead hurting
// the players it touches; one hit makes it explode. Uses: base, objects,
// physics, audio, ai.

#include "ai/Enemy.h"
#include "objects/Component.h"

struct GameObject;

// One frame, driven by the AI dispatch while the shark is on screen.
void UpdateIHeartShark(ComponentRecord& record, GameObject* object);
const StateHandlerTable& IHeartSharkStateTable();
