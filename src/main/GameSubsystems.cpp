#include "main/GameSubsystems.h"

#include "ai/AIComponent.h"
#include "base/GameFlags.h"
#include "components/ComponentSwitch.h"
#include "enemies/CheckPoint.h"
#include "enemies/CheckPointComponent.h"
#include "enemies/Collectables.h"
#include "enemies/PumpBalloon.h"
#include "enemies/PumpButtonComponent.h"
#include "frontend/PauseMenu.h"
#include "frontend/VictoryBanner.h"
#include "objects/ObjectHooks.h"
#include "persistence/LevelInfoIO.h"
#include "physics/EnvironmentEffectComponent.h"
#include "players/JetStreamGathering.h"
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

// Losing focus with someone playing pauses the game (in the Game state)
// and the music.
void PauseOnFocusLost() {
    if (JoinedCount() == 0) return;
    SetGamePaused(true);
    PauseMusicChannel();
}

// The Game state around its level: the banner and the pause menu come
// first every frame, and leaving the state lifts the pause.
void GameInit() {
    ResetVictoryBanner();
    GamePlayInit();
}
void GameUpdate() {
    UpdateVictoryBanner();
    UpdatePauseMenu();
    GamePlayUpdate();
}
void GameShutdown() {
    GamePlayShutdown();
    SetGamePaused(false);
}

void ForgetScreenObjects() {
    ForgetPauseMenu();
    ForgetVictoryBanner();
}

}  // namespace

void InstallLevelObjectCalls() {
    PlayerCalls().collect = CollectObject;
    PlayerCalls().checkpointState = CheckPointStateOf;
    PlayerCalls().touchCheckpoint = TouchCheckPointObject;
    PlayerCalls().applyEnvironmentEffect = ApplyEnvironmentEffect;
    PlayerCalls().isJetStream = IsJetStream;
    LevelProgressCalls.checkpointOrder = CheckPointOrderOf;
    LevelProgressCalls.setCheckpointState = SetCheckPointState;
    KeyframeCalls().checkpointPathTime = CheckPointPathTime;
    SetAIBehaviour(AI_ID::CheckPoint, UpdateCheckPointBehaviour);
    SetAIBehaviour(AI_ID::PumpButton, UpdatePumpButtonBehaviour);
    SetAIBehaviour(AI_ID::PumpBalloon, UpdatePumpBalloonBehaviour);
    LevelObjectCalls.triggerStageClear = TriggerStageClear;
    EnvironmentEffectCalls.isPlayerUp = IsPlayerUp;
    EnvironmentEffectCalls.gatherPlayersAt = GatherPlayersAt;
    EnvironmentEffectCalls.switchMusic = StartLevelMusic;
    EnvironmentEffectCalls.triggerStageClear = TriggerStageClear;
    LevelLoadCalls.createPauseMenu = CreatePauseMenu;
    ObjectHookTable.forgetPauseMenuObjects = ForgetScreenObjects;
    SystemHooks().focusLost = PauseOnFocusLost;
    GameStateCalls().gameInit = GameInit;
    GameStateCalls().gameUpdate = GameUpdate;
    GameStateCalls().gameShutdown = GameShutdown;
}

void InstallGameSubsystems() {
    InstallComponentSwitch();
    InstallSoundCalls();
    InstallRendererCalls();
    InstallFrontDrawCalls();
    InstallCollisionHooks();
    InstallLevelCalls();
    InstallPlayerCalls();
    InstallLevelObjectCalls();
    LevelLoadCalls.resetOffscreenHandling = ResetOffscreenWarning;
    LevelLoadCalls.startLevelMusic = StartLevelMusic;
    InstallKeyframeSoundCalls();
    SystemHooks().rebuildQuadtree = RebuildQuadtree;
    SystemHooks().focusGained = ResumeMusicChannel;
    GameStateCalls().resetGravity = ResetWorldGravity;
    GameStateCalls().respawnPlayers = GameRespawnPlayers;
}
