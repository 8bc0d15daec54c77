#include "GameSubsystems.h"

#include "Collision.h"
#include "Draw.h"
#include "EffectDraw.h"
#include "GamePlayState.h"
#include "GameStateManager.h"
#include "KeyFrameComponent.h"
#include "LevelLoad.h"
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

}  // namespace

void InstallGameSubsystems() {
    InstallSoundCalls();
    InstallRendererCalls();
    InstallFrontDrawCalls();
    InstallCollisionHooks();
    InstallLevelCalls();
    InstallPlayerCalls();
    InstallKeyframeSoundCalls();
    SystemHooks().rebuildQuadtree = RebuildQuadtree;
    SystemHooks().focusLost = PauseOnFocusLost;
    SystemHooks().focusGained = ResumeMusicChannel;
    GameStateCalls().resetGravity = ResetWorldGravity;
    GameStateCalls().gameInit = GamePlayInit;
    GameStateCalls().gameUpdate = GamePlayUpdate;
    GameStateCalls().gameShutdown = GamePlayShutdown;
}
