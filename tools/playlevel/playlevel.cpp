// Starts the engine in the Game state on one level, skipping the splash
// screen and the menus: for trying out levels while building them. The
// keyboard player is joined as Samson; controllers join as they are plugged
// in. Closing the window quits.

#include <cstdio>

#include "core/GameStateManager.h"
#include "players/Player.h"
#include "core/System.h"
#include "main/GameSubsystems.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: playlevel LEVEL_NAME   (levels/LEVEL_NAME.sav, run from the game folder)\n");
        return 2;
    }
    InstallGameSubsystems();
    if (!InitializeSystem()) return 1;
    // Samson is the playable character so far: every slot plays him.
    for (PlayerSlot& slot : PlayerSlots) slot.character = CharacterID::Samson;
    PlayerSlots[0].device = kKeyboardDevice;
    PlayerSlots[0].joined = true;
    KeyboardJoined = true;
    LevelToLoad = argv[1];
    RequestGameState(GameState::Game, 0.0f);
    while (UpdateSystem()) {
    }
    ShutdownSystem();
    return 0;
}
