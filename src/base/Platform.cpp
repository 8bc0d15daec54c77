#include "base/Platform.h"

#include <malloc.h>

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
