#include "main/GameSubsystems.h"

#include "ai/AIComponent.h"
#include "audio/FModStudio.h"
#include "audio/SoundComponent.h"
#include "ai/AIComponent.h"
#include "ai/HealthComponent.h"
#include "base/FrameClock.h"
#include "base/GameFlags.h"
#include "components/ComponentSwitch.h"
#include "enemies/Desperado.h"
#include "enemies/DesperadoComponent.h"
#include "enemies/FooFighter.h"
#include "enemies/IHeartShark.h"
#include "enemies/PsychoKiller.h"
#include "enemies/Stoopid.h"
#include "core/GamePlayState.h"
#include "levelobjects/ChargedShot.h"
#include "levelobjects/ProjectileComponent.h"
#include "enemies/SleepyHeadComponent.h"
#include "levelobjects/SpawnerComponent.h"
#include "core/GameStateManager.h"
#include "core/SystemHooks.h"
#include "levelobjects/CheckPoint.h"
#include "levelobjects/CheckPointComponent.h"
#include "levelobjects/Collectables.h"
#include "levelobjects/PumpBalloon.h"
#include "levelobjects/PumpButtonComponent.h"
#include "levelobjects/SignComponent.h"
#include "frontend/Credits.h"
#include "frontend/Cutscene.h"
#include "frontend/MainMenu.h"
#include "frontend/NetworkScreens.h"
#include "frontend/PauseMenu.h"
#include "frontend/PlayHud.h"
#include "frontend/LevelEnd.h"
#include "frontend/LevelSelect.h"
#include "frontend/SplashScreen.h"
#include "frontend/VictoryBanner.h"
#include "levels/LevelLoad.h"
#include "net/NetSession.h"
#include "objects/ObjectHooks.h"
#include "persistence/LevelInfoIO.h"
#include "persistence/LevelSave.h"
#include "persistence/SaveNotice.h"
#include "physics/EnvironmentEffectComponent.h"
#include "physics/KeyFrameComponent.h"
#include "physics/Physics.h"
#include "physics/Quadtree.h"
#include "physics/SimpleCollision.h"
#include "players/JetStreamGathering.h"
#include "players/Offscreen.h"
#include "players/Player.h"
#include "players/Samson.h"
#include "players/WorldmapPlayer.h"
#include "render/Camera.h"
#include "render/Draw.h"
#include "render/EffectDraw.h"
#include "render/OverlayTextureComponent.h"
#include "render/ParticleEmitter.h"
#include "render/Texture.h"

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
    UpdateCreditsInGame();
}
void GameShutdown() {
    GamePlayShutdown();
    SetGamePaused(false);
    ClearCreditsQueue();
}
void Nothing() {}

void ForgetScreenObjects() {
    ForgetPauseMenu();
    ForgetVictoryBanner();
    ForgetCutsceneObjects();
    ForgetPlayHud();
}

// A level of the Game state gets its pause menu and the players' display.
void CreatePlayScreens() {
    CreatePauseMenu();
    CreatePlayHud();
}

}  // namespace

void InstallEnemyBehaviours() {
    SetAIBehaviour(AI_ID::SleepyHead, UpdateSleepyHeadBehaviour);
    SetAIBehaviour(AI_ID::Projectile, UpdateProjectileBehaviour);
    ObjectHookTable.spawnedIdsOf = SpawnedIdsOf;
    SetAIBehaviour(AI_ID::Stoopid, UpdateStoopid);
    SetAIBehaviour(AI_ID::IHeartShark, UpdateIHeartShark);
    SetAIBehaviour(AI_ID::Desperado, UpdateDesperado);
    SetAIBehaviour(AI_ID::FooFighter, UpdateFooFighter);
    SetAIBehaviour(AI_ID::PsychoKiller, UpdatePsychoKiller);
    PhysicsCalls().setDesperadoGrounded = SetDesperadoGrounded;
    PlayerCalls().addShotSpawner = AddChargedShotSpawner;
    PlayerCalls().fireChargedShot = FireChargedShot;
}

void InstallSoundCalls() {
    SystemHooks().startSound = StartSoundSystem;
    SystemHooks().updateSound = UpdateSoundSystem;
    SystemHooks().releaseSound = ReleaseSoundSystem;
    ParticleSoundUpdate = UpdateParticleSound;
    LevelLoadCalls.startLevelMusic = StartLevelMusic;
}

void InstallCameraObjectHooks() {
    ObjectHookTable.extendedViewCorners = ExtendedCornersOfLayer;
    ObjectHookTable.viewCorners = CornersOfLayer;
}

void InstallObjectHooks() {
    ObjectHookTable.createQuadBuffers = HookCreateQuadBuffers;
    ObjectHookTable.deleteQuadBuffers = HookDeleteQuadBuffers;
    ObjectHookTable.isTextureLoaded = IsTextureLoaded;
    ObjectHookTable.loadTexture = LoadTexture;
    ObjectHookTable.frameGridOf = HookFrameGrid;
    InstallCameraObjectHooks();
    ObjectHookTable.useDefaultProgram = HookUseDefaultProgram;
}

void InstallRendererCalls() {
    SystemHooks().createRenderer = CreateRenderer;
    InstallObjectHooks();
    SystemHooks().loadShadersAndTextures = LoadRendererResources;
    SystemHooks().viewResized = OnRendererViewResized;
    SystemHooks().releaseRenderer = ReleaseRenderer;
    GameStateCalls().drawFrame = UpdateAndDrawFrame;
}

void InstallFrontDrawCalls() {
    DrawCalls.drawFrontEmitter = DrawFrontEmitter;
    DrawCalls.drawFrontOverlay = DrawFrontOverlay;
    DrawCalls.beforeScreenFixedLayers = UpdatePlayHud;
}

