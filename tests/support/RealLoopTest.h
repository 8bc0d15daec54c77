#pragma once
// A fixture that runs the real game: start-up, the main loop one frame at a
// time on a fake clock (16 ms a frame, no sleeping), keys pushed as SDL
// events and a virtual SDL game controller. Needs an X display.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <functional>

#include "base/Input.h"
#include "base/Platform.h"
#include "core/System.h"
#include "main/GameSubsystems.h"

class RealLoopTest : public ::testing::Test {
protected:
    // Derived fixtures prepare the game folder or the platform calls, then
    // call StartGame().
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs a display (run under xvfb-run)";
        PlatformCalls().ticks = [] { return FakeNow(); };
        PlatformCalls().delay = [](std::uint32_t ms) { FakeNow() += ms; };
        FakeNow() = 1000;
        // Other tests' windows on the same display may take the focus, and
        // SDL drops pad events of an unfocused window by default.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    }
    void StartGame() {
        InstallGameSubsystems();
        ASSERT_TRUE(InitializeSystem());
        started = true;
    }
    void TearDown() override {
        if (pad != nullptr) SDL_JoystickClose(pad);
        if (started && !ended) ShutdownSystem();
        UseSdlPlatform();
    }

    void Frame() {
        ASSERT_FALSE(ended);
        if (!UpdateSystem()) ended = true;
        ++frames;
    }
    // Frames until the condition holds (by default at most a minute of game time).
    bool RunUntil(const std::function<bool()>& done, int limit = 3750) {
        for (int i = 0; i < limit && !done() && !ended; ++i) Frame();
        return done();
    }

    // The key at a position going down or up, seen by the next frame; sym is
    // what the player's layout prints on it.
    static void HoldKey(SDL_Scancode position, SDL_Keycode sym, bool down) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = position;
        event.key.keysym.sym = sym;
        SDL_PushEvent(&event);
    }
    // The key a US layout prints this symbol on.
    static void HoldKey(SDL_Keycode key, bool down) { HoldKey(SDL_GetScancodeFromKey(key), key, down); }
    // A press and a release, a frame each.
    void Key(SDL_Scancode position, SDL_Keycode sym) {
        HoldKey(position, sym, true);
        Frame();
        HoldKey(position, sym, false);
        Frame();
    }
    void Key(SDL_Scancode position) { Key(position, SDL_GetKeyFromScancode(position)); }
    // The key a US layout prints this symbol on.
    void Key(SDL_Keycode key) { Key(SDL_GetScancodeFromKey(key), key); }
    // The key the keyboard table binds to the action.
    void Key(InputActions action) { Key(KeyboardInput.keys[EnumValue(action)]); }

    // A game controller that exists only in SDL: plugging it in is the
    // device-added event the game opens it on.
    void PlugInController() {
        const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                     SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(device, 0) << SDL_GetError();
        pad = SDL_JoystickOpen(device);
        ASSERT_NE(pad, nullptr) << SDL_GetError();
        ASSERT_TRUE(RunUntil([] { return Controllers[0].joystick != nullptr; }));
    }
    // SDL reads a virtual pad when it pumps events, which need not be the
    // next frame on a busy machine: the button is held until the game has
    // seen it, and let go until the game has seen that too.
    void Button(SDL_GameControllerButton button) {
        SDL_JoystickSetVirtualButton(pad, button, 1);
        ASSERT_TRUE(RunUntil([] { return AnyControllerHeld() != nullptr; }));
        SDL_JoystickSetVirtualButton(pad, button, 0);
        ASSERT_TRUE(RunUntil([] { return AnyControllerHeld() == nullptr; }));
    }

    // Other tests' windows on the same display take the focus now and then;
    // a lost focus would pause a level under the drive, so it is not passed on.
    static int PollWithoutFocusLoss(SDL_Event* event) {
        while (SDL_PollEvent(event) != 0) {
            const bool focusLost = event->type == SDL_WINDOWEVENT &&
                                   (event->window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                                    event->window.event == SDL_WINDOWEVENT_MINIMIZED);
            if (!focusLost) return 1;
        }
        return 0;
    }

    static std::uint32_t& FakeNow() {
        static std::uint32_t now = 0;
        return now;
    }

    bool started = false;
    bool ended = false;
    int frames = 0;
    SDL_Joystick* pad = nullptr;
};
