#include "GameSubsystems.h"

#include "Collision.h"
#include "Draw.h"
#include "GameStateManager.h"
#include "KeyFrameComponent.h"
#include "LevelInfoIO.h"
#include "LevelLoad.h"
#include "Offscreen.h"
#include "Physics.h"
#include "Player.h"
#include "Quadtree.h"
#include "SoundComponent.h"
#include "SystemHooks.h"

namespace {

// Losing focus with someone playing pauses the music; the pause menu itself
// takes the request when it is in charge of the Game state.
void PauseOnFocusLost() {
    if (JoinedCount() > 0) PauseMusicChannel();
}

void GameStateInit() { ClearPlayerStatistics(); }
// During play a newly opened controller or a first key press joins a slot.
void GameStateUpdate() {
    JoinPlayers();
    UpdateOffscreenWarning();
}
// Leaving a level forgets its active checkpoint.
void GameStateShutdown() { CurrentLevelProgress.activeCheckpointId = -1; }

}  // namespace

void InstallGameSubsystems() {
    InstallSoundCalls();
    InstallRendererCalls();
    InstallCollisionHooks();
    InstallLevelCalls();
    InstallPlayerCalls();
    InstallKeyframeSoundCalls();
    SystemHooks().rebuildQuadtree = RebuildQuadtree;
    SystemHooks().focusLost = PauseOnFocusLost;
    SystemHooks().focusGained = ResumeMusicChannel;
    GameStateCalls().resetGravity = ResetWorldGravity;
    GameStateCalls().gameInit = GameStateInit;
    GameStateCalls().gameUpdate = GameStateUpdate;
    GameStateCalls().gameShutdown = GameStateShutdown;
}
