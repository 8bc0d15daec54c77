// Compiled into every test, benchmark and fuzz program: installs the
// component kinds before any test runs, as the game does at start-up.
#include "components/ComponentSwitch.h"

namespace {
const bool kComponentsInstalled = (InstallComponentSwitch(), true);
}
