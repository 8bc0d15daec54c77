#pragma once
// Event paths of every sound the game can name, indexed by the value of its
// enumerator in `music`, `soundFX` and `dialog`. Slot 0 of music and dialog
// (None) has no path. Kept free of other game code so the sound generator
// builds the banks from the very same table.
// Uses: base, audio.

constexpr int kMusicEventSlots = 16;
constexpr int kSoundEventSlots = 80;
constexpr int kDialogEventSlots = 2;

extern const char* const kMusicEventPaths[kMusicEventSlots];
extern const char* const kSoundEventPaths[kSoundEventSlots];
extern const char* const kDialogEventPaths[kDialogEventSlots];
