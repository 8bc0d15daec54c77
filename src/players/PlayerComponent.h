#pragma once
// The Player component: the state every character shares (ground contact,
// jump timing, hurt blink, knock-out, riding, travelling, capture) and its
// per-frame update, which runs first among the object's components and
// calls the character's own update.
// Uses: base, objects, physics, render, ai, players.

#include <cstdint>
#include <istream>
#include <ostream>

#include "objects/Component.h"

struct GameObject;

struct PlayerData {
    // Stored in level files, in this order.
    int Slot = 0;
    bool OnGround = false;
    bool Jumping = false;
    bool CanMoveLeft = false;   // cleared by a wall contact on the left during the physics step
    bool CanMoveRight = false;
    bool Dodging = false;       // enemy contact damage skips dodging players
    float JumpTimer = 0.0f;     // seconds of jump boost so far
    float CoyoteTimer = 0.0f;   // grace left before OnGround is cleared
    bool CoyoteStarted = false;
    bool Hurt = false;          // invulnerable blink after a hit
    float HurtTimer = 0.0f;
    bool KnockedOut = false;
    bool Dead = false;
    bool ExitedRide = true;
    // Run-time only.
    bool HitLatch = false;  // a damage source already hit this player this frame
    bool Dying = false;     // a knock-out or instant-death animation is playing
    bool Riding = false;
    int Mount = -1;
    bool Ridden = false;
    int Rider = -1;
    bool Travelling = false;  // flying back to the lead player
    int TravelTarget = -1;
    bool Captured = false;    // held by an enemy until MashCount reaches 6
    int MashCount = 0;
    bool MashRight = false;   // the press expected next
    bool RanEarly = false;    // updated in this frame's players' early pass
    // This frame's presses and releases (bits by PlayerAction, releases
    // after the presses): read as true by a run so far, and muted for this run.
    std::uint16_t PressesRead = 0;
    std::uint16_t PressesMuted = 0;
};

bool ConstructPlayer(ComponentRecord& record);
void DestroyPlayer(ComponentRecord& record);
void CopyPlayer(ComponentRecord& target, const ComponentRecord& source, int contextA, int contextB);
bool UpdatePlayer(ComponentRecord& record, ComponentPassContext& context);
void ReadPlayer(ComponentRecord& record, std::istream& in);
void WritePlayer(std::ostream& out, const PlayerData& data);

// The main update: coyote time, the character's update, the move flags.
void PlayerMainUpdate(GameObject* object, PlayerData& player);

inline bool IsDown(const PlayerData& p) { return p.KnockedOut || p.Dead || p.Dying; }
