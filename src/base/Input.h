#pragma once
// Keyboard and controller input as per-action tables. The event pump fills
// held/pressed/released during the first part of a frame; EndFrameInput clears
// the one-frame tables. Players name their input source by a controller
// index: -1 the keyboard, 0..3 a controller slot, anything else no input.
// Uses: base; SDL.

#include <SDL.h>

#include <cstdint>
#include <string>

#include "Enums.h"

constexpr int InputActionCount = EnumValue(InputActions::Last);
constexpr int ControllerSlotCount = 4;
constexpr int ControllerAxisCount = 6;  // left X, left Y, right X, right Y, left trigger, right trigger
constexpr int KeyboardControllerIndex = -1;

// A stick counts as pushed beyond +-StickThreshold (exclusive); a trigger as
// pulled beyond TriggerThreshold. Exactly the threshold changes nothing.
constexpr std::int16_t StickThreshold = 25000;
constexpr std::int16_t TriggerThreshold = 6400;

struct KeyboardInputRecord {
    SDL_Keycode keys[InputActionCount];
    bool held[InputActionCount];
    bool pressed[InputActionCount];
    bool released[InputActionCount];
};

struct ControllerSlot {
    SDL_Joystick* joystick = nullptr;              // null = slot free
    SDL_GameController* gameController = nullptr;  // set when SDL maps the device; it owns joystick
    SDL_JoystickID instanceId = -1;                // -1 when free
    std::int32_t slotIndex;
    std::int32_t buttons[InputActionCount];  // XBoxButtons value bound to each action
    bool pressed[InputActionCount];
    bool held[InputActionCount];
    bool released[InputActionCount];
    std::int16_t axes[ControllerAxisCount];
    bool remote = false;  // the slot carries a network player's device (its tables are written by network play)
    std::uint32_t rawButtonsHeld = 0;  // every button number below 32 that is down, bound or not
};

extern KeyboardInputRecord KeyboardInput;
extern ControllerSlot Controllers[ControllerSlotCount];

// Start-up.
void ResetKeyboardInput();
void ResetControllers();  // frees every slot; held flags are kept
// End of every frame: clears pressed and released everywhere.
void EndFrameInput();

// The event pump hands every non-window event here.
void HandleInputEvent(const SDL_Event& event);

// Entry points in the game's numbering: buttons are XBoxButtons values 0..14
// (or a plain joystick's raw button number), axes 0..5 as in ControllerSlot.
void OnKeyDown(SDL_Keycode key);
void OnKeyUp(SDL_Keycode key);
void OnJoystickButtonDown(SDL_JoystickID instanceId, int button);
void OnJoystickButtonUp(SDL_JoystickID instanceId, int button);
void OnJoystickAxis(SDL_JoystickID instanceId, int axis, std::int16_t value);
void OnJoystickAdded(int deviceIndex);
void OnJoystickRemoved(SDL_JoystickID instanceId);

// SDL game-controller numbering to the game's; -1 for buttons it does not use.
int XBoxButtonOf(SDL_GameControllerButton button);
int ControllerAxisOf(SDL_GameControllerAxis axis);

// A slot is in use with a device plugged in or a network player's device in it.
bool ControllerSlotInUse(int slot);
// Network play: the lowest free slot becomes a remote device's (-1 when all
// four are in use); releasing it lets go of everything it held.
int ClaimRemoteControllerSlot();
void ReleaseRemoteControllerSlot(int slot);

bool IsHeld(InputActions action, int controllerIndex);
bool WasPressed(InputActions action, int controllerIndex);
bool AnyKeyPressed();
ControllerSlot* AnyControllerPressed();
ControllerSlot* AnyControllerHeld();
ControllerSlot* ControllerPressing(InputActions action);
// Some key or button is down, bound to an action or not (a stick pushed
// or a trigger pulled counts too): "hold anything" prompts read this.
bool AnyInputHeldAtAll();

// What a player presses for an action, read from the binding tables: the
// key's name for the keyboard (device -1), the button's for a controller
// (0 to 3); "?" for no device.
std::string ControlName(InputActions action, int device);
