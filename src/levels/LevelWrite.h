#pragma once
// Writing levels in the text format the loader reads: every value is
// followed by " , ", enumerators are written by their spelling, bools as 0
// or 1, and reals in the shortest form that reads back to the same value.

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

struct GameObject;
struct ComponentRecord;

void WriteInt(std::ostream& out, long long value);
void WriteUnsigned(std::ostream& out, unsigned long long value);
void WriteBool(std::ostream& out, bool value);
void WriteFloat(std::ostream& out, float value);
void WriteDouble(std::ostream& out, double value);
void WriteWord(std::ostream& out, std::string_view word);

// A value outside the enumeration (the -1 an unknown spelling reads as) is
// written as "-1", which is no spelling and so reads back as -1.
void WriteSpellingFromTable(std::ostream& out, const char* const* spellings, std::size_t count, int value);

template <class Record, class E>
void WriteSpelling(std::ostream& out, const Record& record, E value) {
    WriteSpellingFromTable(out, record.spellings, record.spellingCount, static_cast<int>(value));
}

struct LevelHeader;

// Per-kind writers have the shape
//   void Write<Kind>(std::ostream& out, const <Kind>Data& data);
// and write the kind's fields in the order its reader reads them;
// WriteComponent dispatches to them with one switch on the kind.

void WriteLevelHeader(std::ostream& out, const LevelHeader& header);
// The 24 values of an object record, without its component list.
void WriteObjectRecord(std::ostream& out, const GameObject& object);
// The component count and each component's kind and fields. Kinds that
// cannot be written (run-time links, kinds without a writer) are left out.
void WriteComponents(std::ostream& out, const GameObject& object);
// The fields of one component; false (with an error line for a kind that
// should have a writer) when the kind cannot be written.
bool WriteComponent(std::ostream& out, const ComponentRecord& record);

// The header and every live object, layers from the back to the front and
// each layer in pool order, so that reading the text back rebuilds the same
// pools under the same identifiers.
void WriteLevel(std::ostream& out, const LevelHeader& header);
// WriteLevel into a file, replacing it atomically. False when it cannot be written.
bool WriteLevelFile(const std::string& path, const LevelHeader& header);
