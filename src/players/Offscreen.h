#pragma once
// What happens to a player whose collision rectangle has left its camera's
// view (nothing, death, or a flight back to the lead player), and the ring of
// flames that warns of a killing camera before the level starts scrolling.
// Uses: base, objects, physics, render, ai, players.

struct Camera;
struct GameObject;

void HandleOffscreen(GameObject* player);

// One frame of the flame warning; run every frame during play.
void UpdateOffscreenWarning();
// After a level load: the flames were released with the level's objects.
void ResetOffscreenWarning();

struct OffscreenWarningState {
    int flameIds[4] = {-1, -1, -1, -1};  // left, right, top, bottom
    bool created = false;
    float totalTimer = 0.0f;
    float phaseTimer = 0.0f;
};
extern OffscreenWarningState OffscreenWarning;
