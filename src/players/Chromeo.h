#pragma once
// Chromeo, the shooter: a charged shot whose bullet grows with the charge, a
// spinning ground pound that keeps air control, a backward-flip dodge and a
// low car mode that drives along the ground. Uses: base, objects, physics,
// render, audio, ai, players (CharacterCommon for the shared handlers).

#include <istream>
#include <ostream>

#include "Enums.h"
#include "objects/Component.h"
#include "players/CharacterCommon.h"

struct GameObject;

struct ChromeoData {
    CharacterHeader header;      // state machine, owner, dodge, hit list, spawning scale
    bool Shooting = false;       // the shooting sprites are used
    bool FullyCharged = false;   // the charge reached its maximum
    int ShotCount = 0;           // shots fired since the cooldown last ran out
    float ShotCooldown = 0.0f;   // seconds until ShotCount resets; 0 when idle
    float ShootTimer = 0.0f;     // seconds since release while Shooting
    float Charge = 0.0f;         // seconds of charge, 0 to 1.2
};

inline ChromeoState CurrentChromeoState(const ChromeoData& c) {
    return static_cast<ChromeoState>(c.header.machine.state);
}

// At player creation (after the gun and the wind-up overlay were added):
// owner set, charge and shot counters cleared, Spawning entered.
void SetUpChromeo(GameObject* object);
// Called by the Player main update.
void UpdateChromeo(GameObject* object);

bool ConstructChromeo(ComponentRecord& record);
void DestroyChromeo(ComponentRecord& record);
void CopyChromeo(ComponentRecord& target, const ComponentRecord& source, int contextA, int contextB);
void ReadChromeo(ComponentRecord& record, std::istream& in);
void WriteChromeo(std::ostream& out, const ChromeoData& data);

// His gun, built by the level objects above: at creation his object gets
// the bullet spawner; a shot shapes the bullet by the charge (0 to 1) and
// fires it in direction (the spawner code: 0 left, 1 right, 3 and 4
// upwards). Each does nothing until start-up fills it.
struct ChromeoCallTable {
    void (*addShotSpawner)(GameObject* shooter);
    void (*fireChargedShot)(GameObject* shooter, double charge, int direction);
};
ChromeoCallTable& ChromeoCalls();
void ResetChromeoCalls();

// His wind-up glow: an OverlayTexture in front of him (null when it could
// not be added).
struct OverlayTextureData* AddWindUpOverlay(GameObject* object);

// The character table row: how the shared player code makes and runs Chromeo.
CharacterKind ChromeoCharacter();
