#pragma once
// The game's desktop icon in the icon theme's sizes.

#include "Canvas.h"

constexpr int GameIconSizeCount = 8;
extern const int GameIconSizes[GameIconSizeCount];

// The icon drawn at size x size pixels.
Image GameIconImage(int size);
