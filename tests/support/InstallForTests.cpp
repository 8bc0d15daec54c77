// Compiled into every test, benchmark and fuzz program: installs the
// component kinds, the characters and the rules every object obeys
// (players' hit latch) before any test runs, as the game does at start-up.
#include "main/GameSubsystems.h"

namespace {
const bool kGameRulesInstalled = [] {
    InstallGameRules();
    return true;
}();
}  // namespace
