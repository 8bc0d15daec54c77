/*
 * Reads and writes the "key = value" text files of the game's configuration folder. ReadConfigFile
 * loads a file whole and has ParseConfigText split it; a file that does not parse is reported and
 * set aside. WriteConfigFile goes the other way, through FormatConfigText to the atomic writer.
 * The parser deals in strings alone: types and ranges are checked later by the value readers,
 * which change their output only on success.
 */
#include "base/ConfigFile.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

#include "base/AtomicFile.h"
#include "base/ErrorLog.h"
#include "base/SaveFolders.h"

namespace {

constexpr const char* Module = "src\\ConfigFile";

std::string_view Trim(std::string_view text) {
    // Including the carriage return lets files with Windows line ends read the same.
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

bool IsKeyCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
}

std::string LineProblem(int line, const char* what) { return "line " + std::to_string(line) + ": " + what; }

}  // namespace

std::string ConfigFolder() { return UserFolderFromEnvironment("XDG_CONFIG_HOME", ".config") + "/Veskary/Quillfen"; }

std::string ConfigFilePath(const std::string& fileName) { return ConfigFolder() + "/" + fileName; }

std::string ParseConfigText(std::string_view text, std::vector<ConfigEntry>& entries) {
    entries.clear();
    if (text.find('\0') != std::string_view::npos) return "the file holds a NUL byte";
    int lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const size_t end = text.find('\n');
        // When no newline is left, end is npos and substr takes the rest, so a last line without a
        // newline still counts.
        const std::string_view line = Trim(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (line.empty() || line.front() == '#') continue;
        // Only the first '=' splits, so "a = b = c" gives key "a" and value "b = c". An empty
        // value is accepted here and left to the value readers to judge.
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos) return LineProblem(lineNumber, "no '=' after the key");
        const std::string_view key = Trim(line.substr(0, equals));
        if (key.empty()) return LineProblem(lineNumber, "no key before '='");
        for (char c : key) {
            if (!IsKeyCharacter(c)) return LineProblem(lineNumber, "a key holds only a-z, 0-9, '_' and '.'");
        }
        if (FindConfigEntry(entries, key) != nullptr) return LineProblem(lineNumber, "the key was given before");
        entries.push_back({std::string(key), std::string(Trim(line.substr(equals + 1)))});
    }
    return "";
}

std::string FormatConfigText(std::string_view comment, const std::vector<ConfigEntry>& entries) {
    std::string text;
    // Each line of the comment needs its own '#', or the next read would take it for an entry; an
    // empty comment writes nothing.
    while (!comment.empty()) {
        const size_t end = comment.find('\n');
        text += "# ";
        text += comment.substr(0, end);
        text += '\n';
        comment = end == std::string_view::npos ? std::string_view{} : comment.substr(end + 1);
    }
    for (const ConfigEntry& entry : entries) text += entry.key + " = " + entry.value + "\n";
    return text;
}

void SetDamagedConfigFileAside(const std::string& fileName, const std::string& problem) {
    const std::string path = ConfigFilePath(fileName);
    const std::string aside = SetDamagedFileAside(path);
    const std::string message = "Configuration file " + path + " is damaged (" + problem + "); " +
                                (aside.empty() ? "" : "kept as " + aside + ", ") + "using the defaults";
    ReportError(message.c_str(), Module, 1);
}

ConfigFileRead ReadConfigFile(const std::string& fileName, std::vector<ConfigEntry>& entries) {
    entries.clear();
    const std::string path = ConfigFilePath(fileName);
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        // No file is normal on a first start and stays silent. Other failures are reported but
        // still return Missing, so LoadKeptConfig uses the defaults without writing over a file
        // that may be intact.
        if (errno != ENOENT) {
            const std::string message = "Could not read " + path + " (" + std::strerror(errno) + "); using the defaults";
            ReportError(message.c_str(), Module, 2);
        }
        return ConfigFileRead::Missing;
    }
    std::ostringstream contents;
    contents << file.rdbuf();
    const std::string problem = ParseConfigText(contents.str(), entries);
    if (problem.empty()) return ConfigFileRead::Read;
    // The parser leaves the lines before the faulty one in entries; they are dropped so that the
    // caller gets all or nothing.
    entries.clear();
    SetDamagedConfigFileAside(fileName, problem);
    return ConfigFileRead::Damaged;
}

bool WriteConfigFile(const std::string& fileName, std::string_view comment, const std::vector<ConfigEntry>& entries) {
    // The result is not looked at, because without the folder the write below fails and is
    // reported.
    MakeFolderWithParents(ConfigFolder());
    const std::string path = ConfigFilePath(fileName);
    if (WriteFileAtomically(path, FormatConfigText(comment, entries))) return true;
    const std::string message = "Could not write " + path;
    ReportError(message.c_str(), Module, 3);
    return false;
}

bool ReadConfigInt(const std::string& text, int low, int high, int& value) {
    int read = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, read);
    // The whole text must be used up: "12px" stops early and is refused, as are empty text, a
    // leading '+' and a number too big for int.
    if (error != std::errc{} || stop != end || read < low || read > high) return false;
    value = read;
    return true;
}

bool ReadConfigFloat(const std::string& text, float low, float high, float& value) {
    float read = 0.0f;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, read);
    // from_chars also accepts "nan" and "inf". NaN would slip through the range test, since both
    // comparisons are false for it.
    if (error != std::errc{} || stop != end || !std::isfinite(read) || read < low || read > high) return false;
    value = read;
    return true;
}

bool ReadConfigBool(const std::string& text, bool& value) {
    if (text != "true" && text != "false") return false;
    value = text == "true";
    return true;
}

std::string ConfigFloatText(float value) {
    char buffer[32];
    // Without a precision, to_chars writes the shortest text that reads back to the same float, so
    // 0.1f becomes "0.1"; 32 characters are more than that form needs.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string ConfigBoolText(bool value) { return value ? "true" : "false"; }

// The pointer goes into the vector, so it is good only until entries is changed.
const ConfigEntry* FindConfigEntry(const std::vector<ConfigEntry>& entries, std::string_view key) {
    for (const ConfigEntry& entry : entries) {
        if (entry.key == key) return &entry;
    }
    return nullptr;
}
