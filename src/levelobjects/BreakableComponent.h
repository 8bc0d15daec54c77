#pragma once
// Breakable blocks: they show a damage overlay as their Health drops and
// break, with notes flying and the sound of their material, when it runs
// out, leaving the money they hold as a pick-up. Uses base, objects,
// physics, render, audio, ai, levelobjects.

#include <istream>
#include <ostream>

#include "Enums.h"
#include "objects/Component.h"

struct GameObject;

struct BreakableData {
    ItemDropType itemDrop = ItemDropType::None;  // the money released on breaking
    MaterialType material = MaterialType::None;  // chooses the break sound
    bool broken = false;
    float removalTimer = 0.0f;  // seconds left once broken
};

constexpr float kBrokenRemovalSeconds = 1.0f;

bool ConstructBreakable(ComponentRecord& record);
void DestroyBreakable(ComponentRecord& record);
void CopyBreakable(ComponentRecord& target, const ComponentRecord& source, int contextA, int contextB);
bool UpdateBreakable(ComponentRecord& record, ComponentPassContext& context);
void ReadBreakable(ComponentRecord& record, std::istream& in);
void WriteBreakable(std::ostream& out, const BreakableData& data);
