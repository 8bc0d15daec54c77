/*
 * Answers whether a player is up, and sends the joined players to one player by setting only
 * Travelling and TravelTarget; nothing here moves them.
 */
#include "players/JetStreamGathering.h"

#include "objects/Object.h"
#include "players/Player.h"
#include "players/PlayerComponent.h"

bool IsPlayerUp(GameObject* object) {
    const PlayerData* player = object ? PlayerOf(object) : nullptr;
    return player != nullptr && !player->KnockedOut && !player->Dead;
}

void GatherPlayersAt(GameObject* target) {
    const PlayerData* inside = target ? PlayerOf(target) : nullptr;
    if (inside == nullptr || inside->Travelling) return;
    for (int slot = 0; slot < kPlayerSlotCount; ++slot) {
        if (!PlayerSlots[slot].joined) continue;
        GameObject* other = SlotObject(slot);
        PlayerData* player = other ? PlayerOf(other) : nullptr;
        if (player == nullptr || other == target) continue;
        // Travelling is not tested, so a player already on its way elsewhere is redirected to this
        // target.
        if (player->Riding || player->Captured || player->Dead || player->KnockedOut) continue;
        player->Travelling = true;
        player->TravelTarget = target->Id;
    }
}
