// libFuzzer target for the recordings the play tool replays: any text must
// be read or refused with a message, without a crash, a hang or a leak, and
// a level name that could leave the levels folder is never accepted.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "Recording.h"
#include "base/SaveFolders.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream text(std::string(reinterpret_cast<const char*>(data), size));
    Recording recording;
    std::string error;
    if (ParseRecording(text, "fuzz.rec", &recording, &error) && !IsPlainLevelName(recording.level)) std::abort();
    return 0;
}
