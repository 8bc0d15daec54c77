/*
 * Works out the paths of the save folders and files, creates the folders and checks level names.
 * Each path is rebuilt from the environment on every call, with nothing cached, so a changed
 * XDG_DATA_HOME or HOME takes effect at the next call. The path functions only build strings;
 * creating the folders is left to EnsureSaveFolders.
 */
#include "base/SaveFolders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "base/AtomicFile.h"

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    const passwd* entry = getpwuid(getuid());
    if (entry && entry->pw_dir) return entry->pw_dir;
    return ".";
}

std::string UserFolderFromEnvironment(const char* variable, const char* fallbackBelowHome) {
    // Only an absolute value counts; a relative one is to be ignored.
    const char* value = std::getenv(variable);
    std::string folder = (value && value[0] == '/') ? value : HomeFolder() + "/" + fallbackBelowHome;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

void MakeFolderWithParents(const std::string& path) {
    // Starting at 1 skips the root slash. For "/a/b/c" the loop makes "/a" and "/a/b", and the
    // call after it makes the full path; mkdir merely fails on a folder that exists.
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        mkdir(path.substr(0, slash).c_str(), 0755);
    }
    mkdir(path.c_str(), 0755);
}

namespace {

std::string GameFolder() { return SharedDocumentsFolder() + "/Veskary/Quillfen"; }

void MakeFolder(const std::string& path) { mkdir(path.c_str(), 0755); }

}  // namespace

std::string SharedDocumentsFolder() {
    return UserFolderFromEnvironment("XDG_DATA_HOME", ".local/share");
}

std::string LevelProgressFolder() { return GameFolder() + "/saves"; }

std::string SaveSlotFolder() { return GameFolder() + "/slots"; }

void EnsureSaveFolders() {
    MakeFolderWithParents(GameFolder());
    MakeFolder(LevelProgressFolder());
    MakeFolder(SaveSlotFolder());
    // A write killed half-way leaves its temporary file; the save it was
    // replacing is intact, so the leftover is only clutter.
    RemoveStaleTemporaryFiles(LevelProgressFolder());
    RemoveStaleTemporaryFiles(SaveSlotFolder());
}

std::string SaveSlotPath(int slotNumber) {
    return SaveSlotFolder() + "/SaveSlot_" + std::to_string(slotNumber) + ".sav";
}

std::string LevelProgressPath(const std::string& levelName, int slotNumber) {
    return LevelProgressFolder() + "/" + levelName + "-" + std::to_string(slotNumber) + ".sav";
}

bool IsPlainLevelName(const std::string& name) {
    if (name.empty() || name.size() > kLongestLevelName || name.find("..") != std::string::npos) return false;
    // The unsigned type matters: as signed chars, UTF-8 bytes from 0x80 up would be negative and
    // count as control characters.
    for (unsigned char c : name) {
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f) return false;
    }
    return true;
}
