/*
 * Runs the title sequence from one clock. Init zeroes StateTimer, resets the shared SplashScreen
 * record and starts the hum; each update then adds the frame time and hands the new time to the
 * hum, the one-shot cues and the falling items, while textures are preloaded in small steps and
 * players may join. The sequence ends by requesting the main menu, on a press or when its time is
 * up. Init has to run first, because the cue flags and timers carry over from frame to frame.
 */
#include "frontend/SplashScreen.h"

#include "audio/SoundComponent.h"
#include "base/ErrorLog.h"
#include "base/FrameClock.h"
#include "base/Input.h"
#include "levels/LevelLoad.h"
#include "objects/Component.h"
#include "players/Player.h"
#include "render/Draw.h"
#include "render/Texture.h"

SplashScreenData SplashScreen;

namespace {

// Seconds of the title sequence.
constexpr float HumRiseSeconds = 2.0f;      // "Parameter 1" climbs to 1 ...
constexpr float HumEndSeconds = 4.0f;       // ... falls back to 0, and the hum is removed
constexpr float SkipAllowedAfter = 4.0f;    // a key or button skips only after this
constexpr float MenuAfterSeconds = 19.75f;  // the menu comes by itself
constexpr float MenuFadeSeconds = 1.25f;
constexpr float ItemsWindowStart = 11.85f;  // items rain between these two times
constexpr float ItemsWindowEnd = 14.0f;
constexpr float ItemsRepeatSeconds = 1.3f;
// One texture slot every 21/506 s (its single-precision value).
constexpr float PreloadStepSeconds = 0.041501977f;
constexpr int PreloadLastSlot = 504;

struct TimedCue {
    float after;  // seconds since init
    soundFX effect;
};
constexpr TimedCue TimedCues[] = {
    {7.5f, soundFX::Action_MainMenu_LogoBounce},     {8.25f, soundFX::Action_MainMenu_LogoGrow},
    {9.6f, soundFX::Action_MainMenu_StageFall},      {10.26f, soundFX::Action_MainMenu_StageHitsGround},
    {12.9f, soundFX::Action_MainMenu_Samson_Jump},
};
constexpr int ItemsCue = 5;  // the last flag belongs to the items falling
// A new timed cue must also raise kSplashCueCount and ItemsCue. The assert checks only the count,
// while ItemsCue has to stay one past the last table index.
static_assert(std::size(TimedCues) + 1 == kSplashCueCount);

SoundComponent* PlayOnScreenQuad(soundFX effect) { return PlayObjectSoundEffect(&ScreenQuad, effect); }

// The hum pointer stays valid only while its component is on the ScreenQuad.
bool HumStillOnScreenQuad() {
    // Instances count from 1 and the first null ends the list. The stored pointer is only
    // compared, not followed, so a stale one does no harm here.
    for (int instance = 1;; ++instance) {
        auto* sound = GetComponentData<SoundComponent>(&ScreenQuad, ComponentType::Sound, instance);
        if (sound == nullptr) return false;
        if (sound == SplashScreen.humSound) return true;
    }
}

// Handles at most one slot per frame, from 1 up to 504, since the index is raised before use. The
// timer restarts from zero and drops the surplus: at 60 frames a second a step takes three frames
// (0.05 s), not 0.0415 s.
void StepPreload(float dt) {
    SplashScreenData& s = SplashScreen;
    if (s.preloadIndex >= PreloadLastSlot) return;
    s.preloadTimer += dt;
    if (!(s.preloadTimer > PreloadStepSeconds)) return;
    s.preloadIndex += 1;
    const Texture slot = static_cast<Texture>(s.preloadIndex);
    PreloadTexture(slot);
    s.preloadTimer = 0.0f;
}

void StepHum(float t) {
    SplashScreenData& s = SplashScreen;
    if (s.humSound == nullptr) return;
    // This check must come before the pointer is used below, as the component may have gone since
    // the last frame.
    if (!HumStillOnScreenQuad()) {
        s.humSound = nullptr;
        return;
    }
    // The parameter is 0.5 at 1 s, 1 at 2 s, 0.5 again at 3 s and reaches 0 at 4 s.
    if (t < HumRiseSeconds) {
        SetSoundParameter(*s.humSound, "Parameter 1", t * 0.5f);
        ApplySoundParameters(*s.humSound);
    } else if (t < HumEndSeconds) {
        SetSoundParameter(*s.humSound, "Parameter 1", 1.0f - (t - HumRiseSeconds) * 0.5f);
        ApplySoundParameters(*s.humSound);
    } else {
        // Ends every hum found on the ScreenQuad, not just the remembered one. The type is tested
        // as well because current is a plain number that is only compared with a soundFX value for
        // sounds.
        for (int instance = 1;; ++instance) {
            auto* sound = GetComponentData<SoundComponent>(&ScreenQuad, ComponentType::Sound, instance);
            if (sound == nullptr) break;
            if (sound->type == soundType::sound && sound->current == EnumValue(soundFX::Action_MainMenu_Hum)) {
                sound->finished = true;
            }
        }
        s.humSound = nullptr;
    }
}

// At most one timed cue per frame: the first due one not yet played.
void StepTimedCues(float t) {
    SplashScreenData& s = SplashScreen;
    for (size_t i = 0; i < std::size(TimedCues); ++i) {
        // When a long frame passes two cues, the later one waits a frame: a jump from 7.4 s to 8.3
        // s plays the bounce now and the grow on the next update.
        if (s.cuePlayed[i] || !(t > TimedCues[i].after)) continue;
        PlayOnScreenQuad(TimedCues[i].effect);
        s.cuePlayed[i] = true;
        return;
    }
}

// The flag starts false, so the first play comes on the first frame past 11.85 s. The timer runs
// only inside the window and clears the flag after 1.3 s, giving a second play near 13.15 s; a
// third would fall at about 14.45 s, after the window has closed.
void StepItemsFalling(float t, float dt) {
    SplashScreenData& s = SplashScreen;
    if (!(t > ItemsWindowStart && t < ItemsWindowEnd)) return;
    s.itemsTimer += dt;
    if (s.itemsTimer > ItemsRepeatSeconds) {
        s.itemsTimer = 0.0f;
        s.cuePlayed[ItemsCue] = false;
    }
    if (!s.cuePlayed[ItemsCue]) {
        PlayOnScreenQuad(soundFX::Action_MainMenu_ItemsFall);
        s.cuePlayed[ItemsCue] = true;
    }
}

}  // namespace

