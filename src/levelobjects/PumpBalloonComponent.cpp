/*
 * Manages the balloon's record data and streams its state names and sway time, leaving inflation,
 * poses and confetti ids out.
 */
#include "levelobjects/PumpBalloonComponent.h"

#include "base/LevelText.h"
#include "levelobjects/PumpBalloon.h"
#include "physics/PhysicsComponent.h"

bool ConstructPumpBalloon(ComponentRecord& record) { return ConstructRecordData<PumpBalloonData>(record); }
void DestroyPumpBalloon(ComponentRecord& record) { DestroyRecordData<PumpBalloonData>(record); }
void CopyPumpBalloon(ComponentRecord& target, const ComponentRecord& source, int, int) {
    CopyRecordData<PumpBalloonData>(target, source);
}

// Takes the values in the order WritePumpBalloon puts them out, so the two must change together.
void ReadPumpBalloon(ComponentRecord& record, std::istream& in) {
    PumpBalloonData& balloon = RecordData<PumpBalloonData>(record);
    ReadStateSpellings(in, "PumpBalloonState", balloon.header.machine, PumpBalloonStates());
    ReadValue(in, balloon.wobbleTime);
    // Makes the next update set up the machine and record the rest pose from the object as it then
    // stands.
    balloon.started = false;
}

void WritePumpBalloon(std::ostream& out, const PumpBalloonData& balloon) {
    WriteStateSpellings(out, "PumpBalloonState", balloon.header.machine);
    WriteDouble(out, balloon.wobbleTime);
}
