// levelc SOURCE OUTPUT: compiles a level source into a level file.

#include <cstdio>

#include "LevelSource.h"
#include "components/ComponentSwitch.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: levelc SOURCE.lvl OUTPUT.sav\n");
        return 2;
    }
    InstallComponentSwitch();
    return CompileLevel(argv[1], argv[2]) ? 0 : 1;
}
