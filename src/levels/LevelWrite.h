#pragma once
// Writing levels in the text format the loader reads: every value is
// followed by " , ", enumerators are written by their spelling, bools as 0
// or 1, and reals in the shortest form that reads back to the same value.
// Uses: base, objects, physics, render, audio, ai, players, levels.

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

#include "base/LevelText.h"
#include "objects/ObjectRecord.h"

struct GameObject;
struct ComponentRecord;

struct LevelHeader;

// Per-kind writers have the shape
//   void Write<Kind>(std::ostream& out, const <Kind>Data& data);
// and write the kind's fields in the order its reader reads them;
// WriteComponent dispatches to them with one switch on the kind.

void WriteLevelHeader(std::ostream& out, const LevelHeader& header);
// The header and every live object, layers from the back to the front and
// each layer in pool order, so that reading the text back rebuilds the same
// pools under the same identifiers.
void WriteLevel(std::ostream& out, const LevelHeader& header);
// WriteLevel into a file, replacing it atomically. False when it cannot be written.
bool WriteLevelFile(const std::string& path, const LevelHeader& header);
