// Starts the engine in the Game state on one level, skipping the splash
// screen and the menus: for trying out levels while building them. The
// keyboard player is joined as Samson; controllers join as they are plugged
// in. Closing the window quits.

#include <cstdio>
#include <string>

#include "Camera.h"
#include "Collision.h"
#include "Draw.h"
#include "EffectDraw.h"
#include "GameStateManager.h"
#include "LevelLoad.h"
#include "Offscreen.h"
#include "Physics.h"
#include "Player.h"
#include "Quadtree.h"
#include "SoundComponent.h"
#include "System.h"
#include "SystemHooks.h"

namespace {

void LoadNamedLevel(const std::string& name) { LoadLevel(name, true, -1); }

void PlayUpdate() {
    JoinPlayers();
    UpdateOffscreenWarning();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: playlevel LEVEL_NAME   (levels/LEVEL_NAME.sav, run from the game folder)\n");
        return 2;
    }
    InstallSoundCalls();
    InstallRendererCalls();
    InstallFrontDrawCalls();
    InstallCollisionHooks();
    InstallCameraObjectHooks();
    InstallPlayerCalls();
    SystemHooks().rebuildQuadtree = RebuildQuadtree;
    GameStateCalls().resetGravity = ResetWorldGravity;
    GameStateCalls().loadLevel = LoadNamedLevel;
    GameStateCalls().gameUpdate = PlayUpdate;

    if (!InitializeSystem()) return 1;
    PlayerSlots[0].device = kKeyboardDevice;
    PlayerSlots[0].character = CharacterID::Samson;
    PlayerSlots[0].joined = true;
    KeyboardJoined = true;
    LevelToLoad = argv[1];
    RequestGameState(GameState::Game, 0.0f);
    while (UpdateSystem()) {
    }
    ShutdownSystem();
    return 0;
}
