#pragma once
// The game's random numbers: draws from the C library generator (seeded at
// start-up with the calendar time) folded into 0..32767, the range every
// tuned constant assumes ("rand() / 16383.5" spans 0..2), whatever RAND_MAX
// the platform's library has.
// Uses: base.

#include <cstdlib>

constexpr int GameRandMax = 32767;

inline int GameRand() { return std::rand() & GameRandMax; }
