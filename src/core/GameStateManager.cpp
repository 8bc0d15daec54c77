#include "core/GameStateManager.h"

#include <SDL.h>

#include "base/ErrorLog.h"
#include "persistence/LevelInfoIO.h"
#include "objects/Object.h"
#include "core/System.h"
#include "render/Texture.h"
#include "render/TextureTable.h"

GameStateManagerData GameStates;

static constexpr float FadeBackRate = 0.8f;  // alpha per second: 1.25 s back from black

static void Nothing() {}
static bool NotYet() { return false; }
static void NoLevel(const std::string&) {}
static void SwapGameWindow() {
    if (GameWindow != nullptr) SDL_GL_SwapWindow(GameWindow);
}

static GameStateCallTable DefaultCalls() {
    return GameStateCallTable{Nothing, NoLevel, NotYet, Nothing, Nothing,  Nothing,
                              SwapGameWindow, NotYet, Nothing, Nothing, Nothing, Nothing};
}

GameStateCallTable& GameStateCalls() {
    static GameStateCallTable calls = DefaultCalls();
    return calls;
}

void ResetGameStateCalls() { GameStateCalls() = DefaultCalls(); }

StateHandlers NoStateHandlers() { return StateHandlers{Nothing, Nothing, Nothing, Nothing}; }

// The Game state: plays the level named by LevelToLoad.
static void GameInit() {
    GameStateCalls().gameInit();
    // The opening cutscene comes first on a slot's first visit to the first level.
    const bool cutsceneSeen = CurrentSaveSlot != nullptr && CurrentSaveSlot->flags[0];
    if (!GameStateCalls().levelCompleted() && !cutsceneSeen && LevelToLoad == "A Nice Start" &&
        CurrentLevelName != LevelToLoad && CurrentLevelName != "Welcome!") {
        CurrentLevelName = "Welcome!";
        RequestGameState(GameState::Cutscene, 0.0f);
        return;
    }
    GameStateCalls().loadLevel(LevelToLoad);
    if (LevelToLoad == "Credits") GameStateCalls().creditsInit();
}

static void GameUpdate() { GameStateCalls().gameUpdate(); }
static void GameShutdown() { GameStateCalls().gameShutdown(); }

static StateHandlers& HandlerTable(GameState state) {
    static StateHandlers tables[EnumValue(GameState::Last)] = {};
    static bool filled = false;
    if (!filled) {
        for (StateHandlers& table : tables) table = NoStateHandlers();
        tables[EnumValue(GameState::Game)] = StateHandlers{Nothing, GameInit, GameUpdate, GameShutdown};
        filled = true;
    }
    return tables[EnumValue(state)];
}

void SetStateHandlers(GameState state, StateHandlers handlers) { HandlerTable(state) = handlers; }

static void InstallGameState() {
    GameStateManagerData& gsm = GameStates;
    GameStateCalls().resetGravity();
    switch (CurrentGameState) {
        case GameState::SplashScreen:
        case GameState::MainMenu:
        case GameState::LevelSelect:
        case GameState::Game:
        case GameState::Cutscene:
        case GameState::Credits:
        case GameState::LevelEnd:
        case GameState::RemotePlay:
            gsm.handlers = HandlerTable(CurrentGameState);
            gsm.handlers.load();
            break;
        case GameState::Quit:
            break;
        case GameState::Restart:
            CurrentGameState = gsm.next = gsm.previous;
            break;
        default:
            ReportError("Didn't account for this state!", "src\\GameStateManager", 120);
            break;
    }
}

static void CommitGameState() {
    GameStateManagerData& gsm = GameStates;
    gsm.previous = CurrentGameState;
    CurrentGameState = gsm.next == GameState::Restart ? GameState::Restart : gsm.next;
}

void StartGameStateManager() {
    GameStateManagerData& gsm = GameStates;
    gsm = GameStateManagerData{};
    CurrentGameState = gsm.next = gsm.previous = GameState::SplashScreen;
    InstallGameState();
    StateTimer = 0.0f;
    gsm.fadeDuration = 1.25f;
    gsm.handlers.init();
}

