/*
 * Connects the layers by storing function pointers in the hook tables that lower modules own, so
 * those modules can call upwards without including what lies above them. Besides filling tables,
 * the groups register release listeners and the handlers of each screen. InstallGameSubsystems
 * runs every group, some directly and some through another group. Several tables are filled by
 * more than one group, so wiring a single group can leave a table partly filled.
 */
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
#include "frontend/GameScreen.h"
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

// Behaviours are indexed by the numeric value of AI_ID. The slots for checkpoints, pump buttons,
// balloons and signs are filled by InstallLevelObjectCalls, so a test that needs those must call
// that group too.
void InstallEnemyBehaviours() {
    AICalls().behaviours[EnumValue(AI_ID::SleepyHead)] = UpdateSleepyHeadBehaviour;
    AICalls().behaviours[EnumValue(AI_ID::Projectile)] = UpdateProjectileBehaviour;
    // Gives the object model the spawner's own list rather than a copy, so changes made through it
    // count in the next limit check.
    ObjectCalls().spawnedIdsOf = SpawnedIdsOf;
    AICalls().behaviours[EnumValue(AI_ID::Stoopid)] = UpdateStoopid;
    AICalls().behaviours[EnumValue(AI_ID::IHeartShark)] = UpdateIHeartShark;
    AICalls().behaviours[EnumValue(AI_ID::Desperado)] = UpdateDesperado;
    AICalls().behaviours[EnumValue(AI_ID::FooFighter)] = UpdateFooFighter;
    AICalls().behaviours[EnumValue(AI_ID::PsychoKiller)] = UpdatePsychoKiller;
    PhysicsCalls().setDesperadoGrounded = SetDesperadoGrounded;
    // These two belong to a character but are set here, so InstallCharacters alone does not wire
    // Chromeo's charged shot.
    ChromeoCalls().addShotSpawner = AddChargedShotSpawner;
    ChromeoCalls().fireChargedShot = FireChargedShot;
}

void InstallSoundCalls() {
    SystemCalls().startSound = StartSoundSystem;
    SystemCalls().updateSound = UpdateSoundSystem;
    SystemCalls().releaseSound = ReleaseSoundSystem;
    ParticleCalls().updateSound = UpdateParticleSound;
    // Replaces the loader's empty default. LoadLevel calls it only when music was asked for and
    // the header's track is not -1. The loader's other two hooks come from InstallPlayerCalls and
    // InstallLevelObjectCalls.
    LevelLoadCalls().startLevelMusic = StartLevelMusic;
}

// InstallObjectHooks already includes this group; call it directly only when the view corners are
// needed without the renderer entries.
void InstallCameraObjectHooks() {
    ObjectCalls().extendedViewCorners = ExtendedCornersOfLayer;
    ObjectCalls().viewCorners = CornersOfLayer;
}

void InstallObjectHooks() {
    ObjectCalls().createQuadBuffers = HookCreateQuadBuffers;
    ObjectCalls().deleteQuadBuffers = HookDeleteQuadBuffers;
    ObjectCalls().isTextureLoaded = IsTextureLoaded;
    ObjectCalls().loadTexture = LoadTexture;
    ObjectCalls().frameGridOf = HookFrameGrid;
    InstallCameraObjectHooks();
    ObjectCalls().useDefaultProgram = HookUseDefaultProgram;
}

void InstallRendererCalls() {
    SystemCalls().createRenderer = CreateRenderer;
    InstallObjectHooks();
    SystemCalls().loadShadersAndTextures = LoadRendererResources;
    SystemCalls().viewResized = OnRendererViewResized;
    SystemCalls().releaseRenderer = ReleaseRenderer;
    // The frame pass goes into the game-state table, while the renderer's life cycle goes into the
    // system table.
    GameStateCalls().drawFrame = UpdateAndDrawFrame;
}