void SplashScreenLoad() { LoadLevel("SplashScreen", true, -1); }

void SplashScreenInit() {
    SplashScreenData& s = SplashScreen;
    StateTimer = 0.0f;
    // The reset must come before the hum is stored, or it would wipe the new pointer.
    s = SplashScreenData{};
    s.humSound = PlayOnScreenQuad(soundFX::Action_MainMenu_Hum);
    if (s.humSound != nullptr) {
        SetSoundParameter(*s.humSound, "Parameter 1", 0.0f);
        ApplySoundParameters(*s.humSound);
        // The hum stays until the update removes it at 4 s.
        s.humSound->removeWhenStopped = false;
    }
}

void SplashScreenUpdate() {
    const float dt = FrameDelta;
    StateTimer += dt;
    const float t = StateTimer;
    StepPreload(dt);
    JoinPlayers();
    StepHum(t);
    StepTimedCues(t);
    StepItemsFalling(t, dt);
    if (t > SkipAllowedAfter && (AnyControllerPressed() != nullptr || AnyKeyPressed())) {
        RequestGameState(GameState::MainMenu, MenuFadeSeconds);
    }
    if (t > MenuAfterSeconds) RequestGameState(GameState::MainMenu, MenuFadeSeconds);
}

StateHandlers SplashScreenHandlers() {
    StateHandlers handlers = NoStateHandlers();
    handlers.load = SplashScreenLoad;
    handlers.init = SplashScreenInit;
    handlers.update = SplashScreenUpdate;
    return handlers;
}
