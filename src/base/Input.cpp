/*
 * Turns SDL events into held, pressed and released flags per action, for three keyboard records
 * and the controller slots. HandleInputEvent passes an event to its handler, which finds the
 * action bound to the key, button or axis and sets the flags that IsHeld, WasPressed and the menu
 * queries read. Pressed and released last until EndFrameInput clears them, so it must run after
 * the frame's readers and before the next events; held lasts until a release. ResetKeyboardInput
 * and ResetControllers load the default bindings. The rest rebinds actions, names controls and
 * loads controller mappings.
 */
#include "base/Input.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "base/ErrorLog.h"

KeyboardInputRecord KeyboardInput;
// Index 0 is the left hand and 1 the right; ResetKeyboardInput and KeyboardRecordOf both count on
// that.
KeyboardInputRecord KeyboardHalves[KeyboardHalfCount];
ControllerSlot Controllers[ControllerSlotCount];
std::int16_t StickThreshold = DefaultStickThreshold;

namespace {

using XB = XBoxButtons;

constexpr const char* kModule = "src\\Input";

// Key positions, named by what a US layout prints on them.
constexpr SDL_Scancode None = SDL_SCANCODE_UNKNOWN;
constexpr SDL_Scancode DefaultKeys[] = {
    SDL_SCANCODE_LSHIFT, SDL_SCANCODE_LCTRL, SDL_SCANCODE_SPACE, SDL_SCANCODE_LALT,  // Run1 Run2 Jump1 Jump2
    SDL_SCANCODE_A,      SDL_SCANCODE_D,     SDL_SCANCODE_W,     SDL_SCANCODE_S,     // Left1 Right1 Up1 Down1
    SDL_SCANCODE_LEFT,   SDL_SCANCODE_RIGHT, SDL_SCANCODE_UP,    SDL_SCANCODE_DOWN,  // Left2 Right2 Up2 Down2
    SDL_SCANCODE_ESCAPE, SDL_SCANCODE_F1,    SDL_SCANCODE_TAB,   SDL_SCANCODE_F11,   // Pause1 Pause2 Kill_Self FullScreen
    SDL_SCANCODE_E,      SDL_SCANCODE_Q,     SDL_SCANCODE_RETURN, SDL_SCANCODE_BACKSPACE,  // Action Dodge Selection1 Back1
    SDL_SCANCODE_F12,    SDL_SCANCODE_F5,    SDL_SCANCODE_F9,    SDL_SCANCODE_F4,
    SDL_SCANCODE_C,      SDL_SCANCODE_DELETE,  // editor actions
};
// Catches a missing or extra entry but not a swapped pair: the position in the table is the
// action's number, so the order must follow InputActions.
static_assert(std::size(DefaultKeys) == InputActionCount);

// Two players on one keyboard: the left hand keeps WASD and the keys around
// it, the right hand the arrows and the keys around them.
constexpr SDL_Scancode DefaultLeftKeys[] = {
    SDL_SCANCODE_LSHIFT, SDL_SCANCODE_LCTRL, SDL_SCANCODE_SPACE, SDL_SCANCODE_LALT,
    SDL_SCANCODE_A,      SDL_SCANCODE_D,     SDL_SCANCODE_W,     SDL_SCANCODE_S,
    None,                None,               None,               None,
    SDL_SCANCODE_ESCAPE, None,               SDL_SCANCODE_TAB,   None,
    SDL_SCANCODE_E,      SDL_SCANCODE_Q,     None,               None,
    None, None, None, None, None, None,
};
static_assert(std::size(DefaultLeftKeys) == InputActionCount);
// The right hand steers with the second set of directions, Left2 to Down2; code that reads only
// Left1 to Down1 sees nothing from it.
constexpr SDL_Scancode DefaultRightKeys[] = {
    SDL_SCANCODE_RSHIFT, None,               SDL_SCANCODE_RCTRL, None,
    None,                None,               None,               None,
    SDL_SCANCODE_LEFT,   SDL_SCANCODE_RIGHT, SDL_SCANCODE_UP,    SDL_SCANCODE_DOWN,
    SDL_SCANCODE_END,    None,               SDL_SCANCODE_DELETE, None,
    SDL_SCANCODE_SLASH,  SDL_SCANCODE_PERIOD, SDL_SCANCODE_RETURN, SDL_SCANCODE_BACKSPACE,
    None, None, None, None, None, None,
};
static_assert(std::size(DefaultRightKeys) == InputActionCount);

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
// The same table as plain integers, the type the slots store, so that it can be copied into
// slot.buttons with one memcpy.
constexpr std::array<std::int32_t, InputActionCount> DefaultButtonValues = [] {
    std::array<std::int32_t, InputActionCount> values{};
    for (int a = 0; a < InputActionCount; ++a) values[a] = EnumValue(DefaultButtons[a]);
    return values;
}();

// Virtual buttons of stick axes 0..3: pushed towards negative / positive values.
struct StickButtons {
    XB negative;
    XB positive;
};
// The index is the axis number. OnJoystickAxis takes every axis below this table's length for a
// stick, so the triggers have to stay behind it, at 4 and 5.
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
    // Only a held action can be released, so a stray key-up sets nothing. A tap shorter than a
    // frame leaves pressed and released both set and held false, so readers of pressed still see
    // it.
    if (r.held[a]) r.released[a] = true;
    r.held[a] = false;
}

