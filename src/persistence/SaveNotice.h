#pragma once
// The small "progress not saved" line a player sees for a few seconds when
// a save slot or a win could not be written: a text label on the topmost
// screen-fixed layer, whatever screen is up. The writers raise it; the main
// loop steps it every frame.
// Uses: base, objects, persistence.

// Shows the notice (again) for its full time.
void ShowSaveFailedNotice();
// Counts the notice down by the frame time, creating its label while it
// shows and removing it when the time is up.
void UpdateSaveFailedNotice(float seconds);
// Every object was released: the label's glyphs went with them.
void ForgetSaveFailedNotice();
// Whether the notice is up, and its text.
bool SaveFailedNoticeShown();
extern const char* const kSaveFailedNoticeText;
