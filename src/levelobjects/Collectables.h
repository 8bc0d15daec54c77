#pragma once
// Collectables: notes, money, Fabergé eggs, character tokens and the other
// pick-ups. A player's contact collects them once; the count goes to the
// player's slot, persistent ones are recorded in the level progress, and the
// picked-up object bursts into particles and goes. Uses base, objects,
// physics, render, audio, persistence and players.

#include <istream>
#include <ostream>

#include "Enums.h"
#include "objects/Component.h"

struct GameObject;

struct CollectablesData {
    CollectableTypes collectableType = CollectableTypes::NoteSmall;
    bool persistent = false;  // recorded in the level progress; does not come back
    bool collected = false;
    float removalTimer = 0.0f;  // seconds left once collected
};

// Seconds a collected object lingers, invisible, before it is destroyed.
constexpr float kCollectedRemovalSeconds = 1.0f;

// The pick-up by the player of slot; nothing when already collected.
void Collect(CollectablesData& collectable, int slot, GameObject* object);
// Collect with the object's first Collectables component, if it has one.
void CollectObject(GameObject* object, int slot);

bool ConstructCollectables(ComponentRecord& record);
void DestroyCollectables(ComponentRecord& record);
void CopyCollectables(ComponentRecord& target, const ComponentRecord& source, int contextA, int contextB);
bool UpdateCollectables(ComponentRecord& record, ComponentPassContext& context);
void ReadCollectables(ComponentRecord& record, std::istream& in);
void WriteCollectables(std::ostream& out, const CollectablesData& data);
