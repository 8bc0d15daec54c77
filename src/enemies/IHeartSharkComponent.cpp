/*
 * Hands the shark record's construct, destroy and copy to the shared record templates and reads or
 * writes its state header, the one field it has; state names are resolved through the table that
 * the behaviour code supplies.
 */
#include "enemies/IHeartSharkComponent.h"

#include "enemies/EnemyActions.h"
#include "enemies/IHeartShark.h"
#include "physics/PhysicsComponent.h"

bool ConstructIHeartShark(ComponentRecord& record) { return ConstructRecordData<IHeartSharkData>(record); }
void DestroyIHeartShark(ComponentRecord& record) { DestroyRecordData<IHeartSharkData>(record); }
void CopyIHeartShark(ComponentRecord& target, const ComponentRecord& source, int, int) {
    CopyRecordData<IHeartSharkData>(target, source);
}

void ReadIHeartShark(ComponentRecord& record, std::istream& in) {
    ReadEnemyHeader(in, "IHeartSharkState", RecordData<IHeartSharkData>(record).header, IHeartSharkStateTable());
}

void WriteIHeartShark(std::ostream& out, const IHeartSharkData& data) {
    WriteEnemyHeader(out, "IHeartSharkState", data.header);
}
