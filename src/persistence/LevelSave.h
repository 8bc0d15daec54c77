#pragma once
// Writing the player's progress. Each file is replaced atomically: a crash
// or a full disk mid-write leaves the previous file as it was. A write that
// fails is reported once with its path and the system's reason, kept, and
// tried again at every later save point until it succeeds; when it was a
// slot or a won level the player sees the "not saved" notice.
// Uses: base, persistence.

#include <string>

struct SaveSlot;
struct LevelProgress;

// The text of a slot file and of a level progress file.
std::string FormatSaveSlot(const SaveSlot& slot);
std::string FormatLevelProgress(const LevelProgress& progress);

// Writes the slot in use to its file; nothing when no slot is in use.
void WriteSaveSlot();
// Writes the slot in use, then frees it: no slot is in use afterwards
// (shutdown, and the menus that leave the game).
void WriteAndReleaseSaveSlot();
// Writes CurrentLevelProgress to the progress file of CurrentLevelName and
// the slot in use; nothing before the first level has been loaded (nor for
// a name that is no plain level name).
void SaveLevelProgress();
// Writes that failed and wait for the next save point; tests forget them.
int PendingSaveCount();
void ForgetPendingSaves();
