#pragma once
// The player's key and pad bindings and the stick threshold, kept between
// runs in the configuration file "bindings" (base/ConfigFile): one line per
// device and action ("keyboard.jump1 = Space", "pad1.jump1 = A"). Keys are
// written by their position's name (SDL scancode names), pad buttons by
// their XBoxButtons spelling. Uses: base.

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/ConfigFile.h"
#include "base/Input.h"

constexpr const char* BindingsFileName = "bindings";
constexpr int BindingsFormatVersion = 1;
constexpr int KeyboardDeviceCount = 3;  // the whole keyboard, its left hand, its right hand

struct KeptBindings {
    SDL_Scancode keys[KeyboardDeviceCount][InputActionCount];  // by KeyboardDeviceOfRow
    std::int32_t pads[ControllerSlotCount][InputActionCount];
    std::int16_t stickThreshold = DefaultStickThreshold;
    bool operator==(const KeptBindings&) const = default;
};

// Row 0 the whole keyboard (-1), 1 the left hand (-2), 2 the right hand (-3).
int KeyboardDeviceOfRow(int row);
KeptBindings DefaultBindings();
// What the input tables hold now, and putting a set into them.
KeptBindings CurrentBindings();
void ApplyBindings(const KeptBindings& bindings);

std::vector<ConfigEntry> BindingsEntries(const KeptBindings& bindings);
// Missing keys keep their defaults and unknown keys are ignored; a value
// that names no key or button, or a key bound twice on one device, is a
// problem, returned as text ("" when none).
std::string BindingsFromEntries(const std::vector<ConfigEntry>& entries, KeptBindings& bindings);

// The kept bindings, or the defaults when there is no file; a damaged file
// is reported, set aside and replaced by the defaults.
KeptBindings LoadKeptBindings();
bool SaveKeptBindings(const KeptBindings& bindings);
