/*
 * Checks how SDL events become held, pressed and released flags per action, for the keyboard and
 * for the controller slots. The first fixture builds events by hand for HandleInputEvent, or
 * writes flags straight into the global KeyboardInput and Controllers tables, and reads them back
 * directly or through the query functions. EndFrameInput closes a simulated frame, so pressed and
 * released have to be checked before it is called. The second fixture attaches virtual joysticks
 * and drains SDL's own queue to cover slot assignment, unplugging and button mapping. Because the
 * tables are global, both fixtures reset the slots before and after a test.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

#include "base/Input.h"

namespace {

using IA = InputActions;
using XB = XBoxButtons;

constexpr SDL_JoystickID FakePad = 7;  // instance id of a slot filled by hand

// SDL_zero clears the fields that are not set here, so key.repeat stays 0 even for a second
// key-down. Repeat suppression can therefore not come from that field in these tests; it has to
// come from the held flag.
SDL_Event KeyEvent(Uint32 type, SDL_Scancode key) {
    SDL_Event e;
    SDL_zero(e);
    e.type = type;
    e.key.keysym.scancode = key;
    e.key.keysym.sym = SDL_GetKeyFromScancode(key);
    return e;
}

// The joystick is named by its instance id, not its device index. The button number is narrowed to
// 8 bits, so it has to lie in 0 to 255.
SDL_Event ButtonEvent(Uint32 type, SDL_JoystickID which, int button) {
    SDL_Event e;
    SDL_zero(e);
    e.type = type;
    e.jbutton.which = which;
    e.jbutton.button = static_cast<Uint8>(button);
    return e;
}

SDL_Event AxisEvent(SDL_JoystickID which, int axis, Sint16 value) {
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_JOYAXISMOTION;
    e.jaxis.which = which;
    e.jaxis.axis = static_cast<Uint8>(axis);
    e.jaxis.value = value;
    return e;
}

// Turns an action into its index in the held, pressed, released and binding tables.
int A(IA action) { return EnumValue(action); }

// Compares over the length of a, so b must be at least as long. Passing two tables of one type
// guarantees that.
template <class Table>
bool Same(const Table& a, const Table& b) {
    return std::equal(std::begin(a), std::end(a), std::begin(b));
}

// Works for the keyboard record and for a controller slot alike. Bindings and axis values are left
// out, so callers that care about axes compare those separately.
template <class Record>
bool SameFlags(const Record& a, const Record& b) {
    return Same(a.held, b.held) && Same(a.pressed, b.pressed) && Same(a.released, b.released);
}

class InputTest : public testing::Test {
protected:
    // Held flags are zeroed by hand as well, so that a button left down in an earlier test cannot
    // suppress a press in this one. LeftStick calls this again between its table rows.
    void SetUp() override {
        ResetKeyboardInput();
        ResetControllers();
        for (ControllerSlot& slot : Controllers) std::memset(slot.held, 0, sizeof slot.held);
    }
    void TearDown() override { ResetControllers(); }

    // Slot 0 acts as a plain joystick with a made-up instance id.
    ControllerSlot& Pad() {
        Controllers[0].instanceId = FakePad;
        return Controllers[0];
    }
    void Axis(int axis, Sint16 value) { HandleInputEvent(AxisEvent(FakePad, axis, value)); }
};

// The rows build on each other: a press counts when the key was up before, so the second key-down
// gives held without pressed. A tap inside one frame leaves pressed and released both set with
// held already false, so code that looks once per frame still sees it.
TEST_F(InputTest, HeldKeyPressesOnceAndReleasesOnce) {
    // Per frame: events, then expected pressed / held / released of Jump1.
    const struct {
        std::vector<Uint32> events;
        bool pressed, held, released;
    } frames[] = {
        {{SDL_KEYDOWN}, true, true, false},
        {{SDL_KEYDOWN}, false, true, false},  // key repeat
        {{}, false, true, false},
        {{SDL_KEYUP}, false, false, true},
        {{SDL_KEYUP}, false, false, false},
        {{SDL_KEYDOWN, SDL_KEYUP}, true, false, true},  // tapped within one frame
    };
    for (std::size_t f = 0; f < std::size(frames); ++f) {
        SCOPED_TRACE(f);
        for (Uint32 type : frames[f].events) HandleInputEvent(KeyEvent(type, SDL_SCANCODE_SPACE));
        EXPECT_EQ(WasPressed(IA::Jump1, KeyboardControllerIndex), frames[f].pressed);
        EXPECT_EQ(IsHeld(IA::Jump1, KeyboardControllerIndex), frames[f].held);
        EXPECT_EQ(KeyboardInput.released[A(IA::Jump1)], frames[f].released);
        EXPECT_EQ(AnyKeyPressed(), frames[f].pressed);
        // Drops pressed and released but keeps held. The third row, which has no events, depends
        // on both halves of that.
        EndFrameInput();
    }
}

TEST_F(InputTest, DefaultKeysAndUnboundKey) {
    using K = SDL_Scancode;
    const K keys[] = {SDL_SCANCODE_LSHIFT, SDL_SCANCODE_LCTRL, SDL_SCANCODE_SPACE, SDL_SCANCODE_LALT,
                      SDL_SCANCODE_A,      SDL_SCANCODE_D,     SDL_SCANCODE_W,     SDL_SCANCODE_S,
                      SDL_SCANCODE_LEFT,   SDL_SCANCODE_RIGHT, SDL_SCANCODE_UP,    SDL_SCANCODE_DOWN,
                      SDL_SCANCODE_ESCAPE, SDL_SCANCODE_F1,    SDL_SCANCODE_TAB,   SDL_SCANCODE_F11,
                      SDL_SCANCODE_E,      SDL_SCANCODE_Q,     SDL_SCANCODE_RETURN, SDL_SCANCODE_BACKSPACE,
                      SDL_SCANCODE_F12,    SDL_SCANCODE_F5,    SDL_SCANCODE_F9,    SDL_SCANCODE_F4,
                      SDL_SCANCODE_C,      SDL_SCANCODE_DELETE};
    // The position in keys is the action number, so a new action without a key here stops the
    // build instead of shifting the expectations.
    static_assert(std::size(keys) == InputActionCount);
    for (int a = 0; a < InputActionCount; ++a) {
        OnKeyDown(keys[a]);
        // Looks at the complete pressed table, so a key that triggers a second action is caught
        // too, not just one that misses its own.
        for (int b = 0; b < InputActionCount; ++b) EXPECT_EQ(KeyboardInput.pressed[b], a == b) << a << " " << b;
        OnKeyUp(keys[a]);
        EndFrameInput();
    }

    // A copy, not a reference; otherwise the comparison below would hold the live table against
    // itself.
    const KeyboardInputRecord before = KeyboardInput;
    HandleInputEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_X));
    HandleInputEvent(KeyEvent(SDL_KEYUP, SDL_SCANCODE_X));
    EXPECT_TRUE(SameFlags(before, KeyboardInput));
    EXPECT_FALSE(AnyKeyPressed());
}

// Both actions now share the space bar. The lookup runs upwards through the action numbers and
// stops at the first match.
TEST_F(InputTest, OnlyTheFirstActionBoundToAKeyCounts) {
    KeyboardInput.keys[A(IA::Dodge)] = SDL_SCANCODE_SPACE;  // Jump1 (2) comes first
    OnKeyDown(SDL_SCANCODE_SPACE);
    EXPECT_TRUE(KeyboardInput.pressed[A(IA::Jump1)]);
    EXPECT_FALSE(KeyboardInput.pressed[A(IA::Dodge)]);
}

TEST_F(InputTest, ControllerButtons) {
    ControllerSlot& pad = Pad();
    HandleInputEvent(ButtonEvent(SDL_JOYBUTTONDOWN, FakePad, EnumValue(XB::A)));
    EXPECT_TRUE(WasPressed(IA::Jump1, 0));
    EXPECT_TRUE(IsHeld(IA::Jump1, 0));
    EXPECT_EQ(ControllerPressing(IA::Jump1), &pad);

    // The guide button toggles full screen only through the keyboard table.
    HandleInputEvent(ButtonEvent(SDL_JOYBUTTONDOWN, FakePad, EnumValue(XB::XBOX_BUTTON)));
    EXPECT_TRUE(pad.pressed[A(IA::FullScreen_Toggle)]);
    EXPECT_FALSE(KeyboardInput.pressed[A(IA::FullScreen_Toggle)]);

    // Unbound actions hold DPAD_Up, which Up2 claims first.
    HandleInputEvent(ButtonEvent(SDL_JOYBUTTONDOWN, FakePad, EnumValue(XB::DPAD_Up)));
    EXPECT_TRUE(pad.pressed[A(IA::Up2)]);
    EXPECT_FALSE(pad.pressed[A(IA::Selection1)]);
    EXPECT_FALSE(pad.pressed[A(IA::DEBUG_EDITOR_Delete)]);

    // Clears the presses of the three buttons above, so the release is checked in a frame of its
    // own. Up2 must still be held afterwards, since only A goes up.
    EndFrameInput();
    HandleInputEvent(ButtonEvent(SDL_JOYBUTTONUP, FakePad, EnumValue(XB::A)));
    EXPECT_TRUE(pad.released[A(IA::Jump1)]);
    EXPECT_FALSE(IsHeld(IA::Jump1, 0));
    EXPECT_TRUE(IsHeld(IA::Up2, 0));

    // Events from a joystick no slot holds change nothing.
    const ControllerSlot snapshot = pad;
    HandleInputEvent(ButtonEvent(SDL_JOYBUTTONDOWN, FakePad + 1, EnumValue(XB::B)));
    // 30000 is far enough to press Right1, so a wrongly routed event would show in the flags and
    // not just in the axis value.
    HandleInputEvent(AxisEvent(FakePad + 1, 0, 30000));
    EXPECT_TRUE(SameFlags(snapshot, pad));
    EXPECT_TRUE(Same(snapshot.axes, pad.axes));
}

// The threshold is 25000 and both comparisons are strict. 25001 presses, 24999 releases, and
// exactly 25000 changes nothing: a stick going from -30000 straight to 25000 keeps Left1 held. A
// jump from one end to the other releases one direction and presses the opposite one in a single
// event.
TEST_F(InputTest, LeftStick) {
    // Stick moves from `from` to `to` in one event; expected flags afterwards.
    const struct {
        int axis;
        Sint16 from, to;
        IA negative, positive;
        bool negPressed, negHeld, negReleased, posPressed, posHeld, posReleased;
    } cases[] = {
        {0, -30000, 30000, IA::Left1, IA::Right1, false, false, true, true, true, false},
        {0, 30000, -30000, IA::Left1, IA::Right1, true, true, false, false, false, true},
        {0, -30000, 25000, IA::Left1, IA::Right1, false, true, false, false, false, false},
        {0, -30000, -25000, IA::Left1, IA::Right1, false, true, false, false, false, false},
        {0, -30000, 24999, IA::Left1, IA::Right1, false, false, true, false, false, false},
        {0, 0, 25001, IA::Left1, IA::Right1, false, false, false, true, true, false},
        {1, -32768, 0, IA::Up1, IA::Down1, false, false, true, false, false, false},
        {1, 0, 32767, IA::Up1, IA::Down1, false, false, false, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "axis " << c.axis << ": " << c.from << " -> " << c.to);
        // The rows share one test, so the reset between them is done by hand, and Pad then sets
        // the instance id again.
        SetUp();
        ControllerSlot& pad = Pad();
        Axis(c.axis, c.from);
        // Forgets the press caused by the starting position, so the flags checked below come from
        // the second move alone.
        EndFrameInput();
        Axis(c.axis, c.to);
        EXPECT_EQ(pad.axes[c.axis], c.to);
        const int n = A(c.negative), p = A(c.positive);
        EXPECT_EQ(pad.pressed[n], c.negPressed);
        EXPECT_EQ(pad.held[n], c.negHeld);
        EXPECT_EQ(pad.released[n], c.negReleased);
        EXPECT_EQ(pad.pressed[p], c.posPressed);
        EXPECT_EQ(pad.held[p], c.posHeld);
        EXPECT_EQ(pad.released[p], c.posReleased);
    }
}

// The handler walks the actions in number order and stops after two that are bound to this stick
// axis. With Jump1 also on the left direction, Jump1 and Left1 use up both places: the swing to
// 30000 releases them, but the walk ends before Right1.
TEST_F(InputTest, StickWalkStopsAfterTheSecondBoundAction) {
    ControllerSlot& pad = Pad();
    pad.buttons[A(IA::Jump1)] = EnumValue(XB::LJoyStickLeft);  // now Jump1 and Left1 come before Right1
    Axis(0, -30000);
    EXPECT_TRUE(pad.held[A(IA::Jump1)]);
    EXPECT_TRUE(pad.held[A(IA::Left1)]);
    Axis(0, 30000);
    EXPECT_FALSE(pad.held[A(IA::Jump1)]);
    EXPECT_FALSE(pad.held[A(IA::Left1)]);
    EXPECT_FALSE(pad.held[A(IA::Right1)]);  // never reached
}

// The steps share state on purpose. The trigger threshold is 6400: 6401 presses, falling back to
// exactly 6400 keeps the action held, and 6399 lets go. From rest, 6400 does not press.
TEST_F(InputTest, Triggers) {
    ControllerSlot& pad = Pad();
    const struct {
        int axis;
        Sint16 value;
        IA action;
        bool held, pressed;
    } steps[] = {
        {4, 6400, IA::Run1, false, false},  {4, 6401, IA::Run1, true, true},   {4, 6400, IA::Run1, true, false},
        {4, 32767, IA::Run1, true, false},  {4, 6399, IA::Run1, false, false}, {5, 20000, IA::Dodge, true, true},
        {5, 0, IA::Dodge, false, false},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(testing::Message() << "axis " << s.axis << " = " << s.value);
        Axis(s.axis, s.value);
        EXPECT_EQ(pad.axes[s.axis], s.value);
        EXPECT_EQ(pad.held[A(s.action)], s.held);
        EXPECT_EQ(pad.pressed[A(s.action)], s.pressed);
        EndFrameInput();
    }
    // Axes beyond the table are ignored.
    const ControllerSlot snapshot = pad;
    Axis(6, 30000);
    Axis(200, -30000);
    EXPECT_TRUE(SameFlags(snapshot, pad));
    EXPECT_TRUE(Same(snapshot.axes, pad.axes));
}

// Index -1 reads the keyboard and 0 to 3 read the slots, of which just slot 2 is set here. The
// other indexes give false instead of reading beside the slot table.
TEST_F(InputTest, ReadingThroughAControllerIndex) {
    KeyboardInput.held[A(IA::Action)] = KeyboardInput.pressed[A(IA::Action)] = true;
    Controllers[2].held[A(IA::Action)] = Controllers[2].pressed[A(IA::Action)] = true;
    const struct {
        int index;
        bool expected;
    } cases[] = {{-1, true}, {0, false}, {1, false}, {2, true}, {3, false}, {4, false}, {-5, false}, {-2, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(IsHeld(IA::Action, c.index), c.expected) << c.index;
        EXPECT_EQ(WasPressed(IA::Action, c.index), c.expected) << c.index;
    }
    for (int a = 0; a < InputActionCount; ++a) {
        KeyboardInput.held[a] = KeyboardInput.pressed[a] = true;
        EXPECT_FALSE(IsHeld(static_cast<IA>(a), -5));
        EXPECT_FALSE(WasPressed(static_cast<IA>(a), -5));
    }
}

// The queries scan from slot 0 upwards and return the address of the first match. Slots 1 and 3
// both hold Back1, so slot 1 is the answer, although slot 3 was set first.
TEST_F(InputTest, FirstSlotQueriesAndEndOfFrame) {
    EXPECT_EQ(AnyControllerPressed(), nullptr);
    EXPECT_EQ(AnyControllerHeld(), nullptr);
    Controllers[3].held[A(IA::Back1)] = true;
    Controllers[1].pressed[A(IA::Back1)] = Controllers[1].held[A(IA::Back1)] = true;
    Controllers[2].pressed[A(IA::Jump1)] = true;
    Controllers[2].released[A(IA::Run1)] = true;
    KeyboardInput.released[A(IA::Run1)] = true;
    EXPECT_EQ(AnyControllerPressed(), &Controllers[1]);
    EXPECT_EQ(AnyControllerHeld(), &Controllers[1]);
    EXPECT_EQ(ControllerPressing(IA::Jump1), &Controllers[2]);
    EXPECT_EQ(ControllerPressing(IA::Dodge), nullptr);

    EndFrameInput();
    EXPECT_EQ(AnyControllerPressed(), nullptr);
    EXPECT_FALSE(Controllers[2].released[A(IA::Run1)]);
    EXPECT_FALSE(KeyboardInput.released[A(IA::Run1)]);
    EXPECT_EQ(AnyControllerHeld(), &Controllers[1]);  // held survives the frame
}

// Real SDL devices: virtual joysticks, events drained from SDL's own queue.
class InputDeviceTest : public InputTest {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(SDL_Init(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError(); }
    static void TearDownTestSuite() { SDL_Quit(); }
    void SetUp() override {
        InputTest::SetUp();
        // Slot numbers below assume the virtual devices are the only ones.
        if (SDL_NumJoysticks() > 0) GTEST_SKIP() << "a real joystick is attached";
    }
    // The slots let go of their devices before those are detached. Detaching goes from the highest
    // index down because removing a device moves the later ones forward. The final Pump takes the
    // queued removal events out, so the next test does not receive them.
    void TearDown() override {
        ResetControllers();
        for (int i = SDL_NumJoysticks() - 1; i >= 0; --i) SDL_JoystickDetachVirtual(i);
        Pump();
    }

    // The controller type and the full axis and button counts let SDL map the device as a game
    // controller. Returns the device index, or a negative value on failure.
    static int AttachPad() {
        SDL_VirtualJoystickDesc desc;
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Virtual Pad";
        return SDL_JoystickAttachVirtualEx(&desc);
    }
    // Two axes, 16 buttons and no hats. With the unknown type SDL has no mapping for it, so it is
    // opened as a joystick without a game controller.
    static int AttachPlainJoystick() { return SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 16, 0); }
    // SDL_PollEvent also updates the joysticks, so virtual button and axis changes made beforehand
    // reach the queue here.
    static void Pump() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) HandleInputEvent(e);
    }
    static int UsedSlots() {
        int n = 0;
        for (const ControllerSlot& slot : Controllers) n += slot.joystick != nullptr;
        return n;
    }
};

TEST_F(InputDeviceTest, SlotsFillUpToFourAndAFreedSlotIsReused) {
    for (int i = 0; i < 5; ++i) ASSERT_GE(AttachPad(), 0) << SDL_GetError();
    Pump();
    EXPECT_EQ(UsedSlots(), 4);  // the fifth is ignored; no pad is opened twice
    for (int i = 0; i < ControllerSlotCount; ++i) {
        EXPECT_EQ(Controllers[i].slotIndex, i);
        EXPECT_NE(Controllers[i].gameController, nullptr);
        EXPECT_EQ(Controllers[i].instanceId, SDL_JoystickInstanceID(Controllers[i].joystick));
    }

    const SDL_JoystickID removed = Controllers[1].instanceId;
    Controllers[1].held[A(IA::Jump1)] = true;
    // Takes a device index, which matches slot 1 because the pads were attached in order. The
    // fifth pad, ignored earlier, does not move into the freed slot; the slot stays empty until
    // another device is attached.
    ASSERT_EQ(SDL_JoystickDetachVirtual(1), 0);
    Pump();
    EXPECT_EQ(Controllers[1].joystick, nullptr);
    EXPECT_EQ(Controllers[1].instanceId, -1);
    EXPECT_FALSE(Controllers[1].held[A(IA::Jump1)]);  // an unplugged pad lets go
    EXPECT_TRUE(Controllers[1].released[A(IA::Jump1)]);

    ASSERT_GE(AttachPlainJoystick(), 0);
    Pump();
    EXPECT_NE(Controllers[1].joystick, nullptr);
    EXPECT_EQ(Controllers[1].gameController, nullptr);
    EXPECT_NE(Controllers[1].instanceId, removed);
}

// For an opened game controller SDL queues a raw joystick event and a mapped controller event for
// the same change. The handler has to ignore the raw one, or a single press would trigger two
// different actions.
TEST_F(InputDeviceTest, MappedPadUsesXBoxNumberingWithoutDoubledRawEvents) {
    ASSERT_GE(AttachPad(), 0);
    Pump();
    ControllerSlot& pad = Controllers[0];
    ASSERT_NE(pad.gameController, nullptr);
    EndFrameInput();

    // SDL's A is raw button 0, which in XBox numbering would be DPAD_Up (Up2).
    SDL_JoystickSetVirtualButton(pad.joystick, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualButton(pad.joystick, SDL_CONTROLLER_BUTTON_GUIDE, 1);
    SDL_JoystickSetVirtualAxis(pad.joystick, SDL_CONTROLLER_AXIS_LEFTX, -30000);
    SDL_JoystickSetVirtualAxis(pad.joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    Pump();
    EXPECT_TRUE(pad.pressed[A(IA::Jump1)]);
    EXPECT_FALSE(pad.held[A(IA::Up2)]);
    EXPECT_TRUE(pad.pressed[A(IA::FullScreen_Toggle)]);
    EXPECT_FALSE(KeyboardInput.pressed[A(IA::FullScreen_Toggle)]);
    EXPECT_TRUE(pad.held[A(IA::Left1)]);
    EXPECT_TRUE(pad.held[A(IA::Dodge)]);

    EndFrameInput();
    SDL_JoystickSetVirtualButton(pad.joystick, SDL_CONTROLLER_BUTTON_A, 0);
    Pump();
    EXPECT_TRUE(pad.released[A(IA::Jump1)]);
}

TEST_F(InputDeviceTest, PlainJoystickUsesRawNumbers) {
    ASSERT_GE(AttachPlainJoystick(), 0);
    Pump();
    ControllerSlot& stick = Controllers[0];
    ASSERT_NE(stick.joystick, nullptr);
    ASSERT_EQ(stick.gameController, nullptr);

    // The number goes through unchanged, in contrast to a mapped pad, so raw button XB::A is Jump1
    // at once.
    SDL_JoystickSetVirtualButton(stick.joystick, EnumValue(XB::A), 1);
    SDL_JoystickSetVirtualAxis(stick.joystick, 0, 30000);
    Pump();
    EXPECT_TRUE(stick.pressed[A(IA::Jump1)]);
    EXPECT_TRUE(stick.pressed[A(IA::Right1)]);
}

}  // namespace
