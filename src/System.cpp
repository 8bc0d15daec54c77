/*
 * Defines the shared settings and a frame step of 1/60.
 */
#include "System.h"
Settings GameSettings;
float FrameDelta = 1.0f / 60.0f;
bool InitializeSystem() { return false; }
bool UpdateSystem() { return false; }
void ShutdownSystem() {}
