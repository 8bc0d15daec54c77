/*
 * Wires the subsystems, then runs frames until UpdateSystem returns false; a failed start-up exits
 * with 1.
 */
#include "base/ErrorLog.h"
#include "core/System.h"
#include "main/GameSubsystems.h"

int main(int, char**) {
    InstallGameSubsystems();
    if (!InitializeSystem()) {
        ReportError("Failed to initialize system.", "src\\main", 43);
        return 1;
    }
    while (UpdateSystem()) {
    }
    ShutdownSystem();
    return 0;
}
