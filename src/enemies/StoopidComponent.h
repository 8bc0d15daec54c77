#pragma once
// The Stoopid component: a ground enemy's state header and what it keeps while
// spinning, with its record operations for the component switch. Uses: base,
// objects, physics, ai.

#include <istream>
#include <ostream>

#include "ai/Enemy.h"
#include "base/MathTypes.h"
#include "objects/Component.h"

struct StoopidData {
    EnemyStateHeader header;  // first, so the shared handlers can read it
    Vec2d savedGravity;       // gravity put aside during the spinning jump
    float savedFrameTime = 0.0f;  // animation speed put aside during the spinning jump
};

bool ConstructStoopid(ComponentRecord& record);
void DestroyStoopid(ComponentRecord& record);
void CopyStoopid(ComponentRecord& target, const ComponentRecord& source, int contextA, int contextB);
void ReadStoopid(ComponentRecord& record, std::istream& in);
void WriteStoopid(std::ostream& out, const StoopidData& data);
