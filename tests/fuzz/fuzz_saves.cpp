// libFuzzer target for the save readers: any input, read as a save slot and
// as a level progress file, must end without a crash, a hang or a leak.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "persistence/LevelInfoIO.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::istringstream slotText(text);
    SaveSlot slot;
    NewSaveSlot(slot, 1);
    ParseSaveSlot(slotText, slot);
    std::istringstream progressText(text);
    LevelProgress progress;
    ParseLevelProgress(progressText, progress);
    return 0;
}
