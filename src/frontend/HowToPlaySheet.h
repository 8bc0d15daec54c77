#pragma once
// The how-to-play sheets' writing: a title and lines of text in which every
// control is a key cap or pad button showing what the player's own bindings
// say (the name the player's keyboard layout gives the bound key, or the
// pad's button), laid over a blank sheet that the caller shows. The main
// menu and the pause menu write their sheets with it. Uses: base (input),
// objects (objects and text labels).

#include <string>
#include <vector>

#include "Enums.h"
#include "objects/TextLabel.h"

enum class HowToPlayPage { Controller, Keyboard, Moves };

// The sheet's size in screen-fixed units, centred on the view (4:3, as
// the paper is drawn).
constexpr double kHowToPlaySheetWidth = 2.4;
constexpr double kHowToPlaySheetHeight = 1.8;

struct HowToPlaySheet {
    bool made = false;
    float alpha = 0.0f;
    std::vector<TextLabel> textLabels;  // the title and the runs of words
    std::vector<TextLabel> keyLabels;   // one per key cap or button: its name
    std::vector<int> keyActions;        // the InputActions value each key label names
    std::vector<int> keyDevices;        // and the device whose binding it shows
    std::vector<int> capPieces;         // object identifiers of the caps' pieces
};

// Writes a page for a device (-1 the keyboard, 0..3 a pad slot) on a layer;
// anything written before is cleared first. Made transparent.
void WriteHowToPlaySheet(HowToPlaySheet& sheet, HowToPlayPage page, int device, Layer layer);
void ClearHowToPlaySheet(HowToPlaySheet& sheet);
void SetHowToPlaySheetAlpha(HowToPlaySheet& sheet, float alpha);
// The name a key label of this device shows for an action.
std::string HowToPlayControlName(InputActions action, int device);
