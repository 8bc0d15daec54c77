#pragma once
// The checkpoint's states: NonActive waits for a touch, Active raises and
// waves the flag, Unavailable shows the empty post. Driven by the AI
// component. Uses base, objects, ai and render.

#include "objects/StateMachine.h"

struct ComponentRecord;
struct GameObject;

const StateHandlerTable& CheckPointStates();
// One frame of the checkpoint's machine (the AI dispatch entry).
void UpdateCheckPointBehaviour(ComponentRecord& behaviour, GameObject* object);
