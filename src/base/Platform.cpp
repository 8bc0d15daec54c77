/*
 * Keeps the one table of clock, delay and event calls the main loop goes through, filled with the
 * SDL versions at first use, and does two start-up jobs: setting the C heap's limits and finding
 * the folder that holds the game's content.
 */
#include "base/Platform.h"

#include <malloc.h>
#include <unistd.h>

#include <string>

static std::uint32_t SdlTicks() { return SDL_GetTicks(); }
static void SdlDelay(std::uint32_t ms) { SDL_Delay(ms); }
static int SdlPollEvent(SDL_Event* event) { return SDL_PollEvent(event); }

PlatformCallTable& PlatformCalls() {
    static PlatformCallTable calls{SdlTicks, SdlDelay, SdlPollEvent};
    return calls;
}

void UseSdlPlatform() { PlatformCalls() = PlatformCallTable{SdlTicks, SdlDelay, SdlPollEvent}; }

void KeepFreedHeapMemory() {
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    mallopt(M_TOP_PAD, 64 * 1024 * 1024);
}

namespace {

// Every content folder holds this file once the build has made it.
constexpr const char* ContentMarker = "shaders/Basic.vert";

bool HasContent(const std::string& folder) {
    return access((folder + ContentMarker).c_str(), R_OK) == 0;
}

}  // namespace

bool FindGameContent() {
    if (HasContent("")) return true;
    char* base = SDL_GetBasePath();
    if (base == nullptr) return false;
    // The path is copied because SDL hands over memory that the caller has to free.
    const std::string folder = base;
    SDL_free(base);
    return HasContent(folder) && chdir(folder.c_str()) == 0;
}
