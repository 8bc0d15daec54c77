#pragma once
// The options a player sets, kept between runs in the configuration file
// "settings" (base/ConfigFile): sound and music volume, brightness, full
// screen, vertical sync, cheats and the window's place and size when
// windowed. Uses: base.

#include <string>
#include <vector>

#include "base/ConfigFile.h"

constexpr const char* SettingsFileName = "settings";
constexpr int SettingsFormatVersion = 1;

// The windowed window's place and client size; known is false until the
// window has been seen windowed once.
struct WindowPlacement {
    bool known = false;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const WindowPlacement&) const = default;
};

struct KeptSettings {
    int soundVolume = 60;    // percent, 0 to 100
    int musicVolume = 40;    // percent, 0 to 100
    float brightness = 1.0f;  // 0 to 2
    bool fullscreen = true;
    bool vsync = true;
    bool cheats = false;
    bool subtitles = true;  // the cutscene's narration written out
    WindowPlacement window;
    bool operator==(const KeptSettings&) const = default;
};

std::vector<ConfigEntry> SettingsEntries(const KeptSettings& settings);
// Missing keys keep their defaults and unknown keys are ignored (a later
// version's additions); a value out of range or unreadable is a problem,
// returned as text ("" when none).
std::string SettingsFromEntries(const std::vector<ConfigEntry>& entries, KeptSettings& settings);

// The kept settings, or the defaults when there is no file; a damaged file
// is reported, set aside and replaced by the defaults.
KeptSettings LoadKeptSettings();
bool SaveKeptSettings(const KeptSettings& settings);
