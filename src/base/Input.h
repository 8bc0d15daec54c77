#pragma once
// Keyboard and controller input as per-action tables. The event pump fills
// held/pressed/released during the first part of a frame; EndFrameInput clears
// the one-frame tables. Keys are bound by their position (SDL scancodes), so
// the same keys sit under the same fingers on every layout. Players name
// their input source by a controller index: -1 the whole keyboard, -2 and -3
// its left and right hand when two players share it, 0..3 a controller
// slot, anything else no input. Uses: base; SDL.

#include <SDL.h>

#include <cstdint>
#include <string>

#include "Enums.h"

constexpr int InputActionCount = EnumValue(InputActions::Last);
constexpr int ControllerSlotCount = 4;
constexpr int ControllerAxisCount = 6;  // left X, left Y, right X, right Y, left trigger, right trigger
constexpr int KeyboardControllerIndex = -1;
constexpr int KeyboardLeftIndex = -2;   // the left hand's half of a shared keyboard
constexpr int KeyboardRightIndex = -3;  // the right hand's half
constexpr int KeyboardHalfCount = 2;

// A stick counts as pushed beyond +-StickThreshold (exclusive); a trigger as
// pulled beyond TriggerThreshold. Exactly the threshold changes nothing.
// The stick threshold is a player's setting (the bindings file).
constexpr std::int16_t DefaultStickThreshold = 25000;
constexpr std::int16_t MinStickThreshold = 4000;
constexpr std::int16_t MaxStickThreshold = 32000;
constexpr std::int16_t TriggerThreshold = 6400;
extern std::int16_t StickThreshold;

// The community controller database's file, read from the configuration folder.
constexpr const char* ControllerMappingFileName = "gamecontrollerdb.txt";

struct KeyboardInputRecord {
    SDL_Scancode keys[InputActionCount];  // key position of each action; SDL_SCANCODE_UNKNOWN none
    bool held[InputActionCount];
    bool pressed[InputActionCount];
    bool released[InputActionCount];
    // The whole keyboard only: actions whose default key went down this
    // frame, so the menus answer their default keys whatever is bound.
    bool defaultPressed[InputActionCount];
    SDL_Scancode lastPressed;  // the last key that went down this frame, bound or not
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
    int lastPressed = -1;  // the last button (XBoxButtons value) that went down this frame, bound or not
    std::uint32_t rawButtonsHeld = 0;  // every button number below 32 that is down, bound or not
};

extern KeyboardInputRecord KeyboardInput;
extern KeyboardInputRecord KeyboardHalves[KeyboardHalfCount];  // left hand, right hand
extern ControllerSlot Controllers[ControllerSlotCount];

// Bindings a player may change. The keyboard devices bind every action but
// the editor's; a pad the actions that have a default button.
bool IsRebindableKeyAction(int action);
bool IsRebindablePadAction(int action);
// The default key table of -1, -2 or -3 (null for anything else) and the
// default pad table. A value of SDL_SCANCODE_UNKNOWN means no key.
const SDL_Scancode* DefaultKeysOf(int keyboardDevice);
const std::int32_t* DefaultPadButtons();
// The key record of -1, -2 or -3, or null.
KeyboardInputRecord* KeyboardRecordOf(int keyboardDevice);
bool IsKeyboardDevice(int device);
// Any of the input devices above, or a controller slot.
bool IsInputDevice(int device);
bool* HeldTableOf(int device);      // null for a device that is none of them
bool* ReleasedTableOf(int device);
// The name the player's layout gives the key at a position ("Z" for the
// position of W on a French keyboard), upper case; "NONE" for no key.
std::string KeyNameOf(SDL_Scancode key);
// The action bound to a key or button on a device other than `except`, or -1.
int ActionWithKey(const KeyboardInputRecord& keyboard, SDL_Scancode key, int except);
int ActionWithButton(const ControllerSlot& slot, int button, int except);

// Rebinding one action of -1, -2, -3 or a controller slot: returns -1 when
// done, otherwise the other action of that device that has the key or
// button already (nothing changes then).
int RebindKey(int keyboardDevice, int action, SDL_Scancode key);
int RebindButton(int slot, int action, int button);
// Every binding of one device back to its default.
void RestoreDefaultBindings(int device);

// Pad mappings from SDL_GAMECONTROLLERCONFIG_FILE, SDL_GAMECONTROLLERCONFIG
// and the configuration folder's gamecontrollerdb.txt, before any pad is
// opened. Returns how many mappings were added; a bad file is reported.
int LoadControllerMappings(const std::string& configFilePath);
// A pad SDL has no mapping for: it runs on the plain joystick numbering.
bool ControllerUnmapped(int slot);
std::string ControllerName(int slot);

// Start-up.
void ResetKeyboardInput();
void ResetControllers();  // frees every slot; held flags are kept
// End of every frame: clears pressed and released everywhere.
void EndFrameInput();

// The event pump hands every non-window event here.
void HandleInputEvent(const SDL_Event& event);

// Entry points in the game's numbering: buttons are XBoxButtons values 0..14
// (or a plain joystick's raw button number), axes 0..5 as in ControllerSlot.
void OnKeyDown(SDL_Scancode key);
void OnKeyUp(SDL_Scancode key);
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
// The menus' keyboard read: the action's bound key, its default key, or
// either hand's key of a shared keyboard.
bool MenuKeyPressed(InputActions action);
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