void InstallFrontDrawCalls() {
    DrawCalls().drawFrontEmitter = DrawFrontEmitter;
    DrawCalls().drawFrontOverlay = DrawFrontOverlay;
    // The HUD's release listener is registered in InstallLevelObjectCalls, not here, so this group
    // alone does not give the HUD its clean-up.
    DrawCalls().beforeScreenFixedLayers = UpdatePlayHud;
}

void InstallCollisionHooks() {
    ObjectCalls().rectanglesOverlap = RectOverlap;
    // Empties the tree on release so that it does not go on referring to objects that are gone.
    // The matching rebuild hook is set in InstallGameSubsystems itself.
    AddReleaseListener(ClearQuadtree);
}

void InstallLevelCalls() {
    // The version without options fits here: a level entered through this hook starts with its
    // music and at no checkpoint.
    GameStateCalls().loadLevel = LoadLevelFromStart;
    GameStateCalls().levelCompleted = CurrentLevelCompleted;
    FrameClockCalls().addPlayTime = AddPlayTime;
    SystemCalls().writeSaveSlot = WriteAndReleaseSaveSlot;
}

void InstallPlayerCalls() {
    GameStateCalls().allPlayersDown = AllPlayersDown;
    GameStateCalls().respawnPlayers = GameRespawnPlayers;
    GameStateCalls().resetRespawnCounter = ResetRespawnCounter;
    SystemCalls().resetPlayers = ResetPlayerSlots;
    // Player code must let go of its objects when the world is released, or it would carry stale
    // references into the next level.
    AddReleaseListener(ForgetPlayerObjects);
    PhysicsCalls().setPlayerOnGround = PhysicsSetOnGround;
    PhysicsCalls().blockPlayerMove = PhysicsBlockMove;
    CameraCalls().playerObjectId = CameraPlayerId;
    CameraCalls().playerIsActive = CameraPlayerActive;
    // LoadLevel calls this before it releases the old objects, so the function runs while the
    // previous level still exists.
    LevelLoadCalls().resetOffscreenHandling = ResetOffscreenWarning;
}

void InstallKeyframeSoundCalls() {
    // Has to be a reference; with a copy, the assignments below would never reach the real table.
    KeyframeCallTable& calls = KeyframeCalls();
    // Fields are set one by one because checkpointPathTime in the same table belongs to
    // InstallLevelObjectCalls; assigning a whole new table would wipe it if that group had run
    // first.
    calls.takeEmitterSettings = TakeEmitterSettings;
    calls.isPlayingDialogue = IsDialoguePlaying;
    calls.isPlayingAnyDialogue = IsAnyDialoguePlaying;
    calls.startDialogue = StartDialogue;
    calls.seekDialogue = SeekDialogue;
    calls.restartDialogueAt = RestartDialogueAt;
    calls.pauseDialogue = PauseDialogue;
}

// The widest group: it serves players, level progress, keyframes, behaviours, environment effects,
// the loader and the main loop, because level objects and play screens are used from all of them.
void InstallLevelObjectCalls() {
    PlayerCalls().collect = CollectObject;
    PlayerCalls().checkpointState = CheckPointStateOf;
    PlayerCalls().touchCheckpoint = TouchCheckPointObject;
    PlayerCalls().applyEnvironmentEffect = ApplyEnvironmentEffect;
    PlayerCalls().isJetStream = IsJetStream;
    LevelProgressCalls().checkpointOrder = CheckPointOrderOf;
    LevelProgressCalls().setCheckpointState = SetCheckPointState;
    KeyframeCalls().checkpointPathTime = CheckPointPathTime;
    AICalls().behaviours[EnumValue(AI_ID::CheckPoint)] = UpdateCheckPointBehaviour;
    AICalls().behaviours[EnumValue(AI_ID::PumpButton)] = UpdatePumpButtonBehaviour;
    AICalls().behaviours[EnumValue(AI_ID::PumpBalloon)] = UpdatePumpBalloonBehaviour;
    AICalls().behaviours[EnumValue(AI_ID::Sign)] = UpdateSignBehaviour;
    // The same function also goes into the environment-effect table below; a replacement has to be
    // made in both places.
    LevelObjectCalls().triggerStageClear = TriggerStageClear;
    EnvironmentEffectCalls().isPlayerUp = IsPlayerUp;
    EnvironmentEffectCalls().gatherPlayersAt = GatherPlayersAt;
    EnvironmentEffectCalls().switchMusic = SwapLevelMusic;
    EnvironmentEffectCalls().triggerStageClear = TriggerStageClear;
    AddReleaseListener(ForgetBackgroundFade);
    // LoadLevel calls this after the new objects are read, and only in the Game state, so what it
    // creates is not swept away by that load's release.
    LevelLoadCalls().createPauseMenu = CreatePlayScreens;
    // Each of these listeners covers a module that remembers objects between frames. A new screen
    // that keeps such references needs its own listener.
    AddReleaseListener(ForgetPauseMenu);
    AddReleaseListener(ForgetVictoryBanner);
    AddReleaseListener(ForgetCutsceneObjects);
    AddReleaseListener(ForgetPlayHud);
    SystemCalls().focusLost = PauseOnFocusLost;
}

