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
#include "frontend/Credits.h"
#include "frontend/Cutscene.h"
#include "frontend/GameScreen.h"
#include "frontend/MainMenu.h"
#include "frontend/PauseMenu.h"
#include "frontend/LevelEnd.h"
#include "frontend/LevelSelect.h"
#include "frontend/SplashScreen.h"
#include "frontend/VictoryBanner.h"
#include "levels/LevelLoad.h"
#include "objects/ObjectHooks.h"
#include "persistence/LevelInfoIO.h"
#include "persistence/LevelSave.h"
#include "physics/EnvironmentEffectComponent.h"
#include "physics/KeyFrameComponent.h"
#include "physics/Physics.h"
#include "physics/Quadtree.h"
#include "physics/SimpleCollision.h"
#include "players/JetStreamGathering.h"
#include "players/Offscreen.h"
#include "players/Player.h"
#include "players/Chromeo.h"
#include "players/Reznor.h"
#include "players/Samson.h"
#include "players/Styx.h"
#include "players/WorldmapPlayer.h"
#include "render/Camera.h"
#include "render/Draw.h"
#include "render/EffectDraw.h"
#include "render/OverlayTextureComponent.h"
#include "render/ParticleEmitter.h"
#include "render/Texture.h"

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
    LevelObjectCalls.triggerStageClear = TriggerStageClear;
    EnvironmentEffectCalls.isPlayerUp = IsPlayerUp;
    EnvironmentEffectCalls.gatherPlayersAt = GatherPlayersAt;
    EnvironmentEffectCalls.switchMusic = StartLevelMusic;
    EnvironmentEffectCalls.triggerStageClear = TriggerStageClear;
    AddReleaseListener(ForgetBackgroundFade);
    LevelLoadCalls.createPauseMenu = CreatePauseMenu;
    AddReleaseListener(ForgetPauseMenu);
    AddReleaseListener(ForgetVictoryBanner);
    AddReleaseListener(ForgetCutsceneObjects);
    SystemHooks().focusLost = PauseOnFocusLost;
}

void InstallScreens() {
    SetStateHandlers(GameState::SplashScreen, SplashScreenHandlers());
    SetStateHandlers(GameState::MainMenu, MainMenuHandlers());
    SetStateHandlers(GameState::LevelSelect, LevelSelectHandlers());
    SetStateHandlers(GameState::Game, GameScreenHandlers());
    SetStateHandlers(GameState::Cutscene, CutsceneHandlers());
    SetStateHandlers(GameState::LevelEnd, LevelEndHandlers());
    AddReleaseListener(ForgetLevelSelectObjects);
    AddReleaseListener(ForgetLevelEndObjects);
}

void InstallCharacters() {
    CharacterTable& characters = Characters();
    characters.rows[EnumValue(CharacterID::Samson)] = SamsonCharacter();
    characters.rows[EnumValue(CharacterID::Styx)] = StyxCharacter();
    characters.rows[EnumValue(CharacterID::Chromeo)] = ChromeoCharacter();
    characters.rows[EnumValue(CharacterID::Reznor)] = ReznorCharacter();
    characters.rows[EnumValue(CharacterID::WorldmapPlayer)] = WorldmapPlayerCharacter();
}

void InstallGameRules() {
    InstallComponentSwitch();
    InstallCharacters();
    HealthCalls = {TakePlayerHitLatch, IsDodgingPlayer, IsPlayerObject};
}

void InstallGameSubsystems() {
    InstallGameRules();
    InstallSoundCalls();
    InstallRendererCalls();
    InstallFrontDrawCalls();
    InstallCollisionHooks();
    InstallLevelCalls();
    InstallPlayerCalls();
    InstallKeyframeSoundCalls();
    InstallLevelObjectCalls();
    InstallEnemyBehaviours();
    SystemHooks().rebuildQuadtree = RebuildQuadtree;
    SystemHooks().focusGained = ResumeMusicChannel;
    GameStateCalls().resetGravity = ResetWorldGravity;
    InstallScreens();
}
