#pragma once
// What stands at a path before a reader opens it. The readers of the game's
// files (levels, saves, banks) take only regular files of a bounded size, so
// a link to an endless device, a pipe that never ends or a file of gigabytes
// can neither hang nor flood them, and a file the player may not read is
// told apart from a damaged one. Uses: base only.

#include <cstdint>
#include <string>

enum class FileProblem {
    None,              // a regular file within the size bound
    Missing,           // nothing there (or a link to nothing)
    PermissionDenied,  // there, but this user may not read it
    NotARegularFile,   // a folder, a device, a pipe or a socket
    TooLarge,          // larger than the reader accepts
    Unreadable,        // any other failure of the operating system
};

// Follows links. Never blocks (a pipe is not opened for reading).
FileProblem CheckReadableFile(const std::string& path, std::uintmax_t maxBytes);

// A short text for a message: "permission denied", "is not a regular file"...
std::string FileProblemText(FileProblem problem, std::uintmax_t maxBytes);
