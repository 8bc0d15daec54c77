#pragma once
// The game-state manager. Uses: base, objects.
// Which screen of the game runs: a table of plain handlers per state, state
// changes committed at full black, and the fades that cover them.

#include <cstdint>
#include <string>

#include "Enums.h"
#include "base/GameFlags.h"

struct GameObject;

struct StateHandlers {
    void (*load)();      // when the table is installed
    void (*init)();      // after installation, same frame
    void (*update)();    // every frame
    void (*shutdown)();  // before the state is left
};

struct GameStateManagerData {
    GameState next = GameState::SplashScreen;
    GameState previous = GameState::SplashScreen;
    StateHandlers handlers{};
    bool fadingOut = false;
    bool fadingIn = false;
    float fadeDuration = 1.25f;  // seconds to black; the way back always takes 1.25 s
    // The fade overlay, kept by identifier: a level load during the fade
    // back (a player joining on a rail level) frees it with the pools.
    int fadeOverlayId = -1;
    std::uint64_t fadeOverlayRelease = 0;  // PoolReleaseCount when it was made
    float fadeAlpha = 0.0f;                // the overlay's alpha after the last step
    bool loadPending = false;
};

extern GameStateManagerData GameStates;

void StartGameStateManager();
// The fade overlay while it is alive, else null.
GameObject* FadeOverlay();
void RequestGameState(GameState state, float fadeSeconds);
void RequestLevelLoad(const std::string& name, float fadeSeconds);
bool StepGameState();

// The screens register their handlers here; a state without registered
// handlers runs nothing (a black screen).
void SetStateHandlers(GameState state, StateHandlers handlers);
StateHandlers NoStateHandlers();

// Calls into the rest of the game made by the manager and by the Game
// state's level part (GamePlayState). Each defaults to doing nothing (or "false"); the owning
// subsystem installs its function at start-up.
struct GameStateCallTable {
    void (*resetGravity)();
    void (*loadLevel)(const std::string& name);  // with its music, no checkpoint
    bool (*allPlayersDown)();
    void (*respawnPlayers)();
    void (*resetRespawnCounter)();
    void (*drawFrame)();  // the frame pass and presenting the scene
    void (*swapWindow)();
    bool (*levelCompleted)();  // the loaded progress marks the level completed
};
GameStateCallTable& GameStateCalls();
void ResetGameStateCalls();
