#pragma once
// Keeps the options a player sets between runs: applies the settings and
// bindings files at start-up and writes them whenever an option or a
// binding changes (the options menu, the controls page, the full-screen
// key) or, once it has rested for a second, the windowed window's place
// and size. Only the game binary switches it on; tests and
// tools start from the defaults. Uses: base, core (System).

#include "base/BindingsFile.h"
#include "base/SettingsFile.h"

extern bool KeepSettingsOnDisk;

// Reads the file and applies it to the window and GameSettings (after the
// defaults were applied). Does nothing unless KeepSettingsOnDisk.
void StartKeepingSettings();
// After the input tables were reset: puts the bindings file into them.
void StartKeepingBindings();
// Once a frame: writes the file when what it holds has changed.
void KeepSettings(float frameSeconds);
// A windowed window moved or was resized.
void NoteWindowPlacement();
// At shutdown: writes whatever is still waiting.
void StopKeepingSettings();

// What the file would hold now.
KeptSettings CurrentKeptSettings();
