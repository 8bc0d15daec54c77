#pragma once
// Level sources: the readable form levels are authored in (see
// docs/level-format.md). A source is built into the engine's world and then
// written with the engine's own level writer.

#include <istream>
#include <string>
#include <vector>

#include "levels/LevelLoad.h"

struct SourceError {
    int line;
    std::string message;
};

// Replaces the world with the source's objects and fills header. Returns
// false, with every problem found, when the source has errors. warnings
// (when given) receives what builds but should be fixed: backdrops shown
// much larger than drawn.
bool BuildLevelFromSource(std::istream& source, LevelHeader& header, std::vector<SourceError>& errors,
                          std::vector<SourceError>* warnings = nullptr);

// Reads sourcePath and writes the level to outputPath. Errors are printed
// on standard error as "path:line: message", warnings as "path:line:
// warning: message". False when nothing was written.
bool CompileLevel(const std::string& sourcePath, const std::string& outputPath);
