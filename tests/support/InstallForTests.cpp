// Compiled into every test, benchmark and fuzz program: installs the
// component kinds and the rules every object obeys (players' hit latch)
// before any test runs, as the game does at start-up.
#include "ai/HealthComponent.h"
#include "components/ComponentSwitch.h"
#include "players/Player.h"

namespace {
const bool kGameRulesInstalled = [] {
    InstallComponentSwitch();
    HealthCalls = {TakePlayerHitLatch, IsDodgingPlayer, IsPlayerObject, NotePlayerHitCause};
    return true;
}();
}  // namespace
