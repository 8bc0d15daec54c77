#include "main/GameSubsystems.h"

#include "components/ComponentSwitch.h"
#include "physics/Collision.h"
#include "render/Draw.h"
#include "render/EffectDraw.h"
#include "core/GamePlayState.h"
#include "core/GameStateManager.h"
#include "physics/KeyFrameComponent.h"
#include "levels/LevelLoad.h"
#include "players/Offscreen.h"
#include "physics/Physics.h"
#include "players/Player.h"
#include "physics/Quadtree.h"
#include "audio/SoundComponent.h"
#include "core/SystemHooks.h"
#include "frontend/MainMenu.h"
#include "frontend/SplashScreen.h"

namespace {

// Losing focus with someone playing pauses the music; the pause menu itself
// takes the request when it is in charge of the Game state.
void PauseOnFocusLost() {
    if (JoinedCount() > 0) PauseMusicChannel();
}

}  // namespace

void InstallGameSubsystems() {
    InstallComponentSwitch();
    InstallSoundCalls();
    InstallRendererCalls();
    InstallFrontDrawCalls();
    InstallCollisionHooks();
    InstallLevelCalls();
    InstallPlayerCalls();
    LevelLoadCalls.resetOffscreenHandling = ResetOffscreenWarning;
    LevelLoadCalls.startLevelMusic = StartLevelMusic;
    InstallKeyframeSoundCalls();
    SystemHooks().rebuildQuadtree = RebuildQuadtree;
    SystemHooks().focusLost = PauseOnFocusLost;
    SystemHooks().focusGained = ResumeMusicChannel;
    GameStateCalls().resetGravity = ResetWorldGravity;
    GameStateCalls().respawnPlayers = GameRespawnPlayers;
    GameStateCalls().gameInit = GamePlayInit;
    GameStateCalls().gameUpdate = GamePlayUpdate;
    GameStateCalls().gameShutdown = GamePlayShutdown;
    SetStateHandlers(GameState::SplashScreen, SplashScreenHandlers());
    SetStateHandlers(GameState::MainMenu, MainMenuHandlers());
}
