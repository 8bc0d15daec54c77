#pragma once
// SleepyHead behaviour: the state handlers of the crawler (walking round
// surfaces, the bite, the drop, the aimed spit, damage, death, spawning).
// Uses: base, objects, physics, audio, ai, players.

#include "ai/Enemy.h"

// The handler table of SleepyHeadState, for the reader and the state step.
const StateHandlerTable& SleepyHeadStates();
