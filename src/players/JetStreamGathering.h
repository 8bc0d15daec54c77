#pragma once
// What the environment effects ask of the players: whether a player is up
// (neither knocked out nor dead), and the jet stream gathering the other
// players at the one inside it. Uses base, objects and players.

struct GameObject;

bool IsPlayerUp(GameObject* object);
// Unless player is travelling itself, every other joined player that is not
// riding, captured, dead or knocked out starts travelling to it.
void GatherPlayersAt(GameObject* player);