void InstallCollisionHooks() {
    ObjectHookTable.rectanglesOverlap = RectOverlap;
    AddReleaseListener(ClearQuadtree);
}

void InstallLevelCalls() {
    GameStateCalls().loadLevel = [](const std::string& name) { LoadLevel(name, true, -1); };
    GameStateCalls().levelCompleted = [] { return CurrentLevelProgress.completed; };
    FrameClockCalls.addPlayTime = AddPlayTime;
    SystemHooks().writeSaveSlot = WriteAndReleaseSaveSlot;
}

void InstallPlayerCalls() {
    GameStateCalls().allPlayersDown = AllPlayersDown;
    GameStateCalls().respawnPlayers = GameRespawnPlayers;
    GameStateCalls().resetRespawnCounter = ResetRespawnCounter;
    SystemHooks().resetPlayers = ResetPlayerSlots;
    AddReleaseListener(ForgetPlayerObjects);
    PhysicsCalls().setPlayerOnGround = PhysicsSetOnGround;
    PhysicsCalls().blockPlayerMove = PhysicsBlockMove;
    PhysicsCalls().samsonLanded = SamsonLanded;
    CameraCalls.playerObjectId = CameraPlayerId;
    CameraCalls.playerIsActive = CameraPlayerActive;
    LevelLoadCalls.resetOffscreenHandling = ResetOffscreenWarning;
    HealthCalls = {TakePlayerHitLatch, IsDodgingPlayer, IsPlayerObject, NotePlayerHitCause};
}

void InstallKeyframeSoundCalls() {
    KeyframeCallTable& calls = KeyframeCalls();
    calls.takeEmitterSettings = TakeEmitterSettings;
    calls.isPlayingDialogue = IsDialoguePlaying;
    calls.isPlayingAnyDialogue = [] { return IsDialoguePlaying(DialogueSound().current); };
    calls.startDialogue = StartDialogue;
    calls.seekDialogue = [](int milliseconds) {
        SoundComponent& s = DialogueSound();
        s.paused = false;
        PlaySoundAt(s, milliseconds);
    };
    calls.restartDialogueAt = [](int milliseconds) { PlaySoundAt(DialogueSound(), milliseconds); };
    calls.pauseDialogue = [](int dialogue) {
        const SoundComponent& s = DialogueSound();
        const bool begun = s.type == soundType::dialog && s.current == dialogue && s.started;
        if (!begun) StartDialogue(dialogue);
        PauseSound(DialogueSound());
    };
}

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
    SetAIBehaviour(AI_ID::Sign, UpdateSignBehaviour);
    LevelObjectCalls.triggerStageClear = TriggerStageClear;
    EnvironmentEffectCalls.isPlayerUp = IsPlayerUp;
    EnvironmentEffectCalls.gatherPlayersAt = GatherPlayersAt;
    EnvironmentEffectCalls.switchMusic = StartLevelMusic;
    EnvironmentEffectCalls.triggerStageClear = TriggerStageClear;
    AddReleaseListener(ForgetBackgroundFade);
    LevelLoadCalls.createPauseMenu = CreatePlayScreens;
    AddReleaseListener(ForgetScreenObjects);
    SystemHooks().focusLost = PauseOnFocusLost;
    GameStateCalls().gameInit = GameInit;
    GameStateCalls().gameUpdate = GameUpdate;
    GameStateCalls().gameShutdown = GameShutdown;
    GameStateCalls().creditsInit = StartCreditsRoll;
    SetStateHandlers(GameState::Cutscene, StateHandlers{CutsceneLoad, CutsceneInit, CutsceneUpdate, Nothing});
}

void InstallNetworkCalls() {
    SystemHooks().networkBeforeFrame = [] {
        NetBeforeFrame();
        UpdateNetworkOverlay();
    };
    NetCalls().receiverAccepted = OnAcceptedByHost;
    NetCalls().receiverEnded = OnReceiverGameEnded;
    SystemHooks().networkAfterFrame = NetAfterFrame;
    SystemHooks().stopNetwork = StopNetworkPlay;
    SetStateHandlers(GameState::RemotePlay, StateHandlers{Nothing, RemotePlayInit, Nothing, RemotePlayShutdown});
}

void InstallGameSubsystems() {
    InstallComponentSwitch();
    InstallSoundCalls();
    InstallRendererCalls();
    InstallFrontDrawCalls();
    InstallCollisionHooks();
    InstallLevelCalls();
    InstallPlayerCalls();
    InstallKeyframeSoundCalls();
    InstallLevelObjectCalls();
    InstallEnemyBehaviours();
    InstallNetworkCalls();
    SystemHooks().rebuildQuadtree = RebuildQuadtree;
    SystemHooks().focusGained = ResumeMusicChannel;
    GameStateCalls().resetGravity = ResetWorldGravity;
    PlayerCalls().setupCharacter[EnumValue(CharacterID::WorldmapPlayer)] = SetUpWorldmapPlayer;
    PlayerCalls().updateCharacter[EnumValue(CharacterID::WorldmapPlayer)] = UpdateWorldmapPlayer;
    InstallLevelSelectState();
    InstallLevelEndState();
    AddReleaseListener(ForgetLevelSelectObjects);
    AddReleaseListener(ForgetLevelEndObjects);
    AddReleaseListener(ForgetSaveFailedNotice);
    SetStateHandlers(GameState::SplashScreen, SplashScreenHandlers());
    SetStateHandlers(GameState::MainMenu, MainMenuHandlers());
}
