#pragma once
// The test character (CharacterID None): jumps and walks relative to its
// gravity, with per-frame velocity steps. Not reachable from the menus.
// Uses: base, objects, physics, players.

struct GameObject;

void UpdateDefaultPlayer(GameObject* object);
