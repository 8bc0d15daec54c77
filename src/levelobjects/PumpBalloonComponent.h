#pragma once
// The PumpBalloon component: the balloon's state machine header and its
// inflation, sway and pose, and the notes its burst threw out. Its states
// live in levelobjects/PumpBalloon. Uses base, objects and ai.

#include <istream>
#include <ostream>
#include <vector>

#include "objects/StateMachine.h"
#include "objects/Component.h"

// x, y, x scale, y scale, rotation.
struct BalloonPose {
    double x = 0.0;
    double y = 0.0;
    double scaleX = 0.0;
    double scaleY = 0.0;
    double rotation = 0.0;
};

struct PumpBalloonData {
    EnemyStateHeader header;  // PumpBalloonState machine
    double wobbleTime = 0.0;  // phase of the idle sway, seconds
    bool started = false;     // the first update sets the machine up
    double inflation = 0.0;   // 0 to kBalloonBurstInflation
    double pumped = 0.0;      // the inflation it chases
    double inflationSpeed = 0.0;
    double wobble = 0.0;      // sway in [-0.2, 0.2]
    BalloonPose growth;       // added to the rest pose
    BalloonPose restPose;     // the pose when Default was entered
    std::vector<int> confetti;  // identifiers of the notes thrown out by the burst
};

constexpr double kBalloonBurstInflation = 35.0;

bool ConstructPumpBalloon(ComponentRecord& record);
void DestroyPumpBalloon(ComponentRecord& record);
void CopyPumpBalloon(ComponentRecord& target, const ComponentRecord& source, int contextA, int contextB);
void ReadPumpBalloon(ComponentRecord& record, std::istream& in);
void WritePumpBalloon(std::ostream& out, const PumpBalloonData& data);
