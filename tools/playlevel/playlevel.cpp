// Starts the engine in the Game state on one level, skipping the splash
// screen and the menus: for trying out levels while building them. The
// keyboard player is joined as the character named after the level (Samson
// when none is named); controllers join as they are plugged in, each slot
// with its usual character (Samson, Styx, Chromeo, Reznor). Closing the
// window quits.

#include <cstdio>

#include "ENUM_MACRO.h"
#include "core/GameStateManager.h"
#include "core/System.h"
#include "main/GameSubsystems.h"
#include "players/Player.h"

namespace {

// One of the four playable characters by its spelling, or None.
CharacterID PlayableCharacterNamed(const char* name) {
    const auto character = static_cast<CharacterID>(EnumIndexOf("CharacterID", name));
    switch (character) {
        case CharacterID::Samson:
        case CharacterID::Styx:
        case CharacterID::Chromeo:
        case CharacterID::Reznor: return character;
        default: return CharacterID::None;
    }
}

}  // namespace

int main(int argc, char** argv) {
    const CharacterID character = argc == 3 ? PlayableCharacterNamed(argv[2]) : CharacterID::Samson;
    if ((argc != 2 && argc != 3) || character == CharacterID::None) {
        std::fprintf(stderr,
                     "usage: playlevel LEVEL_NAME [Samson|Styx|Chromeo|Reznor]   (levels/LEVEL_NAME.sav, run from "
                     "the game folder)\n");
        return 2;
    }
    InstallGameSubsystems();
    if (!InitializeSystem()) return 1;
    ResetPlayerSlots();
    PlayerSlots[0].character = character;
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
