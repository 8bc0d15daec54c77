/*
 * Runs the PsychoKiller's record through the shared record templates and the level text; reading
 * and writing handle just the state header, both under the spelling PsychoKillerState, which has
 * to stay the same on both sides to read back.
 */
#include "enemies/PsychoKillerComponent.h"

#include "enemies/EnemyActions.h"
#include "enemies/PsychoKiller.h"
#include "physics/PhysicsComponent.h"

bool ConstructPsychoKiller(ComponentRecord& record) { return ConstructRecordData<PsychoKillerData>(record); }
void DestroyPsychoKiller(ComponentRecord& record) { DestroyRecordData<PsychoKillerData>(record); }
void CopyPsychoKiller(ComponentRecord& target, const ComponentRecord& source, int, int) {
    CopyRecordData<PsychoKillerData>(target, source);
}

void ReadPsychoKiller(ComponentRecord& record, std::istream& in) {
    ReadEnemyHeader(in, "PsychoKillerState", RecordData<PsychoKillerData>(record).header, PsychoKillerStateTable());
}

void WritePsychoKiller(std::ostream& out, const PsychoKillerData& data) {
    WriteEnemyHeader(out, "PsychoKillerState", data.header);
}
