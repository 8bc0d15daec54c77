#include "frontend/Cutscene.h"

#include "base/FrameClock.h"
#include "base/GameFlags.h"
#include "base/Input.h"
#include "core/GameStateManager.h"
#include "levels/LevelLoad.h"
#include "objects/Component.h"
#include "objects/Object.h"
#include "persistence/LevelInfoIO.h"
#include "physics/KeyFrameComponent.h"
#include "render/Camera.h"

CutsceneState Cutscene;

namespace {

constexpr const char* kOpeningCutscene = "Welcome!";
constexpr double kSkipBarWidth = 0.35;
constexpr double kSkipBarLeft = 0.725;

GameObject* MakeHudObject(Texture texture, Layer layer, double x, double y, double scaleX, double scaleY) {
    return CreateObject(texture, layer, 0, CollisionType::Rectangle, false, -1, CollisionLayer::Not_Specified, x, y,
                        scaleX, scaleY, 1.0f, 1.0f, 1.0f, 0.0f, 0.0);
}

bool AnyInputHeld() {
    for (int a = 0; a < InputActionCount; ++a) {
        if (KeyboardInput.held[a]) return true;
    }
    return AnyControllerHeld() != nullptr;
}

void ShowSkip(bool show) {
    GameObject* bar = GetObject(Cutscene.skipBar);
    GameObject* label = GetObject(Cutscene.skipLabel);
    const float alpha = show ? 1.0f : 0.0f;
    if (label != nullptr) label->Color.a = alpha;
    if (bar == nullptr) return;
    bar->Color.a = alpha;
    if (!show) return;
    bar->Scale.x = Cutscene.skipHold / kSkipHoldSeconds * kSkipBarWidth;
    bar->Position.x = kSkipBarLeft + bar->Scale.x / 2.0;
}

void LeaveCutscene() {
    if (Cutscene.skipDone) return;
    Cutscene.skipDone = true;
    RequestGameState(PreviousLevelName == "MainMenu" ? GameState::MainMenu : GameState::Game, 1.25f);
}

void UpdateSkip(float dt) {
    if (Cutscene.skipHold >= kSkipHoldSeconds) {
        Cutscene.skipHold = kSkipHoldSeconds;
        ShowSkip(Cutscene.skipIdle <= kSkipIdleSeconds);
    } else if (AnyInputHeld()) {
        Cutscene.skipIdle = 0.0f;
        Cutscene.skipHold += dt;
        if (Cutscene.skipHold > kSkipHoldSeconds) Cutscene.skipHold = kSkipHoldSeconds;
        ShowSkip(true);
    } else {
        Cutscene.skipIdle += dt;
        Cutscene.skipHold = 0.0f;
        ShowSkip(Cutscene.skipIdle <= kSkipIdleSeconds);
    }
    if (Cutscene.skipHold >= kSkipHoldSeconds) LeaveCutscene();
}

// The clock of the path that carries the main camera, if the level has one.
KeyframedHostData* RailClock() {
    GameObject* node = GetObject(MainCamera().NodeId);
    if (node == nullptr) return nullptr;
    return static_cast<KeyframedHostData*>(GetComponent(node, ComponentType::KeyframedHost, 1));
}

float CardAlpha(float timer) {
    if (timer > kDisclaimerSeconds - 1.25f) return (kDisclaimerSeconds - timer) / 1.25f;
    if (timer < 1.25f) return 1.0f - (1.25f - timer) / 1.25f;
    return 1.0f;
}

}  // namespace

void CutsceneLoad() {
    if (CurrentLevelName == kOpeningCutscene) {
        const std::string following = LevelToLoad;
        CurrentLevelName = LevelToLoad = kOpeningCutscene;
        StateTimer = kCutsceneRunningSeconds;
        Cutscene.disclaimerTimer = kDisclaimerSeconds;
        LoadLevel(kOpeningCutscene, true, -1);
        if (CurrentSaveSlot != nullptr) CurrentSaveSlot->flags[0] = true;
        LevelToLoad = following;
    }
    Cutscene.skipBar = MakeHudObject(Texture::NeonTrees_Filling, Layer::Hud2, 0.9, -0.9, kSkipBarWidth, 0.1)->Id;
    Cutscene.skipLabel = MakeHudObject(Texture::HUD_cutscene_skipping, Layer::Hud1, 0.9, -0.9, 0.5, 0.5)->Id;
    Cutscene.disclaimerCard = MakeHudObject(Texture::HUD_disclaimer, Layer::Hud1, 0.0, 0.0, 2.0, 2.0)->Id;
    Cutscene.skipHold = 0.0f;
    Cutscene.skipIdle = kSkipIdleSeconds;
}

void CutsceneInit() { Cutscene.skipDone = false; }

void CutsceneUpdate() {
    const float dt = FrameDelta;
    Cutscene.disclaimerTimer -= dt;
    UpdateSkip(dt);
    KeyframedHostData* rail = RailClock();
    GameObject* card = GetObject(Cutscene.disclaimerCard);
    if (Cutscene.disclaimerTimer < 0.0f) {
        if (card != nullptr) card->Color.a = 0.0f;
        if (rail != nullptr) rail->Paused = false;
        StateTimer -= dt;
        if (StateTimer < 0.0f) LeaveCutscene();
    } else {
        if (rail != nullptr) rail->Paused = true;  // the story waits behind the card
        if (card != nullptr) card->Color.a = CardAlpha(Cutscene.disclaimerTimer);
    }
    for (int id : {Cutscene.skipBar, Cutscene.skipLabel}) {
        if (GameObject* o = GetObject(id)) o->Moved = true;
    }
}

void ForgetCutsceneObjects() { Cutscene.disclaimerCard = Cutscene.skipBar = Cutscene.skipLabel = -1; }

StateHandlers CutsceneHandlers() {
    StateHandlers handlers = NoStateHandlers();
    handlers.load = CutsceneLoad;
    handlers.init = CutsceneInit;
    handlers.update = CutsceneUpdate;
    return handlers;
}