int FirstActionWithKey(const KeyboardInputRecord& keyboard, SDL_Scancode key) {
    // Unbound actions store None, so without this test an unknown key would fire the first unbound
    // action. When two actions share a key, the lower one gets it.
    if (key == None) return -1;
    for (int a = 0; a < InputActionCount; ++a) {
        if (keyboard.keys[a] == key) return a;
    }
    return -1;
}

int FirstDefaultActionWithKey(SDL_Scancode key) {
    for (int a = 0; a < InputActionCount; ++a) {
        if (DefaultKeys[a] == key) return a;
    }
    return -1;
}

void ClearKeyboardRecord(KeyboardInputRecord& keyboard, const SDL_Scancode (&keys)[InputActionCount]) {
    // keys is a reference to an array, so sizeof covers the whole table; with a pointer parameter
    // it would copy only a few bytes.
    std::memcpy(keyboard.keys, keys, sizeof keys);
    std::memset(keyboard.held, 0, sizeof keyboard.held);
    std::memset(keyboard.pressed, 0, sizeof keyboard.pressed);
    std::memset(keyboard.released, 0, sizeof keyboard.released);
    std::memset(keyboard.defaultPressed, 0, sizeof keyboard.defaultPressed);
    keyboard.lastPressed = None;
}

// Leaves held alone, because a key that stays down sends no new press to set it again.
void ClearKeyboardFrame(KeyboardInputRecord& keyboard) {
    std::memset(keyboard.pressed, 0, sizeof keyboard.pressed);
    std::memset(keyboard.released, 0, sizeof keyboard.released);
    std::memset(keyboard.defaultPressed, 0, sizeof keyboard.defaultPressed);
    keyboard.lastPressed = None;
}

// The lowest action with the button wins, so walk order decides when several actions hold the same
// value.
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
    // Each of the two virtual buttons normally has one action, so after two finds there is nothing
    // left to look for.
    int found = 0;
    for (int a = 0; a < InputActionCount && found < 2; ++a) {
        const bool isNegative = slot.buttons[a] == EnumValue(stick.negative);
        const bool isPositive = slot.buttons[a] == EnumValue(stick.positive);
        if (!isNegative && !isPositive) continue;
        ++found;
        // Every bound action that is not pushed is released. A stick flicked from right to left in
        // one event therefore lets go of the right action as it presses the left one, and a
        // centred stick lets go of both.
        const bool push = (isNegative && direction == StickDirection::Negative) ||
                          (isPositive && direction == StickDirection::Positive);
        if (push) {
            PressAction(slot, a);
        } else {
            ReleaseAction(slot, a);
        }
    }
}

