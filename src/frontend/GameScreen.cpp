/*
 * Wraps the play state's init, update and shutdown with the banner, pause menu and credits roll,
 * and hands the three wrappers out as one set of handlers.
 */
#include "frontend/GameScreen.h"

#include "base/GameFlags.h"
#include "core/GamePlayState.h"
#include "frontend/Credits.h"
#include "frontend/PauseMenu.h"
#include "frontend/PlayHud.h"
#include "frontend/VictoryBanner.h"

namespace {

void GameInit() {
    ResetVictoryBanner();
    // The credits need a loaded level, so a failed init ends here.
    if (!GamePlayInit()) return;
    if (LevelToLoad == "Credits") StartCreditsRoll();
}

// The banner and the pause menu come first every frame.
void GameUpdate() {
    UpdateVictoryBanner();
    UpdatePauseMenu();
    GamePlayUpdate();
    UpdateCreditsInGame();
}

// Leaving the state lifts the pause.
void GameShutdown() {
    GamePlayShutdown();
    SetGamePaused(false);
    // Lines still queued must not outlive the state.
    ClearCreditsQueue();
}

}  // namespace

void CreatePlayScreens() {
    CreatePauseMenu();
    CreatePlayHud();
}

StateHandlers GameScreenHandlers() {
    StateHandlers handlers = NoStateHandlers();
    handlers.init = GameInit;
    handlers.update = GameUpdate;
    handlers.shutdown = GameShutdown;
    return handlers;
}
