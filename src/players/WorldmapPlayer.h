#pragma once
// The world-map walker: a player character that walks between four fixed
// map nodes while a direction is held. Uses base, objects, physics, players.

#include <istream>
#include <ostream>

#include "base/MathTypes.h"
#include "objects/Component.h"
#include "players/Samson.h"

struct GameObject;

// The map nodes, world units.
constexpr Vec2d kMapNodeA{0.0, 50.0};
constexpr Vec2d kMapNodeB{0.0, 100.0};
constexpr Vec2d kMapNodeC{50.0, 100.0};
constexpr Vec2d kMapNodeD{100.0, 100.0};

// States are plain integers: 0 idle, 1 to 4 walking to node A, B, C or D.
struct WorldmapPlayerData {
    CharacterHeader header;
    Vec2d Target;
    Vec2d NodeAt;           // node the walk started from; follows the position while idle
    bool Forward = false;   // walking towards the target in the positive direction
    bool StartWalking = false;
};

// At player creation: owner, state 0 installed.
void SetUpWorldmapPlayer(GameObject* object);
// Called by the Player main update's character dispatch.
void UpdateWorldmapPlayer(GameObject* object);

bool ConstructWorldmapPlayer(ComponentRecord& record);
void DestroyWorldmapPlayer(ComponentRecord& record);
void CopyWorldmapPlayer(ComponentRecord& target, const ComponentRecord& source, int contextA, int contextB);
void ReadWorldmapPlayer(ComponentRecord& record, std::istream& in);
void WriteWorldmapPlayer(std::ostream& out, const WorldmapPlayerData& data);

// The character table row: how the shared player code makes and runs WorldmapPlayer.
CharacterKind WorldmapPlayerCharacter();
