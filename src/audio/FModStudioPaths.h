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

// The fast arrangements (values 10..15) play the tune of value - 7 this much quicker.
constexpr double kFastMusicTempo = 1.3;
// Beats per minute of music value `slot`, fast arrangements included; 0 for None.
double MusicTempo(int slot);
// Bars in one loop of music value `slot` (and of its fast arrangement, which
// keeps the bar count so the two can swap at the same bar). The generator
// writes tunes of this length; the game finds bar lines from it.
int MusicLoopBars(int slot);
