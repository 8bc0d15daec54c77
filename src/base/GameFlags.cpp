#include "base/GameFlags.h"

bool GamePaused = false;
bool StageCleared = false;