void InstallScreens() {
    // Each state has its own entry, so the order of these calls does not matter; a new state needs
    // a line here to get its handlers.
    SetStateHandlers(GameState::SplashScreen, SplashScreenHandlers());
    SetStateHandlers(GameState::MainMenu, MainMenuHandlers());
    SetStateHandlers(GameState::LevelSelect, LevelSelectHandlers());
    SetStateHandlers(GameState::Game, GameScreenHandlers());
    SetStateHandlers(GameState::Cutscene, CutsceneHandlers());
    SetStateHandlers(GameState::LevelEnd, LevelEndHandlers());
    SetStateHandlers(GameState::RemotePlay, RemotePlayHandlers());
    AddReleaseListener(ForgetLevelSelectObjects);
    AddReleaseListener(ForgetLevelEndObjects);
}

void InstallCharacters() {
    // Rows are placed by the numeric value of CharacterID, not by the order of these lines. The
    // world map's player is a row like the others.
    CharacterCallTable& characters = CharacterCalls();
    characters.rows[EnumValue(CharacterID::Samson)] = SamsonCharacter();
    characters.rows[EnumValue(CharacterID::Styx)] = StyxCharacter();
    characters.rows[EnumValue(CharacterID::Chromeo)] = ChromeoCharacter();
    characters.rows[EnumValue(CharacterID::Reznor)] = ReznorCharacter();
    characters.rows[EnumValue(CharacterID::WorldmapPlayer)] = WorldmapPlayerCharacter();
}

void InstallGameRules() {
    InstallComponentSwitch();
    InstallCharacters();
    // Assigns the whole table by position: the four functions must stand in the order of the
    // table's fields, and anything set in it earlier is lost.
    HealthCalls() = {TakePlayerHitLatch, IsDodgingPlayer, IsPlayerObject, NotePlayerHitCause};
}

void InstallNetworkCalls() {
    SystemCalls().networkBeforeFrame = NetworkFrameStart;
    NetCalls().receiverAccepted = OnAcceptedByHost;
    NetCalls().receiverEnded = OnReceiverGameEnded;
    SystemCalls().networkAfterFrame = NetAfterFrame;
    SystemCalls().stopNetwork = StopNetworkPlay;
    // Replaces the complete sound-event table, so single entries set before this call do not
    // survive it.
    SoundEventCalls() = NetSoundEventCalls();
}

void InstallGameSubsystems() {
    // Comes first and can also be called alone, since the other groups do not repeat what it
    // wires.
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
    InstallNetworkCalls();
    // This hook and the two after it belong to no group, so a test that wires only groups has to
    // set them itself.
    SystemCalls().rebuildQuadtree = RebuildQuadtree;
    SystemCalls().focusGained = ResumeMusicChannel;
    GameStateCalls().resetGravity = ResetWorldGravity;
    InstallScreens();
    AddReleaseListener(ForgetSaveFailedNotice);
}
