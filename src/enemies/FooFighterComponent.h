#pragma once
// The FooFighter component: the hovering saucer's state header, its tilt,
// hover, grab and carry fields, with its record operations for the component
// switch. Uses: objects, physics, ai.

#include <istream>
#include <ostream>

#include "ai/Enemy.h"
#include "objects/Component.h"

struct FooFighterData {
    EnemyStateHeader header;  // first, so the shared handlers can read it
    int targetId = 0;          // player chased or carried
    double tiltTarget = 0.0;   // rotation the saucer leans towards, radians
    double tiltSpeed = 2.0;    // radians per second
    double stunTime = 0.0;     // seconds the current Damaged state lasts
    double patrolStart = 0.0;  // x where the carry began
    double hoverFactor = 0.0;  // how high in the view it floats, drawn each time Default starts
    double hoverHeight = 0.0;  // y it floats at
    double grabCooldown = 0.0; // seconds before it may grab again
    double patrolTarget = 0.0; // x the carry heads for
};

bool ConstructFooFighter(ComponentRecord& record);
void DestroyFooFighter(ComponentRecord& record);
void CopyFooFighter(ComponentRecord& target, const ComponentRecord& source, int contextA, int contextB);
void ReadFooFighter(ComponentRecord& record, std::istream& in);
void WriteFooFighter(std::ostream& out, const FooFighterData& data);
