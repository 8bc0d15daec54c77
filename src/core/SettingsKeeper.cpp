/*
 * Compares the live options and bindings with the copies last read or written, and saves whichever
 * differ. Option and binding changes are saved in the same frame, while a moved window waits until
 * it rests. Keeping gates every step, so StartKeepingSettings must run before the bindings are
 * loaded.
 */
#include "core/SettingsKeeper.h"

#include "core/System.h"

bool KeepSettingsOnDisk = false;

namespace {

// A window being dragged or resized moves every frame; its place is
// written once it has rested this long (seconds).
constexpr float WindowRestSeconds = 1.0f;

KeptSettings Written;
KeptBindings WrittenBindings;
WindowPlacement Placement;
float PlacementRest = 0.0f;
bool Keeping = false;

// Borrows the written window place for the comparison, so a difference that remains must be an
// option.
bool OnlyWindowDiffers(const KeptSettings& now) {
    KeptSettings same = now;
    same.window = Written.window;
    return same == Written;
}

void Write(const KeptSettings& now) {
    SaveKeptSettings(now);
    Written = now;
}

}  // namespace

KeptSettings CurrentKeptSettings() {
    KeptSettings now;
    now.soundVolume = GameSettings.soundVolume;
    now.musicVolume = GameSettings.musicVolume;
    now.brightness = GameSettings.brightness;
    now.fullscreen = GameSettings.fullscreen;
    now.vsync = GameSettings.vsync;
    now.cheats = GameSettings.cheats;
    now.subtitles = GameSettings.subtitles;
    // Taken from the last windowed placement, not from the window itself, so full screen does not
    // overwrite it.
    now.window = Placement;
    return now;
}

void StartKeepingSettings() {
    Keeping = KeepSettingsOnDisk;
    if (!Keeping) return;
    const KeptSettings kept = LoadKeptSettings();
    GameSettings.soundVolume = kept.soundVolume;
    GameSettings.musicVolume = kept.musicVolume;
    GameSettings.cheats = kept.cheats;
    GameSettings.subtitles = kept.subtitles;
    Placement = kept.window;
    if (kept.window.known && GameWindow != nullptr) {
        // Place and size belong to the windowed state, so they are restored before the kept
        // full-screen choice is applied.
        SetFullscreen(false);
        SDL_SetWindowPosition(GameWindow, kept.window.x, kept.window.y);
        SDL_SetWindowSize(GameWindow, kept.window.width, kept.window.height);
        OnWindowResized(kept.window.width, kept.window.height);
    }
    SetFullscreen(kept.fullscreen);
    SetBrightness(kept.brightness);
    if (kept.vsync != GameSettings.vsync) SetVSync(kept.vsync);
    // Holds what the file said; if the driver refuses the kept vsync, the next KeepSettings sees a
    // difference and writes the value in use.
    Written = kept;
    PlacementRest = 0.0f;
}

void NoteWindowPlacement() {
    if (!Keeping || GameWindow == nullptr || GameSettings.fullscreen) return;
    if ((SDL_GetWindowFlags(GameWindow) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)) != 0) return;
    WindowPlacement now{true, 0, 0, 0, 0};
    SDL_GetWindowPosition(GameWindow, &now.x, &now.y);
    SDL_GetWindowSize(GameWindow, &now.width, &now.height);
    if (now.width < 300 || now.height < 300) return;
    Placement = now;
    // Each new placement restarts the wait: with 0.016 s frames, the write comes about 63 frames
    // after the last one.
    PlacementRest = 0.0f;
}

void StartKeepingBindings() {
    if (!Keeping) return;
    const KeptBindings kept = LoadKeptBindings();
    ApplyBindings(kept);
    WrittenBindings = kept;
}

void KeepSettings(float frameSeconds) {
    if (!Keeping) return;
    const KeptBindings bindings = CurrentBindings();
    if (!(bindings == WrittenBindings)) {
        SaveKeptBindings(bindings);
        WrittenBindings = bindings;
    }
    const KeptSettings now = CurrentKeptSettings();
    if (now == Written) return;
    if (!OnlyWindowDiffers(now)) {
        Write(now);
        return;
    }
    PlacementRest += frameSeconds;
    if (PlacementRest >= WindowRestSeconds) Write(now);
}

void StopKeepingSettings() {
    if (!Keeping) return;
    const KeptSettings now = CurrentKeptSettings();
    // A window place that has not rested yet is saved here too.
    if (!(now == Written)) Write(now);
    const KeptBindings bindings = CurrentBindings();
    if (!(bindings == WrittenBindings)) SaveKeptBindings(bindings);
    Keeping = false;
}
