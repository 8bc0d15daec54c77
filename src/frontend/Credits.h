#pragma once
// The credits roll of the level "Credits", played in the Game state: 49
// lines rise from below the view on a fixed schedule, each a row of letters
// that players can stand on and smash (one hit breaks a letter), and the
// game returns to the menu 10 s after the last line.
// Uses: base, objects, physics, render, ai, players, core.

#include <deque>
#include <string>
#include <utility>

constexpr int kCreditLineCount = 49;
constexpr float kCreditsAfterLastLineSeconds = 10.0f;

struct CreditsRollState {
    float creditsClock = 0.0f;  // seconds since the level started, while not paused
    float lastLineTime = 0.0f;
    std::deque<std::pair<float, int>> creditsQueue;  // (time, line) still to show, in time order
};
extern CreditsRollState CreditsRoll;

// The text of line 1 to 49 ("" outside).
const char* CreditLineText(int line);
// The largest letter size at which a line of this text fits the credits'
// view at every ratio; lines are drawn at their style's size or this.
float FittingLetterSize(const std::string& text);

// Fills the queue with the schedule (line 1 at 2 s, the last at 64.2 s).
void BuildCreditsRoll();
// At most one line a frame: the first queued line whose time has passed.
void UpdateCreditsRoll();
// Builds one line's letters; a line outside 1 to 49 builds nothing.
void BuildCreditLine(int line);

// The Game state's part in the level "Credits": un-join everybody and start
// the roll (after the level has loaded), then each frame advance the clock,
// let players join, roll the lines and go back to the menu after the last.
void StartCreditsRoll();
void UpdateCreditsInGame();
void ClearCreditsQueue();