void RequestGameState(GameState state, float fadeSeconds) {
    GameStateManagerData& gsm = GameStates;
    if (state == gsm.next) return;
    gsm.next = state;
    gsm.fadingOut = gsm.fadingIn = true;
    gsm.fadeDuration = fadeSeconds;
    PreviousLevelName = CurrentLevelName;
}

void RequestLevelLoad(const std::string& name, float fadeSeconds) {
    GameStateManagerData& gsm = GameStates;
    LevelToLoad = name;
    gsm.loadPending = true;
    gsm.fadingOut = gsm.fadingIn = true;
    gsm.fadeDuration = fadeSeconds;
}

static GameObject* CreateFadeOverlay(float alpha) {
    GameObject* overlay = CreateObject(ScreenShadeTexture, Layer::Hud1, 0, CollisionType::Rectangle,
                                       false, -1, CollisionLayer::Not_Specified, 0.0, 0.0, 50.0, 50.0, 0.0f, 0.0f,
                                       0.0f, alpha, 0.0);
    overlay->Collidable = false;
    overlay->Ghost = true;
    GameStates.fadeOverlayId = overlay->Id;
    GameStates.fadeOverlayRelease = PoolReleaseCount;
    return overlay;
}

GameObject* FadeOverlay() {
    const GameStateManagerData& gsm = GameStates;
    if (gsm.fadeOverlayId == -1 || gsm.fadeOverlayRelease != PoolReleaseCount) return nullptr;
    return GetObject(gsm.fadeOverlayId);
}

static void ForgetFadeOverlay() { GameStates.fadeOverlayId = -1; }

// The overlay of this fade; one a level load released is made again at the
// alpha the fade had reached.
static GameObject* CurrentFadeOverlay(float alphaIfNew) {
    if (GameObject* overlay = FadeOverlay()) return overlay;
    return CreateFadeOverlay(GameStates.fadeOverlayId != -1 ? GameStates.fadeAlpha : alphaIfNew);
}

// Fade to black; true in the frame the screen became fully black.
static bool StepFadeOut() {
    GameStateManagerData& gsm = GameStates;
    if (!gsm.fadingOut) return false;
    GameObject* overlay = CurrentFadeOverlay(0.0f);
    // A zero-length fade divides to infinity and blackens at once.
    overlay->Color.a += FrameDelta / gsm.fadeDuration;
    gsm.fadeAlpha = overlay->Color.a;
    if (!(overlay->Color.a >= 1.0f)) return false;
    overlay->Color.a = 1.0f;
    gsm.fadingOut = false;
    ForgetFadeOverlay();
    if (gsm.loadPending) GameStateCalls().loadLevel(LevelToLoad);
    return true;
}

static void StepFadeIn(bool justBlack) {
    GameStateManagerData& gsm = GameStates;
    if (!gsm.fadingIn || gsm.fadingOut) return;
    if (justBlack && !gsm.loadPending) return;  // a state change is committed next frame
    GameObject* overlay = CurrentFadeOverlay(1.0f);
    overlay->Color.a -= FrameDelta * FadeBackRate;
    gsm.fadeAlpha = overlay->Color.a;
    if (overlay->Color.a <= 0.0f) {
        // The finished, transparent overlay is removed at once rather than
        // left in the world until the next level load.
        QueueDestroy(overlay);
        gsm.loadPending = false;
        gsm.fadingIn = false;
        ForgetFadeOverlay();
    }
}

bool StepGameState() {
    GameStateManagerData& gsm = GameStates;
    if (CurrentGameState == GameState::Quit) return false;
    if (CurrentGameState != gsm.next && !gsm.fadingOut && !gsm.loadPending) {
        gsm.handlers.shutdown();
        CommitGameState();
        if (gsm.next == GameState::Quit) return true;
        // What the title preloaded is let go before the next screen loads,
        // so the two never take memory at once; the next screen loads again
        // what it shows, while the window is black.
        ReleasePreloadedTexturesNotOnScreen(false);
        InstallGameState();
        gsm.handlers.init();
        GameStateCalls().resetRespawnCounter();
        return true;
    }
    const bool justBlack = StepFadeOut();
    StepFadeIn(justBlack);
    gsm.handlers.update();
    if (GameStateCalls().allPlayersDown()) GameStateCalls().respawnPlayers();
    GameStateCalls().drawFrame();
    GameStateCalls().swapWindow();
    return true;
}
