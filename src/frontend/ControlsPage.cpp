/*
 * Draws the key and button page as text labels and turns menu input into row moves, device
 * switches and rebinds. OpenControlsPage builds it, UpdateControlsPage then runs once a frame, and
 * CloseControlsPage frees it. Apart from fades, nothing on screen is edited in place: any outcome
 * that changes the page makes Rebuild destroy and remake the labels from ControlsPage.
 * ControlsPageRows is the common key to the layout, since drawing, input and waiting all index its
 * list with page.row. Bindings and StickThreshold live outside the page, so changes to them stay
 * when it closes.
 */
#include "frontend/ControlsPage.h"

#include <algorithm>
#include <cctype>

#include "ENUM_MACRO.h"
#include "base/ConfigFile.h"
#include "base/Input.h"
#include "objects/Object.h"

namespace {

// Layout in HUD units. Labels are left-aligned by hand: a glyph advances
// half its size.
constexpr double TitleGlyph = 0.14;
constexpr double RowGlyph = 0.075;
constexpr double NoteGlyph = 0.045;
constexpr double TitleY = 0.8;
constexpr double DeviceY = 0.64;
constexpr double NoteY = 0.53;
constexpr double FirstActionY = 0.42;
// Ten rows in a column end at 0.42 - 9 * 0.085 = -0.345, more than a step above StickY. An
// eleventh would stand at -0.43, only 0.05 above the stick row and so closer than one glyph's
// size.
constexpr double ActionStepY = 0.085;
constexpr double LeftColumnX = -1.15;
constexpr double RightColumnX = 0.1;
constexpr double StickY = -0.48;
constexpr double DefaultsY = -0.57;
constexpr double BackY = -0.66;
constexpr double MessageY = -0.8;
constexpr int NameColumns = 13;
// A sheet of paper tinted dark keeps the text readable over the title scene.
constexpr Texture PanelTexture = Texture::HUD_tutorial_multiplayer_paper;
constexpr double PanelX = -0.05, PanelY = -0.01, PanelWidth = 2.55, PanelHeight = 1.95;
constexpr float PanelAlpha = 0.8f;  // an action's name is padded to this many glyphs

constexpr float WaitLimitSeconds = 5.0f;  // waiting for a new key gives up after this
constexpr int StickStep = 1000;           // one Left/Right on the threshold row

const Color4f RowColor{1, 1, 1, 1};
const Color4f ChosenColor{1.0f, 0.85f, 0.2f, 1};
const Color4f NoteColor{0.75f, 0.85f, 1.0f, 1};

std::string Upper(std::string text) {
    // The cast to unsigned char matters: std::toupper is undefined for negative values, which a
    // plain char can hold for non-ASCII text.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

double LeftAlignedX(double left, const std::string& text, double glyph) {
    return left + static_cast<double>(text.size() > 0 ? text.size() - 1 : 0) * glyph * 0.25;
}

double CentredX() { return 0.0; }

void MakeLabel(TextLabel& label, const std::string& text, double x, double y, double glyph, Color4f color) {
    CreateTextLabel(&label, text, Layer::Hud2, 0.0f, {x, y}, {glyph, glyph}, color, 0.0f);
}

void SetAlpha(TextLabel& label, float alpha) {
    Color4f c = label.color;
    c.a = alpha;
    SetTextLabelColor(&label, c);
}

bool IsPadDevice(int pageDevice) { return InputDeviceOfPage(pageDevice) >= 0; }

// A device number of 0 or more indexes Controllers directly; a negative one picks a keyboard
// record, so the sign must be tested before indexing.
std::string BindingText(int pageDevice, int action) {
    const int device = InputDeviceOfPage(pageDevice);
    if (device >= 0) return ButtonNameOnPage(Controllers[device].buttons[action]);
    return KeyNameOf(KeyboardRecordOf(device)->keys[action]);
}

// Adding 16383, half the divisor, rounds to the nearest percent instead of down: a threshold of
// 16000 gives 1616383 / 32767 = 49.
int StickPercent() { return (StickThreshold * 100 + 16383) / 32767; }

std::string RowText(const ControlsPage& page, int entry) {
    switch (entry) {
        case StickRow: return "STICK COUNTS AT " + std::to_string(StickPercent()) + "%";
        case DefaultsRow: return "DEFAULTS";
        case BackRow: return "BACK";
        default: break;
    }
    std::string name = ActionNameOnPage(entry);
    // Pads the name so that bindings line up in a column. "JUMP" grows to 13 characters, while a
    // name of 13 or more still gets one space before its binding.
    name.resize(std::max<std::size_t>(name.size() + 1, NameColumns), ' ');
    const bool chosen = page.waiting && ControlsPageRows(page.device)[page.row] == entry;
    return name + (chosen ? "..." : BindingText(page.device, entry));
}

struct RowPlace {
    double x, y;
};

// Expects the list without its device row, so index 0 is the first action. The left column takes
// the odd one out: with 7 actions perColumn is 4, so index 4 opens the right column at
// FirstActionY and index 5 stands one step lower.
RowPlace PlaceOfRow(const std::vector<int>& rows, int index) {
    const int entry = rows[index];
    if (entry == StickRow) return {LeftColumnX, StickY};
    if (entry == DefaultsRow) return {LeftColumnX, DefaultsY};
    if (entry == BackRow) return {LeftColumnX, BackY};
    int actions = 0;
    for (int e : rows) actions += e >= 0 ? 1 : 0;
    const int perColumn = (actions + 1) / 2;
    const int n = index;  // actions come first in the list
    const bool right = n >= perColumn;
    return {right ? RightColumnX : LeftColumnX, FirstActionY - ActionStepY * (right ? n - perColumn : n)};
}

std::string NoteOf(int pageDevice) {
    const int device = InputDeviceOfPage(pageDevice);
    switch (device) {
        case KeyboardControllerIndex: return "ONE PLAYER AT THE KEYBOARD: BOTH HANDS' KEYS";
        case KeyboardLeftIndex: return "TWO AT THE KEYBOARD: THE LEFT HAND'S KEYS";
        case KeyboardRightIndex: return "TWO AT THE KEYBOARD: THE RIGHT HAND'S KEYS; ITS JUMP JOINS";
        default: break;
    }
    // The three keyboard devices have returned by now, so device is a pad slot from 0 up and may
    // be used as an index.
    if (!ControllerSlotInUse(device)) return "NOT PLUGGED IN";
    if (Controllers[device].remote) return "A NETWORK PLAYER'S PAD";
    const std::string name = Upper(ControllerName(device));
    if (!ControllerUnmapped(device)) return name;
    return "NO MAPPING FOR " + name + ": ADD ONE TO " + ConfigFilePath(ControllerMappingFileName);
}

// Remakes everything but the title and the panel, which stay the same while the page is open. On
// the first call from OpenControlsPage the labels being destroyed are still default-constructed
// ones.
void Rebuild(ControlsPage& page) {
    if (!page.made) return;
    const float a = page.alpha;
    DestroyTextLabel(&page.deviceLine);
    DestroyTextLabel(&page.note);
    DestroyTextLabel(&page.messageLine);
    for (TextLabel& label : page.rows) DestroyTextLabel(&label);
    page.rows.clear();

    const std::string device = "< " + PageDeviceName(page.device) + " >";
    MakeLabel(page.deviceLine, device, CentredX(), DeviceY, RowGlyph, page.row == 0 ? ChosenColor : RowColor);
    MakeLabel(page.note, NoteOf(page.device), CentredX(), NoteY, NoteGlyph, NoteColor);
    MakeLabel(page.messageLine, page.message, CentredX(), MessageY, NoteGlyph, ChosenColor);
    const std::vector<int> rows = ControlsPageRows(page.device);
    // Row 0 is the device line and has its own label, so page.rows[i - 1] shows list entry i, and
    // PlaceOfRow gets the list without its first entry.
    for (int i = 1; i < static_cast<int>(rows.size()); ++i) {
        const std::string text = RowText(page, rows[i]);
        const RowPlace place = PlaceOfRow({rows.begin() + 1, rows.end()}, i - 1);
        page.rows.emplace_back();
        MakeLabel(page.rows.back(), text, LeftAlignedX(place.x, text, RowGlyph), place.y, RowGlyph,
                  page.row == i ? ChosenColor : RowColor);
    }
    // New labels are made fully opaque, so the page's alpha has to be put back or a rebuild during
    // a fade would show the text at full strength.
    SetControlsPageAlpha(page, a);
}

void Say(ControlsPage& page, const std::string& message) { page.message = message; }

// Puts the page into waiting for a press, or refuses for a pad that is absent or belongs to a
// network player. Keyboards skip the check, as their negative numbers are not controller slots.
ControlsPageOutcome StartWaiting(ControlsPage& page, int action) {
    const int device = InputDeviceOfPage(page.device);
    if (device >= 0 && (!ControllerSlotInUse(device) || Controllers[device].remote)) {
        Say(page, PageDeviceName(page.device) + " IS NOT PLUGGED IN");
        return ControlsPageOutcome::Refused;
    }
    page.waiting = true;
    page.waitSeconds = 0.0f;
    Say(page, std::string("PRESS THE NEW ") + (device >= 0 ? "BUTTON" : "KEY") + " FOR " + ActionNameOnPage(action));
    return ControlsPageOutcome::Changed;
}

// The key or button pressed this frame on the device being rebound, or -1.
int NewBindingPressed(int device) {
    if (device >= 0) return Controllers[device].lastPressed;
    const SDL_Scancode key = KeyboardInput.lastPressed;
    // Maps SDL's "no key" value, which is 0, to -1, because 0 can't mean "nothing" for both kinds
    // of device. Callers need only test for a negative number.
    return key == SDL_SCANCODE_UNKNOWN ? -1 : static_cast<int>(key);
}

// Runs each frame until a press or the time limit ends the waiting. It returns Nothing while still
// waiting, which lets the caller leave the labels alone on those frames.
ControlsPageOutcome Wait(ControlsPage& page, float frameSeconds) {
    const int action = ControlsPageRows(page.device)[page.row];
    const int device = InputDeviceOfPage(page.device);
    // Waiting starts after the frame of the confirm, so the confirming key
    // itself is never taken.
    page.waitSeconds += frameSeconds;
    const int pressed = NewBindingPressed(device);
    // The press is looked at before the clock, so one that arrives on the very frame the limit
    // runs out is still taken.
    if (pressed < 0) {
        if (page.waitSeconds < WaitLimitSeconds) return ControlsPageOutcome::Nothing;
        page.waiting = false;
        Say(page, "NOTHING CHANGED");
        return ControlsPageOutcome::Refused;
    }
    // Cleared on success and on a clash alike, so a refused key ends the waiting and the row must
    // be confirmed again. It also has to be false before the rebuild, or RowText would go on
    // showing "..." for this row.
    page.waiting = false;
    const int clash = device >= 0 ? RebindButton(device, action, pressed)
                                  : RebindKey(device, action, static_cast<SDL_Scancode>(pressed));
    const std::string name = device >= 0 ? ButtonNameOnPage(pressed) : KeyNameOf(static_cast<SDL_Scancode>(pressed));
    // A result of 0 or more is the action that already holds the key or button, and is named in
    // the message.
    if (clash >= 0) {
        Say(page, name + " IS " + ActionNameOnPage(clash) + " ALREADY: NOTHING CHANGED");
        return ControlsPageOutcome::Refused;
    }
    Say(page, ActionNameOnPage(action) + " IS NOW " + name);
    return ControlsPageOutcome::Changed;
}

}  // namespace

// Page devices 0, 1 and 2 become -1, -2 and -3, the keyboards; 3 to 6 become controller slots 0 to
// 3.
int InputDeviceOfPage(int pageDevice) {
    if (pageDevice >= 0 && pageDevice < 3) return -1 - pageDevice;
    return pageDevice - 3;
}

std::string PageDeviceName(int pageDevice) {
    switch (InputDeviceOfPage(pageDevice)) {
        case KeyboardControllerIndex: return "KEYBOARD";
        case KeyboardLeftIndex: return "KEYBOARD LEFT HAND";
        case KeyboardRightIndex: return "KEYBOARD RIGHT HAND";
        // Pads are numbered from 1 for the player: page device 3, slot 0, reads "PAD 1".
        default: return "PAD " + std::to_string(pageDevice - 2);
    }
}

// The device row is always first and actions follow it directly; PlaceOfRow and the row indices
// depend on that order. Pads and keyboards filter actions differently and only pads have the stick
// row, so the list's length can change with the device.
std::vector<int> ControlsPageRows(int pageDevice) {
    std::vector<int> rows = {DeviceRow};
    const bool pad = IsPadDevice(pageDevice);
    for (int a = 0; a < InputActionCount; ++a) {
        if (pad ? IsRebindablePadAction(a) : IsRebindableKeyAction(a)) rows.push_back(a);
    }
    if (pad) rows.push_back(StickRow);
    rows.push_back(DefaultsRow);
    rows.push_back(BackRow);
    return rows;
}

std::string ActionNameOnPage(int action) {
    switch (static_cast<InputActions>(action)) {
        case InputActions::Run1: return "RUN";
        case InputActions::Run2: return "RUN 2";
        case InputActions::Jump1: return "JUMP";
        case InputActions::Jump2: return "JUMP 2";
        case InputActions::Left1: return "LEFT";
        case InputActions::Right1: return "RIGHT";
        case InputActions::Up1: return "UP";
        case InputActions::Down1: return "DOWN";
        case InputActions::Left2: return "LEFT 2";
        case InputActions::Right2: return "RIGHT 2";
        case InputActions::Up2: return "UP 2";
        case InputActions::Down2: return "DOWN 2";
        case InputActions::Pause1: return "PAUSE";
        case InputActions::Pause2: return "PAUSE 2";
        case InputActions::Kill_Self: return "KILL SELF";
        case InputActions::FullScreen_Toggle: return "FULL SCREEN";
        case InputActions::Action: return "ACTION";
        case InputActions::Dodge: return "DODGE";
        case InputActions::Selection1: return "MENU OK";
        case InputActions::Back1: return "MENU BACK";
        default: return Upper(EnumSpellingOf("InputActions", action));
    }
}

std::string ButtonNameOnPage(int button) {
    switch (static_cast<XBoxButtons>(button)) {
        case XBoxButtons::LJoyStickUp: return "LEFT STICK UP";
        case XBoxButtons::LJoyStickDown: return "LEFT STICK DOWN";
        case XBoxButtons::LJoyStickLeft: return "LEFT STICK LEFT";
        case XBoxButtons::LJoyStickRight: return "LEFT STICK RIGHT";
        case XBoxButtons::RJoyStickUp: return "RIGHT STICK UP";
        case XBoxButtons::RJoyStickDown: return "RIGHT STICK DOWN";
        case XBoxButtons::RJoyStickLeft: return "RIGHT STICK LEFT";
        case XBoxButtons::RJoyStickRight: return "RIGHT STICK RIGHT";
        case XBoxButtons::XBOX_BUTTON: return "GUIDE";
        case XBoxButtons::DPAD_Up: return "PAD UP";
        case XBoxButtons::DPAD_Down: return "PAD DOWN";
        case XBoxButtons::DPAD_Left: return "PAD LEFT";
        case XBoxButtons::DPAD_Right: return "PAD RIGHT";
        default: break;
    }
    // Values inside the enum fall back to their upper-cased spelling; anything outside it is shown
    // by number.
    if (button >= 0 && button < EnumValue(XBoxButtons::Last)) return Upper(EnumSpellingOf("XBoxButtons", button));
    return "BUTTON " + std::to_string(button);
}

// Closes first, so opening a page that is already open doesn't leave its old labels and panel
// behind. The page starts on the first device and row at alpha 0, and stays invisible until the
// caller raises it.
void OpenControlsPage(ControlsPage& page) {
    CloseControlsPage(page);
    page = ControlsPage{};
    // Made first: within a layer, later objects are drawn on top.
    if (GameObject* o = CreateObject(PanelTexture, Layer::Hud2, 0, CollisionType::Rectangle, false, -1,
                                     CollisionLayer::Not_Specified, PanelX, PanelY, PanelWidth, PanelHeight, 0.0f,
                                     0.0f, 0.0f, 0.0f, 0.0)) {
        o->Collidable = false;
        o->Ghost = true;
        page.panel = o->Id;
    }
    MakeLabel(page.title, "CONTROLS", CentredX(), TitleY, TitleGlyph, RowColor);
    // Must come before Rebuild, which returns at once for a page that isn't made.
    page.made = true;
    Rebuild(page);
    SetControlsPageAlpha(page, 0.0f);
}

void CloseControlsPage(ControlsPage& page) {
    if (!page.made) return;
    DestroyTextLabel(&page.title);
    DestroyTextLabel(&page.deviceLine);
    DestroyTextLabel(&page.note);
    DestroyTextLabel(&page.messageLine);
    for (TextLabel& label : page.rows) DestroyTextLabel(&label);
    page.rows.clear();
    DestroyObject(GetObject(page.panel));
    page.panel = -1;
    page.made = false;
}

// The panel is scaled by its own opacity: at alpha 0.5 it gets 0.8 * 0.5 = 0.4. The value is
// stored because Rebuild reads it back.
void SetControlsPageAlpha(ControlsPage& page, float alpha) {
    page.alpha = alpha;
    if (!page.made) return;
    if (GameObject* panel = GetObject(page.panel)) panel->Color.a = PanelAlpha * alpha;
    SetAlpha(page.title, alpha);
    SetAlpha(page.deviceLine, alpha);
    SetAlpha(page.note, alpha);
    SetAlpha(page.messageLine, alpha);
    for (TextLabel& label : page.rows) SetAlpha(label, alpha);
}

// Handles at most one kind of input a frame: back comes first, then up and down, then the chosen
// row's own keys. Leave only tells the caller to go; the page isn't closed here.
ControlsPageOutcome UpdateControlsPage(ControlsPage& page, const ControlsPageInput& input, float frameSeconds) {
    // While waiting, menu input is ignored, so keys that steer the menu can themselves be chosen
    // as the new binding.
    if (page.waiting) {
        const ControlsPageOutcome outcome = Wait(page, frameSeconds);
        if (outcome != ControlsPageOutcome::Nothing) Rebuild(page);
        return outcome;
    }
    const std::vector<int> rows = ControlsPageRows(page.device);
    const int count = static_cast<int>(rows.size());
    const int entry = rows[page.row];
    ControlsPageOutcome outcome = ControlsPageOutcome::Nothing;
    if (input.back) return ControlsPageOutcome::Leave;
    if (input.up || input.down) {
        // Adding count - 1 steps back without going negative: with 10 rows, up from row 0 gives 9.
        // If up and down come together, down wins.
        page.row = (page.row + (input.down ? 1 : count - 1)) % count;
        outcome = ControlsPageOutcome::Moved;
    } else if (entry == DeviceRow && (input.left || input.right || input.confirm)) {
        // Wraps both ways: left from device 0 gives 6. The device changes only on row 0, which
        // every list has, so page.row can't point past the end of a shorter list.
        page.device = (page.device + (input.left ? ControlsDeviceCount - 1 : 1)) % ControlsDeviceCount;
        Say(page, "");
        outcome = ControlsPageOutcome::Moved;
    } else if (entry == StickRow && (input.left || input.right)) {
        // The step is added and clamped as int, and only then narrowed to 16 bits.
        const int next = std::clamp(StickThreshold + (input.right ? StickStep : -StickStep),
                                    static_cast<int>(MinStickThreshold), static_cast<int>(MaxStickThreshold));
        StickThreshold = static_cast<std::int16_t>(next);
        outcome = ControlsPageOutcome::Changed;
    } else if (input.confirm) {
        if (entry == BackRow) return ControlsPageOutcome::Leave;
        if (entry == DefaultsRow) {
            RestoreDefaultBindings(InputDeviceOfPage(page.device));
            // The threshold is one value for all pads, so resetting any pad's defaults resets it
            // for the others too.
            if (IsPadDevice(page.device)) StickThreshold = DefaultStickThreshold;
            Say(page, "DEFAULTS FOR " + PageDeviceName(page.device));
            outcome = ControlsPageOutcome::Changed;
        } else if (entry >= 0) {
            // Only actions have entries of 0 or more; confirming on the stick row ends up here and
            // does nothing.
            outcome = StartWaiting(page, entry);
        }
    }
    if (outcome != ControlsPageOutcome::Nothing) Rebuild(page);
    return outcome;
}
