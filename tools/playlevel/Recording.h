#pragma once
// Recorded play for the play tool: the keyboard player's input as a small
// text file of changes, replayed frame by frame with a fixed frame time and
// a seeded random generator, so the same file gives the same run.
//
// The format, one statement per line ('#' starts a comment):
//   level A Nice Start        the level to play (the rest of the line)
//   character Samson          Samson, Styx, Chromeo or Reznor
//   seed 1                    the random generator's seed
//   frames 7200               the run fails when the stage is not cleared by then
//   120 +Right1 +Run1         at frame 120 press Right1 and Run1 ...
//   180 -Run1 +Jump1          ... at 180 release Run1 and press Jump1
// Actions are InputActions spellings; frames count from 0 and only grow.

#include <istream>
#include <string>
#include <vector>

#include "Enums.h"

constexpr float kRecordedFrameSeconds = 1.0f / 60.0f;
// Runs are played in a 4:3 window of this size: the view's ratio decides
// what the off-screen rules of a level see, so a replay keeps it.
constexpr int kRecordingViewWidth = 960;   // pixels
constexpr int kRecordingViewHeight = 720;  // pixels

struct InputChange {
    int frame = 0;
    InputActions action = InputActions::Last;
    bool down = false;
};

struct Recording {
    std::string level;
    CharacterID character = CharacterID::Samson;
    unsigned seed = 1;
    int frames = 60 * 60 * 5;
    std::vector<InputChange> changes;  // in frame order
};

// False with a message naming the file and line on anything it cannot use:
// also a level name with path separators or "..", and a file that is no
// regular file or is larger than any recording.
bool ReadRecording(const std::string& path, Recording* recording, std::string* error);
// The same for text already open; path only names it in the message.
bool ParseRecording(std::istream& in, const std::string& path, Recording* recording, std::string* error);
bool WriteRecording(const std::string& path, const Recording& recording);

// Presses and releases the changes of `frame` on the keyboard tables, as the
// event pump does for real keys; next is the index of the first change not
// yet applied and moves past the ones it applies.
void ApplyInputChanges(const Recording& recording, int frame, std::size_t* next);
// Joins the keyboard player alone as `character` and asks for the Game state
// on `level`. The first level's opening cutscene counts as seen (as when the
// Game state comes back from it), so the level itself is what gets played.
// Level "Welcome!" plays the opening cutscene before "A Nice Start";
// level "SplashScreen" is the title sequence as the game starts, with
// nobody joined.
constexpr const char* kTitleSequenceLevel = "SplashScreen";
void StartLevelWithKeyboardPlayer(const std::string& level, CharacterID character);
// A window of the recording size (full screen off), for recording and replaying.
void UseRecordingView();
// The start of a replayed run, once the game is up: the recording view,
// focus changes ignored,
// any earlier run's clear and pause dropped, the generator seeded with the
// recording's seed, then the level started as above.
void StartReplayedRun(const Recording& recording);
// Appends the keyboard's held actions that differ from `held` (the state of
// the frame before) as changes of `frame`, and updates `held`.
void RecordInputChanges(int frame, bool held[], Recording* recording);
