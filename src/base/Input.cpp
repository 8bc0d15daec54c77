#include "base/Input.h"

#include <cstring>
#include <iterator>

KeyboardInputRecord KeyboardInput;
ControllerSlot Controllers[ControllerSlotCount];

namespace {

using XB = XBoxButtons;

constexpr SDL_Keycode DefaultKeys[] = {
    SDLK_LSHIFT, SDLK_LCTRL, SDLK_SPACE, SDLK_LALT,                 // Run1 Run2 Jump1 Jump2
    SDLK_a,      SDLK_d,     SDLK_w,     SDLK_s,                    // Left1 Right1 Up1 Down1
    SDLK_LEFT,   SDLK_RIGHT, SDLK_UP,    SDLK_DOWN,                 // Left2 Right2 Up2 Down2
    SDLK_ESCAPE, SDLK_F1,    SDLK_TAB,   SDLK_F11,                  // Pause1 Pause2 Kill_Self FullScreen_Toggle
    SDLK_e,      SDLK_q,     SDLK_RETURN, SDLK_BACKSPACE,           // Action Dodge Selection1 Back1
    SDLK_F12,    SDLK_F5,    SDLK_F9,    SDLK_F4, SDLK_c, SDLK_DELETE,  // editor actions
};
static_assert(std::size(DefaultKeys) == InputActionCount);

// Actions without a controller binding hold DPAD_Up; Up2 claims that button
// first, so they can never fire from a controller.
constexpr XB DefaultButtons[] = {
    XB::LT,            XB::RB,             XB::A,            XB::LB,
    XB::LJoyStickLeft, XB::LJoyStickRight, XB::LJoyStickUp,  XB::LJoyStickDown,
    XB::DPAD_Left,     XB::DPAD_Right,     XB::DPAD_Up,      XB::DPAD_Down,
    XB::Select,        XB::Start,          XB::Y,            XB::XBOX_BUTTON,
    XB::X,             XB::RT,             XB::DPAD_Up,      XB::B,
    XB::DPAD_Up,       XB::DPAD_Up,        XB::DPAD_Up,      XB::DPAD_Up, XB::DPAD_Up, XB::DPAD_Up,
};
static_assert(std::size(DefaultButtons) == InputActionCount);

// Virtual buttons of stick axes 0..3: pushed towards negative / positive values.
struct StickButtons {
    XB negative;
    XB positive;
};
constexpr StickButtons StickAxes[] = {
    {XB::LJoyStickLeft, XB::LJoyStickRight},
    {XB::LJoyStickUp, XB::LJoyStickDown},
    {XB::RJoyStickLeft, XB::RJoyStickRight},
    {XB::RJoyStickUp, XB::RJoyStickDown},
};
constexpr int LeftTriggerAxis = 4;
constexpr int RightTriggerAxis = 5;

// Shared by keyboard and controller records: a press while held is not a new press.
template <class Record>
void PressAction(Record& r, int a) {
    if (!r.held[a]) r.pressed[a] = true;
    r.held[a] = true;
}

template <class Record>
void ReleaseAction(Record& r, int a) {
    if (r.held[a]) r.released[a] = true;
    r.held[a] = false;
}

int FirstActionWithKey(SDL_Keycode key) {
    for (int a = 0; a < InputActionCount; ++a) {
        if (KeyboardInput.keys[a] == key) return a;
    }
    return -1;
}

int FirstActionWithButton(const ControllerSlot& slot, int button) {
    for (int a = 0; a < InputActionCount; ++a) {
        if (slot.buttons[a] == button) return a;
    }
    return -1;
}

enum class StickDirection { Negative, Centre, Positive };

// Applies the direction to the actions bound to the axis' two virtual
// buttons, walking from action 0 and stopping after the second such action.
void ApplyStick(ControllerSlot& slot, const StickButtons& stick, StickDirection direction) {
    int found = 0;
    for (int a = 0; a < InputActionCount && found < 2; ++a) {
        const bool isNegative = slot.buttons[a] == EnumValue(stick.negative);
        const bool isPositive = slot.buttons[a] == EnumValue(stick.positive);
        if (!isNegative && !isPositive) continue;
        ++found;
        const bool push = (isNegative && direction == StickDirection::Negative) ||
                          (isPositive && direction == StickDirection::Positive);
        if (push) {
            PressAction(slot, a);
        } else {
            ReleaseAction(slot, a);
        }
    }
}

void ApplyStickValue(ControllerSlot& slot, int axis, std::int16_t v) {
    if (v == StickThreshold || v == -StickThreshold) return;
    const StickDirection direction = v > StickThreshold    ? StickDirection::Positive
                                     : v < -StickThreshold ? StickDirection::Negative
                                                           : StickDirection::Centre;
    ApplyStick(slot, StickAxes[axis], direction);
}

void ApplyTriggerValue(ControllerSlot& slot, XB trigger, std::int16_t v) {
    if (v == TriggerThreshold) return;
    const int a = FirstActionWithButton(slot, EnumValue(trigger));
    if (a < 0) return;
    if (v > TriggerThreshold) {
        PressAction(slot, a);
    } else {
        ReleaseAction(slot, a);
    }
}

// Keys that are down whether or not an action is bound to them; a few
// suffice, as only "is anything down" is asked.
constexpr int kRawKeySlots = 16;
SDL_Keycode RawKeysDown[kRawKeySlots];
int RawKeysDownCount = 0;

void NoteRawKey(SDL_Keycode key, bool down) {
    for (int i = 0; i < RawKeysDownCount; ++i) {
        if (RawKeysDown[i] != key) continue;
        if (!down) RawKeysDown[i] = RawKeysDown[--RawKeysDownCount];
        return;
    }
    if (down && RawKeysDownCount < kRawKeySlots) RawKeysDown[RawKeysDownCount++] = key;
}

void NoteRawButton(SDL_JoystickID instanceId, int button, bool down) {
    if (button < 0 || button >= 32) return;
    for (ControllerSlot& slot : Controllers) {
        if (slot.instanceId != instanceId) continue;
        const std::uint32_t bit = 1u << button;
        slot.rawButtonsHeld = down ? slot.rawButtonsHeld | bit : slot.rawButtonsHeld & ~bit;
    }
}

void CloseSlotDevice(ControllerSlot& slot) {
    if (slot.gameController != nullptr) {
        SDL_GameControllerClose(slot.gameController);  // also closes its joystick
    } else if (slot.joystick != nullptr) {
        SDL_JoystickClose(slot.joystick);
    }
    slot.gameController = nullptr;
    slot.joystick = nullptr;
    slot.instanceId = -1;
    slot.rawButtonsHeld = 0;
}

ControllerSlot* SlotOfInstance(SDL_JoystickID instanceId) {
    for (ControllerSlot& slot : Controllers) {
        if (slot.instanceId == instanceId) return &slot;
    }
    return nullptr;
}

// A mapped controller reports through SDL_CONTROLLER* events; its raw
// SDL_JOY* button and axis events would double every press.
bool IsMappedController(SDL_JoystickID instanceId) {
    const ControllerSlot* slot = SlotOfInstance(instanceId);
    return slot != nullptr && slot->gameController != nullptr;
}

void HandleControllerButton(const SDL_ControllerButtonEvent& e, bool down) {
    if (!IsMappedController(e.which)) return;
    const int button = XBoxButtonOf(static_cast<SDL_GameControllerButton>(e.button));
    if (button < 0) {
        // Buttons the game does not number (paddles, touchpad) still count as held.
        NoteRawButton(e.which, e.button, down);
        return;
    }
    if (down) {
        OnJoystickButtonDown(e.which, button);
    } else {
        OnJoystickButtonUp(e.which, button);
    }
}

void HandleControllerAxis(const SDL_ControllerAxisEvent& e) {
    if (!IsMappedController(e.which)) return;
    const int axis = ControllerAxisOf(static_cast<SDL_GameControllerAxis>(e.axis));
    if (axis >= 0) OnJoystickAxis(e.which, axis, e.value);
}

const ControllerSlot* SlotOfIndex(int controllerIndex) {
    if (controllerIndex < 0 || controllerIndex >= ControllerSlotCount) return nullptr;
    return &Controllers[controllerIndex];
}

bool AnySet(const bool (&flags)[InputActionCount]) {
    for (bool f : flags) {
        if (f) return true;
    }
    return false;
}

}  // namespace

