#pragma once
// The AI component: names which behaviour component (an enemy or an active
// level object) drives its object. Those kinds lie past the pass's update
// range, so the AI update forwards to them once per frame, most of them only
// while the object is on screen.
// Uses: base, objects, physics, render, ai.

#include <istream>
#include <ostream>

#include "objects/Component.h"
#include "Enums.h"

struct GameObject;

struct AIData {
    AI_ID aiId = AI_ID::None;
};

// One frame of a behaviour component; installed by the behaviour's module.
using AIBehaviourUpdate = void (*)(ComponentRecord& behaviour, GameObject* object);
void SetAIBehaviour(AI_ID id, AIBehaviourUpdate update);
void ResetAIBehaviours();
// The component kind that an AI_ID drives (None for AI_ID::None or out of range).
ComponentType BehaviourKindOf(AI_ID id);

bool ConstructAI(ComponentRecord& record);
void DestroyAI(ComponentRecord& record);
void CopyAI(ComponentRecord& target, const ComponentRecord& source, int contextA, int contextB);
bool UpdateAI(ComponentRecord& record, ComponentPassContext& context);
void ReadAI(ComponentRecord& record, std::istream& in);
void WriteAI(std::ostream& out, const AIData& data);
