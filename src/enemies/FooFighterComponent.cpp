/*
 * Hands the FooFighter record's construct, destroy and copy to the shared record templates; text
 * input and output cover the state header alone, so the tilt, hover, grab and carry fields are
 * neither read nor written here.
 */
#include "enemies/FooFighterComponent.h"

#include "enemies/EnemyActions.h"
#include "enemies/FooFighter.h"
#include "physics/PhysicsComponent.h"

bool ConstructFooFighter(ComponentRecord& record) { return ConstructRecordData<FooFighterData>(record); }
void DestroyFooFighter(ComponentRecord& record) { DestroyRecordData<FooFighterData>(record); }
void CopyFooFighter(ComponentRecord& target, const ComponentRecord& source, int, int) {
    CopyRecordData<FooFighterData>(target, source);
}

void ReadFooFighter(ComponentRecord& record, std::istream& in) {
    ReadEnemyHeader(in, "FooFighterState", RecordData<FooFighterData>(record).header, FooFighterStateTable());
}

void WriteFooFighter(std::ostream& out, const FooFighterData& data) {
    WriteEnemyHeader(out, "FooFighterState", data.header);
}
