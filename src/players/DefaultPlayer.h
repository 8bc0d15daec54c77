#pragma once
// The test character (CharacterID None): jumps and walks relative to its
// gravity, with per-frame velocity steps. Not reachable from the menus.
// Uses: base, objects, physics, players.

#include "players/Player.h"

struct GameObject;

void UpdateDefaultPlayer(GameObject* object);
// Its character table row; every row no character filled is this one.
CharacterKind DefaultCharacter();
