#include "main/GameSubsystems.h"

#include "ai/AIComponent.h"
#include "components/ComponentSwitch.h"
#include "enemies/Desperado.h"
#include "enemies/DesperadoComponent.h"
#include "enemies/FooFighter.h"
#include "enemies/IHeartShark.h"
#include "enemies/PsychoKiller.h"
#include "enemies/Stoopid.h"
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

namespace {

// Losing focus with someone playing pauses the music; the pause menu itself
// takes the request when it is in charge of the Game state.
void PauseOnFocusLost() {
    if (JoinedCount() > 0) PauseMusicChannel();
}

}  // namespace

void InstallEnemyBehaviours() {
    SetAIBehaviour(AI_ID::Stoopid, UpdateStoopid);
    SetAIBehaviour(AI_ID::IHeartShark, UpdateIHeartShark);
    SetAIBehaviour(AI_ID::Desperado, UpdateDesperado);
    SetAIBehaviour(AI_ID::FooFighter, UpdateFooFighter);
    SetAIBehaviour(AI_ID::PsychoKiller, UpdatePsychoKiller);
    PhysicsCalls().setDesperadoGrounded = SetDesperadoGrounded;
}

void InstallGameSubsystems() {
    InstallEnemyBehaviours();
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
}
