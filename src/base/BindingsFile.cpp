/*
 * Converts key, button and stick-threshold bindings between the live input tables, a KeptBindings
 * record and the text entries of a configuration file. Saving turns a record into entries and
 * hands them to the config writer; loading reads entries over a copy of the defaults, looks for
 * double bindings and only then gives the record out. Loading and saving do not touch the live
 * tables: CurrentBindings copies them out and ApplyBindings copies a record in, so the caller
 * joins the two halves. Writer and reader use the same rebindable-action tests, so fixed actions
 * are neither written nor read.
 */
#include "base/BindingsFile.h"

#include <cctype>
#include <cstring>

#include "ENUM_MACRO.h"

namespace {

constexpr const char* Comment =
    "Quillfen! key and pad bindings, written by the game when one changes.\n"
    "Keys are named by their place on a US keyboard, whatever the layout; see docs/config-format.md.";

// Indexed by row, so the order must match KeyboardDeviceOfRow; swapping two names would swap the
// hands in files already written.
constexpr const char* KeyboardPrefixes[KeyboardDeviceCount] = {"keyboard", "left", "right"};

std::string ActionKey(int action) {
    std::string name = EnumSpellingOf("InputActions", action);
    // ParseConfigText refuses capitals in a key, so Jump1 has to be written as jump1. The cast
    // matters because tolower is undefined for a negative char.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

// Slots count from 0 but the file counts from 1, so slot 0 is "pad1".
std::string PadPrefix(int pad) { return "pad" + std::to_string(pad + 1); }

// "Space" -> SDL_SCANCODE_SPACE; "none" -> unknown; false for a name SDL does not know.
bool ReadKeyName(const std::string& text, SDL_Scancode& key) {
    if (text == "none") {
        key = SDL_SCANCODE_UNKNOWN;
        return true;
    }
    key = SDL_GetScancodeFromName(text.c_str());
    return key != SDL_SCANCODE_UNKNOWN;
}

std::string KeyText(SDL_Scancode key) {
    // SDL returns an empty string, not null, for a scancode without a name, so one test of the
    // first character covers that case and the unbound key.
    const char* name = key == SDL_SCANCODE_UNKNOWN ? "" : SDL_GetScancodeName(key);
    return name[0] == '\0' ? "none" : name;
}

bool ReadButtonName(const std::string& text, std::int32_t& button) {
    const int value = EnumIndexOf("XBoxButtons", text.c_str());
    // EnumIndexOf's negative result and Last itself are both refused, and button then keeps its
    // old value.
    if (value < 0 || value >= EnumValue(XBoxButtons::Last)) return false;
    button = value;
    return true;
}

// The action a key or button value is written under, or -1.
bool SplitKey(const std::string& key, std::string& prefix, int& action) {
    // The first dot splits the key: "pad1.jump1" gives prefix "pad1" and name "jump1". The prefix
    // is not checked here, so the caller must still match it to a device.
    const std::size_t dot = key.find('.');
    if (dot == std::string::npos) return false;
    prefix = key.substr(0, dot);
    const std::string name = key.substr(dot + 1);
    for (int a = 0; a < InputActionCount; ++a) {
        if (ActionKey(a) == name) {
            action = a;
            return true;
        }
    }
    return false;
}

// Compares each pair of actions once within one device; two devices may share a key. Unbound keys
// may repeat, but pads have no unbound value, so every rebindable pad action is compared.
std::string DoubleBinding(const KeptBindings& b) {
    for (int row = 0; row < KeyboardDeviceCount; ++row) {
        for (int a = 0; a < InputActionCount; ++a) {
            if (!IsRebindableKeyAction(a) || b.keys[row][a] == SDL_SCANCODE_UNKNOWN) continue;
            for (int o = a + 1; o < InputActionCount; ++o) {
                if (IsRebindableKeyAction(o) && b.keys[row][o] == b.keys[row][a]) {
                    return std::string(KeyboardPrefixes[row]) + "." + ActionKey(o) + " repeats the key of " + ActionKey(a);
                }
            }
        }
    }
    for (int pad = 0; pad < ControllerSlotCount; ++pad) {
        for (int a = 0; a < InputActionCount; ++a) {
            if (!IsRebindablePadAction(a)) continue;
            for (int o = a + 1; o < InputActionCount; ++o) {
                if (IsRebindablePadAction(o) && b.pads[pad][o] == b.pads[pad][a]) {
                    return PadPrefix(pad) + "." + ActionKey(o) + " repeats the button of " + ActionKey(a);
                }
            }
        }
    }
    return "";
}

}  // namespace

int KeyboardDeviceOfRow(int row) { return -1 - row; }

KeptBindings DefaultBindings() {
    KeptBindings b{};
    for (int row = 0; row < KeyboardDeviceCount; ++row) {
        // sizeof takes in the whole row of InputActionCount keys. Each row must map to a keyboard
        // device, as DefaultKeysOf returns null for anything else.
        std::memcpy(b.keys[row], DefaultKeysOf(KeyboardDeviceOfRow(row)), sizeof b.keys[row]);
    }
    for (auto& pad : b.pads) std::memcpy(pad, DefaultPadButtons(), sizeof pad);
    b.stickThreshold = DefaultStickThreshold;
    return b;
}

KeptBindings CurrentBindings() {
    KeptBindings b{};
    for (int row = 0; row < KeyboardDeviceCount; ++row) {
        std::memcpy(b.keys[row], KeyboardRecordOf(KeyboardDeviceOfRow(row))->keys, sizeof b.keys[row]);
    }
    for (int pad = 0; pad < ControllerSlotCount; ++pad) std::memcpy(b.pads[pad], Controllers[pad].buttons, sizeof b.pads[pad]);
    b.stickThreshold = StickThreshold;
    return b;
}

// Overwrites every keyboard row and pad slot, fixed actions included, so the record must be
// complete, as one from DefaultBindings or CurrentBindings is.
void ApplyBindings(const KeptBindings& b) {
    for (int row = 0; row < KeyboardDeviceCount; ++row) {
        std::memcpy(KeyboardRecordOf(KeyboardDeviceOfRow(row))->keys, b.keys[row], sizeof b.keys[row]);
    }
    for (int pad = 0; pad < ControllerSlotCount; ++pad) std::memcpy(Controllers[pad].buttons, b.pads[pad], sizeof b.pads[pad]);
    StickThreshold = b.stickThreshold;
}

std::vector<ConfigEntry> BindingsEntries(const KeptBindings& b) {
    std::vector<ConfigEntry> entries = {
        {"format", std::to_string(BindingsFormatVersion)},
        {"stick_threshold", std::to_string(b.stickThreshold)},
    };
    for (int row = 0; row < KeyboardDeviceCount; ++row) {
        for (int a = 0; a < InputActionCount; ++a) {
            if (!IsRebindableKeyAction(a)) continue;
            entries.push_back({std::string(KeyboardPrefixes[row]) + "." + ActionKey(a), KeyText(b.keys[row][a])});
        }
    }
    for (int pad = 0; pad < ControllerSlotCount; ++pad) {
        for (int a = 0; a < InputActionCount; ++a) {
            if (!IsRebindablePadAction(a)) continue;
            entries.push_back({PadPrefix(pad) + "." + ActionKey(a), EnumSpellingOf("XBoxButtons", b.pads[pad][a])});
        }
    }
    return entries;
}

std::string BindingsFromEntries(const std::vector<ConfigEntry>& entries, KeptBindings& bindings) {
    // Works on a separate record, so bindings stays untouched when a problem is returned.
    KeptBindings read = DefaultBindings();
    // Valid versions start at 1, so 0 after the loop means that no format line was read.
    int format = 0;
    for (const ConfigEntry& e : entries) {
        bool ok = true;
        std::string prefix;
        int action = -1;
        if (e.key == "format") {
            ok = ReadConfigInt(e.value, 1, BindingsFormatVersion, format);
        } else if (e.key == "stick_threshold") {
            int threshold = 0;
            ok = ReadConfigInt(e.value, MinStickThreshold, MaxStickThreshold, threshold);
            read.stickThreshold = static_cast<std::int16_t>(threshold);
        } else if (SplitKey(e.key, prefix, action)) {
            int row = -1;
            for (int r = 0; r < KeyboardDeviceCount; ++r) {
                if (prefix == KeyboardPrefixes[r]) row = r;
            }
            // A keyboard line for a fixed action falls to the pad branch, matches no pad prefix
            // there and is ignored like an unknown key.
            if (row >= 0 && IsRebindableKeyAction(action)) {
                ok = ReadKeyName(e.value, read.keys[row][action]);
            } else {
                int pad = -1;
                for (int p = 0; p < ControllerSlotCount; ++p) {
                    if (prefix == PadPrefix(p)) pad = p;
                }
                if (pad < 0 || !IsRebindablePadAction(action)) continue;
                ok = ReadButtonName(e.value, read.pads[pad][action]);
            }
        } else {
            continue;
        }
        if (!ok) return "\"" + e.value + "\" is not a value of " + e.key;
    }
    if (format == 0) return "no format line";
    // Has to wait for all lines, since a line can clash with a default: "keyboard.jump1 = E" alone
    // collides with the default E of action, but is fine if another line moves action away.
    const std::string twice = DoubleBinding(read);
    if (!twice.empty()) return twice;
    bindings = read;
    return "";
}

KeptBindings LoadKeptBindings() {
    return LoadKeptConfig<KeptBindings>(BindingsFileName, DefaultBindings(), BindingsFromEntries, SaveKeptBindings);
}

bool SaveKeptBindings(const KeptBindings& bindings) {
    return WriteConfigFile(BindingsFileName, Comment, BindingsEntries(bindings));
}
