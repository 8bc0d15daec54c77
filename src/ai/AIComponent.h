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

// One frame of a behaviour component, by AI_ID; start-up installs each
// behaviour module's entry (None stays empty; an empty entry runs nothing).
using AIBehaviourUpdate = void (*)(ComponentRecord& behaviour, GameObject* object);
struct AICallTable {
    AIBehaviourUpdate behaviours[EnumValue(AI_ID::Last)];
};
AICallTable& AICalls();
void ResetAIBehaviours();
// The component kind that an AI_ID drives (None for AI_ID::None or out of range).
ComponentType BehaviourKindOf(AI_ID id);

bool ConstructAI(ComponentRecord& record);
void DestroyAI(ComponentRecord& record);
void CopyAI(ComponentRecord& target, const ComponentRecord& source, int contextA, int contextB);
bool UpdateAI(ComponentRecord& record, ComponentPassContext& context);
void ReadAI(ComponentRecord& record, std::istream& in);
void WriteAI(std::ostream& out, const AIData& data);
