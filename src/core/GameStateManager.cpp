/*
 * Runs the current screen's handlers once a frame and moves between screens behind a black
 * overlay. A request only records the target and raises both fade flags; StepGameState then
 * darkens the picture over several frames, loads a waiting level or swaps the handlers, and
 * lightens the picture again. GameStates carries the fade and the pending work from frame to
 * frame, while CurrentGameState keeps the old screen until the swap is committed.
 * StartGameStateManager must come before the first step, because it installs the first handlers.
 */
#include "core/GameStateManager.h"

#include <SDL.h>

#include "base/ErrorLog.h"
#include "persistence/LevelInfoIO.h"
#include "objects/Object.h"
#include "core/System.h"
#include "render/TextureTable.h"

GameStateManagerData GameStates;

static constexpr float FadeBackRate = 0.8f;  // alpha per second: 1.25 s back from black

static void Nothing() {}
static bool NotYet() { return false; }
static void NoLevel(const std::string&) {}
// Unlike the other defaults this one acts; the null test lets frames be stepped without a window.
static void SwapGameWindow() {
    if (GameWindow != nullptr) SDL_GL_SwapWindow(GameWindow);
}

static GameStateCallTable DefaultCalls() {
    return GameStateCallTable{Nothing, NoLevel, NotYet, Nothing, Nothing, Nothing, SwapGameWindow, NotYet};
}

GameStateCallTable& GameStateCalls() {
    static GameStateCallTable calls = DefaultCalls();
    return calls;
}

void ResetGameStateCalls() { GameStateCalls() = DefaultCalls(); }

StateHandlers NoStateHandlers() { return StateHandlers{Nothing, Nothing, Nothing, Nothing}; }

// The handlers each screen registered; a state nobody registered runs nothing.
static StateHandlers& HandlerTable(GameState state) {
    static StateHandlers tables[EnumValue(GameState::Last)] = {};
    // Filled on first use, so a screen can register before StartGameStateManager runs and no entry
    // is left null for the manager to call.
    static bool filled = false;
    if (!filled) {
        for (StateHandlers& table : tables) table = NoStateHandlers();
        filled = true;
    }
    return tables[EnumValue(state)];
}

// InstallGameState copies the entry, so handlers set here for the running screen take effect the
// next time it is installed.
void SetStateHandlers(GameState state, StateHandlers handlers) { HandlerTable(state) = handlers; }

static void InstallGameState() {
    GameStateManagerData& gsm = GameStates;
    GameStateCalls().resetGravity();
    if (CurrentGameState == GameState::Quit) return;
    // CommitGameState has just put the screen being left into previous, so a restart asked for in
    // SplashScreen comes back as SplashScreen. Its handlers are still installed: it gets shutdown
    // and init again, but not load.
    if (CurrentGameState == GameState::Restart) {
        CurrentGameState = gsm.next = gsm.previous;
        return;
    }
    const int state = EnumValue(CurrentGameState);
    if (state < 0 || state >= EnumValue(GameState::Last)) {
        ReportError("Didn't account for this state!", "src\\GameStateManager", 120);
        return;
    }
    gsm.handlers = HandlerTable(CurrentGameState);
    gsm.handlers.load();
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
    // Asking again for the target already set leaves a running fade and its duration alone.
    if (state == gsm.next) return;
    gsm.next = state;
    gsm.fadingOut = gsm.fadingIn = true;
    gsm.fadeDuration = fadeSeconds;
    PreviousLevelName = CurrentLevelName;
}

void RequestLevelLoad(const std::string& name, float fadeSeconds) {
    GameStateManagerData& gsm = GameStates;
    LevelToLoad = name;
    // Stays set until the fade back ends, which also holds back a state change until then.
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
    // The identifier counts only while no pool release has happened since the overlay was made;
    // afterwards the object it named is gone.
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
    // A request during a fade back finds the overlay still alive and darkens it from where it
    // stands: at alpha 0.4, with a 1 s fade and 0.1 s frames, black comes after about six frames.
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
    // The frame that reaches black still updates and draws the old screen; the swap happens at the
    // start of the next one.
    if (CurrentGameState != gsm.next && !gsm.fadingOut && !gsm.loadPending) {
        gsm.handlers.shutdown();
        CommitGameState();
        // The old screen has been shut down and nothing replaces it; the next call returns false,
        // which ends the main loop.
        if (gsm.next == GameState::Quit) return true;
        InstallGameState();
        gsm.handlers.init();
        GameStateCalls().resetRespawnCounter();
        return true;
    }
    const bool justBlack = StepFadeOut();
    StepFadeIn(justBlack);
    gsm.handlers.update();
    // Checked after the update, so players lost in this frame are respawned before it is drawn.
    if (GameStateCalls().allPlayersDown()) GameStateCalls().respawnPlayers();
    GameStateCalls().drawFrame();
    GameStateCalls().swapWindow();
    return true;
}
