#pragma once
// Keeps the options a player sets between runs: applies the settings file
// at start-up and writes it whenever an option changes (the options menu,
// the full-screen key) or, once it has rested for a second, the windowed
// window's place and size. Only the game binary switches it on; tests and
// tools start from the defaults. Uses: base, core (System).

#include "base/SettingsFile.h"

extern bool KeepSettingsOnDisk;

// Reads the file and applies it to the window and GameSettings (after the
// defaults were applied). Does nothing unless KeepSettingsOnDisk.
void StartKeepingSettings();
// Once a frame: writes the file when what it holds has changed.
void KeepSettings(float frameSeconds);
// A windowed window moved or was resized.
void NoteWindowPlacement();
// At shutdown: writes whatever is still waiting.
void StopKeepingSettings();

// What the file would hold now.
KeptSettings CurrentKeptSettings();
