#pragma once
// Where the player's progress lives: a folder of the game's own below the
// user's shared data folder ($XDG_DATA_HOME, else ~/.local/share).
// Uses: base.

#include <cstddef>
#include <string>

// $HOME, else the account's home folder from the password database.
std::string HomeFolder();
// The absolute folder an XDG variable names (a relative value is ignored),
// else HomeFolder() + "/" + fallbackBelowHome; no trailing slash.
std::string UserFolderFromEnvironment(const char* variable, const char* fallbackBelowHome);
// Creates path and any missing parents; failures are left to later writes.
void MakeFolderWithParents(const std::string& path);

// The shared data folder without a trailing slash.
std::string SharedDocumentsFolder();

std::string LevelProgressFolder();  // .../Veskary/Quillfen/saves
std::string SaveSlotFolder();       // .../Veskary/Quillfen/slots

// Creates the folders above in order, and any missing parents (a fresh
// account may have no ~/.local/share yet). Existing folders are fine;
// failures are ignored, as a later write then simply fails. Then removes
// the temporary files that killed writes left in them.
void EnsureSaveFolders();

// ".../slots/SaveSlot_" + slotNumber + ".sav"
std::string SaveSlotPath(int slotNumber);
// ".../saves/" + levelName + "-" + slotNumber + ".sav"
std::string LevelProgressPath(const std::string& levelName, int slotNumber);

// Whether a level name stays inside the folders built from it: not empty, at
// most kLongestLevelName bytes, without path separators, control characters
// or "..". Names from outside (recordings, tool arguments) are checked with it.
constexpr std::size_t kLongestLevelName = 200;
bool IsPlainLevelName(const std::string& name);
