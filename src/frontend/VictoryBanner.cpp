#include "frontend/VictoryBanner.h"

#include <algorithm>
#include <string>

#include "audio/SoundComponent.h"
#include "base/FrameClock.h"
#include "base/GameFlags.h"
#include "core/GameStateManager.h"
#include "objects/Object.h"
#include "persistence/LevelInfoIO.h"
#include "persistence/LevelSave.h"
#include "persistence/WorldTable.h"
#include "render/Draw.h"

namespace {

constexpr float kBannerScale = 1.8f;
constexpr float kLevelEndFadeSeconds = 4.0f;

// A win in a world's level opens the next world of the table, up to the
// eighth (the rule the slot reader mends a split win with).
void OpenUnlockedWorld(const std::string& level) {
    if (CurrentSaveSlot == nullptr) return;
    const int opened = WorldOpenedByWin(level);
    if (opened >= 0) CurrentSaveSlot->worldOpen[opened] = true;
}

void CreateBanner() {
    VictoryBanner = CreateObject(Texture::HUD_demovictory, Layer::Hud2, 0, CollisionType::Rectangle, false, -1,
                                 CollisionLayer::Not_Specified, 0.0, 0.0, kBannerScale, kBannerScale, 1.0f, 1.0f, 1.0f,
                                 0.0f, 0.0);
    if (VictoryBanner != nullptr) VictoryBanner->Ghost = true;
}

}  // namespace

GameObject* VictoryBanner = nullptr;
float VictoryBannerTimer = 0.0f;

void TriggerStageClear() {
    // Later triggers in the same level stop here, so the sound and the music fade are not started
    // again.
    if (StageCleared) return;
    StageCleared = true;
    // The level's music fades out and the empty event follows.
    StartLevelMusic(music::None);
    PlayObjectSoundEffect(&ScreenQuad, soundFX::Action_Stage_Clear);
}

void UpdateVictoryBanner() {
    if (!StageCleared) return;
    // Creation is tried again each frame while it yields null. The timer below runs either way, so
    // the level ends even without a banner.
    if (VictoryBanner == nullptr) CreateBanner();
    // FrameDelta is in seconds, so alpha takes one second to climb from 0 to 1 and is capped
    // there.
    if (VictoryBanner != nullptr) VictoryBanner->Color.a = std::min(1.0f, VictoryBanner->Color.a + FrameDelta);
    VictoryBannerTimer += FrameDelta;
    if (VictoryBannerTimer < kVictoryBannerSeconds) return;
    CurrentLevelProgress.completed = true;
    // A LevelEnd request that is already pending is left alone, so its fade is not started over.
    if (GameStates.next != GameState::LevelEnd) RequestGameState(GameState::LevelEnd, kLevelEndFadeSeconds);
    VictoryBannerTimer = 0.0f;
    // This changes the slot in memory, so it has to come before WriteSaveSlot for the opened world
    // to reach the disk.
    OpenUnlockedWorld(CurrentLevelProgress.levelName);
    // The win is on disk at once, not only when the level is left.
    SaveLevelProgress();
    WriteSaveSlot();
}

void ResetVictoryBanner() {
    StageCleared = false;
    VictoryBanner = nullptr;
    VictoryBannerTimer = 0.0f;
}

void ForgetVictoryBanner() { VictoryBanner = nullptr; }