void ResetKeyboardInput() {
    std::memcpy(KeyboardInput.keys, DefaultKeys, sizeof DefaultKeys);
    std::memset(KeyboardInput.held, 0, sizeof KeyboardInput.held);
    std::memset(KeyboardInput.pressed, 0, sizeof KeyboardInput.pressed);
    std::memset(KeyboardInput.released, 0, sizeof KeyboardInput.released);
    RawKeysDownCount = 0;
}

void ResetControllers() {
    for (int i = 0; i < ControllerSlotCount; ++i) {
        ControllerSlot& slot = Controllers[i];
        CloseSlotDevice(slot);
        slot.remote = false;
        slot.slotIndex = i;
        for (int a = 0; a < InputActionCount; ++a) slot.buttons[a] = EnumValue(DefaultButtons[a]);
        std::memset(slot.pressed, 0, sizeof slot.pressed);
        std::memset(slot.released, 0, sizeof slot.released);
        std::memset(slot.axes, 0, sizeof slot.axes);
    }
}

void EndFrameInput() {
    std::memset(KeyboardInput.pressed, 0, sizeof KeyboardInput.pressed);
    std::memset(KeyboardInput.released, 0, sizeof KeyboardInput.released);
    for (ControllerSlot& slot : Controllers) {
        std::memset(slot.pressed, 0, sizeof slot.pressed);
        std::memset(slot.released, 0, sizeof slot.released);
    }
}

