#pragma once
// The Options screen's Controls page: for the whole keyboard, each hand of
// a shared keyboard and each pad slot, every action's key or button, each
// rebound by choosing it and pressing the new one; a key that another
// action of the same device has already is refused. "Defaults" restores
// the device's bindings; the pads' stick threshold is set here too. The
// page draws text labels on a dark sheet on Hud2; the main menu runs it as one of its
// screens and plays the sounds it asks for. Uses: base, objects.

#include <string>
#include <vector>

#include "objects/TextLabel.h"

// What the main menu read this frame, with its default keys as well.
struct ControlsPageInput {
    bool up, down, left, right, confirm, back;
};

enum class ControlsPageOutcome { Nothing, Moved, Changed, Refused, Leave };

// Devices in the order Left/Right step through them.
constexpr int ControlsDeviceCount = 7;  // keyboard, left hand, right hand, pads 1 to 4
int InputDeviceOfPage(int pageDevice);   // -1, -2, -3, 0..3
std::string PageDeviceName(int pageDevice);

struct ControlsPage {
    int device = 0;                 // 0..ControlsDeviceCount-1
    int row = 0;                    // see ControlsPageRows
    bool waiting = false;           // for the new key or button of the row's action
    float waitSeconds = 0.0f;
    std::string message;
    TextLabel title, deviceLine, note, messageLine;
    std::vector<TextLabel> rows;    // one per entry of ControlsPageRows
    int panel = -1;                 // the dark sheet behind the text, an object id
    bool made = false;
    float alpha = 0.0f;
};

// The rows of the page's device: the device line (-1), then actions, then
// the stick threshold (-2, pads only), "Defaults" (-3) and "Back" (-4).
constexpr int DeviceRow = -1, StickRow = -2, DefaultsRow = -3, BackRow = -4;
std::vector<int> ControlsPageRows(int pageDevice);
// "JUMP" for Jump1, "RUN 2" for Run2 and so on.
std::string ActionNameOnPage(int action);
// A pad button's or virtual button's name: "A", "LEFT STICK LEFT".
std::string ButtonNameOnPage(int button);

void OpenControlsPage(ControlsPage& page);
void CloseControlsPage(ControlsPage& page);
void SetControlsPageAlpha(ControlsPage& page, float alpha);
ControlsPageOutcome UpdateControlsPage(ControlsPage& page, const ControlsPageInput& input, float frameSeconds);
