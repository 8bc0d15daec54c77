#pragma once
// The IHeartShark component: the state header of the flying shark a spawner
// shoots out, with its record operations for the component switch. Uses:
// objects, physics, ai.

#include <istream>
#include <ostream>

#include "ai/Enemy.h"
#include "objects/Component.h"

struct IHeartSharkData {
    EnemyStateHeader header;
};

bool ConstructIHeartShark(ComponentRecord& record);
void DestroyIHeartShark(ComponentRecord& record);
void CopyIHeartShark(ComponentRecord& target, const ComponentRecord& source, int contextA, int contextB);
void ReadIHeartShark(ComponentRecord& record, std::istream& in);
void WriteIHeartShark(std::ostream& out, const IHeartSharkData& data);