void OnKeyDown(SDL_Keycode key) {
    NoteRawKey(key, true);
    const int a = FirstActionWithKey(key);
    if (a >= 0) PressAction(KeyboardInput, a);
}

void OnKeyUp(SDL_Keycode key) {
    NoteRawKey(key, false);
    const int a = FirstActionWithKey(key);
    if (a >= 0) ReleaseAction(KeyboardInput, a);
}

void OnJoystickButtonDown(SDL_JoystickID instanceId, int button) {
    NoteRawButton(instanceId, button, true);
    for (ControllerSlot& slot : Controllers) {
        if (slot.instanceId != instanceId) continue;
        const int a = FirstActionWithButton(slot, button);
        if (a >= 0) PressAction(slot, a);
    }
}

void OnJoystickButtonUp(SDL_JoystickID instanceId, int button) {
    NoteRawButton(instanceId, button, false);
    for (ControllerSlot& slot : Controllers) {
        if (slot.instanceId != instanceId) continue;
        const int a = FirstActionWithButton(slot, button);
        if (a >= 0) ReleaseAction(slot, a);
    }
}

void OnJoystickAxis(SDL_JoystickID instanceId, int axis, std::int16_t value) {
    // Plain joysticks may report more axes than the table holds; those are ignored.
    if (axis < 0 || axis >= ControllerAxisCount) return;
    for (ControllerSlot& slot : Controllers) {
        if (slot.instanceId != instanceId) continue;
        slot.axes[axis] = value;
        if (axis < static_cast<int>(std::size(StickAxes))) {
            ApplyStickValue(slot, axis, value);
        } else if (axis == LeftTriggerAxis) {
            ApplyTriggerValue(slot, XB::LT, value);
        } else if (axis == RightTriggerAxis) {
            ApplyTriggerValue(slot, XB::RT, value);
        }
    }
}

