#include "main/GameSubsystems.h"

#include "audio/FModStudio.h"
#include "audio/SoundComponent.h"
#include "ai/AIComponent.h"
#include "ai/HealthComponent.h"
#include "base/FrameClock.h"
#include "components/ComponentSwitch.h"
#include "enemies/Desperado.h"
#include "enemies/DesperadoComponent.h"
#include "enemies/FooFighter.h"
#include "enemies/IHeartShark.h"
#include "enemies/PsychoKiller.h"
#include "enemies/Stoopid.h"
#include "core/GamePlayState.h"
#include "core/GameStateManager.h"
#include "core/SystemHooks.h"
#include "levels/LevelLoad.h"
#include "objects/ObjectHooks.h"
#include "persistence/LevelInfoIO.h"
#include "persistence/LevelSave.h"
#include "physics/KeyFrameComponent.h"
#include "physics/Physics.h"
#include "physics/Quadtree.h"
#include "physics/SimpleCollision.h"
#include "players/Offscreen.h"
#include "players/Player.h"
#include "players/Samson.h"
#include "render/Camera.h"
#include "render/Draw.h"
#include "render/EffectDraw.h"
#include "render/OverlayTextureComponent.h"
#include "render/ParticleEmitter.h"
#include "render/Texture.h"

namespace {

// Losing focus with someone playing pauses the music; the pause menu itself
// takes the request when it is in charge of the Game state.
void PauseOnFocusLost() {
    if (JoinedCount() > 0) PauseMusicChannel();
}

}  // namespace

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
    // The object model draws through the renderer from the moment it exists.
    SystemHooks().createRenderer = [] {
        InstallObjectHooks();
        CreateRenderer();
    };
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
    HealthCalls = {TakePlayerHitLatch, IsDodgingPlayer, IsPlayerObject};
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

void InstallEnemyBehaviours() {
    SetAIBehaviour(AI_ID::Stoopid, UpdateStoopid);
    SetAIBehaviour(AI_ID::IHeartShark, UpdateIHeartShark);
    SetAIBehaviour(AI_ID::Desperado, UpdateDesperado);
    SetAIBehaviour(AI_ID::FooFighter, UpdateFooFighter);
    SetAIBehaviour(AI_ID::PsychoKiller, UpdatePsychoKiller);
    PhysicsCalls().setDesperadoGrounded = SetDesperadoGrounded;
}

void InstallGameSubsystems() {
    InstallComponentSwitch();
    InstallSoundCalls();
    InstallRendererCalls();
    InstallFrontDrawCalls();
    InstallCollisionHooks();
    InstallLevelCalls();
    InstallPlayerCalls();
    InstallEnemyBehaviours();
    InstallKeyframeSoundCalls();
    SystemHooks().rebuildQuadtree = RebuildQuadtree;
    SystemHooks().focusLost = PauseOnFocusLost;
    SystemHooks().focusGained = ResumeMusicChannel;
    GameStateCalls().resetGravity = ResetWorldGravity;
    GameStateCalls().gameInit = GamePlayInit;
    GameStateCalls().gameUpdate = GamePlayUpdate;
    GameStateCalls().gameShutdown = GamePlayShutdown;
}