// A stick or trigger that crosses its threshold is a press of its virtual button.
void NoteVirtualPress(ControllerSlot& slot, bool wasPushed, bool pushed, XB button) {
    if (pushed && !wasPushed) slot.lastPressed = EnumValue(button);
}

void ApplyStickValue(ControllerSlot& slot, int axis, std::int16_t v, std::int16_t before) {
    // The earlier value tells a crossing from a stick that is already out, so lastPressed is set
    // once per push and not by each further movement.
    if (v > StickThreshold) NoteVirtualPress(slot, before > StickThreshold, true, StickAxes[axis].positive);
    if (v < -StickThreshold) NoteVirtualPress(slot, before < -StickThreshold, true, StickAxes[axis].negative);
    // Exactly on the threshold the actions keep their state. With a threshold of 100, for example,
    // 101 presses, 100 changes nothing and 99 releases.
    if (v == StickThreshold || v == -StickThreshold) return;
    const StickDirection direction = v > StickThreshold    ? StickDirection::Positive
                                     : v < -StickThreshold ? StickDirection::Negative
                                                           : StickDirection::Centre;
    ApplyStick(slot, StickAxes[axis], direction);
}

void ApplyTriggerValue(ControllerSlot& slot, XB trigger, std::int16_t v, std::int16_t before) {
    // Noted before the action is looked up, so a trigger with no action still shows in
    // lastPressed.
    if (v > TriggerThreshold) NoteVirtualPress(slot, before > TriggerThreshold, true, trigger);
    // As with the sticks, a value exactly on the threshold neither presses nor releases.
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
SDL_Scancode RawKeysDown[kRawKeySlots];
int RawKeysDownCount = 0;

void NoteRawKey(SDL_Scancode key, bool down) {
    for (int i = 0; i < RawKeysDownCount; ++i) {
        if (RawKeysDown[i] != key) continue;
        // The last key fills the gap, as order does not matter: with A, B and C down, letting go
        // of B leaves A and C.
        if (!down) RawKeysDown[i] = RawKeysDown[--RawKeysDownCount];
        // Also taken when a key already listed goes down again, so no key is listed twice and one
        // release is enough to remove it.
        return;
    }
    // When the list is full a further key is dropped; its release later finds no entry and changes
    // nothing.
    if (down && RawKeysDownCount < kRawKeySlots) RawKeysDown[RawKeysDownCount++] = key;
}

void NoteRawButton(SDL_JoystickID instanceId, int button, bool down) {
    // The mask has 32 bits and a shift by 32 or more is undefined, so higher buttons are not
    // tracked.
    if (button < 0 || button >= 32) return;
    for (ControllerSlot& slot : Controllers) {
        if (slot.instanceId != instanceId) continue;
        const std::uint32_t bit = 1u << button;
        slot.rawButtonsHeld = down ? slot.rawButtonsHeld | bit : slot.rawButtonsHeld & ~bit;
    }
}

// Puts the slot back to having no device. The id of -1 keeps later SDL events from matching it,
// and the null joystick lets OnJoystickAdded use it again. On an empty slot no SDL call is made,
// so a reset or a failed open can come through here too.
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

// SDL gives no device a negative id, so a search for a real one passes over empty and remote
// slots, which hold -1.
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
    // The raw bit then uses SDL's own number. Those left over start at 15, above the 0 to 14 that
    // XBoxButtonOf gives, so the two kinds do not share a bit in the mask.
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
    // Sends the translated axis through the handler that plain joysticks use, so thresholds work
    // alike for both; an axis without a number is dropped.
    if (axis >= 0) OnJoystickAxis(e.which, axis, e.value);
}

// Null for the negative keyboard devices as well as for numbers past the last slot, so callers can
// pass any device and test the result.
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

