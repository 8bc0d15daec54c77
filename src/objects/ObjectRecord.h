#pragma once
// Reading and writing one object record and its component list in the
// level text format; levels, paths and spawners store objects this way.
// Uses: base, objects.

#include <istream>
#include <ostream>

struct GameObject;

// The 24 values of one object record (without its component list) into a
// scratch object.
bool ReadObjectRecord(std::istream& in, GameObject& scratch);
// The 24 values of an object record, without its component list.
void WriteObjectRecord(std::ostream& out, const GameObject& object);
// The component count and each component's kind and fields. Kinds that
// cannot be written (run-time links, kinds without a writer) are left out.
void WriteComponents(std::ostream& out, const GameObject& object);
