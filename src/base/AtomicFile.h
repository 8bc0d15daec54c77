#pragma once
// Replacing a file so that a crash or a full disk at any moment leaves
// either the old contents or the new ones, never a mixture; clearing what
// killed writes leave behind; keeping damaged files aside. Uses: base only.

#include <string>
#include <string_view>

// Writes contents to a temporary file of its own in the same folder (path +
// ".tmp-" + process id + "-" + a unique suffix), flushes it to disk, renames
// it over path and syncs the folder. Two writers of one path never share a
// temporary file, so the last rename leaves one complete version. On any
// failure the temporary file is removed, path is untouched and false is
// returned, with the operating system's reason in *failure when given.
// A path that is a symbolic link is written through to the link's target
// (the temporary file goes beside the target), so the link stays a link.
bool WriteFileAtomically(const std::string& path, std::string_view contents, std::string* failure = nullptr);

// Removes the temporary files in folder that writers killed mid-write left:
// those whose process no longer runs. Returns how many were removed.
int RemoveStaleTemporaryFiles(const std::string& folder);

// Moves a damaged file (or whatever stands at path) to path + ".damaged", so
// that a fresh file written to path does not destroy the old bytes. An older
// copy is never replaced: the next one becomes ".damaged.2", ".damaged.3"...
// Returns where the bytes went; empty when nothing could be moved.
std::string SetDamagedFileAside(const std::string& path);
// The name of the n-th damaged copy of path (1: path + ".damaged").
std::string DamagedCopyPath(const std::string& path, int n = 1);
