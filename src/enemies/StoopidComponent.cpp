/*
 * Connects StoopidData to the shared record and enemy-header helpers; only the state header goes
 * through the stream, under the tag "StoopidState", so savedGravity and savedFrameTime are neither
 * written out nor read back.
 */
#include "enemies/StoopidComponent.h"

#include "enemies/EnemyActions.h"
#include "enemies/Stoopid.h"
#include "physics/PhysicsComponent.h"

bool ConstructStoopid(ComponentRecord& record) { return ConstructRecordData<StoopidData>(record); }
void DestroyStoopid(ComponentRecord& record) { DestroyRecordData<StoopidData>(record); }
void CopyStoopid(ComponentRecord& target, const ComponentRecord& source, int, int) {
    CopyRecordData<StoopidData>(target, source);
}

void ReadStoopid(ComponentRecord& record, std::istream& in) {
    ReadEnemyHeader(in, "StoopidState", RecordData<StoopidData>(record).header, StoopidStateTable());
}

void WriteStoopid(std::ostream& out, const StoopidData& data) {
    WriteEnemyHeader(out, "StoopidState", data.header);
}
