#pragma once
// The test character (CharacterID None): jumps and walks relative to its
// gravity, with per-frame velocity steps. Not reachable from the menus.

struct GameObject;

void UpdateDefaultPlayer(GameObject* object);
