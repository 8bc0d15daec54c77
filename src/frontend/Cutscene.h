#pragma once
// The Cutscene state: the opening story "Welcome!" played as a level behind
// a disclaimer card that holds its camera rail still for 7.5 s, a fixed
// running time, subtitles of the narration, and a hold-to-skip bar (any key
// or button for 2.5 s, bound to an action or not) under a caption that says
// so from the start. It
// returns to the menu when the menu's cutscene list started it, and goes on
// to the Game state otherwise. Uses: base, objects, physics, render,
// persistence, levels, core, audio (the narration's script).

#include <string>
#include <vector>

#include "objects/TextLabel.h"

#include "core/GameStateManager.h"

struct GameObject;

// Seconds of the story after the card, the card's time, the hold that skips
// and the time the bar stays up after input stops.
constexpr float kCutsceneRunningSeconds = 160.0f;
constexpr float kDisclaimerSeconds = 7.5f;
constexpr float kSkipHoldSeconds = 2.5f;
constexpr float kSkipIdleSeconds = 1.2f;

struct CutsceneState {
    float disclaimerTimer = 0.0f;
    int disclaimerCard = -1;  // object identifiers, -1 when absent
    int skipBar = -1;
    int skipLabel = -1;
    float skipHold = 0.0f;
    float skipIdle = kSkipIdleSeconds;
    bool skipDone = false;
    TextLabel skipCaption;  // names the control: shown the whole cutscene
    TextLabel subtitleRows[2];
    int subtitleLine = -1;  // narration line shown, -1 none
    float subtitleAspect = 0.0f;  // the view's ratio its rows were split for
};
extern CutsceneState Cutscene;

void CutsceneLoad();
void CutsceneInit();
void CutsceneUpdate();
StateHandlers CutsceneHandlers();
// Release listener: the card and the skip bar go with every object.
void ForgetCutsceneObjects();

// Where each narration line is heard, in seconds into the narration.
struct SpokenLine {
    double start = 0.0, end = 0.0;
};
// Reads the sound tool's timing file (one "start end" row per line, in
// order); false, with the subtitles on the estimated pace, when it is
// missing or does not fit the script. An empty list means the estimate.
bool LoadNarrationTiming(const std::string& path);
void UseNarrationTiming(const std::vector<SpokenLine>& lines);
// The narration line being spoken at seconds into the narration, or -1
// in the breaks between lines: from the timing file where it was read,
// else from the script's words at the voice's pace.
int NarrationLineAt(double seconds);
// A line split into at most two rows of at most maxChars characters each,
// broken between words; the second row is empty when one row holds it.
void SplitSubtitle(const std::string& line, std::size_t maxChars, std::string* first, std::string* second);