// A key held down across the reset counts again only after it is let go and pressed anew, because
// HandleInputEvent drops repeats.
void ResetKeyboardInput() {
    ClearKeyboardRecord(KeyboardInput, DefaultKeys);
    ClearKeyboardRecord(KeyboardHalves[0], DefaultLeftKeys);
    ClearKeyboardRecord(KeyboardHalves[1], DefaultRightKeys);
    RawKeysDownCount = 0;
}

void ResetControllers() {
    for (int i = 0; i < ControllerSlotCount; ++i) {
        ControllerSlot& slot = Controllers[i];
        // The devices are really closed, so a pad works again only after OnJoystickAdded has
        // opened it.
        CloseSlotDevice(slot);
        slot.remote = false;
        slot.slotIndex = i;
        std::memcpy(slot.buttons, DefaultButtonValues.data(), sizeof slot.buttons);
        std::memset(slot.pressed, 0, sizeof slot.pressed);
        std::memset(slot.released, 0, sizeof slot.released);
        std::memset(slot.axes, 0, sizeof slot.axes);
        slot.lastPressed = -1;
    }
}

// Leaves the held tables and the raw key and button records as they are, since those describe what
// is still down and not what happened this frame.
void EndFrameInput() {
    ClearKeyboardFrame(KeyboardInput);
    for (KeyboardInputRecord& half : KeyboardHalves) ClearKeyboardFrame(half);
    for (ControllerSlot& slot : Controllers) {
        std::memset(slot.pressed, 0, sizeof slot.pressed);
        std::memset(slot.released, 0, sizeof slot.released);
        slot.lastPressed = -1;
    }
}

// A key feeds the whole keyboard and both hands; each finds its own action.
void OnKeyDown(SDL_Scancode key) {
    NoteRawKey(key, true);
    // Set even when no action is bound to the key, so lastPressed can show a key that is still
    // free.
    KeyboardInput.lastPressed = key;
    const int a = FirstActionWithKey(KeyboardInput, key);
    if (a >= 0) PressAction(KeyboardInput, a);
    // Tracks the default table apart from the player's. If Up1 moves from W to another key, W
    // still sets defaultPressed for Up1, and MenuKeyPressed accepts it, so menus stay usable
    // whatever is bound.
    const int d = FirstDefaultActionWithKey(key);
    if (d >= 0) KeyboardInput.defaultPressed[d] = true;
    for (KeyboardInputRecord& half : KeyboardHalves) {
        half.lastPressed = key;
        const int h = FirstActionWithKey(half, key);
        if (h >= 0) PressAction(half, h);
    }
}

void OnKeyUp(SDL_Scancode key) {
    NoteRawKey(key, false);
    // The lookup uses the bindings of this moment, so a key rebound while down would not find its
    // old action here. That is why RebindKey releases the action before it changes the key.
    const int a = FirstActionWithKey(KeyboardInput, key);
    if (a >= 0) ReleaseAction(KeyboardInput, a);
    for (KeyboardInputRecord& half : KeyboardHalves) {
        const int h = FirstActionWithKey(half, key);
        if (h >= 0) ReleaseAction(half, h);
    }
}

void OnJoystickButtonDown(SDL_JoystickID instanceId, int button) {
    NoteRawButton(instanceId, button, true);
    for (ControllerSlot& slot : Controllers) {
        if (slot.instanceId != instanceId) continue;
        // Holds the button even when no action uses it, until EndFrameInput puts back -1.
        slot.lastPressed = button;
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
        // Must be read before the new value is stored, because a crossing of the threshold is
        // judged from the pair of them.
        const std::int16_t before = slot.axes[axis];
        slot.axes[axis] = value;
        if (axis < static_cast<int>(std::size(StickAxes))) {
            ApplyStickValue(slot, axis, value, before);
        } else if (axis == LeftTriggerAxis) {
            ApplyTriggerValue(slot, XB::LT, value, before);
        } else if (axis == RightTriggerAxis) {
            ApplyTriggerValue(slot, XB::RT, value, before);
        }
    }
}

