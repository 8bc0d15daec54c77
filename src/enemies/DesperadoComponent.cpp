/*
 * Connects DesperadoData to the component records and the level file, and lets the physics step
 * report a landing.
 */
#include "enemies/DesperadoComponent.h"

#include "enemies/EnemyActions.h"
#include "enemies/Desperado.h"
#include "physics/PhysicsComponent.h"

bool ConstructDesperado(ComponentRecord& record) { return ConstructRecordData<DesperadoData>(record); }
void DestroyDesperado(ComponentRecord& record) { DestroyRecordData<DesperadoData>(record); }
void CopyDesperado(ComponentRecord& target, const ComponentRecord& source, int, int) {
    CopyRecordData<DesperadoData>(target, source);
}

// The header is the part that is stored; ground, jump and target fields are not read.
void ReadDesperado(ComponentRecord& record, std::istream& in) {
    ReadEnemyHeader(in, "DesperadoState", RecordData<DesperadoData>(record).header, DesperadoStateTable());
}

void WriteDesperado(std::ostream& out, const DesperadoData& data) {
    WriteEnemyHeader(out, "DesperadoState", data.header);
}

// Sets the flag and no more; TrackGround and the take-off clear it.
void SetDesperadoGrounded(GameObject* object) {
    if (auto* data = GetComponentData<DesperadoData>(object, ComponentType::Desperado)) data->grounded = true;
}
