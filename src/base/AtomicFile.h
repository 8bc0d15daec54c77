#pragma once
// Replacing a file so that a crash or a full disk at any moment leaves
// either the old contents or the new ones, never a mixture.
// Uses: base.

#include <string>
#include <string_view>

// Writes contents to path + ".tmp" in the same folder, flushes it to disk,
// renames it over path and syncs the folder. On any failure the temporary
// file is removed, path is untouched and false is returned.
bool WriteFileAtomically(const std::string& path, std::string_view contents);