// deviceIndex is the place in SDL's current device list and serves only to open the device; later
// events carry the instance id, so that is what the slot keeps. The device takes the first slot
// that is neither open nor remote. When there is none it is not opened.
void OnJoystickAdded(int deviceIndex) {
    for (ControllerSlot& slot : Controllers) {
        if (slot.joystick != nullptr || slot.remote) continue;
        if (SDL_IsGameController(deviceIndex)) {
            slot.gameController = SDL_GameControllerOpen(deviceIndex);
            // The joystick belongs to the controller and is closed with it. It is kept here as
            // well because a non-null joystick is what marks a slot as taken by a device.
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
    // Once the slot is closed its id is gone and late button-up events no longer find it, so the
    // held actions have to be released at this point.
    LetGoOfEverything(*slot);
    CloseSlotDevice(*slot);
}

bool ControllerSlotInUse(int slot) {
    if (slot < 0 || slot >= ControllerSlotCount) return false;
    return Controllers[slot].joystick != nullptr || Controllers[slot].remote;
}

// Takes the first free slot for input that does not come from an SDL device here, and returns -1
// when all are in use. The slot has no instance id, so SDL events do not set its flags, and
// OnJoystickAdded passes it over until ReleaseRemoteControllerSlot frees it.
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
    // A slot that holds a local device is not remote, so a wrong number cannot disconnect a
    // player's pad.
    if (slot < 0 || slot >= ControllerSlotCount || !Controllers[slot].remote) return;
    LetGoOfEverything(Controllers[slot]);
    Controllers[slot].remote = false;
}

void HandleInputEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
            if (event.key.repeat != 0) break;  // a held key is no new press
            OnKeyDown(event.key.keysym.scancode);
            break;
        case SDL_KEYUP:
            OnKeyUp(event.key.keysym.scancode);
            break;
        // Devices come and go through the joystick family only; SDL also sends
        // SDL_CONTROLLERDEVICE* for mapped pads, which would open them twice.
        case SDL_JOYDEVICEADDED:
            OnJoystickAdded(event.jdevice.which);
            break;
        case SDL_JOYDEVICEREMOVED:
            // For a removal SDL puts the instance id in which, while for an arrival the same field
            // is the device index; the two handlers expect just that.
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

// LT and RT are missing because SDL reports triggers as axes, and ApplyTriggerValue turns those
// into presses. The -1 tells HandleControllerButton to record the button as held only.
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

// The result indexes slot.axes, and 0 to 3 also index StickAxes, so the numbers and that table
// must change together.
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
    // Keyboard devices are tried first, then the slots; a device that is neither reads as not
    // held. The action goes in as an index without a test, so it must be a real one.
    if (const KeyboardInputRecord* keyboard = KeyboardRecordOf(controllerIndex)) return keyboard->held[a];
    const ControllerSlot* slot = SlotOfIndex(controllerIndex);
    return slot != nullptr && slot->held[a];
}

bool WasPressed(InputActions action, int controllerIndex) {
    const int a = EnumValue(action);
    if (const KeyboardInputRecord* keyboard = KeyboardRecordOf(controllerIndex)) return keyboard->pressed[a];
    const ControllerSlot* slot = SlotOfIndex(controllerIndex);
    return slot != nullptr && slot->pressed[a];
}

bool IsRebindableKeyAction(int action) {
    // Relies on the enum keeping the editor actions behind all the others: everything from the
    // first of them on has a fixed binding.
    return action >= 0 && action < EnumValue(InputActions::DEBUG_EDITOR_Open_Editor);
}

bool IsRebindablePadAction(int action) {
    // Selection1 shares DPAD_Up with Up2 in the default table. If it counted as rebindable,
    // DoubleBinding would refuse even the defaults.
    return IsRebindableKeyAction(action) && action != EnumValue(InputActions::Selection1);
}

