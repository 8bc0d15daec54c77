#include "core/GamePlayState.h"

#include "render/Camera.h"
#include "objects/Component.h"
#include "render/Draw.h"
#include "core/GameStateManager.h"
#include "physics/EnvironmentEffectComponent.h"
#include "physics/KeyFrameComponent.h"
#include "persistence/LevelInfoIO.h"
#include "objects/Object.h"
#include "players/Offscreen.h"
#include "players/Player.h"
#include "audio/SoundComponent.h"
#include "core/System.h"
#include "levels/LevelLoad.h"
#include "persistence/LevelSave.h"

namespace {

constexpr double ChaseSpeedUpSeconds = 140.0;

// The keyframed host whose path the main camera's node follows, if any.
KeyframedHostData* MainCameraPathHost() {
    // Goes from the camera's node to its movement component, then by the Host id to the host's own
    // component; a break at any link gives null, which the caller must test.
    GameObject* node = GetObject(MainCamera().NodeId);
    if (node == nullptr) return nullptr;
    auto* movement = GetComponentData<KeyframedMovementData>(node, ComponentType::KeyframedMovement);
    if (movement == nullptr) return nullptr;
    GameObject* host = GetObject(movement->Host);
    if (host == nullptr) return nullptr;
    return GetComponentData<KeyframedHostData>(host, ComponentType::KeyframedHost);
}

}  // namespace

bool GamePlayInit() {
    ClearPlayerStatistics();
    // The opening cutscene comes first on a slot's first visit to the first level.
    const bool cutsceneSeen = CurrentSaveSlot != nullptr && CurrentSaveSlot->flags[0];
    if (!GameStateCalls().levelCompleted() && !cutsceneSeen && LevelToLoad == "A Nice Start" &&
        CurrentLevelName != LevelToLoad && CurrentLevelName != "Welcome!") {
        CurrentLevelName = "Welcome!";
        RequestGameState(GameState::Cutscene, 0.0f);
        return false;
    }
    GameStateCalls().loadLevel(LevelToLoad);
    return true;
}

void GamePlayUpdate() {
    // During play a newly opened controller or a first key press joins a slot.
    JoinPlayers();
    UpdateOffscreenWarning();
    SpeedUpChaseMusic();
    ContinueBackgroundFade();
}

// Leaving a level forgets its active checkpoint.
void GamePlayShutdown() { CurrentLevelProgress.activeCheckpointId = -1; }

void SpeedUpChaseMusic() {
    if (CurrentLevelName != "Beat The Heat") return;
    const KeyframedHostData* host = MainCameraPathHost();
    if (host == nullptr || !(host->CurrentTime > ChaseSpeedUpSeconds)) return;
    for (ComponentRecord& record : ScreenQuad.Components) {
        if (record.type != ComponentType::Sound || record.data == nullptr) continue;
        auto& sound = *static_cast<SoundComponent*>(record.data);
        if (sound.type == soundType::music && sound.current == EnumValue(music::Shiftin_Sands) &&
            sound.barSwitchTo < 0) {
            SwitchMusicInStep(sound, EnumValue(music::FShiftin_Sands), true);
        }
    }
}

void GameRespawnPlayers() {
    // While RespawnCount is 0 the reload is skipped and the players simply spawn into the level as
    // it stands.
    if (CurrentGameState == GameState::Game && JoinedCount() > 0 && RespawnCount > 0 && MainCamera().Locked) {
        GameObject* node = GetObject(MainCamera().NodeId);
        if (node != nullptr && PlayerCalls().nodeOnLiveRail(node)) {
            // A level on a camera rail restarts at its active checkpoint.
            const std::string name = CurrentLevelProgress.levelName;
            // Name and checkpoint are copied first, so they hold their values even if loading
            // rewrites CurrentLevelProgress.
            const int checkpoint = CurrentLevelProgress.activeCheckpointId;
            LoadLevel(name, false, checkpoint);
        }
    }
    SpawnPlayers();
}
