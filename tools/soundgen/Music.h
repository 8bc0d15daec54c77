#pragma once
// The 15 music events: the menu ambience, the theme, one tune per world and
// the boss fight, and a faster arrangement of each world's tune. Every track
// is a seamless stereo loop.

#include "Effects.h"

// slot is the music value (1..15).
SynthSound MakeMusic(int slot);
