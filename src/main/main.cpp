/*
 * Entry point of the game: it answers the two information options, or else installs the game's
 * subsystems, initializes the system, runs updates until one returns false and shuts down. The
 * exit status is 0 for a normal end, 1 when initialization fails and 2 for arguments it does not
 * accept.
 */
#include <cstdio>
#include <cstring>

#include "base/ErrorLog.h"
#include "base/Platform.h"
#include "core/SettingsKeeper.h"
#include "core/System.h"
#include "main/GameSubsystems.h"

#ifndef QUILLFEN_VERSION
#define QUILLFEN_VERSION "unknown"
#endif

namespace {

constexpr const char* Usage = "usage: quillfen [--help | --version]\n";

constexpr const char* Help =
    "Quillfen! " QUILLFEN_VERSION ", a side-scrolling platform game for one to four players.\n"
    "\n"
    "usage: quillfen [--help | --version]\n"
    "\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "The game reads its levels, shaders, art and sound from the working folder,\n"
    "or from the folder of the binary when the working folder has none.\n"
    "Settings:  $XDG_CONFIG_HOME/Veskary/Quillfen/settings (else ~/.config/...)\n"
    "Saves:     $XDG_DATA_HOME/Veskary/Quillfen/ (else ~/.local/share/...)\n"
    "Needs OpenGL 3.1. See quillfen(6).\n";

}  // namespace

int main(int argc, char** argv) {
    // Both options are answered before a subsystem is installed, so nothing of the game has to
    // start for them.
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(Help, stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::puts("Quillfen! " QUILLFEN_VERSION);
        return 0;
    }
    // An option counts only as the sole argument: "--help --version" makes argc 3, misses both
    // tests above and ends here with status 2.
    if (argc > 1) {
        std::fputs(Usage, stderr);
        return 2;
    }
    if (!FindGameContent()) {
        ReportError("No game content (shaders/, levels/, art/, sound/) in the working folder or beside the binary.",
                    "src\\main", 30);
    }
    InstallGameSubsystems();
    KeepSettingsOnDisk = true;
    if (!InitializeSystem()) {
        ReportError("Failed to initialize system.", "src\\main", 43);
        return 1;
    }
    while (UpdateSystem()) {
    }
    ShutdownSystem();
    return 0;
}