// Points to a static table of InputActionCount keys, or is null when the device is no keyboard.
const SDL_Scancode* DefaultKeysOf(int keyboardDevice) {
    switch (keyboardDevice) {
        case KeyboardControllerIndex: return DefaultKeys;
        case KeyboardLeftIndex: return DefaultLeftKeys;
        case KeyboardRightIndex: return DefaultRightKeys;
        default: return nullptr;
    }
}

const std::int32_t* DefaultPadButtons() { return DefaultButtonValues.data(); }

// Decides what counts as a keyboard: IsKeyboardDevice, IsHeld, the rebinding and the naming all
// test this result for null. A new keyboard device needs a case here and in DefaultKeysOf.
KeyboardInputRecord* KeyboardRecordOf(int keyboardDevice) {
    switch (keyboardDevice) {
        case KeyboardControllerIndex: return &KeyboardInput;
        case KeyboardLeftIndex: return &KeyboardHalves[0];
        case KeyboardRightIndex: return &KeyboardHalves[1];
        default: return nullptr;
    }
}

bool IsKeyboardDevice(int device) { return KeyboardRecordOf(device) != nullptr; }
bool IsInputDevice(int device) { return IsKeyboardDevice(device) || SlotOfIndex(device) != nullptr; }

// Hands out the live table for writing. A change made through it goes past PressAction and
// ReleaseAction, so it sets no pressed or released flag by itself.
bool* HeldTableOf(int device) {
    if (KeyboardInputRecord* keyboard = KeyboardRecordOf(device)) return keyboard->held;
    if (device >= 0 && device < ControllerSlotCount) return Controllers[device].held;
    return nullptr;
}

bool* ReleasedTableOf(int device) {
    if (KeyboardInputRecord* keyboard = KeyboardRecordOf(device)) return keyboard->released;
    if (device >= 0 && device < ControllerSlotCount) return Controllers[device].released;
    return nullptr;
}

namespace {
// The game's font has ASCII only: a key name's accented Latin letters lose
// their accents ("É" shows as E, "²" as 2) and any other character is one "?".
std::string AsciiKeyName(const std::string& utf8) {
    // Code points U+00C0 to U+00FF without their marks.
    static constexpr char Latin1Letters[] = "AAAAAAACEEEEIIIIDNOOOOOXOUUUUYTSAAAAAAACEEEEIIIIDNOOOOO/OUUUUYTY";
    std::string text;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (byte < 0x80) {
            text += static_cast<char>(std::toupper(byte));
            ++i;
            continue;
        }
        // The first byte gives the length of the UTF-8 sequence. A stray continuation byte counts
        // as 1, so the loop moves on whatever the text holds.
        const int length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        // Only two-byte sequences can reach the letters wanted here. "É" is C3 89: 3 shifted left
        // by 6, plus 9, is 0xC9, and entry 9 of the table is E. A sequence cut off at the end
        // stays 0 and shows as "?".
        unsigned codePoint = length == 2 && i + 1 < utf8.size()
                                 ? ((byte & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu)
                                 : 0;
        if (codePoint >= 0xC0 && codePoint <= 0xFF) {
            text += Latin1Letters[codePoint - 0xC0];
        } else if (codePoint == 0xB2 || codePoint == 0xB3) {
            text += codePoint == 0xB2 ? '2' : '3';
        } else {
            text += '?';
        }
        // May step past the end after a cut-off sequence, which the loop's "less than" test allows
        // for.
        i += static_cast<std::size_t>(length);
    }
    return text;
}
}  // namespace