void OnJoystickAdded(int deviceIndex) {
    for (ControllerSlot& slot : Controllers) {
        if (slot.joystick != nullptr || slot.remote) continue;
        if (SDL_IsGameController(deviceIndex)) {
            slot.gameController = SDL_GameControllerOpen(deviceIndex);
            slot.joystick = slot.gameController ? SDL_GameControllerGetJoystick(slot.gameController) : nullptr;
        } else {
            slot.joystick = SDL_JoystickOpen(deviceIndex);
        }
        if (slot.joystick == nullptr) {
            CloseSlotDevice(slot);  // a failed open leaves the slot free
            return;
        }
        slot.instanceId = SDL_JoystickInstanceID(slot.joystick);
        slot.slotIndex = static_cast<std::int32_t>(&slot - Controllers);
        return;
    }
}

// A device that goes lets go of everything it held, so a character does
// not keep walking and the next device in the slot gets its first press.
static void LetGoOfEverything(ControllerSlot& slot) {
    for (int a = 0; a < InputActionCount; ++a) {
        if (slot.held[a]) slot.released[a] = true;
        slot.held[a] = false;
    }
}

void OnJoystickRemoved(SDL_JoystickID instanceId) {
    ControllerSlot* slot = SlotOfInstance(instanceId);
    if (slot == nullptr) return;
    LetGoOfEverything(*slot);
    CloseSlotDevice(*slot);
}

bool ControllerSlotInUse(int slot) {
    if (slot < 0 || slot >= ControllerSlotCount) return false;
    return Controllers[slot].joystick != nullptr || Controllers[slot].remote;
}

int ClaimRemoteControllerSlot() {
    for (int i = 0; i < ControllerSlotCount; ++i) {
        if (ControllerSlotInUse(i)) continue;
        ControllerSlot& slot = Controllers[i];
        LetGoOfEverything(slot);
        slot.remote = true;
        slot.slotIndex = i;
        return i;
    }
    return -1;
}

void ReleaseRemoteControllerSlot(int slot) {
    if (slot < 0 || slot >= ControllerSlotCount || !Controllers[slot].remote) return;
    LetGoOfEverything(Controllers[slot]);
    Controllers[slot].remote = false;
}

void HandleInputEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
            OnKeyDown(event.key.keysym.sym);
            break;
        case SDL_KEYUP:
            OnKeyUp(event.key.keysym.sym);
            break;
        // Devices come and go through the joystick family only; SDL also sends
        // SDL_CONTROLLERDEVICE* for mapped pads, which would open them twice.
        case SDL_JOYDEVICEADDED:
            OnJoystickAdded(event.jdevice.which);
            break;
        case SDL_JOYDEVICEREMOVED:
            OnJoystickRemoved(event.jdevice.which);
            break;
        case SDL_JOYBUTTONDOWN:
            if (IsMappedController(event.jbutton.which)) break;
            OnJoystickButtonDown(event.jbutton.which, event.jbutton.button);
            break;
        case SDL_JOYBUTTONUP:
            if (IsMappedController(event.jbutton.which)) break;
            OnJoystickButtonUp(event.jbutton.which, event.jbutton.button);
            break;
        case SDL_JOYAXISMOTION:
            if (IsMappedController(event.jaxis.which)) break;
            OnJoystickAxis(event.jaxis.which, event.jaxis.axis, event.jaxis.value);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
            HandleControllerButton(event.cbutton, true);
            break;
        case SDL_CONTROLLERBUTTONUP:
            HandleControllerButton(event.cbutton, false);
            break;
        case SDL_CONTROLLERAXISMOTION:
            HandleControllerAxis(event.caxis);
            break;
        default:
            break;  // mouse and everything else: no reaction
    }
}

