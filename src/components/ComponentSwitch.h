#pragma once
// The construct, destroy, copy, update, read and write operations of every
// component kind: one switch on ComponentType per operation, each calling
// the kind's own functions. Uses: every layer below it.
//
// Per-kind function shapes used by the switches:
//   bool Construct<Kind>(ComponentRecord& record);   allocates data, sets type
//   void Destroy<Kind>(ComponentRecord& record);     releases owned resources, frees data
//   void Copy<Kind>(ComponentRecord& target, const ComponentRecord& source, int contextA, int contextB);
//   bool Update<Kind>(ComponentRecord& record, ComponentPassContext& context);
//   void Read<Kind>(ComponentRecord& record, std::istream& in);
//   void Write<Kind>(std::ostream& out, const <Kind>Data& data);   fields in reading order

// Fills the component operations table of the object model.
void InstallComponentSwitch();
