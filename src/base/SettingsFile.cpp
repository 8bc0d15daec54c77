/*
 * Converts the player's settings to and from key and value entries, and loads and saves them as
 * the settings file. Saving turns the struct into entries with SettingsEntries and writes them
 * with a fixed comment; loading goes through SettingsFromEntries, which checks each known value
 * against its range before anything reaches the caller. The key names and the window's
 * all-or-nothing rule appear in both directions and have to be kept in step.
 */
#include "base/SettingsFile.h"

namespace {

constexpr const char* Comment =
    "Quillfen! settings, written by the game when an option changes.\n"
    "One \"key = value\" a line; see docs/config-format.md.";

// Window places may lie left of or above the first display.
constexpr int LargestWindowCoordinate = 100000;
constexpr int SmallestWindowSide = 300;

}  // namespace

std::vector<ConfigEntry> SettingsEntries(const KeptSettings& settings) {
    std::vector<ConfigEntry> entries = {
        {"format", std::to_string(SettingsFormatVersion)},
        {"sound_volume", std::to_string(settings.soundVolume)},
        {"music_volume", std::to_string(settings.musicVolume)},
        {"brightness", ConfigFloatText(settings.brightness)},
        {"fullscreen", ConfigBoolText(settings.fullscreen)},
        {"vsync", ConfigBoolText(settings.vsync)},
        {"cheats", ConfigBoolText(settings.cheats)},
        {"subtitles", ConfigBoolText(settings.subtitles)},
    };
    // The four window keys go out together or not at all, because SettingsFromEntries refuses
    // entries that have only some of them.
    if (settings.window.known) {
        entries.push_back({"window_x", std::to_string(settings.window.x)});
        entries.push_back({"window_y", std::to_string(settings.window.y)});
        entries.push_back({"window_width", std::to_string(settings.window.width)});
        entries.push_back({"window_height", std::to_string(settings.window.height)});
    }
    return entries;
}

std::string SettingsFromEntries(const std::vector<ConfigEntry>& entries, KeptSettings& settings) {
    // Values collect in a fresh KeptSettings, so absent keys keep their defaults and a problem
    // found part-way leaves the caller's settings untouched.
    KeptSettings read;
    // Zero stands for no format line yet, as an accepted format is at least 1.
    int format = 0;
    int placeValues = 0;
    for (const ConfigEntry& e : entries) {
        bool ok = true;
        if (e.key == "format") {
            ok = ReadConfigInt(e.value, 1, SettingsFormatVersion, format);
        } else if (e.key == "sound_volume") {
            ok = ReadConfigInt(e.value, 0, 100, read.soundVolume);
        } else if (e.key == "music_volume") {
            ok = ReadConfigInt(e.value, 0, 100, read.musicVolume);
        } else if (e.key == "brightness") {
            ok = ReadConfigFloat(e.value, 0.0f, 2.0f, read.brightness);
        } else if (e.key == "fullscreen") {
            ok = ReadConfigBool(e.value, read.fullscreen);
        } else if (e.key == "vsync") {
            ok = ReadConfigBool(e.value, read.vsync);
        } else if (e.key == "cheats") {
            ok = ReadConfigBool(e.value, read.cheats);
        } else if (e.key == "subtitles") {
            ok = ReadConfigBool(e.value, read.subtitles);
        } else if (e.key == "window_x" || e.key == "window_y") {
            ok = ReadConfigInt(e.value, -LargestWindowCoordinate, LargestWindowCoordinate,
                               e.key == "window_x" ? read.window.x : read.window.y);
            ++placeValues;
        } else if (e.key == "window_width" || e.key == "window_height") {
            ok = ReadConfigInt(e.value, SmallestWindowSide, LargestWindowCoordinate,
                               e.key == "window_width" ? read.window.width : read.window.height);
            ++placeValues;
        } else {
            continue;
        }
        if (!ok) return "\"" + e.value + "\" is not a value of " + e.key;
    }
    if (format == 0) return "no format line";
    // Having none of the window keys is fine and leaves known false; a count of 3, for example, is
    // a problem.
    if (placeValues != 0 && placeValues != 4) return "the window's place needs all four window_ values";
    read.window.known = placeValues == 4;
    settings = read;
    return "";
}

KeptSettings LoadKeptSettings() {
    // Parser and writer are both handed over, since the loader needs the second one to put the
    // defaults in place of a damaged file.
    return LoadKeptConfig<KeptSettings>(SettingsFileName, KeptSettings{}, SettingsFromEntries, SaveKeptSettings);
}

bool SaveKeptSettings(const KeptSettings& settings) {
    return WriteConfigFile(SettingsFileName, Comment, SettingsEntries(settings));
}