int XBoxButtonOf(SDL_GameControllerButton button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return EnumValue(XB::DPAD_Up);
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return EnumValue(XB::DPAD_Down);
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return EnumValue(XB::DPAD_Left);
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return EnumValue(XB::DPAD_Right);
        case SDL_CONTROLLER_BUTTON_START: return EnumValue(XB::Start);
        case SDL_CONTROLLER_BUTTON_BACK: return EnumValue(XB::Select);
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return EnumValue(XB::L3);
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return EnumValue(XB::R3);
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return EnumValue(XB::LB);
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return EnumValue(XB::RB);
        case SDL_CONTROLLER_BUTTON_A: return EnumValue(XB::A);
        case SDL_CONTROLLER_BUTTON_B: return EnumValue(XB::B);
        case SDL_CONTROLLER_BUTTON_X: return EnumValue(XB::X);
        case SDL_CONTROLLER_BUTTON_Y: return EnumValue(XB::Y);
        case SDL_CONTROLLER_BUTTON_GUIDE: return EnumValue(XB::XBOX_BUTTON);
        default: return -1;
    }
}

int ControllerAxisOf(SDL_GameControllerAxis axis) {
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: return 0;
        case SDL_CONTROLLER_AXIS_LEFTY: return 1;
        case SDL_CONTROLLER_AXIS_RIGHTX: return 2;
        case SDL_CONTROLLER_AXIS_RIGHTY: return 3;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return LeftTriggerAxis;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return RightTriggerAxis;
        default: return -1;
    }
}

bool IsHeld(InputActions action, int controllerIndex) {
    const int a = EnumValue(action);
    if (controllerIndex == KeyboardControllerIndex) return KeyboardInput.held[a];
    const ControllerSlot* slot = SlotOfIndex(controllerIndex);
    return slot != nullptr && slot->held[a];
}

bool WasPressed(InputActions action, int controllerIndex) {
    const int a = EnumValue(action);
    if (controllerIndex == KeyboardControllerIndex) return KeyboardInput.pressed[a];
    const ControllerSlot* slot = SlotOfIndex(controllerIndex);
    return slot != nullptr && slot->pressed[a];
}

bool AnyKeyPressed() { return AnySet(KeyboardInput.pressed); }

ControllerSlot* AnyControllerPressed() {
    for (ControllerSlot& slot : Controllers) {
        if (AnySet(slot.pressed)) return &slot;
    }
    return nullptr;
}

ControllerSlot* AnyControllerHeld() {
    for (ControllerSlot& slot : Controllers) {
        if (AnySet(slot.held)) return &slot;
    }
    return nullptr;
}

ControllerSlot* ControllerPressing(InputActions action) {
    for (ControllerSlot& slot : Controllers) {
        if (slot.pressed[EnumValue(action)]) return &slot;
    }
    return nullptr;
}

bool AnyInputHeldAtAll() {
    if (RawKeysDownCount > 0 || AnySet(KeyboardInput.held)) return true;
    for (const ControllerSlot& slot : Controllers) {
        if (slot.rawButtonsHeld != 0) return true;
    }
    return AnyControllerHeld() != nullptr;
}

namespace {
// Controller buttons as a pad prints them, by XBoxButtons value.
constexpr const char* kButtonNames[] = {
    "D-pad up", "D-pad down", "D-pad left", "D-pad right", "Start", "Back", "L3", "R3", "LB", "RB", "A", "B", "X",
    "Y", "Guide", "Stick up", "Stick down", "Stick left", "Stick right", "LT", "RT", "Right stick up",
    "Right stick down", "Right stick left", "Right stick right",
};
}  // namespace

std::string ControlName(InputActions action, int device) {
    const int a = EnumValue(action);
    if (a < 0 || a >= InputActionCount) return "?";
    if (device == KeyboardControllerIndex) {
        const char* name = SDL_GetKeyName(KeyboardInput.keys[a]);
        return name != nullptr && *name != '\0' ? name : "?";
    }
    if (device < 0 || device >= ControllerSlotCount) return "?";
    const int button = Controllers[device].buttons[a];
    if (button < 0 || button >= static_cast<int>(std::size(kButtonNames))) return "?";
    return kButtonNames[button];
}
