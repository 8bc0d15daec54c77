// libFuzzer target for the level reader: any input must read to an end
// without a crash, a hang or a leak, leaving a world that can be released.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "levels/LevelLoad.h"
#include "objects/Object.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    LevelHeader header;
    if (ReadLevelHeader(in, header)) ReadLevelObjects(in, "fuzz input");
    ReleaseAllObjects();
    ResizeObjectTable(0);
    return 0;
}
