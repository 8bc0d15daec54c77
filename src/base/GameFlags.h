#pragma once
// Game-wide flags consulted by the object pass, the cameras and the deferred
// destruction. The pause menu and the victory banner set them.

extern bool GamePaused;
extern bool StageCleared;
