#pragma once
// Health and InstantKill. ApplyHealthChange is the one rule by which any hit
// or heal changes health: players carry a per-frame hit latch so that one
// frame's hits count once, invulnerable targets ignore damage, and health
// stays within [minHealth, maxHealth]. Uses: base, objects.

#include <istream>
#include <ostream>

#include "objects/Component.h"

struct GameObject;

// Damage that kills whatever it touches (hazards, falling off the screen).
constexpr int kInstantKillAmount = -500;

struct HealthData {
    int maxHealth = 0;
    int minHealth = 0;  // never changed after construction
    int health = 0;
    bool invulnerable = false;  // damage is ignored, healing still applies
    int lastChange = 0;         // owners read it once per frame and reset it to 0
};

// What health needs to know of players, installed by the players' module;
// until then no object counts as a player.
struct HealthCallTable {
    // False when target is a player whose hit latch is already set this
    // frame; otherwise sets a player's latch and returns true.
    bool (*takePlayerHitLatch)(GameObject* target);
    // A player in the middle of a dodge, whom melee hits pass through.
    bool (*isDodgingPlayer)(GameObject* object);
    bool (*isPlayer)(GameObject* object);
    // Tells a player what is hitting it (a short name for the display);
    // the player keeps it only if the hit counts.
    void (*noteHitCause)(GameObject* target, const char* cause);
};
HealthCallTable& HealthCalls();
void ResetHealthCalls();

// target may be null (no latch). A player target whose latch is already set
// this frame is left untouched; otherwise the latch is set first.
void ApplyHealthChange(HealthData& health, int amount, GameObject* target);
// The change alone, without the latch (hazard scans of enemies and players).
void ChangeHealthWithoutLatch(HealthData& health, int amount);
// ApplyHealthChange on the object's first Health, if it has one.
void DamageObject(GameObject* target, int amount);

// What a hit came from, for the players' display: an enemy by its kind, a
// hazard or shot by its picture. Never null.
const char* HitCauseOf(const GameObject* source);
// Names the cause of the hit about to land on target (players only).
void NoteHitCause(GameObject* target, const char* cause);
inline void NoteHitBy(GameObject* target, const GameObject* source) { NoteHitCause(target, HitCauseOf(source)); }

bool ConstructHealth(ComponentRecord& record);
void DestroyHealth(ComponentRecord& record);
void CopyHealth(ComponentRecord& target, const ComponentRecord& source, int contextA, int contextB);
void ReadHealth(ComponentRecord& record, std::istream& in);
void WriteHealth(std::ostream& out, const HealthData& data);

// InstantKill is a marker: a record with no data.
bool ConstructInstantKill(ComponentRecord& record);
inline void WriteInstantKill(std::ostream&) {}