std::string KeyNameOf(SDL_Scancode key) {
    if (key == None) return "NONE";
    // What the player's layout prints on the key at this position.
    const char* name = SDL_GetKeyName(SDL_GetKeyFromScancode(key));
    // A key the layout does not name falls back to SDL's name for its position, and failing that
    // to its number, so the player sees some text for every key.
    if (name == nullptr || name[0] == '\0') name = SDL_GetScancodeName(key);
    const std::string utf8 = name != nullptr && name[0] != '\0' ? name : "KEY " + std::to_string(static_cast<int>(key));
    return AsciiKeyName(utf8);
}

// The action being rebound is passed as except, so giving it the key it already has is no clash.
// None does not clash either, which lets several actions be unbound.
int ActionWithKey(const KeyboardInputRecord& keyboard, SDL_Scancode key, int except) {
    for (int a = 0; a < InputActionCount; ++a) {
        if (a != except && keyboard.keys[a] == key && key != None) return a;
    }
    return -1;
}

int ActionWithButton(const ControllerSlot& slot, int button, int except) {
    for (int a = 0; a < InputActionCount; ++a) {
        // Fixed actions are skipped because they hold DPAD_Up only as a filler; once Up2 has left
        // that button, they must not keep other actions from taking it.
        if (a != except && IsRebindablePadAction(a) && slot.buttons[a] == button) return a;
    }
    return -1;
}

// Returns -1 once the key is bound, the action that already has the key on a clash, or action
// itself when the device or action cannot be rebound; the last two change nothing. With Jump1 on
// Space and Action on E, asking for E on Jump1 returns the number of Action. Swapping two keys
// therefore takes a free key, or None, in between.
int RebindKey(int keyboardDevice, int action, SDL_Scancode key) {
    KeyboardInputRecord* keyboard = KeyboardRecordOf(keyboardDevice);
    if (keyboard == nullptr || !IsRebindableKeyAction(action)) return action;
    const int clash = ActionWithKey(*keyboard, key, action);
    if (clash >= 0) return clash;
    // The old key lets go, so nothing stays held on a key that no longer counts.
    ReleaseAction(*keyboard, action);
    keyboard->keys[action] = key;
    return -1;
}

// Answers like RebindKey. The button is stored without a range test, so it must be an XBoxButtons
// value.
int RebindButton(int slot, int action, int button) {
    if (slot < 0 || slot >= ControllerSlotCount || !IsRebindablePadAction(action)) return action;
    ControllerSlot& pad = Controllers[slot];
    const int clash = ActionWithButton(pad, button, action);
    if (clash >= 0) return clash;
    // Released before the button changes, since the old button's release will no longer lead to
    // this action.
    ReleaseAction(pad, action);
    pad.buttons[action] = button;
    return -1;
}

void RestoreDefaultBindings(int device) {
    // The table is replaced whole and needs no clash test, as no default table gives one key or
    // button to two rebindable actions. A device that is neither keyboard nor slot is ignored.
    if (KeyboardInputRecord* keyboard = KeyboardRecordOf(device)) {
        std::memcpy(keyboard->keys, DefaultKeysOf(device), sizeof keyboard->keys);
    } else if (device >= 0 && device < ControllerSlotCount) {
        std::memcpy(Controllers[device].buttons, DefaultButtonValues.data(), sizeof Controllers[device].buttons);
    }
}

namespace {

// Adds the mappings of one file; a file that does not exist adds none quietly.
int AddMappingFile(const std::string& path) {
    if (path.empty()) return 0;
    // SDL reports a missing file as an error, so existence is tried first and the report below is
    // left for files that are there but do not load.
    std::ifstream probe(path);
    if (!probe) return 0;
    const int added = SDL_GameControllerAddMappingsFromFile(path.c_str());
    if (added < 0) {
        ReportError(("Controller mappings in " + path + " could not be read: " + SDL_GetError()).c_str(), kModule, 1);
        // SDL's -1 must not get into the caller's sum.
        return 0;
    }
    return added;
}

}  // namespace

