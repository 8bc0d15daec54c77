#pragma once
// The PsychoKiller component: the state header of the enemy that appears and
// waits, with its record operations for the component switch. Uses: objects,
// physics, ai.

#include <istream>
#include <ostream>

#include "ai/Enemy.h"
#include "objects/Component.h"

struct PsychoKillerData {
    EnemyStateHeader header;
};

bool ConstructPsychoKiller(ComponentRecord& record);
void DestroyPsychoKiller(ComponentRecord& record);
void CopyPsychoKiller(ComponentRecord& target, const ComponentRecord& source, int contextA, int contextB);
void ReadPsychoKiller(ComponentRecord& record, std::istream& in);
void WritePsychoKiller(std::ostream& out, const PsychoKillerData& data);
