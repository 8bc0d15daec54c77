#pragma once
// The player's configuration files under $XDG_CONFIG_HOME/Veskary/Quillfen/
// (else ~/.config/Veskary/Quillfen/): plain text, one "key = value" a line,
// "#" comment lines, read whole and replaced atomically. The settings file
// and any later file of the folder (bindings, for example) share this
// reader, its value readers and its handling of a damaged file; the format
// is described in docs/config-format.md. Uses: base.

#include <string>
#include <string_view>
#include <vector>

struct ConfigEntry {
    std::string key;
    std::string value;
};

// The folder without a trailing slash, and a file's path in it.
std::string ConfigFolder();
std::string ConfigFilePath(const std::string& fileName);

// Splits text into entries in file order. Returns "" on success, otherwise
// what is wrong and on which line ("line 3: no '=' after the key").
std::string ParseConfigText(std::string_view text, std::vector<ConfigEntry>& entries);
// The text of a file: each comment line prefixed with "# ", then the entries.
std::string FormatConfigText(std::string_view comment, const std::vector<ConfigEntry>& entries);

enum class ConfigFileRead {
    Missing,  // no file yet (or unreadable, which is reported): use defaults
    Read,     // entries hold the file's lines
    Damaged,  // reported and set aside (fileName + ".damaged", ".damaged.2"...): use defaults
};
ConfigFileRead ReadConfigFile(const std::string& fileName, std::vector<ConfigEntry>& entries);
// Creates the folder when needed and replaces the file atomically; a
// failure is reported and false returned (the old file stays).
bool WriteConfigFile(const std::string& fileName, std::string_view comment, const std::vector<ConfigEntry>& entries);
// For a file whose lines parse but whose values do not: reports the
// problem with the file's path and moves the file aside.
void SetDamagedConfigFileAside(const std::string& fileName, const std::string& problem);

// Value readers: false when the text is not a whole value in [low, high].
bool ReadConfigInt(const std::string& text, int low, int high, int& value);
bool ReadConfigFloat(const std::string& text, float low, float high, float& value);
bool ReadConfigBool(const std::string& text, bool& value);  // "true" or "false"
// Value writers that the readers read back exactly.
std::string ConfigFloatText(float value);
std::string ConfigBoolText(bool value);
// The entry of key, or null.
const ConfigEntry* FindConfigEntry(const std::vector<ConfigEntry>& entries, std::string_view key);

// Reads a kept file into its record. No file gives the defaults; a file that
// is damaged, or whose values do not read (fromEntries returns the problem),
// is set aside and the defaults are written in its place, so the next start
// reads a sound file.
template <typename Record>
Record LoadKeptConfig(const std::string& fileName, const Record& defaults,
                      std::string (*fromEntries)(const std::vector<ConfigEntry>&, Record&),
                      bool (*save)(const Record&)) {
    Record record = defaults;
    std::vector<ConfigEntry> entries;
    switch (ReadConfigFile(fileName, entries)) {
        case ConfigFileRead::Missing:
            return record;
        case ConfigFileRead::Read: {
            const std::string problem = fromEntries(entries, record);
            if (problem.empty()) return record;
            SetDamagedConfigFileAside(fileName, problem);
            break;
        }
        case ConfigFileRead::Damaged:
            break;
    }
    record = defaults;
    save(record);
    return record;
}