// Reads the game's own file first, then the file and the text named by SDL's environment
// variables. The order counts: SDL replaces the mapping of a controller it already knows, so the
// environment has the last word.
int LoadControllerMappings(const std::string& configFilePath) {
    int added = AddMappingFile(configFilePath);
    if (const char* file = std::getenv("SDL_GAMECONTROLLERCONFIG_FILE")) added += AddMappingFile(file);
    if (const char* text = std::getenv("SDL_GAMECONTROLLERCONFIG")) {
        // One mapping a line, as in the database file.
        std::string all = text;
        std::size_t start = 0;
        while (start < all.size()) {
            std::size_t end = all.find('\n', start);
            // The last line may lack a newline. It then ends with the text, and start moves past
            // the size and ends the loop.
            if (end == std::string::npos) end = all.size();
            const std::string line = all.substr(start, end - start);
            // SDL returns 1 for a new mapping and 0 for one that replaces another, so both are
            // counted; a line it cannot parse is skipped.
            if (!line.empty() && line[0] != '#' && SDL_GameControllerAddMapping(line.c_str()) >= 0) ++added;
            start = end + 1;
        }
    }
    return added;
}

// Such a pad is open as a plain joystick, so its raw button and axis numbers are taken for the
// game's own without translation. Empty and remote slots have no joystick and give false.
bool ControllerUnmapped(int slot) {
    const ControllerSlot* s = SlotOfIndex(slot);
    return s != nullptr && s->joystick != nullptr && s->gameController == nullptr;
}

std::string ControllerName(int slot) {
    const ControllerSlot* s = SlotOfIndex(slot);
    // Remote slots have no joystick either, so they get an empty name although they are in use.
    if (s == nullptr || s->joystick == nullptr) return "";
    const char* name = s->gameController != nullptr ? SDL_GameControllerName(s->gameController) : nullptr;
    // The mapping's name comes first, then the device's own, and "PAD" when SDL knows neither.
    if (name == nullptr) name = SDL_JoystickName(s->joystick);
    return name != nullptr ? name : "PAD";
}

// Sees only keys bound to an action in the whole-keyboard record; any other key sets no pressed
// flag there.
bool AnyKeyPressed() { return AnySet(KeyboardInput.pressed); }

bool MenuKeyPressed(InputActions action) {
    const int a = EnumValue(action);
    // Accepts the player's own key, the default key and either hand's key, so a menu can be worked
    // by whoever is at the keyboard, even after an odd rebinding.
    return KeyboardInput.pressed[a] || KeyboardInput.defaultPressed[a] || KeyboardHalves[0].pressed[a] ||
           KeyboardHalves[1].pressed[a];
}

// When several pads press in the same frame the lowest slot wins. The pointer is to the live slot.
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
    // The raw list covers keys without an action, and the held table covers keys that did not fit
    // in the list.
    if (RawKeysDownCount > 0 || AnySet(KeyboardInput.held)) return true;
    for (const ControllerSlot& slot : Controllers) {
        if (slot.rawButtonsHeld != 0) return true;
    }
    // Sticks, triggers and remote slots set no raw button bit, so the held tables have to be asked
    // too.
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
    if (const KeyboardInputRecord* keyboard = KeyboardRecordOf(device)) {
        // The name the player's layout gives the key at the bound position.
        const SDL_Scancode key = keyboard->keys[a];
        if (key == SDL_SCANCODE_UNKNOWN) return "?";
        // Unlike KeyNameOf this keeps SDL's spelling with its accents and gives "?" for a key the
        // layout does not name.
        const char* name = SDL_GetKeyName(SDL_GetKeyFromScancode(key));
        return name != nullptr && *name != '\0' ? name : "?";
    }
    if (device < 0 || device >= ControllerSlotCount) return "?";
    const int button = Controllers[device].buttons[a];
    // RebindButton stores a button unchecked, so a number outside the name table is caught here
    // before it is used as an index.
    if (button < 0 || button >= static_cast<int>(std::size(kButtonNames))) return "?";
    return kButtonNames[button];
}
